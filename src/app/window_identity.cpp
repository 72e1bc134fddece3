/*
 * Sets SDL's window-class variable for as long as a WindowClassNaming object lives, and decodes
 * the PNG icon built into the program into RGBA rows with libpng's simplified reader;
 * set_application_icon hands those rows to SDL as a surface.
 */
#include "app/window_identity.h"

#include <png.h>

#include <cstddef>
#include <cstdlib>
#include <utility>

namespace vorlix {

// The bytes of the icon's PNG file, written by the build (embed_file.cmake).
extern const unsigned char kApplicationIconPng[];
extern const std::size_t kApplicationIconPng_size;

namespace {

constexpr const char* kClassVariable = "SDL_VIDEO_X11_WMCLASS";

}  // namespace

WindowClassNaming::WindowClassNaming() {
  // A value the user set is left alone, and set_ stays false so that the destructor does not
  // remove it.
  if (std::getenv(kClassVariable) != nullptr) return;
  set_ = setenv(kClassVariable, kAppId, 0) == 0;
}

WindowClassNaming::~WindowClassNaming() {
  if (set_) unsetenv(kClassVariable);
}

IconPicture application_icon() {
  IconPicture icon;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kApplicationIconPng, kApplicationIconPng_size)) return icon;
  image.format = PNG_FORMAT_RGBA;
  // The format is chosen before PNG_IMAGE_SIZE, which sizes the buffer from it: four bytes a
  // pixel.
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return icon;
  }
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.rgba = std::move(rgba);
  return icon;
}

void set_application_icon(SDL_Window* window) {
  IconPicture icon = application_icon();
  if (icon.width == 0) return;
  // The surface borrows icon.rgba without copying it, so icon must outlive the surface; each row
  // is width * 4 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
  SDL_FreeSurface(surface);
}

}  // namespace vorlix

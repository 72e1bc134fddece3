/*
 * Loads picture files into MainGraphic's shared working raster and turns that raster into renderer
 * textures. A texture's Load first has the loader decode (BMP for gTexture8, JPEG or PNG for
 * gTexture24), then frees its old texture, uploads, and finally empties the loader's raster. The
 * old texture is freed only after the decode succeeded, and decoding goes into a local raster, so
 * a failed decode leaves both bitmap and texture untouched.
 */
#include "toolkit/textures.h"

#include <cassert>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/byte_stream.h"
#include "toolkit/bmp_decoder.h"
#include "toolkit/jpeg_decoder.h"
#include "toolkit/png_decoder.h"

namespace vorlix {

namespace {

// Data files may name pictures with Windows separators.
std::filesystem::path picture_path(std::string_view path) {
  std::string unified(path);
  // Turns every backslash into a slash, so "pics\a.jpg" becomes "pics/a.jpg".
  for (char& c : unified)
    if (c == '\\') c = '/';
  return unified;
}

// Reads and decodes the file into a fresh raster; replaces bitmap only on
// success.
template <typename Decode>
bool decode_file(std::string_view path, Raster& bitmap, Decode decode) {
  std::optional<std::vector<unsigned char>> bytes =
      read_file_bytes(picture_path(path), kMaxPictureFileBytes);
  // An empty optional, meaning the file was not read, fails before any decoding.
  if (!bytes) return false;
  Raster decoded;
  if (!decode(bytes->data(), bytes->size(), decoded)) return false;
  // The raster is replaced only here, after the decode succeeded.
  bitmap = std::move(decoded);
  return true;
}

std::unique_ptr<unsigned char[]> allocate_pixels(std::int32_t width, std::int32_t height,
                                                 int components) {
  // The product is taken in size_t so that it cannot overflow int32, e.g. 1024 x 1024 x 4 =
  // 4194304; nothrow yields null on failure, which Upload checks.
  std::size_t count = std::size_t(width) * std::size_t(height) * std::size_t(components);
  return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[count]);
}

}  // namespace

bool decode_picture(const unsigned char* data, std::size_t size, Raster& out, DecodeTerms* terms) {
  return is_png(data, size) ? decode_png(data, size, out, terms) : decode_jpeg(data, size, out, terms);
}

// ---------------------------------------------------------------- MainGraphic

void MainGraphic::Release(bool all_following) {
  ReleaseLinks(all_following);
  bitmap = Raster{};
}

bool MainGraphic::LoadJpeg(std::string_view path) {
  // Reset first, so that a file that cannot be read reports kNone rather than an earlier fault.
  terms.fault = PictureFault::kNone;
  return decode_file(path, bitmap, [this](const unsigned char* data, std::size_t size, Raster& out) {
    return decode_picture(data, size, out, &terms);
  });
}

// BMP decoding gets no terms, so it cannot be stopped and reports no fault.
bool MainGraphic::LoadBmp(std::string_view path) { return decode_file(path, bitmap, decode_bmp); }

// ---------------------------------------------------------------- gTexture8

gTexture8::gTexture8(MainGraphic* loader, Renderer& renderer) : loader(loader), renderer_(renderer) {}

void gTexture8::Release(bool all_following) {
  ReleaseLinks(all_following);
  Free();
}

void gTexture8::Free() {
  if (texture != 0) renderer_.delete_texture(texture);
  texture = 0;
  pixels.reset();
}

bool gTexture8::Load(std::string_view path) {
  if (!loader->LoadBmp(path)) return false;
  // Freed only after a successful decode; if the upload then fails, the texture is left empty.
  Free();
  const bool uploaded = Upload();
  // Cleared whether or not the upload worked.
  loader->bitmap = Raster{};  // the texture holds the picture now
  return uploaded;
}

// White pixels whose alpha is the raster's coverage byte.
bool gTexture8::Upload() {
  const Raster& bitmap = loader->bitmap;
  assert(bitmap.channels == 1 && bitmap.width > 0 && bitmap.height > 0 && "a decoded BMP");
  height = bitmap.height;
  width = bitmap.width;
  pixels = allocate_pixels(width, height, 4);
  if (!pixels) return false;
  // One coverage byte becomes one RGBA pixel, so coverage 128 gives (255, 255, 255, 128).
  for (std::size_t i = 0; i < bitmap.bytes.size(); ++i) {
    unsigned char* p = &pixels[4 * i];
    p[0] = p[1] = p[2] = 255;
    p[3] = bitmap.bytes[i];
  }
  texture = renderer_.create_texture(pixels.get(), width, height, 4);
  return texture != 0;
}

// ---------------------------------------------------------------- gTexture24

gTexture24::gTexture24(MainGraphic* loader, Renderer& renderer) : loader(loader), renderer_(renderer) {}

void gTexture24::Release(bool all_following) {
  ReleaseLinks(all_following);
  Free();
}

void gTexture24::Free() {
  if (texture != 0) renderer_.delete_texture(texture);
  texture = 0;
  file.clear();
}

bool gTexture24::Load(std::string_view path) {
  if (!loader->LoadJpeg(path)) return false;
  Free();
  const bool uploaded = Upload();
  // Free cleared file, so it names a path only when a texture exists.
  if (uploaded) file = path;
  loader->bitmap = Raster{};  // the texture holds the picture now
  return uploaded;
}

bool gTexture24::Upload() {
  const Raster& bitmap = loader->bitmap;
  assert(bitmap.channels == 3 && bitmap.width > 0 && bitmap.height > 0 && "a decoded JPEG");
  height = bitmap.height;
  width = bitmap.width;
  // The raster's bytes go to the renderer as they are, 3 per pixel, with no copy kept.
  texture = renderer_.create_texture(bitmap.bytes.data(), width, height, 3);
  return texture != 0;
}

}  // namespace vorlix

/*
 * Reads a PNG through libpng's simplified API as 8-bit RGB; a failure in either read step returns
 * a default picture, since width and height are set only after success.
 */
#include "gl/png_reader.h"

#include <png.h>

namespace vorlix::testing {

PngPicture read_png(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngPicture picture;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  // Asking for RGB makes libpng convert other colour types to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return PngPicture{};
  }
  picture.width = int(image.width), picture.height = int(image.height);
  return picture;
}

}  // namespace vorlix::testing

// Decodes the input as a PNG file into the pixel buffer, without OpenGL.
// A decoded raster must be complete and within the size limits; a refused
// input must leave the raster untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::Raster raster{1, 1, 3, {7, 8, 9}};
  if (!vorlix::decode_png(data, size, raster)) {
    if (raster.width != 1 || raster.bytes.size() != 3 || raster.bytes[0] != 7) std::abort();
    return 0;
  }
  if (raster.channels != 3 || !vorlix::picture_size_ok(raster.width, raster.height)) std::abort();
  if (raster.bytes.size() != std::size_t(raster.width) * std::size_t(raster.height) * 3) std::abort();
  return 0;
}

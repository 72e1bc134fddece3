// Decodes the input as a JPEG file into the pixel buffer, without OpenGL.
// A decoded raster must be complete and within the size limits, with no
// fault and the file's size reported; a refused input must leave the raster
// untouched and name its fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::Raster raster{1, 1, 3, {7, 8, 9}};
  vorlix::DecodeTerms terms;
  if (!vorlix::decode_jpeg(data, size, raster, &terms)) {
    if (raster.width != 1 || raster.bytes.size() != 3 || raster.bytes[0] != 7) std::abort();
    // No stop() was given, so nothing but the input can have ended the decode.
    if (terms.fault == vorlix::PictureFault::kNone || terms.fault == vorlix::PictureFault::kStopped)
      std::abort();
    return 0;
  }
  if (terms.fault != vorlix::PictureFault::kNone) std::abort();
  if (terms.width * terms.height > vorlix::kMaxSourcePixels || terms.width < raster.width) std::abort();
  if (raster.channels != 3 || !vorlix::picture_size_ok(raster.width, raster.height)) std::abort();
  if (raster.bytes.size() != std::size_t(raster.width) * std::size_t(raster.height) * 3) std::abort();
  return 0;
}

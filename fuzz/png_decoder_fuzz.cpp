// Decodes the input as a PNG file into the pixel buffer, without OpenGL.
// A decoded raster must be complete and within the size limits, from a file
// within kMaxSourcePixels; a refused input must leave the raster untouched
// and say why; a decode stopped at its first row must fail as stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::Raster raster{1, 1, 3, {7, 8, 9}};
  vorlix::DecodeTerms terms;
  if (!vorlix::decode_png(data, size, raster, &terms)) {
    if (terms.fault == vorlix::PictureFault::kNone) std::abort();
    if (raster.width != 1 || raster.bytes.size() != 3 || raster.bytes[0] != 7) std::abort();
    return 0;
  }
  if (terms.fault != vorlix::PictureFault::kNone) std::abort();
  if (raster.channels != 3 || !vorlix::picture_size_ok(raster.width, raster.height)) std::abort();
  if (raster.bytes.size() != std::size_t(raster.width) * std::size_t(raster.height) * 3) std::abort();
  if (terms.width < raster.width || terms.height < raster.height) std::abort();
  if (terms.width * terms.height > vorlix::kMaxSourcePixels) std::abort();
  vorlix::DecodeTerms stopped;
  stopped.stop = [] { return true; };
  if (vorlix::decode_png(data, size, raster, &stopped) || stopped.fault != vorlix::PictureFault::kStopped)
    std::abort();
  return 0;
}

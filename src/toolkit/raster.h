// A decoded picture in memory, the working raster of the image loader.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

struct Raster {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int channels = 0;                  // 1: coverage (font sheets); 3: R, G, B
  std::vector<unsigned char> bytes;  // rows from the top down, no gaps
};

// Pictures larger than this are refused as absurd before any pixel memory is
// taken: no side beyond 8192 pixels, no more than 16 Mi pixels in all.
inline constexpr std::int64_t kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;

constexpr bool picture_size_ok(std::int64_t width, std::int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace vorlix

// Generated font sheets: 8-bit indexed BMP files whose indices are coverage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "fixtures.h"

namespace vorlix::testing {

// The bytes of a width x height 8-bit BMP (bottom-up rows, grey palette)
// whose pixel (x, y), y from the top, has index coverage(x, y).
inline std::vector<unsigned char> indexed_bmp(int width, int height,
                                              const std::function<unsigned char(int, int)>& coverage) {
  const int stride = (width + 3) / 4 * 4;
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  const std::uint32_t total = offset + std::uint32_t(stride * height);
  std::vector<unsigned char> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((v >> (8 * i)) & 0xFF);
  };
  out = {'B', 'M'};
  put(total, 4), put(0, 4), put(offset, 4);
  put(40, 4), put(std::uint32_t(width), 4), put(std::uint32_t(height), 4), put(1, 2), put(8, 2);
  put(0, 4), put(0, 4), put(2835, 4), put(2835, 4), put(256, 4), put(0, 4);
  for (int i = 0; i < 256; ++i) put(0x00FFFFFFu & ~std::uint32_t(i * 0x010101), 4);  // inverted greys
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < stride; ++x) out.push_back(x < width ? coverage(x, y) : 0);
  return out;
}

// A 256 x 256 sheet whose glyph c is a block inked in columns left..right of
// its cell and rows top..bottom, with coverage 255; cells without a block are
// empty.
struct GlyphBlock {
  int code, left, right, top, bottom;
};

inline std::vector<unsigned char> sheet_with_blocks(const std::vector<GlyphBlock>& blocks) {
  return indexed_bmp(256, 256, [&blocks](int x, int y) -> unsigned char {
    for (const GlyphBlock& b : blocks) {
      int k = x - 16 * (b.code % 16), j = y - 16 * (b.code / 16);
      if (k >= b.left && k <= b.right && j >= b.top && j <= b.bottom) return 255;
    }
    return 0;
  });
}

inline std::filesystem::path write_sheet(const TempDir& dir, const std::vector<unsigned char>& bytes,
                                         const char* name = "font.bmp") {
  std::filesystem::path path = dir.path() / name;
  write_bytes(path, bytes);
  return path;
}

}  // namespace vorlix::testing

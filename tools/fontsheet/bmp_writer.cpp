/*
 * Turns a Sheet into the bytes of an uncompressed 8-bit palettised BMP and writes byte vectors to
 * disk. encode_indexed_bmp lays out the two headers through put_headers, then a 256-entry grey
 * palette, then the sheet rows from the bottom up, using put16 and put32 for little-endian fields.
 * write_file is independent of the encoder and accepts any bytes.
 */
#include "bmp_writer.h"

#include <cstdio>

namespace vorlix::fontsheet {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteSize = 256 * 4;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
// With kSheetSize 256, kPixelOffset comes to 14 + 40 + 1024 = 1078 and the pixel area to 65536
// bytes.
constexpr std::uint32_t kPixelBytes = kSheetSize * kSheetSize;  // rows of 256 need no padding

// Low byte first, as the little-endian BMP fields require; bits above 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void put_headers(std::vector<std::uint8_t>& out) {
  out.push_back('B');
  out.push_back('M');
  // 1078 + 65536 = 66614 bytes.
  put32(out, kPixelOffset + kPixelBytes);  // file size
  put32(out, 0);                           // reserved
  put32(out, kPixelOffset);
  put32(out, kInfoHeaderSize);
  put32(out, kSheetSize);  // width
  put32(out, kSheetSize);  // positive height: rows stored bottom-up
  put16(out, 1);           // planes
  put16(out, 8);           // bits per pixel
  put32(out, 0);           // no compression
  put32(out, kPixelBytes);
  put32(out, 2835);  // 72 dots per inch, both directions
  put32(out, 2835);
  put32(out, 256);  // palette entries used
  put32(out, 0);    // all of them important
}

}  // namespace

std::vector<std::uint8_t> encode_indexed_bmp(const Sheet& sheet) {
  std::vector<std::uint8_t> out;
  out.reserve(kPixelOffset + kPixelBytes);
  put_headers(out);
  // Entry i is grey level i, so a pixel's index equals its coverage byte.
  for (int i = 0; i < 256; ++i) {
    const auto grey = static_cast<std::uint8_t>(i);
    out.insert(out.end(), {grey, grey, grey, 0});  // blue, green, red, reserved
  }
  // Sheet row 255 is written first and row 0 last, to match the positive height in the header.
  for (int y = kSheetSize - 1; y >= 0; --y)
    out.insert(out.end(), sheet.coverage.begin() + y * kSheetSize,
               sheet.coverage.begin() + (y + 1) * kSheetSize);
  return out;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is checked too, since buffered data can fail to reach the file on close; both steps
  // must succeed.
  return std::fclose(f) == 0 && written;
}

}  // namespace vorlix::fontsheet

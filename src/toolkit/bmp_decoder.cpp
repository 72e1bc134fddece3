#include "toolkit/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <utility>

namespace vorlix {

namespace {

// ---------------------------------------------------------------- reading fields

// Little-endian fields of a byte buffer; every read is checked by the caller
// with has() first.
class Bytes {
 public:
  Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  unsigned at(std::uint64_t offset) const { return data_[offset]; }
  std::uint32_t u16(std::uint64_t offset) const { return at(offset) | at(offset + 1) << 8; }
  std::uint32_t u32(std::uint64_t offset) const {
    return u16(offset) | std::uint32_t{u16(offset + 2)} << 16;
  }
  const unsigned char* ptr(std::uint64_t offset) const { return data_ + offset; }

 private:
  const unsigned char* data_;
  std::size_t size_;
};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; top_down tells the row order
  bool top_down = false;
  std::uint32_t bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colors_used = 0;
  std::uint64_t pixel_offset = 0;
  std::uint64_t palette_offset = 0;
  std::uint32_t palette_entry = 4;  // bytes per palette entry
  std::uint32_t masks[3] = {0, 0, 0};
};

constexpr unsigned char luminance(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// ---------------------------------------------------------------- header

bool read_core_header(const Bytes& in, Header& h) {
  if (!in.has(14, 12)) return false;
  h.width = in.u16(18);
  h.height = in.u16(20);
  h.bits = in.u16(24);
  h.palette_entry = 3;
  h.palette_offset = 26;
  return true;
}

bool read_info_header(const Bytes& in, std::uint32_t header_size, Header& h) {
  if (!in.has(14, 40)) return false;
  h.width = static_cast<std::int32_t>(in.u32(18));
  std::int64_t height = static_cast<std::int32_t>(in.u32(22));
  h.top_down = height < 0;
  h.height = height < 0 ? -height : height;
  h.bits = in.u16(28);
  h.compression = in.u32(30);
  h.colors_used = in.u32(46);
  h.palette_offset = 14 + std::uint64_t{header_size};
  if (h.compression == kBitfields) {
    // The three masks follow a 40-byte header and sit at the same place
    // inside the longer ones.
    if (!in.has(54, 12)) return false;
    for (int i = 0; i < 3; ++i) h.masks[i] = in.u32(54 + 4 * i);
    if (header_size == 40) h.palette_offset += 12;
  }
  return true;
}

// The depth and compression pairs this reader decodes.
bool format_supported(const Header& h) {
  switch (h.compression) {
    case kRgb:
      return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 ||
             h.bits == 32;
    case kRle8: return h.bits == 8 && !h.top_down;
    case kRle4: return h.bits == 4 && !h.top_down;
    case kBitfields: return h.bits == 16 || h.bits == 32;
    default: return false;
  }
}

bool read_header(const Bytes& in, Header& h) {
  if (!in.has(0, 18) || in.at(0) != 'B' || in.at(1) != 'M') return false;
  h.pixel_offset = in.u32(10);
  std::uint32_t header_size = in.u32(14);
  if (header_size == 12) {
    if (!read_core_header(in, h)) return false;
  } else if (header_size >= 40) {
    if (!read_info_header(in, header_size, h)) return false;
  } else {
    return false;
  }
  return picture_size_ok(h.width, h.height) && format_supported(h);
}

// Luminance of every palette entry; entries beyond the palette stay 0 (black).
// The palette has the declared number of entries (all that the depth can
// index when none is declared), but no more than fit before the pixels.
bool read_palette(const Bytes& in, const Header& h, std::array<unsigned char, 256>& lum) {
  lum.fill(0);
  std::uint64_t count = 1u << h.bits;
  if (h.colors_used != 0 && h.colors_used < count) count = h.colors_used;
  if (h.pixel_offset > h.palette_offset)
    count = std::min(count, (h.pixel_offset - h.palette_offset) / h.palette_entry);
  if (!in.has(h.palette_offset, count * h.palette_entry)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t e = h.palette_offset + std::uint64_t{i} * h.palette_entry;
    lum[i] = luminance(in.at(e + 2), in.at(e + 1), in.at(e));  // stored B, G, R
  }
  return true;
}

// ---------------------------------------------------------------- uncompressed rows

// One colour channel selected by mask, scaled to 0..255.
unsigned channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  std::uint64_t top = mask >> shift;
  return static_cast<unsigned>(((value & mask) >> shift) * std::uint64_t{255} / top);
}

struct PixelRule {
  std::uint32_t bits;
  bool indexed_is_coverage;  // 8-bit: the index itself is the coverage
  std::array<unsigned char, 256> palette_lum;
  std::uint32_t masks[3];
};

unsigned char pixel_coverage(const unsigned char* row, std::int64_t x, const PixelRule& rule) {
  switch (rule.bits) {
    case 1: return rule.palette_lum[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4: return rule.palette_lum[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8: return rule.indexed_is_coverage ? row[x] : rule.palette_lum[row[x]];
    case 24: return luminance(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: break;
  }
  const unsigned char* p = row + x * (rule.bits / 8);
  std::uint32_t v = rule.bits == 16 ? p[0] | p[1] << 8
                                    : p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
  return luminance(channel(v, rule.masks[0]), channel(v, rule.masks[1]), channel(v, rule.masks[2]));
}

bool decode_rows(const Bytes& in, const Header& h, const PixelRule& rule, Raster& image) {
  std::uint64_t stride = (std::uint64_t(h.width) * h.bits + 31) / 32 * 4;
  if (!in.has(h.pixel_offset, stride * std::uint64_t(h.height))) return false;
  for (std::int64_t r = 0; r < h.height; ++r) {
    const unsigned char* row = in.ptr(h.pixel_offset + stride * std::uint64_t(r));
    std::int64_t dest = h.top_down ? r : h.height - 1 - r;
    unsigned char* out = image.bytes.data() + dest * h.width;
    for (std::int64_t x = 0; x < h.width; ++x) out[x] = pixel_coverage(row, x, rule);
  }
  return true;
}

// ---------------------------------------------------------------- run-length rows

// Decodes RLE8 or RLE4 data into palette indices, bottom row first, clipping
// what falls outside. False when the data ends before the end-of-picture mark.
bool decode_runs(const Bytes& in, const Header& h, std::vector<unsigned char>& indices) {
  const bool four = h.compression == kRle4;
  // The i-th index packed in byte b: RLE4 holds two, high nibble first.
  auto packed = [four](unsigned b, unsigned i) { return !four ? b : (i & 1) ? b & 15 : b >> 4; };
  std::int64_t x = 0, y = 0;
  auto put = [&](unsigned value) {
    if (x < h.width && y < h.height) indices[std::size_t(y * h.width + x)] = value & 0xFF;
    ++x;
  };
  for (std::uint64_t p = h.pixel_offset; in.has(p, 2); p += 2) {
    unsigned count = in.at(p), value = in.at(p + 1);
    if (count > 0) {  // a run of one index (RLE4: two alternating nibbles)
      for (unsigned i = 0; i < count; ++i) put(packed(value, i));
    } else if (value == 0) {  // end of line
      x = 0, ++y;
    } else if (value == 1) {  // end of picture
      return true;
    } else if (value == 2) {  // move the pen
      if (!in.has(p + 2, 2)) return false;
      x += in.at(p + 2), y += in.at(p + 3), p += 2;
    } else {  // `value` literal indices, padded to an even byte count
      std::uint64_t bytes = four ? (value + 1) / 2 : value;
      if (!in.has(p + 2, bytes)) return false;
      for (unsigned i = 0; i < value; ++i) put(packed(in.at(p + 2 + (four ? i / 2 : i)), i));
      p += bytes + (bytes & 1);
    }
  }
  return false;
}

bool decode_rle(const Bytes& in, const Header& h, const PixelRule& rule, Raster& image) {
  std::vector<unsigned char> indices(image.bytes.size(), 0);
  if (!decode_runs(in, h, indices)) return false;
  for (std::int64_t r = 0; r < h.height; ++r) {
    const unsigned char* src = indices.data() + r * h.width;
    unsigned char* out = image.bytes.data() + (h.height - 1 - r) * h.width;
    for (std::int64_t x = 0; x < h.width; ++x)
      out[x] = rule.indexed_is_coverage ? src[x] : rule.palette_lum[src[x]];
  }
  return true;
}

// Uncompressed 16-bit pixels are 5-5-5, 32-bit ones 8-8-8 with a spare byte.
void set_default_masks(std::uint32_t bits, std::uint32_t (&masks)[3]) {
  if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
}

bool decode_pixels(const Bytes& in, const Header& h, Raster& image) {
  PixelRule rule{h.bits, h.bits == 8, {}, {h.masks[0], h.masks[1], h.masks[2]}};
  if (h.compression == kRgb) set_default_masks(h.bits, rule.masks);
  if (h.bits <= 4 && !read_palette(in, h, rule.palette_lum)) return false;
  if (h.compression == kRle8 || h.compression == kRle4) return decode_rle(in, h, rule, image);
  return decode_rows(in, h, rule, image);
}

}  // namespace

bool decode_bmp(const unsigned char* data, std::size_t size, Raster& out) {
  if (data == nullptr) return false;
  Bytes in(data, size);
  Header header;
  if (!read_header(in, header)) return false;
  Raster image;
  image.width = static_cast<std::int32_t>(header.width);
  image.height = static_cast<std::int32_t>(header.height);
  image.channels = 1;
  try {
    image.bytes.assign(std::size_t(header.width * header.height), 0);
    if (!decode_pixels(in, header, image)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  out = std::move(image);
  return true;
}

}  // namespace vorlix

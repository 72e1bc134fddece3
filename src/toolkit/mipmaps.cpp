#include "toolkit/mipmaps.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// The box filter adds float products in a fixed order; this file is built
// without contracting a product and a sum into one fused operation, so that
// every sum rounds as GLU's does.

namespace vorlix {

namespace {

constexpr int kChannels = 4;  // every level is RGBA

// ---------------------------------------------------------------- sizes

MipLevel blank_level(int width, int height) {
  MipLevel level;
  level.width = width;
  level.height = height;
  level.rgba.resize(std::size_t(width) * std::size_t(height) * kChannels);
  return level;
}

// The pixels as RGBA: RGB pixels get alpha 255.
MipLevel as_rgba(const unsigned char* pixels, int width, int height, int components) {
  MipLevel level = blank_level(width, height);
  if (components == kChannels) {
    std::copy(pixels, pixels + level.rgba.size(), level.rgba.begin());
    return level;
  }
  const std::size_t count = std::size_t(width) * std::size_t(height);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char* to = &level.rgba[i * kChannels];
    const unsigned char* from = &pixels[i * 3];
    to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
  }
  return level;
}

// ---------------------------------------------------------------- halving

// Each pixel the mean of a 2 x 2 block, rounded to nearest.
MipLevel halve_both(const MipLevel& in) {
  MipLevel out = blank_level(in.width / 2, in.height / 2);
  const std::size_t row = std::size_t(in.width) * kChannels;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < kChannels; ++k) {
        const unsigned char* t = &in.rgba[std::size_t(2 * y) * row + std::size_t(2 * x) * kChannels + k];
        out.rgba[(std::size_t(y) * out.width + x) * kChannels + k] =
            static_cast<unsigned char>((t[0] + t[kChannels] + t[row] + t[row + kChannels] + 2) / 4);
      }
  return out;
}

// A single row or column: each pixel the mean of two, rounded down.
MipLevel halve_line(const MipLevel& in) {
  const bool row = in.height == 1;
  MipLevel out = blank_level(row ? in.width / 2 : 1, row ? 1 : in.height / 2);
  const std::size_t count = std::size_t(std::max(out.width, out.height));
  for (std::size_t i = 0; i < count; ++i)
    for (int k = 0; k < kChannels; ++k) {
      const unsigned char* t = &in.rgba[2 * i * kChannels + k];
      out.rgba[i * kChannels + k] = static_cast<unsigned char>((t[0] + t[kChannels]) / 2);
    }
  return out;
}

MipLevel halve(const MipLevel& in) { return in.width == 1 || in.height == 1 ? halve_line(in) : halve_both(in); }

// ---------------------------------------------------------------- box filter

// The source's bytes at offsets reckoned as GLU reckons them. Its filter
// reaches one pixel past a row's end at the last column (the next row's
// first pixel) and, at the last row, past the picture, each time with a
// weight of about zero; a byte past the picture reads 0.
class Source {
 public:
  explicit Source(const MipLevel& level) : bytes_(level.rgba) {}
  float operator[](std::size_t at) const { return at < bytes_.size() ? float(bytes_[at]) : 0.0f; }

 private:
  const std::vector<unsigned char>& bytes_;
};

// An edge of an output pixel's box in source pixels: a whole part and a
// fraction (which may reach 1.0 before the whole part moves on).
struct Edge {
  int whole;
  float part;
};

struct Box {
  Edge low_x, high_x, low_y, high_y;
};

class BoxFilter {
 public:
  BoxFilter(const MipLevel& in, float (&totals)[kChannels])
      : in_(in), row_(std::size_t(in.width) * kChannels), totals_(totals) {}

  // Adds every source pixel under the box, weighted by how much of it the
  // box covers, in GLU's order.
  void add_box(const Box& b) {
    const std::size_t x_index = std::size_t(b.low_x.whole) * kChannels;
    const std::size_t first = x_index + std::size_t(b.low_y.whole) * row_;
    if (b.high_y.whole > b.low_y.whole && b.high_x.whole > b.low_x.whole)
      add_rows_and_columns(b, x_index);
    else if (b.high_y.whole > b.low_y.whole)  // within one column
      add_line(first, row_, b.low_y, b.high_y, b.high_x.part - b.low_x.part);
    else if (b.high_x.whole > b.low_x.whole)  // within one row
      add_line(first, kChannels, b.low_x, b.high_x, b.high_y.part - b.low_y.part);
    else
      add(first, (b.high_y.part - b.low_y.part) * (b.high_x.part - b.low_x.part));
    add_body(b, x_index);
  }

 private:
  void add(std::size_t at, float weight) {
    for (int k = 0; k < kChannels; ++k) totals_[k] += in_[at + k] * weight;
  }

  // A line of the box (along a row, step one pixel; down a column, step one
  // row) from its first pixel at `at`, between two edges: the partial first
  // and last pixels and the whole ones between, each also weighted `across`,
  // the share of the other direction. Returns the last pixel's offset.
  std::size_t add_line(std::size_t at, std::size_t step, Edge low, Edge high, float across) {
    add(at, (1 - low.part) * across);
    for (int i = low.whole + 1; i < high.whole; ++i) add(at += step, across);
    add(at += step, across * high.part);
    return at;
  }

  // The box's first and last rows, then its first and last columns between
  // them. GLU's column walk moves on by one pixel more on every row; the
  // same pixels are read here.
  void add_rows_and_columns(const Box& b, std::size_t x_index) {
    std::size_t left = x_index + std::size_t(b.low_y.whole) * row_;
    std::size_t right = add_line(left, kChannels, b.low_x, b.high_x, 1 - b.low_y.part);
    add_line(x_index + std::size_t(b.high_y.whole) * row_, kChannels, b.low_x, b.high_x, b.high_y.part);
    for (int m = b.low_y.whole + 1; m < b.high_y.whole; ++m) {
      left += row_;
      right += row_;
      for (int k = 0; k < kChannels; ++k, ++left, ++right)
        totals_[k] += in_[left] * (1 - b.low_x.part) + in_[right] * b.high_x.part;
    }
  }

  // The pixels wholly inside the box.
  void add_body(const Box& b, std::size_t x_index) {
    std::size_t first = x_index + kChannels + std::size_t(b.low_y.whole + 1) * row_;
    for (int m = b.low_y.whole + 1; m < b.high_y.whole; ++m, first += row_) {
      std::size_t at = first;
      for (int l = b.low_x.whole + 1; l < b.high_x.whole; ++l, at += kChannels)
        for (int k = 0; k < kChannels; ++k) totals_[k] += in_[at + k];
    }
  }

  Source in_;
  std::size_t row_;
  float (&totals_)[kChannels];
};

// The next box edge: `step` source pixels on, the fraction carried over
// only once it exceeds 1.
void advance(Edge& low, Edge& high, int step_whole, float step_part) {
  low = high;
  high.whole += step_whole;
  high.part += step_part;
  if (high.part > 1) {
    high.part -= 1.0f;
    high.whole++;
  }
}

// The picture box-filtered to `size`: each output pixel the mean of the
// source area under it, its fractional edge pixels weighted by their share.
// GLU works in single precision and truncates the mean.
MipLevel scale(const MipLevel& in, LevelSize size) {
  if (in.width == size.width * 2 && in.height == size.height * 2) return halve_both(in);
  MipLevel out = blank_level(size.width, size.height);
  const float conv_y = float(in.height) / float(size.height), conv_x = float(in.width) / float(size.width);
  const int conv_y_whole = int(std::floor(conv_y)), conv_x_whole = int(std::floor(conv_x));
  const float conv_y_part = conv_y - float(conv_y_whole), conv_x_part = conv_x - float(conv_x_whole);
  const float area = conv_x * conv_y;
  Box box{};
  box.high_y = {conv_y_whole, conv_y_part};
  for (int i = 0; i < size.height; ++i) {
    if (box.high_y.whole >= in.height) box.high_y.whole = in.height - 1;  // no row past the last
    box.low_x = {0, 0};
    box.high_x = {conv_x_whole, conv_x_part};
    for (int j = 0; j < size.width; ++j) {
      float totals[kChannels] = {0, 0, 0, 0};
      BoxFilter(in, totals).add_box(box);
      unsigned char* to = &out.rgba[(std::size_t(i) * size.width + j) * kChannels];
      for (int k = 0; k < kChannels; ++k)
        to[k] = static_cast<unsigned char>(std::clamp(totals[k] / area, 0.0f, 255.0f));
      advance(box.low_x, box.high_x, conv_x_whole, conv_x_part);
    }
    advance(box.low_y, box.high_y, conv_y_whole, conv_y_part);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- levels

int nearest_power_of_two(int side) {
  assert(side >= 1 && "a side of at least one pixel");
  int power = 1;
  for (unsigned value = unsigned(side); value != 1; value >>= 1, power *= 2)
    if (value == 3) return power * 4;
  return power;
}

LevelSize first_level_size(int width, int height, int max_side) {
  LevelSize size{nearest_power_of_two(width), nearest_power_of_two(height)};
  while ((size.width > max_side || size.height > max_side) && (size.width > 1 || size.height > 1)) {
    size.width = std::max(size.width / 2, 1);
    size.height = std::max(size.height / 2, 1);
  }
  return size;
}

MipLevel first_level(const unsigned char* pixels, int width, int height, int components, LevelSize size) {
  assert((components == 3 || components == 4) && width >= 1 && height >= 1 && "RGB or RGBA pixels");
  MipLevel level = as_rgba(pixels, width, height, components);
  if (width == size.width && height == size.height) return level;
  level = scale(level, size);
  // GLU scales the three channels it is given; the texture's alpha is 1.
  if (components == 3)
    for (std::size_t i = 3; i < level.rgba.size(); i += kChannels) level.rgba[i] = 255;
  return level;
}

MipLevel next_level(const MipLevel& level) {
  assert((level.width > 1 || level.height > 1) && "a level larger than one pixel");
  return halve(level);
}

}  // namespace vorlix

/*
 * Maps between the window's client pixels and the interface's logical units. fit_interface finds
 * the centred, uniformly scaled rectangle; to_logical and on_caption_bar convert pointer pixels
 * through it; bars_around gives the margins it leaves; and edge_colours colours those margins from
 * a backdrop's border pixels. picture_size sizes a saved picture without regard to the window. The
 * functions share no state: the InterfaceRect returned by fit_interface is what the others take
 * in.
 */
#include "shell/interface_rect.h"

#include <algorithm>
#include <cmath>

#include "toolkit/clamp.h"

namespace vorlix {

namespace {

// a * b / c rounded to the nearest integer, for positive values of any int size.
std::int64_t scaled_rounded(std::int64_t a, std::int64_t b, std::int64_t c) {
  // The product is formed in double, so it cannot overflow even where a*b exceeds the int64 range;
  // llround rounds halves away from zero.
  return std::llround(double(a) * double(b) / double(c));
}

// One axis of a pixel in logical units; see to_logical.
std::int32_t axis_to_logical(int offset, int pixels, float scale, int units) {
  // Left of or above the rectangle the offset is mirrored so the result stays negative: offset -1
  // gives -1, and at scale 0.5 offset -3 gives -1 - trunc(1.0) = -2. Plain truncation would map
  // small negative offsets onto 0.
  if (offset < 0) return clamp_to_int32(-1 - std::int64_t(trunc_to_int32(float(-1 - std::int64_t(offset)) * scale)));
  // Right of or below, the result is counted on from the logical size (from 0 for a negative
  // size), so it never falls inside the interface.
  if (offset >= pixels)
    return clamp_to_int32(std::int64_t(std::max(units, 0)) + trunc_to_int32(float(offset - pixels) * scale));
  return trunc_to_int32(float(offset) * scale);
}

}  // namespace

InterfaceRect fit_interface(int client_width, int client_height, int logical_width, int logical_height) {
  InterfaceRect rect{0, 0, client_width, client_height, 1.0f, 1.0f};
  if (client_width <= 0 || client_height <= 0) return rect;
  if (logical_width > 0 && logical_height > 0) {
    const std::int64_t w = client_width, h = client_height, lw = logical_width, lh = logical_height;
    // Cross-multiplying in int64 compares the proportions without overflow. E.g. client 1280x1000
    // and logical 640x352: 450560 <= 640000, so the height is round(1280*352/640) = 704 and y =
    // (1000-704)/2 = 148.
    if (w * lh <= h * lw) {  // as wide as the client area: bars above and below
      // The clamp keeps a rounded side between 1 and the client side, so a tiny client area never
      // gives an empty rectangle.
      rect.height = int(std::clamp<std::int64_t>(scaled_rounded(w, lh, lw), 1, h));
      rect.y = (client_height - rect.height) / 2;
    } else {  // as high as the client area: bars left and right
      rect.width = int(std::clamp<std::int64_t>(scaled_rounded(h, lw, lh), 1, w));
      rect.x = (client_width - rect.width) / 2;
    }
  }
  // The scales use the fitted size: 352/704 = 0.5 in the example above.
  rect.scale_x = float(double(logical_width) / rect.width);
  rect.scale_y = float(double(logical_height) / rect.height);
  return rect;
}

LogicalPoint to_logical(const InterfaceRect& rect, int logical_width, int logical_height, int px, int py) {
  return {axis_to_logical(px - rect.x, rect.width, rect.scale_x, logical_width),
          axis_to_logical(py - rect.y, rect.height, rect.scale_y, logical_height)};
}

Bars bars_around(const InterfaceRect& rect, int client_width, int client_height) {
  // A side without a bar gets a box of zero width or height; e.g. when rect.x is 0, the left and
  // right boxes are 0 wide.
  const int right = rect.x + rect.width, bottom = rect.y + rect.height;
  return {{0, 0, client_width, rect.y},
          {0, bottom, client_width, client_height - bottom},
          {0, rect.y, rect.x, rect.height},
          {right, rect.y, client_width - right, rect.height}};
}

namespace {

// The mean colour of `count` pixels from `first`, `step` bytes apart.
Rgba mean_colour(const unsigned char* first, int count, std::size_t step) {
  std::uint64_t sum[3] = {0, 0, 0};
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += first[std::size_t(i) * step + std::size_t(c)];
  // Adding half the count before dividing rounds the mean to the nearest value. The count is
  // positive because edge_colours checks both sides first.
  auto mean = [count](std::uint64_t total) { return std::uint8_t((total + std::uint64_t(count) / 2) / std::uint64_t(count)); };
  return {mean(sum[0]), mean(sum[1]), mean(sum[2]), 255};
}

}  // namespace

BarColours edge_colours(const std::vector<unsigned char>& rgb, int width, int height) {
  const Rgba black{0, 0, 0, 255};
  // A buffer too short for width x height RGB pixels also gives black, so no read goes past its
  // end.
  if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3)
    return {black, black, black, black};
  const std::size_t pixel = 3, row = std::size_t(width) * pixel;
  // The rows step one pixel and the columns step a whole row. The right column starts at the last
  // pixel of the first row.
  return {mean_colour(rgb.data(), width, pixel), mean_colour(rgb.data() + (std::size_t(height) - 1) * row, width, pixel),
          mean_colour(rgb.data(), height, row), mean_colour(rgb.data() + (std::size_t(width) - 1) * pixel, height, row)};
}

bool on_caption_bar(const InterfaceRect& rect, int logical_width, int logical_height, std::int32_t bar_width,
                    std::int32_t bar_height, int px, int py) {
  const LogicalPoint p = to_logical(rect, logical_width, logical_height, px, py);
  return p.x >= 0 && p.x < bar_width && p.y >= 0 && p.y < bar_height;
}

PictureSize picture_size(int logical_width, int logical_height) {
  const std::int64_t w = std::max(logical_width, 1), h = std::max(logical_height, 1);
  std::int64_t width = w * kPicturePixelsPerUnit, height = h * kPicturePixelsPerUnit;
  // E.g. a 3000 x 1000 logical size gives 6000 x 2000. The wider side becomes 4096 and the other
  // round(4096*1000/3000) = 1365.
  if (width > kMaxSavedPictureSide || height > kMaxSavedPictureSide) {
    if (w >= h)
      width = kMaxSavedPictureSide, height = scaled_rounded(kMaxSavedPictureSide, h, w);
    else
      height = kMaxSavedPictureSide, width = scaled_rounded(kMaxSavedPictureSide, w, h);
  }
  return {int(std::max<std::int64_t>(width, 1)), int(std::max<std::int64_t>(height, 1))};
}

}  // namespace vorlix

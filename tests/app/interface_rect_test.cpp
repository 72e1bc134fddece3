// Where the interface shows in the window and how a client pixel maps to its
// logical units: uniform scaling, centred, with bars that belong to no
// widget; the bars' colours; the caption bar's hit test; the saved picture's
// size. No display needed.
#include "shell/interface_rect.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

// ---------------------------------------------------------------- the rectangle

struct Fit {
  const char* name;
  int client_width, client_height;
  int logical_width, logical_height;
  int x, y, width, height;
};

void PrintTo(const Fit& f, std::ostream* os) { *os << f.name; }

class FitInterface : public ::testing::TestWithParam<Fit> {};

TEST_P(FitInterface, LargestCentredRectangleOfTheInterfacesProportions) {
  const Fit& f = GetParam();
  const InterfaceRect r = fit_interface(f.client_width, f.client_height, f.logical_width, f.logical_height);
  EXPECT_EQ((std::vector{r.x, r.y, r.width, r.height}), (std::vector{f.x, f.y, f.width, f.height}));
  if (f.logical_width > 0 && f.logical_height > 0 && f.width > 0) {
    EXPECT_FLOAT_EQ(r.scale_x, float(double(f.logical_width) / f.width));
    EXPECT_FLOAT_EQ(r.scale_y, float(double(f.logical_height) / f.height));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FitInterface,
    ::testing::Values(Fit{"OnePixelPerUnit", 640, 352, 640, 352, 0, 0, 640, 352},
                      Fit{"TwoPixelsPerUnit", 1280, 704, 640, 352, 0, 0, 1280, 704},
                      Fit{"FourToThree", 640, 480, 640, 352, 0, 64, 640, 352},
                      Fit{"FourToThreeRoundedDown", 1024, 768, 640, 352, 0, 102, 1024, 563},
                      Fit{"SixteenToTen", 1280, 800, 640, 352, 0, 48, 1280, 704},
                      Fit{"SixteenToNine", 2560, 1440, 640, 352, 0, 16, 2560, 1408},
                      Fit{"OddBarPixelGoesBelow", 1030, 744, 640, 352, 0, 88, 1030, 567},
                      Fit{"WiderThanTheInterface", 2560, 1080, 640, 352, 298, 0, 1964, 1080},
                      Fit{"OnePixelTooWide", 641, 352, 640, 352, 0, 0, 640, 352},
                      Fit{"OtherLogicalSize", 1000, 1000, 400, 800, 250, 0, 500, 1000},
                      Fit{"NoClientArea", 0, 0, 640, 352, 0, 0, 0, 0},
                      Fit{"NoLogicalSizeStretches", 1000, 500, 0, 352, 0, 0, 1000, 500},
                      Fit{"HugeLogicalSize", 1280, 1024, 2147483647, 1, 0, 511, 1280, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitInterface, NoClientAreaHasScalesOne) {
  const InterfaceRect r = fit_interface(0, 0, 640, 352);
  EXPECT_EQ(r.scale_x, 1.0f);
  EXPECT_EQ(r.scale_y, 1.0f);
}

// ---------------------------------------------------------------- pixels to units

// The design's own example: the last pixel of a window of twice the
// interface's size is the last unit; the first the first.
TEST(ToLogical, ExactProportionsTruncateLikeAScaleOfTheWholeWindow) {
  const InterfaceRect r = fit_interface(1280, 704, 640, 352);
  for (auto [px, py, x, y] : {std::array{0, 0, 0, 0}, {1279, 703, 639, 351}, {1, 1, 0, 0}, {661, 663, 330, 331}}) {
    const LogicalPoint p = to_logical(r, 640, 352, px, py);
    EXPECT_EQ(p.x, x) << px;
    EXPECT_EQ(p.y, y) << py;
  }
}

// Along each axis, for several windows: a pixel inside the rectangle maps
// into the logical space, a pixel of a bar outside it, and the mapping never
// goes back.
TEST(ToLogical, BarsLieOutsideTheLogicalSpaceAndTheMappingOnlyGrows) {
  for (auto [w, h] : {std::pair{640, 480}, {1024, 768}, {2560, 1080}, {1030, 744}, {641, 352}, {3, 2}}) {
    const InterfaceRect r = fit_interface(w, h, 640, 352);
    std::int32_t last_x = -2147483647 - 1, last_y = last_x;
    for (int px = -3; px < w + 3; ++px) {
      const std::int32_t x = to_logical(r, 640, 352, px, r.y).x;
      const bool inside = px >= r.x && px < r.x + r.width;
      EXPECT_EQ(x >= 0 && x < 640, inside) << w << "x" << h << " pixel x " << px << " gives " << x;
      EXPECT_GE(x, last_x) << w << "x" << h << " pixel x " << px;
      last_x = x;
    }
    for (int py = -3; py < h + 3; ++py) {
      const std::int32_t y = to_logical(r, 640, 352, r.x, py).y;
      const bool inside = py >= r.y && py < r.y + r.height;
      EXPECT_EQ(y >= 0 && y < 352, inside) << w << "x" << h << " pixel y " << py << " gives " << y;
      EXPECT_GE(y, last_y) << w << "x" << h << " pixel y " << py;
      last_y = y;
    }
  }
}

TEST(ToLogical, InsideALetterboxTheOffsetFromTheCornerIsScaled) {
  const InterfaceRect r = fit_interface(640, 480, 640, 352);  // 640 x 352 at y 64
  EXPECT_EQ(to_logical(r, 640, 352, 330, 64).y, 0);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 63).y, -1);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 415).y, 351);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 416).y, 352);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 0).y, -64);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 479).y, 352 + 63);
  EXPECT_EQ(to_logical(r, 640, 352, 330, 200).x, 330);
}

// ---------------------------------------------------------------- the bars

TEST(Bars, AboveAndBelowOrLeftAndRight) {
  auto boxes = [](const Bars& b) {
    std::vector<int> all;
    for (const PixelBox& p : {b.top, b.bottom, b.left, b.right}) all.insert(all.end(), {p.x, p.y, p.width, p.height});
    return all;
  };
  EXPECT_EQ(boxes(bars_around(fit_interface(640, 480, 640, 352), 640, 480)),
            (std::vector{0, 0, 640, 64, 0, 416, 640, 64, 0, 64, 0, 352, 640, 64, 0, 352}));
  EXPECT_EQ(boxes(bars_around(fit_interface(2560, 1080, 640, 352), 2560, 1080)),
            (std::vector{0, 0, 2560, 0, 0, 1080, 2560, 0, 0, 0, 298, 1080, 2262, 0, 298, 1080}));
  const Bars none = bars_around(fit_interface(1280, 704, 640, 352), 1280, 704);
  for (const PixelBox& p : {none.top, none.bottom, none.left, none.right}) EXPECT_EQ(p.width * p.height, 0);
}

// A 3 x 2 picture: each side's colour is the mean of its edge row or column.
TEST(Bars, EachTakesTheMeanColourOfTheBackdropsEdgeOnItsSide) {
  const std::vector<unsigned char> rgb = {
      10, 0, 0,   20, 0, 0,   30, 0, 255,   // top row
      0, 40, 0,   0, 50, 0,   0, 61, 255};  // bottom row
  const BarColours c = edge_colours(rgb, 3, 2);
  auto rgb_of = [](Rgba v) { return std::vector<int>{v.r, v.g, v.b, v.a}; };
  EXPECT_EQ(rgb_of(c.top), (std::vector{20, 0, 85, 255}));
  EXPECT_EQ(rgb_of(c.bottom), (std::vector{0, 50, 85, 255}));
  EXPECT_EQ(rgb_of(c.left), (std::vector{5, 20, 0, 255}));
  EXPECT_EQ(rgb_of(c.right), (std::vector{15, 31, 255, 255}));  // 30.5 rounds up
  for (const BarColours& black : {edge_colours({}, 3, 2), edge_colours(rgb, 0, 2), edge_colours(rgb, 3, 3)})
    EXPECT_EQ(rgb_of(black.top), (std::vector{0, 0, 0, 255}));
}

// ---------------------------------------------------------------- the caption bar

// The caption bar of 640 x 32 units, in a 1024 x 768 window (the interface
// 1024 x 563 at y 102, 1.6 pixels a unit) and a wide one (1964 x 1080 at x 298).
TEST(CaptionBar, IsTheBarsRectangleMappedThroughTheInterfaces) {
  const InterfaceRect tall = fit_interface(1024, 768, 640, 352), wide = fit_interface(2560, 1080, 640, 352);
  struct Case {
    const InterfaceRect& rect;
    int px, py;
    bool on;
  } cases[] = {
      {tall, 500, 102, true},   {tall, 500, 101, false},  // the top of the interface; the bar above it
      {tall, 0, 152, true},     {tall, 1023, 152, true},  // 50 pixels down: unit 31
      {tall, 500, 154, false},                            // unit 32, below the caption
      {wide, 298, 5, true},     {wide, 297, 5, false},    {wide, 2261, 5, true}, {wide, 2262, 5, false},
      {wide, 1000, 98, true},   {wide, 1000, 99, false},  // 98 * 352 / 1080 = 31.9; 99 gives 32.3
  };
  for (const Case& c : cases)
    EXPECT_EQ(on_caption_bar(c.rect, 640, 352, 640, 32, c.px, c.py), c.on) << c.px << "," << c.py;
}

// ---------------------------------------------------------------- the saved picture

TEST(PictureSize, TwoPixelsPerUnitWithinTheLimit) {
  for (auto [w, h, pw, ph] : {std::array{640, 352, 1280, 704}, {800, 600, 1600, 1200}, {1, 1, 2, 2},
                              {4000, 1000, 4096, 1024}, {1000, 6000, 683, 4096}, {0, -5, 2, 2},
                              {2147483647, 1, 4096, 1}}) {
    const PictureSize size = picture_size(w, h);
    EXPECT_EQ(size.width, pw) << w << "x" << h;
    EXPECT_EQ(size.height, ph) << w << "x" << h;
  }
}

}  // namespace
}  // namespace vorlix

// The interface keeps its proportions in a window of any size: in-process
// under Xvfb, the frame at sizes of other proportions shows the interface
// exactly as a window of its own proportions does, with bars in the colours
// of the backdrop's edges beside it. Run through with_xvfb.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app_rig.h"
#include "toolkit/jpeg_decoder.h"

namespace vorlix {
namespace {

using testing::DataRoot;
using testing::WindowRig;

// The introduction, as the window shows it.
std::vector<unsigned char> introduction(WindowRig& rig) {
  rig.bring_up();
  return rig.screen();
}

// The mean colour of the rows [y0, y1) and columns [x0, x1) of an RGB raster.
Rgba mean(const Raster& r, int x0, int y0, int x1, int y1) {
  double sum[3] = {0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += r.bytes[(std::size_t(y) * r.width + x) * 3 + c];
  const double n = double(x1 - x0) * (y1 - y0);
  return {std::uint8_t(sum[0] / n + 0.5), std::uint8_t(sum[1] / n + 0.5), std::uint8_t(sum[2] / n + 0.5), 255};
}

// Every pixel of the box (client pixels) within `tolerance` of the colour.
::testing::AssertionResult filled(const std::vector<unsigned char>& rgba, int width, PixelBox box, Rgba color,
                                  int tolerance) {
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
      if (std::abs(p[0] - color.r) > tolerance || std::abs(p[1] - color.g) > tolerance ||
          std::abs(p[2] - color.b) > tolerance)
        return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << int(p[0]) << "," << int(p[1])
                                             << "," << int(p[2]) << " where " << int(color.r) << ","
                                             << int(color.g) << "," << int(color.b) << " was expected";
    }
  return ::testing::AssertionSuccess();
}

struct Letterbox {
  const char* name;
  int width, height;
  PixelBox inside;           // where the 640 x 352 interface shows, one pixel a unit
  PixelBox first_bar, second_bar;
  bool bars_above_and_below;
};

void PrintTo(const Letterbox& c, std::ostream* os) { *os << c.name; }

class Proportions : public ::testing::TestWithParam<Letterbox> {};

// The shipped backdrop is 2048 x 1024: a bar above or below takes the mean
// of its 64 rows at that edge, one left or right of its 128 columns.
TEST_P(Proportions, TheInterfaceIsDrawnAsAtItsOwnProportionsWithBarsOfTheBackdropsEdges) {
  const Letterbox& c = GetParam();
  DataRoot root;
  WindowRig exact(root.path(), 640, 352);
  const std::vector<unsigned char> expected = introduction(exact);
  exact.window.reset();
  WindowRig rig(root.path(), c.width, c.height);
  const std::vector<unsigned char> shown = introduction(rig);
  rig.snapshot(std::string("proportions-") + c.name);

  // The viewport's offset may round an interpolated texture coordinate the
  // other way: a level at most, on a few pixels of the smooth pictures.
  int differing = 0, largest = 0;
  for (int y = 0; y < 352; ++y)
    for (int x = 0; x < 640; ++x) {
      int worst = 0;
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(expected[(std::size_t(y) * 640 + x) * 4 + ch] -
                                         shown[(std::size_t(y + c.inside.y) * c.width + x + c.inside.x) * 4 + ch]));
      differing += worst > 0;
      largest = std::max(largest, worst);
    }
  EXPECT_LE(largest, 1) << "the largest difference from the interface drawn at 640 x 352";
  EXPECT_LT(differing, 640 * 352 / 1000) << "pixels that differ from the interface drawn at 640 x 352";

  std::ifstream file(testing::shipped_data() / "intf_gfx/backgr.jpg", std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Raster backdrop;
  ASSERT_TRUE(decode_jpeg(bytes.data(), bytes.size(), backdrop));
  ASSERT_EQ(backdrop.width, 2048);
  ASSERT_EQ(backdrop.height, 1024);
  const Rgba first = c.bars_above_and_below ? mean(backdrop, 0, 0, 2048, 64) : mean(backdrop, 0, 0, 128, 1024);
  const Rgba second =
      c.bars_above_and_below ? mean(backdrop, 0, 960, 2048, 1024) : mean(backdrop, 1920, 0, 2048, 1024);
  // Each level of the mipmap rounds its means: a level or two may add up.
  EXPECT_TRUE(filled(shown, c.width, c.first_bar, first, 4));
  EXPECT_TRUE(filled(shown, c.width, c.second_bar, second, 4));
}

// On the OpenGL ES 2 renderer the bars take the same colours, read back
// from the same mipmap level, and the interface between them is the
// desktop's but where a picture meets its edge (clamped to the edge texel
// there, not faded towards a border) and a level here and there.
TEST(ProportionsOnTheEsRenderer, TheBarsAndTheInterfaceAreTheDesktops) {
  DataRoot root;
  std::vector<unsigned char> desktop;
  {
    WindowRig rig(root.path(), 801, 352);
    desktop = introduction(rig);
  }
  WindowRig rig(root.path(), 801, 352, -1, {}, true);
  const std::vector<unsigned char> es = introduction(rig);
  rig.snapshot("proportions-es");
  ASSERT_EQ(es.size(), desktop.size());
  int bars_differing = 0, beyond_3 = 0;
  for (int y = 0; y < 352; ++y)
    for (int x = 0; x < 801; ++x) {
      int worst = 0;
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(es[(std::size_t(y) * 801 + x) * 4 + ch] -
                                         desktop[(std::size_t(y) * 801 + x) * 4 + ch]));
      if (x < 80 || x >= 720)
        bars_differing += worst > 0;
      else
        beyond_3 += worst > 3;
    }
  EXPECT_EQ(bars_differing, 0) << "pixels of the bars that differ from the desktop renderer's";
  EXPECT_LT(beyond_3, 640 * 352 / 100) << "pixels of the interface more than 3 levels from the desktop renderer's";
}

INSTANTIATE_TEST_SUITE_P(
    Window, Proportions,
    ::testing::Values(Letterbox{"FourToThree", 640, 480, {0, 64, 640, 352}, {0, 0, 640, 64}, {0, 416, 640, 64}, true},
                      Letterbox{"Wider", 801, 352, {80, 0, 640, 352}, {0, 0, 80, 352}, {720, 0, 81, 352}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix

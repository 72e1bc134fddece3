// The mouse follows the window's size: after the window is resized, the
// next frame takes the new rectangle of the interface (scaled uniformly,
// centred), and a click where a widget now shows lands on it. Run through
// with_xvfb.sh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "app_rig.h"

namespace vorlix {
namespace {

using testing::DataRoot;
using testing::WindowRig;

// Where the interface shows at a window size: its offset and its size in
// pixels along one axis.
struct Span {
  int offset, pixels;
};

// The first client pixel, along one axis, whose logical position is at or
// past `logical` when `units` logical units show over the span.
int pixel_at(double logical, Span span, int units) {
  return span.offset + int(std::ceil(logical * span.pixels / units));
}

// The logical position of a client pixel over the span (inside it).
std::int32_t logical_at(int pixel, Span span, int units) {
  return std::int32_t(double(pixel - span.offset) * units / span.pixels);
}

// The interface's span along x and y at the sizes before and after.
struct Resize {
  const char* name;
  int from_width, from_height;
  int to_width, to_height;
  Span from_x, from_y, to_x, to_y;
};

void PrintTo(const Resize& r, std::ostream* os) { *os << r.name; }

class WindowResize : public ::testing::TestWithParam<Resize> {};

TEST_P(WindowResize, AClickAtTheNewScaleLandsOnTheWidgetShownThere) {
  const Resize& r = GetParam();
  DataRoot root;
  WindowRig rig(root.path(), r.from_width, r.from_height);
  rig->Paint();
  ASSERT_TRUE(rig->interface_built());
  rig.settle();
  const int units_x = rig->config().settings.window_width, units_y = rig->config().settings.window_height;
  const wText& start = *rig->widgets().main_button;
  ASSERT_TRUE(start.visible);
  ASSERT_EQ(rig->flow()->target_state, kIntroductionState);

  SDL_SetWindowSize(rig->window(), r.to_width, r.to_height);
  ASSERT_EQ(rig->client_width(), r.to_width);
  ASSERT_EQ(rig->client_height(), r.to_height);
  rig->Paint();

  // Where the start button shows now: inside its first line.
  const double x = start.x + 2.5, y = start.y + 2.5;
  const int px = pixel_at(x, r.to_x, units_x), py = pixel_at(y, r.to_y, units_y);
  // Through the old rectangle that pixel lies off the button.
  ASSERT_FALSE(start.HitTest(logical_at(px, r.from_x, units_x), logical_at(py, r.from_y, units_y)))
      << "the sizes do not tell the rectangles apart";

  rig->MouseMove(0, px, py);
  EXPECT_TRUE(start.HitTest(rig->ui().pointer_x, rig->ui().pointer_y))
      << "pointer at " << rig->ui().pointer_x << ", " << rig->ui().pointer_y;
  EXPECT_TRUE(start.highlighted);
  rig->MouseDown(SDL_BUTTON_LEFT, 0, px, py);
  rig->MouseUp(SDL_BUTTON_LEFT, 0, px, py);
  EXPECT_EQ(rig->flow()->target_state, 0) << "the start button was clicked";
}

INSTANTIATE_TEST_SUITE_P(
    MouseScale, WindowResize,
    ::testing::Values(
        Resize{"Shrunk", 1280, 704, 640, 352, {0, 1280}, {0, 704}, {0, 640}, {0, 352}},
        Resize{"Grown", 640, 352, 1920, 1056, {0, 640}, {0, 352}, {0, 1920}, {0, 1056}},
        // 420 pixels high: 763.6 wide, rounded to 764, centred in 1000.
        Resize{"Narrower", 1280, 704, 1000, 420, {0, 1280}, {0, 704}, {118, 764}, {0, 420}},
        Resize{"OnlyWider", 1280, 704, 1920, 704, {0, 1280}, {0, 704}, {320, 1280}, {0, 704}},
        Resize{"OnlyTaller", 1280, 704, 1280, 1056, {0, 1280}, {0, 704}, {0, 1280}, {176, 704}},
        Resize{"FromFourToThree", 1024, 768, 1280, 704, {0, 1024}, {102, 563}, {0, 1280}, {0, 704}}),
    [](const ::testing::TestParamInfo<Resize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix

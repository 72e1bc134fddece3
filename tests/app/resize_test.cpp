// The mouse follows the window's size: after the window is resized, the
// next frame takes the new scale, and a click where a widget now shows lands
// on it. Run through with_xvfb.sh.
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

// The first client pixel, along one axis, whose logical position is at or
// past `logical` in a window of `pixels` showing `units` logical units.
int pixel_at(double logical, int pixels, int units) { return int(std::ceil(logical * pixels / units)); }

// The logical position of a client pixel at the given window size.
std::int32_t logical_at(int pixel, int pixels, int units) { return std::int32_t(double(pixel) * units / pixels); }

struct Resize {
  const char* name;
  int from_width, from_height;
  int to_width, to_height;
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
  const int px = pixel_at(x, r.to_width, units_x), py = pixel_at(y, r.to_height, units_y);
  // At the scale of the old size that pixel lies off the button.
  ASSERT_FALSE(start.HitTest(logical_at(px, r.from_width, units_x), logical_at(py, r.from_height, units_y)))
      << "the sizes do not tell the scales apart";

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
    ::testing::Values(Resize{"Shrunk", 1280, 704, 640, 352}, Resize{"Grown", 640, 352, 1920, 1056},
                      Resize{"StretchedUnevenly", 1280, 704, 1000, 420},
                      Resize{"OnlyWider", 1280, 704, 1920, 704}, Resize{"OnlyTaller", 1280, 704, 1280, 1056}),
    [](const ::testing::TestParamInfo<Resize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix

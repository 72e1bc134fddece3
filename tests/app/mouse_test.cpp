// The mouse through the window's handlers, in-process under Xvfb: clicks in
// the bars beside the interface, and the caption bar that moves the window.
// Run through with_xvfb.sh.
#include <gtest/gtest.h>


#include "app_rig.h"

namespace vorlix {
namespace {

using testing::DataRoot;
using testing::WindowRig;

// The pixel in the middle of the widget's first line.
struct Spot {
  int x, y;
};
Spot spot(WindowRig& rig, const wText& widget) { return {rig.pixel_x(widget.x + 2.5), rig.pixel_y(widget.y + 2.5)}; }

// One left click: the pointer there, a press and a release.
void click_at(WindowRig& rig, Spot at) {
  rig->MouseMove(0, at.x, at.y);
  rig->MouseDown(SDL_BUTTON_LEFT, 0, at.x, at.y);
  rig->MouseUp(SDL_BUTTON_LEFT, 0, at.x, at.y);
}

// ---------------------------------------------------------------- the bars

// 1280 x 500 shows the interface 909 x 500 at x 185. The credits button,
// moved to the left edge of the interface, is not reached from the bar.
TEST(Bars, AClickInABarReachesNoWidget) {
  DataRoot root;
  WindowRig rig(root.path(), 1280, 500);
  rig.bring_up();
  ASSERT_EQ(rig->interface_rect().x, 185);
  wText& credits = *rig->widgets().credits_button;
  credits.x = 0;
  const int row = rig.pixel_y(credits.y + 2.5);
  click_at(rig, {184, row});
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
  EXPECT_FALSE(credits.highlighted);
  click_at(rig, {185, row});
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kCreditsState) << "the first pixel of the interface is on the button";
}

// ---------------------------------------------------------------- the caption bar

// 1024 x 768 shows the interface 1024 x 563 at y 102; the shipped caption
// bar is 32 units high: 51 pixels and a bit.
TEST(CaptionBar, DragsAndLightsWhereItShows) {
  DataRoot root;
  WindowRig rig(root.path(), 1024, 768);
  EXPECT_FALSE(rig->OnCaptionBar(500, 120)) << "before the interface exists";
  rig.bring_up();
  ASSERT_EQ(rig->widgets().win_caption->height, 32);
  const wWinCaption& caption = *rig->widgets().win_caption;
  struct Case {
    int x, y;
    bool on;
  } cases[] = {{500, 101, false}, {500, 102, true}, {0, 153, true}, {1023, 153, true}, {500, 154, false},
               {500, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(rig->OnCaptionBar(c.x, c.y), c.on) << c.x << "," << c.y;
    rig->MouseMove(0, c.x, c.y);
    EXPECT_EQ(caption.hover, c.on) << "the hover look at " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace vorlix

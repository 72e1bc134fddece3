// The mouse through the window's handlers, in-process under Xvfb: double
// clicks that would act on the screen their first click brought, releases
// of presses made on an earlier screen, taking an answer back with the back
// or right button, clicks in the bars beside the interface, and the caption
// bar that moves the window. Run through with_xvfb.sh.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app_rig.h"
#include "../flow/credits_links.h"

namespace vorlix {
namespace {

using testing::DataRoot;
using testing::WindowRig;

// The pixel in the middle of the widget's first line.
struct Spot {
  int x, y;
};
Spot spot(WindowRig& rig, const wText& widget) { return {rig.pixel_x(widget.x + 2.5), rig.pixel_y(widget.y + 2.5)}; }

// One click as SDL reports it: the pointer there, a press and a release with
// the click count.
void click_at(WindowRig& rig, Spot at, int clicks, int sdl_button = SDL_BUTTON_LEFT) {
  rig->MouseMove(0, at.x, at.y);
  rig->MouseDown(sdl_button, 0, at.x, at.y, clicks);
  rig->MouseUp(sdl_button, 0, at.x, at.y, clicks);
}

// A run answered with the first answers, to the last page of the review,
// whose main button («Короче!..») leads to the verdict.
void to_last_review_page(WindowRig& rig) {
  rig.start_run();
  for (int k = 0; k < rig->questionnaire().question_count; ++k) {
    rig.key(SDL_SCANCODE_1);
    rig.settle();
  }
  const wText& button = *rig->widgets().main_button;
  for (int page = 0; rig->flow()->current_state == kReviewState && button.click_arg == 0; ++page) {
    ASSERT_LT(page, rig->questionnaire().question_count) << "no last page";
    rig.key(SDL_SCANCODE_RETURN);
  }
  ASSERT_EQ(rig->flow()->current_state, kReviewState);
}

// ---------------------------------------------------------------- double clicks

// Between the two clicks of a double click the timer may have built the
// next screen already, or not yet.
struct Between {
  const char* name;
  bool ticks;  // the timer runs until the new screen is shown
};

void PrintTo(const Between& b, std::ostream* os) { *os << b.name; }

class DoubleClick : public ::testing::TestWithParam<Between> {
 protected:
  // A double click at the spot, then the timer runs until all is shown.
  void double_click(WindowRig& rig, Spot at) {
    click_at(rig, at, 1);
    if (GetParam().ticks) rig.settle();
    click_at(rig, at, 2);
    rig.settle();
  }
};

TEST_P(DoubleClick, OnAnAnswerAnswersOneQuestionOnly) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  double_click(rig, spot(rig, *rig->widgets().answer_buttons[0]));
  EXPECT_EQ(rig->flow()->current_state, 1) << "the second question was answered too";
  const QuestionEntry& second = rig->questionnaire().question_table[1];
  EXPECT_EQ(rig->questionnaire().answers[second.answer_ids[0]].chosen, 0);
}

// The last page of the review and the verdict show their main button at the
// same spot: «Короче!..», then «Ещё раз?».
TEST_P(DoubleClick, OnTheLastReviewPageShowsTheVerdictAndStartsNoRun) {
  DataRoot root("analyse_answers yes");
  WindowRig rig(root.path());
  ASSERT_NO_FATAL_FAILURE(to_last_review_page(rig));
  double_click(rig, spot(rig, *rig->widgets().main_button));
  EXPECT_EQ(rig->flow()->current_state, kVerdictState);
  EXPECT_TRUE(rig->widgets().verdict_heading->visible);
}

INSTANTIATE_TEST_SUITE_P(Window, DoubleClick,
                         ::testing::Values(Between{"ScreenBuiltBetween", true}, Between{"ScreenPending", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleClick, TwoSingleClicksAreTwoClicks) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  const Spot first = spot(rig, *rig->widgets().answer_buttons[0]);
  click_at(rig, first, 1);
  rig.settle();
  click_at(rig, first, 1);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, 2);
}

// A double click whose first click leaves the screen as it was reaches the
// widgets twice: on the credits, the mail entry opens its link twice.
TEST(DoubleClick, BothClicksActWhenTheScreenStays) {
  const testing::CreditsLinksInUse links(testing::kTestLinks);
  DataRoot root;
  WindowRig rig(root.path());
  rig.bring_up();
  rig.key(SDL_SCANCODE_F1);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, kCreditsState);
  const Spot mail = spot(rig, *rig->widgets().credits_entries[1]);
  click_at(rig, mail, 1);
  rig.settle();
  click_at(rig, mail, 2);
  EXPECT_EQ(rig.links, (std::vector<std::string>{testing::kTestLinks.mail, testing::kTestLinks.mail}));
}

// A triple click on an answer: the third click belongs to the withheld second.
TEST(DoubleClick, LaterClicksOfAWithheldSeriesAreWithheldToo) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  const Spot first = spot(rig, *rig->widgets().answer_buttons[0]);
  for (int clicks = 1; clicks <= 3; ++clicks) {
    click_at(rig, first, clicks);
    rig.settle();
  }
  EXPECT_EQ(rig->flow()->current_state, 1);
}

// «Короче!..» pressed, Enter shows the verdict meanwhile, the button is
// released over «Ещё раз?» at the same spot: no new run.
TEST(Release, OfAPressOnAnEarlierScreenCompletesNoClick) {
  DataRoot root("analyse_answers yes");
  WindowRig rig(root.path());
  ASSERT_NO_FATAL_FAILURE(to_last_review_page(rig));
  const wText& button = *rig->widgets().main_button;
  const Spot at = spot(rig, button);
  rig->MouseMove(0, at.x, at.y);
  rig->MouseDown(SDL_BUTTON_LEFT, 0, at.x, at.y, 1);
  rig.key(SDL_SCANCODE_RETURN);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, kVerdictState);
  ASSERT_TRUE(button.HitTest(rig->ui().pointer_x, rig->ui().pointer_y)) << "the verdict's button is elsewhere";
  rig->MouseUp(SDL_BUTTON_LEFT, 0, at.x, at.y, 1);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kVerdictState);
  EXPECT_FALSE(button.pressed) << "the release still reached the button";
}

// ---------------------------------------------------------------- taking back

struct TakeBackCase {
  const char* name;
  int sdl_button;
  bool double_click;
  std::int32_t state_after;  // from the third question
};

void PrintTo(const TakeBackCase& c, std::ostream* os) { *os << c.name; }

class MouseTakeBack : public ::testing::TestWithParam<TakeBackCase> {};

// From the third question, a click over the background (no widget there).
TEST_P(MouseTakeBack, LikeBackspace) {
  const TakeBackCase& c = GetParam();
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  for (int k = 0; k < 2; ++k) {
    rig.key(SDL_SCANCODE_1);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, 2);
  const Spot background{rig.pixel_x(5), rig.pixel_y(200)};
  click_at(rig, background, 1, c.sdl_button);
  rig.settle();
  if (c.double_click) {
    click_at(rig, background, 2, c.sdl_button);
    rig.settle();
  }
  EXPECT_EQ(rig->flow()->current_state, c.state_after);
  if (c.state_after == 1) {
    EXPECT_EQ(rig->questionnaire().chosen_answers[1], kNoAnswer) << "the answer is withdrawn";
    EXPECT_NE(rig->questionnaire().chosen_answers[0], kNoAnswer);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, MouseTakeBack,
    ::testing::Values(TakeBackCase{"BackButton", SDL_BUTTON_X1, false, 1},
                      TakeBackCase{"RightButton", SDL_BUTTON_RIGHT, false, 1},
                      TakeBackCase{"MiddleButton", SDL_BUTTON_MIDDLE, false, 2},
                      TakeBackCase{"ForwardButton", SDL_BUTTON_X2, false, 2},
                      TakeBackCase{"LeftButton", SDL_BUTTON_LEFT, false, 2},
                      // The second click of a double click would act on the question it brought back.
                      TakeBackCase{"RightDoubleClickTakesOneBack", SDL_BUTTON_RIGHT, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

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
  click_at(rig, {184, row}, 1);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
  EXPECT_FALSE(credits.highlighted);
  click_at(rig, {185, row}, 1);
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

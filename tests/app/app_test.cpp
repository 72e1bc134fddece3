// The program's window driven through its handlers, in-process under Xvfb:
// the bring-up and its failure messages, the mouse and the timer, the frame,
// and a whole run by clicks. Run through with_xvfb.sh.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../flow/credits_links.h"
#include "app_rig.h"
#include "config/config_file.h"
#include "sheet_bmp.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::DataRoot;
using testing::WindowRig;

// A null text reads as "(null)" so a comparison fails with a message instead of building a string
// from a null pointer.
std::string text_of(const wText* widget) { return widget->text ? widget->text : "(null)"; }

// ---------------------------------------------------------------- bring-up

TEST(BringUp, BuiltInStylesGiveTheDesignedPlaces) {
  // No shipped configuration: the places checked below come from the built-in styles alone.
  DataRoot root("", false);
  WindowRig rig(root.path());
  rig->Paint();
  ASSERT_TRUE(rig->interface_built());
  EXPECT_TRUE(rig.messages.empty());
  // The first paint builds the interface and draws exactly one frame.
  EXPECT_EQ(rig->frames_drawn(), 1);
  const Widgets& w = rig->widgets();
  EXPECT_EQ(text_of(w.main_button), std::string("Поехали! (c)"_cp1251));
  EXPECT_EQ(w.main_button->x, 330);
  EXPECT_EQ(w.main_button->y, 330);
  EXPECT_EQ(text_of(w.exit_button), std::string("Конец связи"_cp1251));
  EXPECT_EQ(w.exit_button->x, 500);
  // The credits heading is followed 10 units below by the first entry, each next entry 2 units
  // below the one before.
  EXPECT_EQ(w.credits_entries[0]->y, w.credits_heading->y + w.credits_heading->height + 10);
  for (int i = 1; i < kCreditsEntries; ++i)
    EXPECT_EQ(w.credits_entries[i]->y, w.credits_entries[i - 1]->y + w.credits_entries[i - 1]->height + 2);
  EXPECT_EQ(text_of(w.credits_heading), std::string(credits_heading_text()));
  // The introduction: its text and buttons, the data root's tests to choose
  // from, nothing of the other screens.
  EXPECT_TRUE(w.intro_text->visible && w.credits_button->visible && w.main_button->visible);
  const int tests = int(rig->flow()->tests.size());
  ASSERT_GE(tests, 2);
  // One answer button per test of the data root, the rest hidden.
  for (int j = 0; j < kAnswerButtons; ++j) EXPECT_EQ(w.answer_buttons[j]->visible, j < tests) << j;
  for (const ReviewRow& r : w.review) EXPECT_FALSE(r.question->visible || r.answer->visible || r.comment->visible);
  for (const wText* t : {w.verdict_heading, w.first_caption, w.first_comment, w.credits_heading})
    EXPECT_FALSE(t->visible);
  EXPECT_FALSE(w.screen_pair->show_b);
}

// name becomes the case's name; expected is the message text; refuse_stage is passed to the window
// (-1 for none); damage, when set, changes the root before the window opens.
struct Failure {
  const char* name;
  const char* expected;
  int refuse_stage;
  void (*damage)(DataRoot&);
};

class BringUpFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(BringUpFailure, ShowsItsMessageAndCloses) {
  const Failure& f = GetParam();
  DataRoot root;
  if (f.damage) f.damage(root);
  WindowRig rig(root.path(), 1280, 704, f.refuse_stage);
  rig->Paint();
  ASSERT_EQ(rig.messages.size(), 1u);
  EXPECT_EQ(rig.messages[0].title, "Error");
  EXPECT_EQ(rig.messages[0].text, f.expected);
  EXPECT_TRUE(rig->closed());
  EXPECT_FALSE(rig->interface_built());
  // After a failed bring-up, further paints and ticks add no message and no frame.
  rig->Paint();  // a later paint neither retries nor draws
  rig->TimerTick();
  EXPECT_EQ(rig.messages.size(), 1u);
  EXPECT_EQ(rig->frames_drawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BringUp, BringUpFailure,
    ::testing::Values(
        Failure{"MissingFrame", "Resource loading problem", -1,
                [](DataRoot& r) { r.remove("intf_gfx/screen.jpg"); }},
        Failure{"FontSheetOfTheWrongSize", "Resource loading problem", -1,
                [](DataRoot& r) {
                  // A 128 x 128 sheet of one index, in place of the shipped font.
                  r.replace("intf_gfx/font.bmp", testing::indexed_bmp(128, 128, [](int, int) { return 255; }));
                }},
        Failure{"MissingPicture", "Resource loading problem", -1,
                [](DataRoot& r) { r.remove("intf_gfx/terminal.jpg"); }},
        Failure{"ImageLoader", "Error stage 0", 0, nullptr},
        Failure{"ReviewRows", "Error stage 17", 17, nullptr},
        Failure{"LastVerdictText", "Error stage 29", 29, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Images load in order and stop at the first failure.
TEST(BringUp, AMissingFrameLeavesTheLaterPicturesUntried) {
  DataRoot root;
  root.remove("intf_gfx/screen.jpg");
  WindowRig rig(root.path());
  rig->Paint();
  const Widgets& w = rig->widgets();
  // A texture of 0 is one that was never loaded.
  EXPECT_NE(w.win_caption->texture->texture, 0u) << "the caption bar loads before the frame";
  EXPECT_EQ(w.basement->texture->texture, 0u) << "the background comes after the frame";
}

// ---------------------------------------------------------------- input

// Records the events the tree hands to the widgets.
class Probe final : public ORVCTL_Base {
 public:
  ~Probe() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
  std::vector<CtlEvent> seen;

 protected:
  void OnEvent(const CtlEvent& event) override {
    // Draw events are left out so only input is compared.
    if (event.kind != CtlEvent::kDraw) seen.push_back(event);
  }
};

// A client area of 1030 x 744 shows the interface 1030 x 567 (566.5 rounded)
// at y 88, with bars of 88 and 89 pixels above and below it.
TEST(Input, MouseEventsArriveInLogicalUnitsWithButtonAndShift) {
  DataRoot root;
  WindowRig rig(root.path(), 1030, 744);
  rig->Paint();
  ASSERT_TRUE(rig->interface_built());
  // 640 logical units over 1030 pixels across, 352 over 567 down.
  EXPECT_FLOAT_EQ(rig->mouse_scale_x(), 640.0f / 1030.0f);
  EXPECT_FLOAT_EQ(rig->mouse_scale_y(), 352.0f / 567.0f);
  Probe probe;
  // The probe hangs under the background widget and sees what reaches it.
  Attach(&probe, rig->widgets().basement);

  rig->MouseDown(SDL_BUTTON_LEFT, KMOD_LCTRL | KMOD_LSHIFT, 1029, 654);
  rig->MouseUp(SDL_BUTTON_RIGHT, KMOD_RALT, 0, 88);
  rig->MouseDown(SDL_BUTTON_MIDDLE, KMOD_NONE, 515, 371);
  rig->MouseDown(SDL_BUTTON_X1, KMOD_CAPS, 10, 98);
  rig->MouseUp(SDL_BUTTON_LEFT, KMOD_NONE, 500, 87);   // the bar above
  rig->MouseUp(SDL_BUTTON_LEFT, KMOD_NONE, 500, 655);  // the bar below
  rig->MouseMove(KMOD_LCTRL, 1029, 654);
  struct Seen {
    std::int32_t kind, x, y, shift, button;
  };
  // Each pixel is offset by the bar and scaled down, then rounded down: (1029, 654) gives 1029 x
  // 640/1030 = 639.4 and (654 - 88) x 352/567 = 351.4, so 639, 351; (500, 87) gives y -0.6, so -1.
  // Points in the bars are passed on outside the interface, not clipped. The expected shift and
  // button values are what the window makes of the SDL modifiers and buttons passed above.
  const Seen expected[] = {{CtlEvent::kPress, 639, 351, 5, 1},   {CtlEvent::kRelease, 0, 0, 2, 2},
                           {CtlEvent::kPress, 320, 175, 0, 4},   {CtlEvent::kPress, 6, 6, 0, 0},
                           {CtlEvent::kRelease, 310, -1, 0, 1},  {CtlEvent::kRelease, 310, 352, 0, 1},
                           {CtlEvent::kMove, 639, 351, 4, 0}};
  ASSERT_EQ(probe.seen.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const CtlEvent& e = probe.seen[i];
    EXPECT_EQ((std::vector{e.kind, e.x, e.y, e.shift, e.button}),
              (std::vector{expected[i].kind, expected[i].x, expected[i].y, expected[i].shift, expected[i].button}))
        << "event " << i;
  }
  // The pointer follows the last move.
  EXPECT_EQ(rig->ui().pointer_x, 639);
  EXPECT_EQ(rig->ui().pointer_y, 351);
}

TEST(Input, ClicksBeforeTheInterfaceExistAreDropped) {
  DataRoot root;
  WindowRig rig(root.path());
  rig->MouseMove(0, 662, 662);
  rig->MouseDown(SDL_BUTTON_LEFT, 0, 662, 662);  // where the start button will be
  rig->Paint();
  rig->MouseUp(SDL_BUTTON_LEFT, 0, 662, 662);
  rig.settle();
  // The press before the first paint is dropped, so the release after it starts nothing, and the
  // earlier move leaves the pointer at 0.
  EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
  EXPECT_EQ(rig->ui().pointer_x, 0);
}

// ---------------------------------------------------------------- timer

TEST(Timer, RepaintsFirstThenRebuildsThenShows) {
  DataRoot root;
  WindowRig rig(root.path());
  rig->Paint();
  rig.settle();
  rig.click(*rig->widgets().main_button);
  // Forced to 3 so the three repaint ticks can be counted before the state changes.
  rig->ui().repaint_countdown = 3;
  const std::int64_t frames = rig->frames_drawn();
  for (int tick = 1; tick <= 3; ++tick) {
    rig->TimerTick();
    EXPECT_EQ(rig->frames_drawn(), frames + tick);
    EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
  }
  // The fourth tick moves to the first question without drawing and asks for one repaint; the
  // fifth draws it; the sixth finds nothing to do.
  rig->TimerTick();
  EXPECT_EQ(rig->frames_drawn(), frames + 3) << "the rebuild tick draws nothing";
  EXPECT_EQ(rig->flow()->current_state, 0);
  EXPECT_EQ(rig->ui().repaint_countdown, 1);
  rig->TimerTick();
  EXPECT_EQ(rig->frames_drawn(), frames + 4);
  rig->TimerTick();
  EXPECT_EQ(rig->frames_drawn(), frames + 4) << "nothing pending, nothing drawn";
}

// A tick that starts inside another (here from the message box that the
// first tick's repaint shows) returns at once and leaves the countdown alone.
TEST(Timer, ATickInsideATickDoesNothing) {
  DataRoot root;
  // Without the background picture the repaint fails and shows a message box.
  root.remove("intf_gfx/backgr.jpg");
  WindowRig rig(root.path());
  std::int32_t countdown_inside = -1;
  rig.on_message = [&] {
    rig->TimerTick();
    countdown_inside = rig->ui().repaint_countdown;
  };
  rig->ui().repaint_countdown = 2;
  rig->TimerTick();
  ASSERT_EQ(rig.messages.size(), 1u);
  // The countdown went from 2 to 1 once, by the outer tick only.
  EXPECT_EQ(countdown_inside, 1);
  EXPECT_EQ(rig->ui().repaint_countdown, 1);
}

TEST(Timer, HoveringAButtonRepaintsOnce) {
  DataRoot root;
  WindowRig rig(root.path());
  rig->Paint();
  rig.settle();
  const wText& button = *rig->widgets().exit_button;
  // Three units inside the button, so the pointer is over it.
  rig->MouseMove(0, rig.pixel_x(button.x + 3), rig.pixel_y(button.y + 3));
  EXPECT_EQ(rig->ui().repaint_countdown, 1);
  const std::int64_t frames = rig->frames_drawn();
  rig->TimerTick();
  rig->TimerTick();
  EXPECT_EQ(rig->frames_drawn(), frames + 1);
}

// ---------------------------------------------------------------- frame

struct Pixel {
  unsigned char r, g, b;
};

Pixel pixel_at(const std::vector<unsigned char>& rgba, int width, int x, int y) {
  // Rows of width x 4 bytes; alpha is not read.
  const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

// The background stops one unit short of the far edges; what it leaves must
// not show an earlier frame.
TEST(Frame, TheStripPastTheBackgroundIsCleared) {
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704);
  rig->Paint();
  // The buffer is filled with red so any pixel the next paint leaves alone shows red.
  SDL_GL_MakeCurrent(rig->window(), SDL_GL_GetCurrentContext());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  rig->Paint();
  const std::vector<unsigned char> shown = rig.screen();
  // The last column and the last row, and their corner, must be dark.
  for (auto [x, y] : {std::pair{1279, 300}, {600, 703}, {1279, 703}}) {
    Pixel p = pixel_at(shown, 1280, x, y);
    EXPECT_LT(p.r, 40) << "at " << x << "," << y;
  }
  // A few pixels in from the right edge the background has drawn over the red.
  Pixel inside = pixel_at(shown, 1280, 1276, 300);
  EXPECT_FALSE(inside.r > 200 && inside.g < 50) << "the background covers the rest";
}

// ---------------------------------------------------------------- a whole run

// Whether some pixel inside the widget's first line is light: its text shows.
bool text_shows(WindowRig& rig, const wText& widget) {
  const std::vector<unsigned char> shown = rig.screen();
  const int w = rig->client_width(), h = rig->client_height();
  // A box 60 logical units wide and 12 tall from the widget's corner, clipped to the client area;
  // a pixel counts as light when its channels sum past 500.
  for (int y = std::max(0, rig.pixel_y(widget.y)); y < std::min(h, rig.pixel_y(widget.y + 12)); ++y)
    for (int x = std::max(0, rig.pixel_x(widget.x)); x < std::min(w, rig.pixel_x(widget.x + 60)); ++x) {
      Pixel p = pixel_at(shown, w, x, y);
      if (p.r + p.g + p.b > 500) return true;
    }
  return false;
}

TEST(Run, ATestPlayedByClicksFromTheIntroductionToTheCredits) {
  // The credits show the known set of links, so the mail entry's link can be compared.
  testing::CreditsLinksInUse links(testing::kTestLinks);
  // With this line in the configuration the answers are followed by the review pages, as checked
  // below.
  DataRoot root("analyse_answers yes");
  WindowRig rig(root.path());
  rig->Paint();
  rig.settle();
  const Widgets& w = rig->widgets();
  rig.click(*w.main_button);
  rig.settle();
  const int questions = rig->questionnaire().question_count;
  ASSERT_GT(questions, 0);
  EXPECT_TRUE(text_shows(rig, *w.answer_buttons[0]));
  for (int k = 0; k < questions; ++k) {
    ASSERT_EQ(rig->flow()->current_state, k);
    // Alternates the first and second answers.
    rig.click(*w.answer_buttons[k % 2]);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, kReviewState);
  EXPECT_TRUE(text_shows(rig, *w.review[0].question));
  // The main button turns the review pages until the verdict comes, bounded by the number of
  // questions.
  for (int page = 0; page < questions && rig->flow()->current_state == kReviewState; ++page) {
    rig.click(*w.main_button);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, kVerdictState);
  EXPECT_TRUE(text_shows(rig, *w.first_caption));

  rig.click(*w.credits_button);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kCreditsState);
  rig.click(*w.credits_entries[1]);
  // The link is recorded, not opened.
  EXPECT_EQ(rig.links, std::vector<std::string>{testing::kTestLinks.mail});
  rig.click(*w.credits_button);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kVerdictState);
  for (int tick = 0; tick < kVerdictHoldTicks; ++tick) rig->TimerTick();  // the verdict holds a moment
  rig.click(*w.main_button);
  rig.settle();
  // From the verdict the main button starts a new run at its first question.
  EXPECT_EQ(rig->flow()->current_state, 0);
  rig.click(*w.exit_button);
  EXPECT_TRUE(rig->closed()) << "nothing to lose on a first question";
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// ---------------------------------------------------------------- the desktop's choices

// A test chosen on the introduction is played at the next start as well:
// the choice is kept in the choices file of the player's configuration folder.
TEST(ChosenTest, IsPlayedAtTheNextStart) {
  testing::TempDir home;
  // Both windows get the same HOME, so the second finds the choices file the first wrote.
  const testing::Environment environment{{"HOME", home.path().string()}};
  DataRoot root;
  {
    // The first window is closed at the end of this block, before the second opens.
    WindowRig rig(root.path(), 1280, 704, -1, {}, false, environment);
    rig.bring_up();
    // With nothing chosen yet the first test, varno, is played.
    ASSERT_EQ(std::string(variant_word(rig->config().settings)), "varno");
    rig.key(SDL_SCANCODE_3);  // the third test of the list
    rig.settle();
    EXPECT_EQ(std::string(variant_word(rig->config().settings)), "vesk");
    EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
  }
  WindowRig again(root.path(), 1280, 704, -1, {}, false, environment);
  again.bring_up();
  EXPECT_EQ(std::string(variant_word(again->config().settings)), "vesk");
  // The kept test is the one loaded: 16 questions.
  EXPECT_EQ(again->questionnaire().question_count, 16);
  EXPECT_EQ(again->widgets().answer_buttons[2]->primary.color, (Rgba{0, 255, 0, 255})) << "marked as played";
}

// On the desktop a keyboard is at hand: the answers show their number keys
// from the first question, before any key was pressed.
TEST(Keys, TheAnswersShowTheirKeysFromTheStart) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.bring_up();
  rig.click(*rig->widgets().main_button);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, 0);
  // Only the first question's answers are checked, each showing its number from 1.
  const int answers = rig->questionnaire().question_table[0].answer_count;
  for (int j = 0; j < answers; ++j) {
    ASSERT_TRUE(rig->widgets().answer_marks[j]->visible) << j;
    EXPECT_EQ(text_of(rig->widgets().answer_marks[j]), std::to_string(j + 1));
  }
}

}  // namespace
}  // namespace vorlix

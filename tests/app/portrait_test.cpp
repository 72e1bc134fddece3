// A window clearly taller than wide takes the data root's portrait layout;
// turning the window across that line lays the interface out anew on the
// next frame and keeps the run where it is. Run through with_xvfb.sh.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app_rig.h"
#include "gl/png_reader.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::DataRoot;
using testing::WindowRig;

// A data root whose config/ holds the shipped portrait layout as well.
struct PortraitRoot : DataRoot {
  PortraitRoot() { replace("config/portrait.txt", testing::file_bytes(testing::shipped_data() / "config/portrait.txt")); }
};

struct Shape {
  const char* name;
  int width, height;
  bool layout_file;  // the data root has config/portrait.txt
  int units_x, units_y;  // the logical size laid out
  InterfaceRect rect;    // where the interface shows (its scales left out)
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class WindowShape : public ::testing::TestWithParam<Shape> {};

TEST_P(WindowShape, DecidesTheLayout) {
  const Shape& s = GetParam();
  DataRoot plain;
  PortraitRoot portrait;
  WindowRig rig(s.layout_file ? portrait.path() : plain.path(), s.width, s.height);
  rig.bring_up();
  EXPECT_EQ(rig->config().settings.window_width, s.units_x);
  EXPECT_EQ(rig->config().settings.window_height, s.units_y);
  const InterfaceRect& r = rig->interface_rect();
  EXPECT_EQ(r.x, s.rect.x);
  EXPECT_EQ(r.y, s.rect.y);
  EXPECT_EQ(r.width, s.rect.width);
  EXPECT_EQ(r.height, s.rect.height);
  // Every text of the introduction within the logical width.
  for (const wText* t : {rig->widgets().intro_text, rig->widgets().main_button, rig->widgets().exit_button})
    EXPECT_LE(t->x + t->width, s.units_x);
}

INSTANTIATE_TEST_SUITE_P(
    PortraitLayout, WindowShape,
    ::testing::Values(Shape{"TallTakesThePortraitLayout", 720, 1560, true, 360, 780, {0, 0, 720, 1560}},
                      Shape{"WideKeepsTheConfigurations", 1280, 704, true, 640, 352, {0, 0, 1280, 704}},
                      // 1000 high and 900 wide: not clearly taller than wide.
                      Shape{"SquareishKeepsTheConfigurations", 900, 1000, true, 640, 352, {0, 252, 900, 495}},
                      // Without a portrait layout, a tall window letterboxes the wide one.
                      Shape{"TallWithoutOneLetterboxes", 720, 1560, false, 640, 352, {0, 582, 720, 396}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Turns the window and draws the next frame.
void turn(WindowRig& rig, int width, int height) {
  SDL_SetWindowSize(rig->window(), width, height);
  ASSERT_EQ(rig->client_width(), width);
  ASSERT_EQ(rig->client_height(), height);
  rig->Paint();
  rig.settle();
}

// Answer 1 to every question from the one shown, then through the review.
void answer_all_to_verdict(WindowRig& rig) {
  for (int k = 0; k <= kMaxQuestions && rig->flow()->current_state >= 0; ++k) {
    rig.key(SDL_SCANCODE_1);
    rig.settle();
  }
  for (int page = 0; page <= kMaxQuestions && rig->flow()->current_state == kReviewState; ++page) {
    rig.key(SDL_SCANCODE_RETURN);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, kVerdictState);
}

// A run started on a wide window goes on, on a tall one, where it was: the
// question, the answer given, the verdict, the credits open over it; and a
// click lands where the new layout shows a button.
TEST(PortraitLayout, TurningTheWindowKeepsTheRunAndClicksFollow) {
  PortraitRoot root;
  WindowRig rig(root.path(), 1280, 704);
  rig.start_run();
  rig.key(SDL_SCANCODE_2);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, 1);
  const std::string question = rig->widgets().screen_a->top_text->text;

  turn(rig, 720, 1560);
  ASSERT_EQ(rig->config().settings.window_width, 360);
  EXPECT_EQ(rig->flow()->current_state, 1);
  EXPECT_EQ(rig->flow()->run_progress, 1);
  EXPECT_EQ(std::string(rig->widgets().screen_a->top_text->text), question);
  const wText& answer = *rig->widgets().answer_buttons[1];
  ASSERT_TRUE(answer.visible);
  EXPECT_LE(answer.x + answer.width, 360);
  rig.click(answer);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, 2) << "the click landed on the answer where the tall layout shows it";

  // Back on the first answer: it is still the one given.
  for (int k = 0; k < 2; ++k) {
    rig.key(SDL_SCANCODE_BACKSPACE);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, 0);
  turn(rig, 1280, 704);
  EXPECT_EQ(rig->config().settings.window_width, 640);
  EXPECT_EQ(rig->flow()->current_state, 0);
  EXPECT_EQ(rig->flow()->earlier_choice[0], 1) << "the answer taken back stays marked";

  answer_all_to_verdict(rig);
  ASSERT_EQ(rig->flow()->current_state, kVerdictState);
  const std::string first = rig->widgets().screen_a->top_text->text;
  rig.key(SDL_SCANCODE_F1);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, kCreditsState);

  turn(rig, 720, 1560);
  EXPECT_EQ(rig->config().settings.window_height, 780);
  EXPECT_EQ(rig->flow()->current_state, kCreditsState);
  rig.key(SDL_SCANCODE_ESCAPE);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kVerdictState);
  EXPECT_EQ(std::string(rig->widgets().screen_a->top_text->text), first);
  rig.snapshot("portrait-verdict-after-turning");
}

// A saved picture has the tall layout's proportions; its note keeps inside
// the narrow caption bar, its longest form narrowed to it.
TEST(PortraitLayout, TheSavedPictureNoteStaysInTheBar) {
  testing::TempDir pictures;
  PortraitRoot root;
  WindowRig rig(root.path(), 720, 1560, -1, pictures.path());
  rig.start_run();
  answer_all_to_verdict(rig);
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  ASSERT_NE(rig->notice(), nullptr);
  ASSERT_FALSE(rig->last_saved_picture().empty());
  const testing::PngPicture png = testing::read_png(rig->last_saved_picture());
  EXPECT_EQ(png.width, 720) << "two pixels a unit of the tall layout";
  EXPECT_EQ(png.height, 1560);
  const wWinCaption& bar = *rig->widgets().win_caption;
  float width = float(bar.primary.top_slant) * bar.primary.xscale + float(bar.primary.shadow_dx);
  for (const unsigned char* b = reinterpret_cast<const unsigned char*>(bar.caption); *b != 0; ++b)
    if (*b > 8) width += (bar.font->glyph_width[*b] + bar.primary.lspace) * bar.primary.xscale;
  EXPECT_LE(float(bar.text_x) + width, float(bar.width - bar.text_x)) << bar.caption;
  rig.snapshot("portrait-saved-note");
}

}  // namespace
}  // namespace vorlix

// The text widget without a display: measuring (line step, breaks, wraps,
// indent, tabs, the narrow box), where drawing puts each glyph and in which
// colour, and hover, press and click through events with repaint requests.
#include "toolkit/text_widget.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "known_font.h"

namespace vorlix {
namespace {

using Origin = std::pair<float, float>;

struct Text : ::testing::Test, testing::KnownFont {
  wText text{host, &font, true};
  void SetUp() override { place(text, 0, 0, 100); }

  // Where each drawn glyph starts (bottom-left x, top y), in drawing order.
  std::vector<Origin> draw(const char* s) {
    text.SetText(s);
    renderer.quads.clear();
    text.Draw();
    std::vector<Origin> origins;
    for (const testing::DrawnQuad& q : renderer.quads) origins.emplace_back(q.corners[3].x, q.corners[0].y);
    return origins;
  }
};

// ---------------------------------------------------------------- measuring

struct MeasureCase {
  const char* text;
  int width, indent;
  int height;
};

void PrintTo(const MeasureCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(c.text)) << " in " << c.width;
}

class Measuring : public Text, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(Measuring, HeightIsLinesTimesTheTruncatedStep) {
  const MeasureCase& c = GetParam();
  text.width = c.width;
  text.text_indent = c.indent;
  text.SetText(c.text);
  EXPECT_EQ(text.height, c.height) << c.text;
}

// Step 19 (13 x 1.5 = 19.5 truncated); glyphs advance 5, words gap 10, box
// from 0. Five-glyph words end 25 after their start.
INSTANTIATE_TEST_SUITE_P(
    Texts, Measuring,
    ::testing::Values(MeasureCase{"", 100, 0, 19}, MeasureCase{"abc\ndef", 100, 0, 38},
                      MeasureCase{"abc\n", 100, 0, 38}, MeasureCase{"abc\r\ndef", 100, 0, 57},
                      MeasureCase{"\n\r\n", 100, 0, 76},
                      // 0-25, 35-60, 70-95 fit; a fourth word wraps
                      MeasureCase{"aaaaa aaaaa aaaaa", 100, 0, 19},
                      MeasureCase{"aaaaa aaaaa aaaaa aaaaa", 100, 0, 38},
                      // the pen ends at 105, past the edge: the empty word after the last
                      // separator wraps
                      MeasureCase{"aaaaa aaaaa aaaaa ", 100, 0, 38},
                      // the indent pushes the third word over the edge
                      MeasureCase{"aaaaa aaaaa aaaaa", 100, 10, 38},
                      // 4 glyphs fit in 22: the word is split into 4 + 4 + 2, each part wraps
                      MeasureCase{"aaaaaaaaaa", 22, 0, 57},
                      // narrower than one glyph: one glyph per line, and the walk ends
                      MeasureCase{"ab cd", 3, 0, 95}, MeasureCase{"WWW", 0, 0, 76},
                      // colour codes and separators take no room
                      MeasureCase{"\x02" "aaaaa\x08 aaaaa\x0b\x01" "aaaaa", 100, 0, 19},
                      // a tab inside a word restarts it at the left edge
                      MeasureCase{"aaaaaaaaaaaaaaaaaaa\taaaaa", 100, 0, 19}));

TEST_F(Text, NullTextMeasuresNothingAndDrawsNothing) {
  text.SetText(nullptr);
  EXPECT_EQ(text.height, 0);
  text.Draw();
  EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(Text, MeasuresWithThePrimaryLookWhateverTheHighlight) {
  text.highlighted = true;
  text.secondary.yscale = 3;
  text.SetText("a\nb");
  EXPECT_EQ(text.height, 38);
  EXPECT_EQ(font.current.yscale, 1.5f);
}

// ---------------------------------------------------------------- drawing

TEST_F(Text, DrawsWordsWithGapsBreaksAndWrapsWhereMeasured) {
  text.text_indent = 7;
  std::vector<Origin> at = draw("ab  c\nd eeeee eeeee eeeee");
  EXPECT_EQ(at, (std::vector<Origin>{{7, 0}, {12, 0},  // "ab" indented
                                     {37, 0},           // two spaces: two word gaps
                                     {7, 19},           // after a break: indented again
                                     {22, 19}, {27, 19}, {32, 19}, {37, 19}, {42, 19},
                                     {57, 19}, {62, 19}, {67, 19}, {72, 19}, {77, 19},
                                     // 92 + 25 passes the edge at 100: wrapped, not indented
                                     {0, 38}, {5, 38}, {10, 38}, {15, 38}, {20, 38}}));
}

TEST_F(Text, WrappedLinesStartAtTheLeftEdgeWithoutIndent) {
  text.text_indent = 30;
  std::vector<Origin> at = draw("aaaaa aaaaa aaaaa\naaaaa");
  ASSERT_EQ(at.size(), 20u);
  EXPECT_EQ(at[0], Origin(30, 0));
  EXPECT_EQ(at[5], Origin(65, 0));
  EXPECT_EQ(at[10], Origin(0, 19));   // wrapped
  EXPECT_EQ(at[15], Origin(30, 38));  // after a break
  EXPECT_EQ(text.height, 57);
}

TEST_F(Text, WordWiderThanTheBoxIsSplitAndEveryGlyphDrawn) {
  text.width = 22;
  std::vector<Origin> at = draw("aaaaaaaaaa");
  EXPECT_EQ(at, (std::vector<Origin>{{0, 0}, {5, 0}, {10, 0}, {15, 0},
                                     {0, 19}, {5, 19}, {10, 19}, {15, 19},
                                     {0, 38}, {5, 38}}));
  text.width = 3;
  at = draw("ab cd");
  EXPECT_EQ(at.size(), 4u);
  EXPECT_EQ(at.back(), Origin(0, 76));
  EXPECT_EQ(text.height, 95);
}

// Drawing and measuring treat tabs differently, as designed.
TEST_F(Text, TabsMoveThePenWhenDrawnAndRestartWordsWhenMeasured) {
  // A tab that starts a line's first word takes the pen back to the left
  // edge, before the indent.
  text.text_indent = 7;
  std::vector<Origin> at = draw("aaaaa\n\tbb");
  EXPECT_EQ(at[5], Origin(0, 19));
  text.text_indent = 0;
  // A tab inside a word is drawn as a glyph, so the word no longer fits
  // where measuring put it.
  at = draw("aaaaaaaaaaaaaaaaaaa\taaaaa");
  EXPECT_EQ(text.height, 19);
  ASSERT_EQ(at.size(), 25u);
  EXPECT_EQ(at[19].second, 0);   // the tab glyph
  EXPECT_EQ(at.back().second, 19);
  // Drawing skips a line feed that follows a tab; measuring breaks there.
  at = draw("\t\ncd");
  EXPECT_EQ(at, (std::vector<Origin>{{0, 0}, {5, 0}}));
  EXPECT_EQ(text.height, 38);
}

TEST_F(Text, ColourCodesTravelWithWordsAndCodeEightRestoresTheLook) {
  text.SetText("\x02" "ab \x08" "cd \x06" "e\nf");
  renderer.quads.clear();
  text.Draw();
  std::vector<Rgba> colors;
  for (const testing::DrawnQuad& q : renderer.quads) colors.push_back(q.color);
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, yellow{255, 255, 0, 255};
  EXPECT_EQ(colors, (std::vector<Rgba>{red, red, green, green, yellow, yellow}));
  EXPECT_EQ(font.current.color, green);  // the draw ends with the look it started with
}

TEST_F(Text, HighlightedWidgetDrawsInItsSecondaryLookWithTheSheetBound) {
  text.highlighted = true;
  text.secondary.shadow = {0, 0, 0, 192};
  text.secondary.shadow_dx = 1;
  std::vector<Origin> at = draw("\x02" "a\x08" "b");
  ASSERT_EQ(renderer.quads.size(), 4u);
  EXPECT_EQ(renderer.quads[0].color, (Rgba{0, 0, 0, 192}));
  EXPECT_EQ(renderer.quads[1].color, (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.quads[3].color, (Rgba{255, 0, 0, 255}));  // restored to the secondary red
  EXPECT_EQ(renderer.quads[3].texture, 77u);
  EXPECT_EQ(font.restore.color, text.secondary.color);
}

TEST_F(Text, HiddenWidgetDrawsNothing) {
  text.visible = false;
  EXPECT_TRUE(draw("abc").empty());
}

// ---------------------------------------------------------------- style

TEST_F(Text, ApplyStyleReplacesOnlyWhatTheStyleGives) {
  text.x = 5, text.y = 6, text.width = 100, text.text_indent = 3, text.wspace = 4;
  TextStyle keep;
  keep.primary = look(2.0f);
  keep.secondary = look(2.0f, {1, 2, 3, 4});
  text.ApplyStyle(keep);
  EXPECT_EQ(std::vector<int>({text.x, text.y, text.width, text.text_indent, text.wspace}),
            std::vector<int>({5, 6, 100, 3, 4}));
  EXPECT_EQ(text.secondary.color, (Rgba{1, 2, 3, 4}));

  char words[] = "one\ntwo";
  TextStyle change = keep;
  change.x = 0, change.y = 0, change.width = 50, change.text_indent = 0, change.wspace = 0;
  change.text = words;
  text.ApplyStyle(change);
  EXPECT_EQ(std::vector<int>({text.x, text.y, text.width, text.text_indent, text.wspace}),
            std::vector<int>({0, 0, 50, 0, 0}));
  EXPECT_EQ(text.text, words);
  EXPECT_EQ(text.height, 52);  // measured with the new look: 2 lines of 26
}

TEST_F(Text, ExtremeGeometryAndScalesStayDefined) {
  text.x = INT_MAX, text.y = INT_MIN, text.width = INT_MAX, text.wspace = INT_MAX;
  text.text_indent = INT_MIN;
  text.primary.yscale = 3e38f;
  text.primary.xscale = -3e38f;
  text.SetText("aa bb\ncc\tdd");
  EXPECT_EQ(text.height, INT_MAX);
  text.Draw();
  EXPECT_FALSE(text.HitTest(INT_MAX, 0));
  EXPECT_TRUE(text.HitTest(INT_MAX, INT_MIN));
}

// ---------------------------------------------------------------- pointer

std::vector<int> clicks;
void record_click(std::int32_t arg) { clicks.push_back(arg); }

struct Pointer : Text {
  void SetUp() override {
    Text::SetUp();
    text.x = 10, text.y = 20, text.width = 100;
    text.SetText("a\nb");  // 38 high: the box is 10..109 x 20..57
    text.on_click = record_click;
    text.click_arg = 7;
    clicks.clear();
  }
  void send(std::int32_t kind, int x, int y, int button = 0) {
    text.HandleEvent(CtlEvent{kind, x, y, 0, button}, false);
  }
};

TEST_F(Pointer, HitTestCoversTheBoxExcludingItsFarEdges) {
  EXPECT_TRUE(text.HitTest(10, 20));
  EXPECT_TRUE(text.HitTest(109, 57));
  EXPECT_FALSE(text.HitTest(110, 30));
  EXPECT_FALSE(text.HitTest(50, 58));
  EXPECT_FALSE(text.HitTest(9, 30));
}

// A target taller than the text (a finger's) grows the box as much above the
// text as below it; a lower one changes nothing.
TEST_F(Pointer, AHitHeightGrowsTheBoxAroundTheText) {
  const struct {
    std::int32_t hit_height;
    int top, bottom;  // the first and last rows that hit
  } cases[] = {{0, 20, 57}, {30, 20, 57}, {38, 20, 57}, {58, 10, 67}, {59, 10, 68}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hit_height);
    text.hit_height = c.hit_height;
    EXPECT_TRUE(text.HitTest(50, c.top));
    EXPECT_FALSE(text.HitTest(50, c.top - 1));
    EXPECT_TRUE(text.HitTest(50, c.bottom));
    EXPECT_FALSE(text.HitTest(50, c.bottom + 1));
    EXPECT_FALSE(text.HitTest(110, 30)) << "the width stays";
  }
  TextStyle style;
  style.hit_height = 44;
  text.ApplyStyle(style);
  EXPECT_EQ(text.hit_height, 44);
  text.ApplyStyle(TextStyle{});
  EXPECT_EQ(text.hit_height, 44) << "0 leaves it";
}

TEST_F(Pointer, HoverRequestsOneRepaintOnEnteringAndOneOnLeaving) {
  send(CtlEvent::kMove, 50, 30);
  EXPECT_TRUE(text.highlighted);
  EXPECT_EQ(state.repaint_countdown, 1);
  state.repaint_countdown = 0;
  send(CtlEvent::kMove, 60, 40);
  EXPECT_EQ(state.repaint_countdown, 0);
  send(CtlEvent::kMove, 60, 58);
  EXPECT_FALSE(text.highlighted);
  EXPECT_EQ(state.repaint_countdown, 1);
  state.repaint_countdown = 3;  // a larger count is left alone
  send(CtlEvent::kMove, 50, 30);
  EXPECT_EQ(state.repaint_countdown, 3);
}

TEST_F(Pointer, ClickNeedsLeftPressAndReleaseBothInside) {
  send(CtlEvent::kPress, 50, 30, 1);
  send(CtlEvent::kRelease, 200, 30, 1);
  send(CtlEvent::kPress, 200, 30, 1);
  send(CtlEvent::kRelease, 50, 30, 1);
  send(CtlEvent::kPress, 50, 30, 2);
  send(CtlEvent::kRelease, 50, 30, 2);
  EXPECT_TRUE(clicks.empty());
  send(CtlEvent::kPress, 50, 30, 1);
  EXPECT_TRUE(text.pressed);
  send(CtlEvent::kRelease, 51, 31, 1);
  EXPECT_EQ(clicks, std::vector<int>{7});
  EXPECT_FALSE(text.pressed);
}

TEST_F(Pointer, AnyReleaseEndsThePressAndNoActionIsNoClick) {
  send(CtlEvent::kPress, 50, 30, 1);
  send(CtlEvent::kRelease, 50, 30, 4);
  EXPECT_FALSE(text.pressed);
  send(CtlEvent::kRelease, 50, 30, 1);
  EXPECT_TRUE(clicks.empty());
  text.on_click = nullptr;
  send(CtlEvent::kPress, 50, 30, 1);
  send(CtlEvent::kRelease, 50, 30, 1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointer, PressInsideHighlightsWithOneRepaint) {
  send(CtlEvent::kPress, 50, 30, 1);
  EXPECT_TRUE(text.highlighted);
  EXPECT_EQ(state.repaint_countdown, 1);
  state.repaint_countdown = 0;
  send(CtlEvent::kPress, 50, 30, 1);
  EXPECT_EQ(state.repaint_countdown, 0);
}

TEST_F(Pointer, WidgetDrawnByItsOwnerNeverRequestsRepaints) {
  wText screen_text{host, &font, false};
  place(screen_text, 10, 20, 100);
  screen_text.SetText("a");
  screen_text.HandleEvent(CtlEvent{CtlEvent::kMove, 50, 25}, false);
  EXPECT_TRUE(screen_text.highlighted);
  screen_text.Show();
  screen_text.Hide();
  renderer.quads.clear();
  screen_text.visible = true;
  screen_text.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  EXPECT_EQ(state.repaint_countdown, 0);
  EXPECT_TRUE(renderer.quads.empty());
  text.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  EXPECT_FALSE(renderer.quads.empty());
}

TEST_F(Pointer, HiddenWidgetIgnoresEventsButPassesThemOn) {
  wText child{host, &font, true};
  place(child, 0, 0, 640);
  child.SetText("x");
  Attach(&child, &text);
  text.Hide();
  state.repaint_countdown = 0;
  send(CtlEvent::kMove, 50, 30);
  send(CtlEvent::kPress, 50, 30, 1);
  send(CtlEvent::kRelease, 50, 30, 1);
  EXPECT_FALSE(text.highlighted);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(child.highlighted);  // the child saw the move: (50, 30) is outside its one line
  send(CtlEvent::kMove, 5, 5);
  EXPECT_TRUE(child.highlighted);
}

TEST_F(Pointer, ShowHighlightsFromTheLastPointerPositionAndHideKeepsTheFlags) {
  text.visible = false;
  state.pointer_x = 50, state.pointer_y = 30;
  text.Show();
  EXPECT_TRUE(text.visible);
  EXPECT_TRUE(text.highlighted);
  EXPECT_EQ(state.repaint_countdown, 1);
  text.pressed = true;
  state.repaint_countdown = 0;
  text.Hide();
  EXPECT_EQ(state.repaint_countdown, 1);
  EXPECT_TRUE(text.highlighted);
  EXPECT_TRUE(text.pressed);
  state.pointer_x = 0;
  text.Show();
  EXPECT_FALSE(text.highlighted);
}

}  // namespace
}  // namespace vorlix

// The text widget at the exact-fit boundary of its box, measured and drawn,
// and the widget as its constructor leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "known_font.h"
#include "toolkit/text_widget.h"

namespace vorlix {
namespace {

using Origin = std::pair<float, float>;

// A word that ends exactly at the box's right edge (x + width) stays on its
// line; one unit less and it wraps to the left edge of the next line. The
// same holds for a single word exactly as wide as the box, which is not
// split. The known font advances 5 per glyph, words gap 10, lines 19 apart,
// so "aaaaa aaaaa aaaaa" puts its words at indent + 0..25, 35..60, 70..95
// from the box's x.
struct FitCase {
  const char* what;
  const char* text;
  int x, width, indent;
  int lines;
  int glyph;      // which glyph's origin to look at
  Origin origin;  // its bottom-left x and top y
};

const FitCase kFitCases[] = {
    {"third word ends at the edge", "aaaaa aaaaa aaaaa", 0, 95, 0, 1, 10, {70, 0}},
    {"third word one past the edge", "aaaaa aaaaa aaaaa", 0, 94, 0, 2, 10, {0, 19}},
    {"the edge counts from the box's x", "aaaaa aaaaa aaaaa", 20, 95, 0, 1, 10, {90, 0}},
    {"one past the edge counted from x", "aaaaa aaaaa aaaaa", 20, 94, 0, 2, 10, {20, 19}},
    {"indented: second word ends at the edge", "aaaaa aaaaa", 0, 70, 10, 1, 5, {45, 0}},
    {"indented: second word one past the edge", "aaaaa aaaaa", 0, 69, 10, 2, 5, {0, 19}},
    {"a word as wide as the box is whole", "aaaaa", 0, 25, 0, 1, 4, {20, 0}},
    {"a word one wider than the box is split", "aaaaa", 0, 24, 0, 2, 4, {0, 19}},
};

struct Fit : ::testing::Test, testing::KnownFont {
  wText text{host, &font, true};
};

TEST_F(Fit, ExactFitStaysOnTheLineWhenMeasuredAndWhenDrawn) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.what);
    place(text, c.x, 0, c.width);
    text.text_indent = c.indent;
    text.SetText(c.text);
    EXPECT_EQ(text.height, c.lines * 19) << "measured";
    renderer.quads.clear();
    text.Draw();
    const std::string words(c.text);
    ASSERT_EQ(renderer.quads.size(), words.size() - std::size_t(std::count(words.begin(), words.end(), ' ')))
        << "one quad per glyph, no shadow";
    const testing::DrawnQuad& q = renderer.quads[c.glyph];
    EXPECT_EQ(Origin(q.corners[3].x, q.corners[0].y), c.origin) << "drawn";
  }
}

// ---------------------------------------------------------------- construction

// The widget as built, before anything sets it: hidden, with an empty text
// and no height, a box as wide as the host's window at (0, 32) with indent
// and word gap 10, no action, green and red looks with a soft shadow one
// unit right and down, every other look field at the font style's default.
TEST(TextConstruction, EveryFieldStartsAtItsDefault) {
  testing::RecordingRenderer renderer;
  UiState state;
  UiHost host{renderer, state, 517, 300};
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  for (bool self_drawn : {true, false}) {
    SCOPED_TRACE(self_drawn ? "self-drawn" : "drawn by its owner");
    wText t{host, &font, self_drawn};
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.font, &font);
    ASSERT_NE(t.text, nullptr);
    EXPECT_STREQ(t.text, "");
    EXPECT_EQ(t.width, 517);
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 32);
    EXPECT_EQ(t.text_indent, 10);
    EXPECT_EQ(t.wspace, 10);
    EXPECT_FALSE(t.highlighted);
    EXPECT_FALSE(t.pressed);
    EXPECT_FALSE(t.visible);
    EXPECT_EQ(t.self_drawn, self_drawn);
    EXPECT_EQ(t.click_arg, 0);
    EXPECT_EQ(t.on_click, nullptr);
    const struct {
      const char* name;
      const FontStyle* look;
      Rgba color;
    } looks[] = {{"primary", &t.primary, {0, 255, 0, 255}}, {"secondary", &t.secondary, {255, 0, 0, 255}}};
    for (const auto& [name, look, color] : looks) {
      SCOPED_TRACE(name);
      EXPECT_EQ(look->color, color);
      EXPECT_EQ(look->shadow, (Rgba{0, 0, 0, 192}));
      EXPECT_EQ(look->shadow_dx, 1);
      EXPECT_EQ(look->shadow_dy, 1);
      EXPECT_EQ(look->top_slant, 0);
      EXPECT_EQ(look->xscale, 1.0f);
      EXPECT_EQ(look->yscale, 1.0f);
      EXPECT_EQ(look->lspace, 1.2f);
    }
    EXPECT_EQ(state.repaint_countdown, 0) << "building requests no repaint";
  }
}

}  // namespace
}  // namespace vorlix

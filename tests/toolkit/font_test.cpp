// The bitmap font: glyph metrics measured from generated sheets, and the
// quads DrawString emits (colour codes, shadow, slant, scale, letter gap).
#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_renderer.h"
#include "sheet_bmp.h"

namespace vorlix {
namespace {

using testing::GlyphBlock;
using testing::RecordingRenderer;
using testing::TempDir;

// The sheet texture is loaded through `loader` and the font measures it; TempDir holds the BMPs
// written by load and removes them afterwards.
struct Font : ::testing::Test {
  RecordingRenderer renderer;
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  TempDir dir;

  bool load(const std::vector<unsigned char>& bmp) {
    // Writes the generated BMP into the temp folder and returns what font.Load answers for it.
    return font.Load(testing::write_sheet(dir, bmp).string());
  }
};

// ---------------------------------------------------------------- metrics

TEST_F(Font, MeasuresTheWorkedExampleOfCode65) {
  // Code 65's cell starts at (16, 64), since codes run 16 to a row. Ink in columns 3..9 and rows
  // 2..13 gives width 9 - 3 = 6, s from 16 + 3 + 0.5 to 16 + 9 + 0.5 over 256, t from 64 + 2 + 0.5
  // to 64 + 13 + 0.5, and line height 13 - 2 = 11. Texture coordinates sit on pixel centres.
  ASSERT_TRUE(load(testing::sheet_with_blocks({{65, 3, 9, 2, 13}})));
  EXPECT_FLOAT_EQ(font.glyph_width[65], 6);
  EXPECT_FLOAT_EQ(font.s_left[65], 19.5f / 256);
  EXPECT_FLOAT_EQ(font.s_right[65], 25.5f / 256);
  EXPECT_FLOAT_EQ(font.t_top[65], 66.5f / 256);
  EXPECT_FLOAT_EQ(font.t_bottom[65], 77.5f / 256);
  EXPECT_FLOAT_EQ(font.line_height, 11);
}

TEST_F(Font, InkBandIsSharedSingleColumnsAreZeroWideEmptyCellsSix) {
  // The band runs from row 2 (code 66) to row 13 (code 200), whatever 65 covers.
  ASSERT_TRUE(load(testing::sheet_with_blocks(
      {{65, 4, 8, 5, 9}, {66, 7, 7, 2, 2}, {200, 0, 15, 13, 13}})));
  EXPECT_FLOAT_EQ(font.line_height, 11);
  // 65's own ink starts at row 5, but its t_top uses the shared band top, row 2.
  EXPECT_FLOAT_EQ(font.t_top[65], (64 + 2 + 0.5f) / 256);
  EXPECT_FLOAT_EQ(font.t_bottom[200], (192 + 13 + 0.5f) / 256);
  EXPECT_FLOAT_EQ(font.glyph_width[65], 4);
  // Width is right column minus left column, so one column of ink (7..7) measures 0 wide.
  EXPECT_FLOAT_EQ(font.glyph_width[66], 0);
  EXPECT_FLOAT_EQ(font.s_left[66], font.s_right[66]);
  EXPECT_FLOAT_EQ(font.glyph_width[200], 15);
  // Code 67 (cell origin 48, 64) is empty: six pixels from its own left edge.
  EXPECT_FLOAT_EQ(font.glyph_width[67], 6);
  EXPECT_FLOAT_EQ(font.s_left[67], 48.5f / 256);
  EXPECT_FLOAT_EQ(font.s_right[67], 54.5f / 256);
}

TEST_F(Font, TheFaintestCoverageIsInkAndAnInklessSheetIsAllBlanks) {
  // A pixel value of 1 already counts as ink: this one pixel gives a zero-width glyph and a band
  // of one row, so line height 0.
  ASSERT_TRUE(load(testing::indexed_bmp(256, 256, [](int x, int y) -> unsigned char {
    return x == 16 * 1 + 2 && y == 16 * 4 + 3 ? 1 : 0;  // one pixel of code 65
  })));
  EXPECT_FLOAT_EQ(font.glyph_width[65], 0);
  EXPECT_FLOAT_EQ(font.line_height, 0);
  ASSERT_TRUE(load(testing::indexed_bmp(256, 256, [](int, int) -> unsigned char { return 0; })));
  // With no ink anywhere, every cell is blank, six wide, and the band starts at row 0.
  EXPECT_FLOAT_EQ(font.line_height, 6);
  EXPECT_FLOAT_EQ(font.t_top[0], 0.5f / 256);
  EXPECT_FLOAT_EQ(font.glyph_width[255], 6);
}

TEST_F(Font, SheetOfAnyOtherSizeIsRefusedAndMeasuresNothing) {
  // Only 256 by 256 sheets load; one pixel too few or too many in either direction is refused.
  for (int size : {128, 255, 257}) {
    EXPECT_FALSE(load(testing::indexed_bmp(size, 256, [](int, int) -> unsigned char { return 255; })));
    EXPECT_FALSE(load(testing::indexed_bmp(256, size, [](int, int) -> unsigned char { return 255; })));
  }
  // After only failed loads nothing was measured, so metrics stay at zero.
  EXPECT_FLOAT_EQ(font.line_height, 0);
  EXPECT_FLOAT_EQ(font.glyph_width[65], 0);
  EXPECT_FALSE(font.Load((dir.path() / "absent.bmp").string()));
}

// ---------------------------------------------------------------- drawing

// A font whose glyph A (65) is 5 pixels wide, B 3, C 0, line height 10.
struct Drawing : Font {
  // A spans columns 2..7 (width 5) and the band rows 3..13 (height 10); B is one row at the band
  // top and C a single column. The style is reset and given a letter gap of 1.5.
  void SetUp() override {
    ASSERT_TRUE(load(testing::sheet_with_blocks(
        {{'A', 2, 7, 3, 13}, {'B', 0, 3, 3, 3}, {'C', 9, 9, 8, 8}})));
    ASSERT_FLOAT_EQ(font.line_height, 10);
    ASSERT_FLOAT_EQ(font.glyph_width[int('A')], 5);
    font.current = FontStyle{};
    font.current.lspace = 1.5f;
    renderer.quads.clear();
  }
};

TEST_F(Drawing, GlyphQuadIsSlantedScaledAndTexturedFromItsCell) {
  // With xscale 2 the slant, width and height are all doubled here: the top edge moves 3 x 2 = 6
  // right of the pen at x 10.
  font.current.xscale = 2;
  font.current.top_slant = 3;
  font.DrawString(10, 20, "AA", 255);
  ASSERT_EQ(renderer.quads.size(), 2u);
  const Vertex* q = renderer.quads[0].corners;
  // top-left, top-right, bottom-right, bottom-left; slant 3 x 2, width 5 x 2, height 10 x 2
  EXPECT_FLOAT_EQ(q[0].x, 16);
  EXPECT_FLOAT_EQ(q[0].y, 20);
  EXPECT_FLOAT_EQ(q[1].x, 26);
  EXPECT_FLOAT_EQ(q[2].x, 20);
  EXPECT_FLOAT_EQ(q[2].y, 40);
  EXPECT_FLOAT_EQ(q[3].x, 10);
  EXPECT_FLOAT_EQ(q[3].y, 40);
  EXPECT_FLOAT_EQ(q[0].s, font.s_left[int('A')]);
  EXPECT_FLOAT_EQ(q[1].s, font.s_right[int('A')]);
  EXPECT_FLOAT_EQ(q[1].t, font.t_top[int('A')]);
  EXPECT_FLOAT_EQ(q[2].t, font.t_bottom[int('A')]);
  // The pen moves by 10 + 2 x 1.5.
  EXPECT_FLOAT_EQ(renderer.quads[1].corners[3].x, 23);
}

TEST_F(Drawing, ZeroWidthAndBlankGlyphsAdvanceByTheirWidthAndTheGap) {
  // The string is split so that "\x7fA" is not read as one hex escape. C adds 0 + 1.5, and the
  // blank cell 127 adds 6 + 1.5, so A starts at 9.
  font.DrawString(0, 0, "C\x7f" "A", 255);  // C single column, 127 an empty cell
  ASSERT_EQ(renderer.quads.size(), 3u);
  EXPECT_FLOAT_EQ(renderer.quads[0].corners[1].x - renderer.quads[0].corners[0].x, 0);
  EXPECT_FLOAT_EQ(renderer.quads[1].corners[3].x, 1.5f);
  EXPECT_FLOAT_EQ(renderer.quads[2].corners[3].x, 1.5f + 6 + 1.5f);
}

TEST_F(Drawing, ColourCodesChangeOnlyTheColourAndLastBeyondTheString) {
  font.restore.color = {10, 20, 30, 40};
  font.current.color = {1, 1, 1, 1};
  // Codes 1..7 pick fixed colours and code 8 takes font.restore.color. A trailing code still
  // changes current.color with no glyph after it, and lspace is left as it was.
  font.DrawString(0, 0, "\x02" "AB\x08" "C\x05", 255);
  ASSERT_EQ(renderer.quads.size(), 3u);
  EXPECT_EQ(renderer.quads[0].color, (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.quads[1].color, (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(renderer.quads[2].color, (Rgba{10, 20, 30, 40}));
  EXPECT_EQ(font.current.color, (Rgba{0, 255, 255, 255}));
  EXPECT_FLOAT_EQ(font.current.lspace, 1.5f);

  // Code n picks table[n - 1]; the test reaches only the seven entries used by codes 1..7.
  const Rgba table[8] = {{0, 0, 255, 255},   {255, 0, 0, 255},   {255, 0, 255, 255}, {0, 255, 0, 255},
                         {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}};
  for (char code = 1; code <= 7; ++code) {
    const char text[] = {code, 'A', 0};
    font.DrawString(0, 0, text, 255);
    EXPECT_EQ(renderer.quads.back().color, table[code - 1]) << int(code);
  }
}

TEST_F(Drawing, MaxLenCountsEveryByteCodesIncluded) {
  font.restore.color = {10, 20, 30, 40};
  // A maxlen of 3 covers "\x02AB" only, so two glyphs.
  font.DrawString(0, 0, "\x02" "AB\x08" "C", 3);
  EXPECT_EQ(renderer.quads.size(), 2u);
  renderer.quads.clear();
  // An embedded NUL ends the string before the limit.
  font.DrawString(0, 0, "AB\0C", 255);
  EXPECT_EQ(renderer.quads.size(), 2u);
  // Quads are not cleared here: a maxlen of 0 must add none to the two already recorded.
  font.DrawString(0, 0, "AB", 0);
  EXPECT_EQ(renderer.quads.size(), 2u);
}

TEST_F(Drawing, ShadowIsDrawnFirstAtItsOffsetOnlyWhenAnOffsetIsSet) {
  // A shadow colour alone draws no shadow; an offset is needed.
  font.current.shadow = {0, 0, 0, 192};
  font.DrawString(0, 0, "A", 255);
  EXPECT_EQ(renderer.quads.size(), 1u);
  renderer.quads.clear();
  font.current.shadow_dx = 2;
  font.current.shadow_dy = -1;
  // With offset (2, -1) the shadow quad comes first at (7, 6), then the glyph at the pen (5, 7) in
  // the current colour.
  font.DrawString(5, 7, "A", 255);
  ASSERT_EQ(renderer.quads.size(), 2u);
  EXPECT_EQ(renderer.quads[0].color, (Rgba{0, 0, 0, 192}));
  EXPECT_FLOAT_EQ(renderer.quads[0].corners[3].x, 7);
  EXPECT_FLOAT_EQ(renderer.quads[0].corners[0].y, 6);
  EXPECT_EQ(renderer.quads[1].color, (Rgba{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(renderer.quads[1].corners[3].x, 5);
  EXPECT_FLOAT_EQ(renderer.quads[1].corners[0].y, 7);
}

}  // namespace
}  // namespace vorlix

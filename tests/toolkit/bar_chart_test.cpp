// The chart of the whole ranking: how rows fall into columns, and what a
// row draws (label, bar, value) in which look.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "known_font.h"
#include "toolkit/bar_chart.h"

namespace vorlix {
namespace {

using testing::DrawnQuad;
using testing::KnownFont;

// The two row looks differ only in blue, so a bar's or glyph's colour shows which look drew it.
constexpr Rgba kPlain{255, 255, 255, 255}, kMarked{255, 255, 0, 255};

// The chart sits at x 300 and is 300 wide, so a full bar spans 300 to 600; KnownFont supplies the
// host, the font and the recording renderer.
struct Chart : KnownFont {
  wBarChart chart{host, &font};
  Chart() {
    chart.primary = look(1.0f, kPlain);
    chart.secondary = look(1.0f, kMarked);
    chart.x = 300, chart.y = 50, chart.width = 300;
  }
};

struct LayoutCase {
  int rows;
  std::int32_t max_height;
  // Expected results after SetRows: how many columns, how many rows each holds, and how many rows
  // are drawn at all.
  int columns, rows_per_column, shown;
};

// The line pitch is 13: a height of 200 holds 15 rows a column.
TEST(BarChart, RowsTakeAsFewColumnsAsFit) {
  // With pitch 13 a height of 200 holds 15 rows, so 16 rows need 2 columns, split evenly as 8 and
  // 8; 31 rows overflow two columns of 15 and take 3 columns of ceil(31 / 3) = 11. No more than 3
  // columns are used, so 128 rows show only 45. A height of 12 fits no line, and nothing is shown.
  const LayoutCase cases[] = {
      {5, 200, 1, 5, 5},    {15, 200, 1, 15, 15}, {16, 200, 2, 8, 16},   {26, 200, 2, 13, 26},
      {31, 200, 3, 11, 31}, {45, 200, 3, 15, 45}, {128, 200, 3, 15, 45}, {26, 12, 3, 0, 0},
      {0, 200, 1, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    Chart t;
    // All rows are alike: only their count matters for the layout.
    std::vector<wBarChart::Row> rows(c.rows, wBarChart::Row{"x", "1%", 0.5f, false});
    t.chart.max_height = c.max_height;
    t.chart.SetRows(rows.data(), c.rows);
    SCOPED_TRACE(::testing::Message() << c.rows << " rows in " << c.max_height);
    EXPECT_EQ(t.chart.columns, c.columns);
    EXPECT_EQ(t.chart.rows_per_column, c.rows_per_column);
    EXPECT_EQ(t.chart.shown_rows, c.shown);
    // The chart's height is whole lines (rows_per_column times the pitch), not max_height.
    EXPECT_EQ(t.chart.height, c.rows_per_column * 13);
  }
}

// Glyph quads are textured with the sheet (77), bars with the blank texture.
std::vector<DrawnQuad> bars_of(const testing::RecordingRenderer& r, std::uint32_t sheet) {
  std::vector<DrawnQuad> bars;
  // Any quad not textured with the glyph sheet is taken to be a bar.
  for (const DrawnQuad& q : r.quads)
    if (q.texture != sheet) bars.push_back(q);
  return bars;
}

TEST(BarChart, ARowDrawsItsBarUnderItsLabelAndItsValueAtTheRightEdge) {
  Chart t;
  // A marked row with the largest share, a half share and a zero share, which draws no bar.
  const wBarChart::Row rows[] = {{"1.A", "50%", 1.0f, true}, {"B", "25%", 0.5f, false}, {"C", "00%", 0, false}};
  t.chart.max_height = 200;
  t.chart.SetRows(rows, 3);
  t.chart.Show();
  // Cleared after Show so that only the quads of Draw are counted below.
  t.renderer.quads.clear();
  t.chart.Draw();

  // Three glyphs advance 5 each, the last one's ink 4: 14.
  EXPECT_FLOAT_EQ(t.chart.label_width, 14);
  EXPECT_FLOAT_EQ(t.chart.value_width, 14);
  const std::vector<DrawnQuad> bars = bars_of(t.renderer, 77);
  ASSERT_EQ(bars.size(), 2u) << "no bar for a share of 0";
  EXPECT_FLOAT_EQ(bars[0].corners[0].x, 300) << "from the column's left";
  // Bar length is the share times the column width: 1.0 gives the full 300, 0.5 gives 150.
  EXPECT_FLOAT_EQ(bars[0].corners[1].x, 600) << "the whole column for the largest share";
  EXPECT_FLOAT_EQ(bars[1].corners[1].x - bars[1].corners[0].x, 150);
  EXPECT_FLOAT_EQ(bars[0].corners[2].y - bars[0].corners[0].y, 12) << "the line, its last unit left free";
  EXPECT_FLOAT_EQ(bars[1].corners[0].y - bars[0].corners[0].y, 13);
  // Alpha is forced to 255 for the comparison because bars are drawn at alpha 64.
  EXPECT_EQ((Rgba{bars[0].color.r, bars[0].color.g, bars[0].color.b, 255}), kMarked)
      << "the marked row's bar in the marked look's colour";
  EXPECT_EQ(bars[1].color.b, 255);
  EXPECT_EQ(bars[0].color.a, 64) << "dim, under the texts";

  // The glyphs come after their row's bar: the label in the row's look from
  // the column's left, the value ending at its right.
  std::vector<DrawnQuad> glyphs;
  for (const DrawnQuad& q : t.renderer.quads)
    if (q.texture == 77) glyphs.push_back(q);
  // Labels "1.A", "B", "C" and values "50%", "25%", "00%" make 3 + 1 + 1 + 3 + 3 + 3 = 14 glyphs;
  // glyphs[5] ends "50%" and glyphs[6] begins row 2's label.
  ASSERT_EQ(glyphs.size(), 14u);
  EXPECT_FLOAT_EQ(glyphs[0].corners[0].x, 300);
  EXPECT_EQ(glyphs[0].color, kMarked);
  EXPECT_FLOAT_EQ(glyphs[5].corners[1].x, 600);
  EXPECT_EQ(glyphs[6].color, kPlain);
  EXPECT_EQ(t.renderer.quads[0].texture, bars[0].texture) << "a row's bar lies under its texts";
}

TEST(BarChart, ColumnsSplitTheWidthWithTheirGap) {
  Chart t;
  std::vector<wBarChart::Row> rows(20, wBarChart::Row{"A", "1", 1.0f, false});
  // 130 / 13 = 10 rows per column, so the 20 rows fill exactly two columns.
  t.chart.max_height = 130;  // 10 rows a column
  t.chart.column_gap = 12;
  t.chart.SetRows(rows.data(), 20);
  t.chart.Show();
  t.renderer.quads.clear();
  t.chart.Draw();
  const std::vector<DrawnQuad> bars = bars_of(t.renderer, 77);
  ASSERT_EQ(bars.size(), 20u);
  // Two columns share the 300 minus one 12-unit gap: 144 each, the second starting 156 to the
  // right.
  const float column = (300 - 12) / 2.0f;
  EXPECT_FLOAT_EQ(bars[10].corners[0].x - bars[0].corners[0].x, column + 12);
  EXPECT_FLOAT_EQ(bars[0].corners[1].x - bars[0].corners[0].x, column);
  EXPECT_FLOAT_EQ(bars[10].corners[0].y, bars[0].corners[0].y) << "the second column starts at the top";
}

TEST(BarChart, HiddenItDrawsNothingAndReleasingDeletesItsTexture) {
  Chart t;
  const wBarChart::Row row{"A", "1", 1.0f, false};
  t.chart.max_height = 100;
  t.chart.SetRows(&row, 1);
  // Hidden by default: Draw before Show must record nothing.
  t.chart.Draw();
  EXPECT_TRUE(t.renderer.quads.empty());
  t.chart.Show();
  t.chart.Draw();
  // Showing and drawing makes exactly one texture, and Release must delete that same one.
  ASSERT_EQ(t.renderer.made.size(), 1u);
  t.chart.Release(false);
  EXPECT_EQ(t.renderer.deleted, std::vector<std::uint32_t>{t.renderer.made[0].name});
}

}  // namespace
}  // namespace vorlix

/*
 * Unit tests for the font-sheet tool, plus checks on the committed sheet file. glyph_from and
 * rows_of turn text rows into glyph images and back, to exercise trim, close_mark_gap and
 * place_in_cell. fake_font replaces the rasterizer when build_sheet is run. cell_ink finds the
 * inked bounding box of one cell, which is how the tests look at placement. le32 reads the
 * little-endian fields of encode_indexed_bmp's output, and read_committed_sheet reverses that
 * layout so the file at VORLIX_FONT_SHEET can be checked against the cell conventions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmp_writer.h"
#include "glyph_cell.h"
#include "sheet_builder.h"
#include "text/cp1251.h"

namespace vorlix::fontsheet {
namespace {

using namespace vorlix::literals;

// ** helpers

// A glyph drawn as text rows: '#' full coverage, '+' half, '.' none.
GlyphImage glyph_from(const std::vector<std::string>& rows, int ascent) {
  GlyphImage g;
  g.height = static_cast<int>(rows.size());
  // Width comes from the first row, so every row must be the same length.
  g.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  g.ascent = ascent;
  for (const std::string& row : rows)
    for (char c : row) g.coverage.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
  return g;
}

std::vector<std::string> rows_of(const GlyphImage& g) {
  std::vector<std::string> rows;
  for (int y = 0; y < g.height; ++y) {
    std::string row;
    // Only 255 maps back to '#'; any other nonzero value becomes '+', so 128 round-trips as '+'.
    for (int x = 0; x < g.width; ++x) row += g.at(x, y) == 255 ? '#' : g.at(x, y) ? '+' : '.';
    rows.push_back(row);
  }
  return rows;
}

GlyphImage box(int width, int height, int ascent) {
  return glyph_from(std::vector<std::string>(height, std::string(width, '#')), ascent);
}

// The ink of one cell as the program measures it.
struct CellInk {
  bool any = false;
  // The sentinels let min and max shrink to the real bounds; with no ink, any stays false and the
  // sentinels remain.
  int left = 16, right = -1, top = 16, bottom = -1;
};

CellInk cell_ink(const Sheet& sheet, int code) {
  CellInk ink;
  // The cell origin: code 65 gives column 1 and row 4, which is pixel (16, 64).
  const int x0 = 16 * (code % 16), y0 = 16 * (code / 16);
  for (int j = 0; j < 16; ++j)
    for (int k = 0; k < 16; ++k) {
      if (sheet.at(x0 + k, y0 + j) == 0) continue;
      ink.any = true;
      ink.left = std::min(ink.left, k);
      ink.right = std::max(ink.right, k);
      ink.top = std::min(ink.top, j);
      ink.bottom = std::max(ink.bottom, j);
    }
  return ink;
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened before the shift by 24, so it never shifts into the sign bit of an
  // int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// ** glyph fitting

TEST(FontSheetGlyph, TrimDropsEmptyBordersAndKeepsTheBaseline) {
  // The empty first row and the outer columns 0 and 3 are dropped, so ascent goes from 3 to 2.
  GlyphImage g = trim(glyph_from({"....", ".#+.", "..#.", "...."}, 3));
  EXPECT_EQ(rows_of(g), (std::vector<std::string>{"#+", ".#"}));
  EXPECT_EQ(g.ascent, 2);
  // With no ink at all, trim yields a zero-height image.
  EXPECT_EQ(trim(glyph_from({"...", "..."}, 2)).height, 0);
}

TEST(FontSheetGlyph, CloseMarkGapRemovesOneRowOfAnInnerGapOfTwoOrMore) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool changed;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"two-row gap", {"+#", "..", "..", "##", "##"}, true, {"+#", "..", "##", "##"}},
      {"three-row gap", {"#.", "..", "..", "..", "##"}, true, {"#.", "..", "..", "##"}},
      {"one-row gap", {"#.", "..", "##"}, false, {"#.", "..", "##"}},
      {"no gap", {"##", "##"}, false, {"##", "##"}},
      {"empty margin above", {"..", "..", "##"}, false, {"..", "..", "##"}},
      {"empty margin below", {"##", "..", ".."}, false, {"##", "..", ".."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphImage g = glyph_from(c.rows, 10);
    EXPECT_EQ(close_mark_gap(g), c.changed);
    EXPECT_EQ(rows_of(g), c.after);
    // Ascent falls by one only when a row was removed, because the removed row always lies above
    // the baseline.
    EXPECT_EQ(g.ascent, c.changed ? 9 : 10);
  }
}

TEST(FontSheetCell, PutsTheGlyphCentredOnTheBaselineRowOfItsCell) {
  Sheet sheet;
  // Code 65 has its cell at (16, 64); three rows above the baseline, one below.
  ASSERT_TRUE(place_in_cell(sheet, 65, glyph_from({"##+", "#..", "#..", "+##"}, 3)));
  // Width 3 centres at (16 - 3) / 2 = 6; ascent 3 puts the top at 12 + 1 - 3 = 10 and four rows
  // end at 13.
  const CellInk ink = cell_ink(sheet, 65);
  EXPECT_EQ(ink.left, 6);
  EXPECT_EQ(ink.right, 8);
  EXPECT_EQ(ink.top, kBaselineRow - 2);
  EXPECT_EQ(ink.bottom, kBaselineRow + 1);
  // The '+' at glyph (2, 0) lands at sheet x 16 + 6 + 2 and y 64 + 10.
  EXPECT_EQ(sheet.at(16 + 8, 64 + kBaselineRow - 2), 128);
  // The neighbouring cells must stay empty.
  EXPECT_FALSE(cell_ink(sheet, 64).any);
  EXPECT_FALSE(cell_ink(sheet, 66).any);
}

TEST(FontSheetCell, RefusesWhatWouldLeaveTheCellAndChangesNothing) {
  struct Case {
    const char* what;
    GlyphImage glyph;
    bool fits;
  };
  // Traced through top_cell_row: box(16, 16, 13) spans rows 0..15, ascent 14 puts the top at -1,
  // box(4, 4, 1) spans 12..15 and box(4, 5, 1) reaches 16.
  const Case cases[] = {
      {"a full cell", box(16, 16, kBaselineRow + 1), true},
      {"one column too wide", box(17, 4, 4), false},
      {"one row above the cell", box(4, 4, kBaselineRow + 2), false},
      {"three rows below the baseline", box(4, 4, 1), true},
      {"four rows below the baseline", box(4, 5, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet sheet;
    EXPECT_EQ(place_in_cell(sheet, 200, c.glyph), c.fits);
    // Ink appears only when the glyph was placed, so a refusal must leave the sheet untouched.
    EXPECT_EQ(cell_ink(sheet, 200).any, c.fits);
  }
}

// ** building the sheet

// A font of 6 x 10 boxes standing on the baseline, with a capital Zhe that is
// 3 pixels wider than its size and a short I whose mark stands two empty
// rows above it and one row above the cell.
std::optional<GlyphImage> fake_font(char32_t cp, int pixel_width) {
  // At width 14 this box is 17 wide, one too many; at width 13 it is 16, which fits.
  if (cp == U'Ж') return box(pixel_width + 3, 10, 10);
  if (cp == U'Й') {
    std::vector<std::string> rows = {"..##..", "..##..", "......", "......"};
    for (int i = 0; i < 10; ++i) rows.push_back("######");
    // 14 rows with ascent 14 start one row above the cell; removing one of the two empty rows
    // brings the top to row 0, and then lower_mark stops.
    return glyph_from(rows, 14);
  }
  return box(6, 10, 10);
}

TEST(FontSheetBuild, NarrowsWideGlyphsAndLowersMarksAboveTheCell) {
  Sheet sheet;
  const BuildResult result = build_sheet(fake_font, 14, sheet);
  ASSERT_TRUE(result.ok) << result.error;
  // The Windows-1251 bytes of Zhe and Short I.
  const int zhe = 0xC6, short_i = 0xC9;
  // Adjustments come in code order, and only these two glyphs needed fitting.
  ASSERT_EQ(result.adjustments.size(), 2u);
  EXPECT_EQ(result.adjustments[0].code, zhe);
  EXPECT_EQ(result.adjustments[0].pixel_width, 13);
  EXPECT_EQ(result.adjustments[1].code, short_i);
  EXPECT_EQ(result.adjustments[1].gap_rows_removed, 1);

  // A span of 15 means all 16 columns are inked.
  EXPECT_EQ(cell_ink(sheet, zhe).right - cell_ink(sheet, zhe).left, 15);
  // After the gap is closed, 13 rows start at row 0 and end on the baseline, row 12.
  EXPECT_EQ(cell_ink(sheet, short_i).top, 0);
  EXPECT_EQ(cell_ink(sheet, short_i).bottom, kBaselineRow);
  // Blank codes, including the colour codes 1 and 8, must stay empty.
  for (int code : {0, 1, 8, 9, 10, 32, 127, 0x98, 0xA0})
    EXPECT_FALSE(cell_ink(sheet, code).any) << code;
  EXPECT_TRUE(cell_ink(sheet, '!').any);
}

TEST(FontSheetBuild, FailsOnAGlyphThatIsMissingOrCannotBeFitted) {
  Sheet sheet;
  auto missing_yo = [](char32_t cp, int w) -> std::optional<GlyphImage> {
    // Ё is byte 168; describe prints the code in decimal, so the error names "byte 168".
    return cp == U'Ё' ? std::nullopt : fake_font(cp, w);
  };
  BuildResult result = build_sheet(missing_yo, 14, sheet);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("byte 168"), std::string::npos) << result.error;

  auto tall_a = [](char32_t cp, int w) -> std::optional<GlyphImage> {
    // A full box has no gap to close, so its top stays at row -1 and placement is refused.
    return cp == U'а' ? box(6, 17, 14) : fake_font(cp, w);
  };
  // The sheet still holds the partial first build, which does not matter because only the failure
  // is checked.
  result = build_sheet(tall_a, 14, sheet);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("does not fit"), std::string::npos) << result.error;
}

// ** the file

TEST(FontSheetFile, WritesA256By256EightBitFileWithAGreyRampBottomUp) {
  Sheet sheet;
  // One marker at each corner shows where the rows end up in the file.
  sheet.coverage[0] = 200;               // top-left pixel
  sheet.coverage[255 * 256 + 255] = 17;  // bottom-right pixel
  const std::vector<std::uint8_t> bmp = encode_indexed_bmp(sheet);
  // Headers, palette and pixels: 66614 bytes.
  ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + 65536);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(le32(bmp, 2), bmp.size());
  // Pixels start after 14 + 40 + 1024 bytes.
  EXPECT_EQ(le32(bmp, 10), 1078u);
  // Width at offset 18 and height at 22.
  EXPECT_EQ(le32(bmp, 18), 256u);
  EXPECT_EQ(le32(bmp, 22), 256u);
  // The low byte of bits per pixel, at offset 28, followed by the compression field at 30.
  EXPECT_EQ(bmp[28], 8);
  EXPECT_EQ(le32(bmp, 30), 0u);
  for (int i = 0; i < 256; ++i) {
    // Palette entries are blue, green and red, all equal to the index.
    EXPECT_EQ(bmp[54 + 4 * i], i);
    EXPECT_EQ(bmp[54 + 4 * i + 1], i);
    EXPECT_EQ(bmp[54 + 4 * i + 2], i);
  }
  EXPECT_EQ(bmp[1078 + 255 * 256], 200);  // the top row is stored last
  // The bottom-right pixel is the last column of the first row stored.
  EXPECT_EQ(bmp[1078 + 255], 17);
}

// ** the committed sheet

// Reads the committed sheet back into coverage rows from the top.
std::optional<Sheet> read_committed_sheet() {
  // An unreadable file yields no bytes, and the size test below fails before le32 could read past
  // the end.
  std::ifstream in(VORLIX_FONT_SHEET, std::ios::binary);
  const std::vector<std::uint8_t> bmp{std::istreambuf_iterator<char>(in), {}};
  if (bmp.size() != 1078 + 65536 || le32(bmp, 10) != 1078 || le32(bmp, 18) != 256 ||
      le32(bmp, 22) != 256 || bmp[28] != 8)
    return std::nullopt;
  Sheet sheet;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) sheet.coverage[y * 256 + x] = bmp[1078 + (255 - y) * 256 + x];
  return sheet;
}

TEST(FontSheetCommitted, KeepsTheCellConventionsTheFontMeasuresBy) {
  const std::optional<Sheet> sheet = read_committed_sheet();
  ASSERT_TRUE(sheet) << "cannot read an 8-bit 256 x 256 BMP at " << VORLIX_FONT_SHEET;
  // Across all cells the ink must span the full 16 rows: marks reach row 0 and descenders reach
  // row 15.
  int band_top = 16, band_bottom = -1;
  for (int code = 0; code < 256; ++code) {
    const CellInk ink = cell_ink(*sheet, code);
    // A byte has ink exactly when it is not a blank code.
    EXPECT_EQ(ink.any, !is_blank_code(code)) << "byte " << code;
    if (!ink.any) continue;
    band_top = std::min(band_top, ink.top);
    band_bottom = std::max(band_bottom, ink.bottom);
  }
  EXPECT_EQ(band_top, 0);
  EXPECT_EQ(band_bottom, 15);
  // One baseline: letters without descenders end on it, descenders below it.
  for (unsigned char c : std::string_view("Hx0АЖЙо"_cp1251))
    EXPECT_EQ(cell_ink(*sheet, c).bottom, kBaselineRow) << "byte " << int{c};
  // Descending letters, Latin and Cyrillic, must end on the cell's last row.
  for (unsigned char c : std::string_view("pyру"_cp1251))
    EXPECT_EQ(cell_ink(*sheet, c).bottom, 15) << "byte " << int{c};
}

TEST(FontSheetCommitted, ShortIAndYoKeepOneEmptyRowUnderTheirMark) {
  const std::optional<Sheet> sheet = read_committed_sheet();
  ASSERT_TRUE(sheet);
  // The same check applies to both letters.
  for (unsigned char code : std::string_view("ЁЙ"_cp1251)) {
    SCOPED_TRACE(code);
    const int x0 = 16 * (code % 16), y0 = 16 * (code / 16);
    std::vector<bool> inked_rows;
    for (int j = 0; j < 16; ++j) {
      bool inked = false;
      // A row counts as inked if any of the cell's 16 columns has coverage.
      for (int k = 0; k < 16; ++k) inked = inked || sheet->at(x0 + k, y0 + j) != 0;
      inked_rows.push_back(inked);
    }
    EXPECT_TRUE(inked_rows[0] && inked_rows[1]);  // the mark, at the top of the band
    EXPECT_FALSE(inked_rows[2]);                  // one empty row
    EXPECT_TRUE(inked_rows[3]);                   // the capital's top
  }
}

}  // namespace
}  // namespace vorlix::fontsheet

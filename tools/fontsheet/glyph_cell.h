// Glyph images and their placement in the 16 x 16 cells of the font sheet.
//
// The sheet is 256 x 256 coverage bytes, one cell per Windows-1251 byte
// value (column c mod 16, row c div 16). The program measures each glyph
// from the ink inside its cell and shares one ink band between all cells,
// so every glyph must lie wholly inside its cell and all glyphs must sit on
// the same baseline row.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vorlix::fontsheet {

inline constexpr int kCellSize = 16;
inline constexpr int kSheetSize = 256;
// The cell row on which the bottom of a letter without descender sits.
inline constexpr int kBaselineRow = 12;

// A rendered glyph: coverage bytes, rows from the top, no gaps between rows.
// `ascent` is the number of rows from the glyph's first row down to the
// baseline row inclusive (a capital H of ten rows has ascent 10).
struct GlyphImage {
  int width = 0;
  int height = 0;
  int ascent = 0;
  std::vector<std::uint8_t> coverage;

  std::uint8_t at(int x, int y) const { return coverage[y * width + x]; }
  bool row_empty(int y) const;
  bool column_empty(int x) const;
};

// Coverage bytes of the whole sheet, rows from the top of the image.
struct Sheet {
  std::array<std::uint8_t, kSheetSize * kSheetSize> coverage{};

  std::uint8_t at(int x, int y) const { return coverage[y * kSheetSize + x]; }
};

// Drops empty rows and columns at the borders; an image without ink becomes
// 0 x 0. Never fails.
GlyphImage trim(const GlyphImage& glyph);

// Removes one row from the first run of at least two empty rows that lies
// between inked rows (the gap between a capital and the mark above it), so
// the mark moves one row closer to the letter. Returns false and leaves the
// glyph unchanged when there is no such run.
bool close_mark_gap(GlyphImage& glyph);

// First and last cell rows the glyph covers when its baseline sits on
// kBaselineRow.
int top_cell_row(const GlyphImage& glyph);
int bottom_cell_row(const GlyphImage& glyph);

// True when the glyph fits its cell: at most kCellSize columns wide and all
// rows inside the cell.
bool fits_cell(const GlyphImage& glyph);

// Copies a trimmed glyph into the cell of `code`, centred horizontally, its
// baseline on kBaselineRow. Returns false and leaves the sheet unchanged when
// the glyph does not fit the cell.
bool place_in_cell(Sheet& sheet, int code, const GlyphImage& glyph);

}  // namespace vorlix::fontsheet

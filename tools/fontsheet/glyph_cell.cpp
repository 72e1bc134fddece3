/*
 * Implements the glyph-image helpers: tests for empty rows and columns, trimming, closing the gap
 * under a diacritic mark, and copying an image into a sheet cell. trim and close_mark_gap are
 * built on row_empty and column_empty. fits_cell and place_in_cell both take the vertical position
 * from top_cell_row, so a glyph's ascent alone decides where it sits relative to kBaselineRow.
 */
#include "glyph_cell.h"

#include <algorithm>

namespace vorlix::fontsheet {

bool GlyphImage::row_empty(int y) const {
  for (int x = 0; x < width; ++x)
    if (at(x, y) != 0) return false;
  return true;
}

bool GlyphImage::column_empty(int x) const {
  for (int y = 0; y < height; ++y)
    if (at(x, y) != 0) return false;
  return true;
}

GlyphImage trim(const GlyphImage& glyph) {
  // Only the first loop needs a bound; once it finds an inked row, each later loop stops at ink
  // before leaving the image.
  int top = 0, bottom = glyph.height - 1, left = 0, right = glyph.width - 1;
  while (top <= bottom && glyph.row_empty(top)) ++top;
  // Also catches height 0, and width 0, where every row counts as empty.
  if (top > bottom) return GlyphImage{};
  while (glyph.row_empty(bottom)) --bottom;
  while (glyph.column_empty(left)) ++left;
  while (glyph.column_empty(right)) --right;

  GlyphImage out;
  out.width = right - left + 1;
  out.height = bottom - top + 1;
  // Ascent shrinks by the number of dropped top rows: ascent 3 with one empty top row becomes 2.
  out.ascent = glyph.ascent - top;
  out.coverage.reserve(static_cast<std::size_t>(out.width) * out.height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out.coverage.push_back(glyph.at(x, y));
  return out;
}

bool close_mark_gap(GlyphImage& glyph) {
  // Runs that touch the first or last row are margins, not gaps: only rows
  // with ink on both sides count.
  int first_inked = 0;
  while (first_inked < glyph.height && glyph.row_empty(first_inked)) ++first_inked;
  // The scan starts after the first inked row, so a leading margin never counts, and y + 1 must
  // stay inside the image.
  for (int y = first_inked + 1; y + 1 < glyph.height; ++y) {
    if (!glyph.row_empty(y) || !glyph.row_empty(y + 1)) continue;
    int end = y;
    while (end < glyph.height && glyph.row_empty(end)) ++end;
    // A run that reaches the last row is the bottom margin, so nothing changes.
    if (end == glyph.height) return false;
    // Removes row y, the first row of the run; the rows below move up by one.
    glyph.coverage.erase(glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width,
                         glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y + 1) * glyph.width);
    --glyph.height;
    // The removed row lies above the letter, so the mark comes down by one.
    --glyph.ascent;
    return true;
  }
  return false;
}

// For example, ascent 10 gives row 3 and ascent 14 gives -1, one row above the cell.
int top_cell_row(const GlyphImage& glyph) { return kBaselineRow + 1 - glyph.ascent; }

int bottom_cell_row(const GlyphImage& glyph) { return top_cell_row(glyph) + glyph.height - 1; }

bool fits_cell(const GlyphImage& glyph) {
  // An empty glyph places no pixels, so it fits.
  if (glyph.height == 0) return true;
  return glyph.width <= kCellSize && top_cell_row(glyph) >= 0 &&
         bottom_cell_row(glyph) < kCellSize;
}

bool place_in_cell(Sheet& sheet, int code, const GlyphImage& glyph) {
  if (code < 0 || code > 255 || !fits_cell(glyph)) return false;
  // The glyph is centred with the left-over columns rounded down: width 3 in code 65 starts at
  // column 16 + (16 - 3) / 2 = 22.
  const int x0 = kCellSize * (code % 16) + (kCellSize - glyph.width) / 2;
  const int y0 = kCellSize * (code / 16) + top_cell_row(glyph);
  for (int y = 0; y < glyph.height; ++y)
    std::copy_n(glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width,
                glyph.width, sheet.coverage.begin() + (y0 + y) * kSheetSize + x0);
  return true;
}

}  // namespace vorlix::fontsheet

// Fills the font sheet: every printable Windows-1251 byte gets its glyph,
// narrowed or with its mark lowered where that is needed to fit its cell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glyph_cell.h"

namespace vorlix::fontsheet {

// Renders a Unicode character with the given horizontal pixel size (the
// vertical size is fixed); nullopt when the font has no glyph for it.
using RenderGlyph = std::function<std::optional<GlyphImage>(char32_t, int pixel_width)>;

// How one glyph was fitted into its cell.
struct Adjustment {
  int code = 0;
  int pixel_width = 0;  // the horizontal size it was rendered at
  int gap_rows_removed = 0;
};

struct BuildResult {
  bool ok = false;
  std::string error;                    // why the sheet could not be built
  std::vector<Adjustment> adjustments;  // glyphs that needed fitting
};

// True for the bytes that stay empty: controls (also the colour codes 1..8,
// which are never drawn but would widen the shared ink band), space, DEL,
// the unassigned 0x98 and the no-break space, which must look like a space.
bool is_blank_code(int code);

// Renders every non-blank byte at `pixel_size` and places it in `sheet`.
// A glyph wider than a cell is rendered narrower until it fits; one that
// reaches above the cell has the gap under its mark closed, one row at a
// time. Returns ok false with the reason when a glyph is missing from the
// font or cannot be fitted; the sheet is then incomplete.
BuildResult build_sheet(const RenderGlyph& render, int pixel_size, Sheet& sheet);

}  // namespace vorlix::fontsheet

#include "sheet_builder.h"

#include "text/cp1251.h"

namespace vorlix::fontsheet {
namespace {

// The narrowest horizontal size tried before giving up on a wide glyph.
constexpr int kMinPixelWidth = 6;

std::string describe(int code) { return "byte " + std::to_string(code); }

// Renders narrower and narrower until the glyph is at most a cell wide; the
// narrowest attempt comes back if none is. nullopt when the font lacks it.
std::optional<GlyphImage> render_to_cell_width(const RenderGlyph& render, char32_t cp,
                                               int pixel_size, Adjustment& adjustment) {
  std::optional<GlyphImage> glyph;
  for (int w = pixel_size;; --w) {
    glyph = render(cp, w);
    if (!glyph) return std::nullopt;
    *glyph = trim(*glyph);
    adjustment.pixel_width = w;
    if (glyph->width <= kCellSize || w <= kMinPixelWidth) break;
  }
  return glyph;
}

// Lowers the mark of a glyph that reaches above its cell.
void lower_mark(GlyphImage& glyph, Adjustment& adjustment) {
  while (top_cell_row(glyph) < 0 && close_mark_gap(glyph)) ++adjustment.gap_rows_removed;
}

}  // namespace

bool is_blank_code(int code) {
  return code <= 32 || code == 127 || code == 0x98 || code == 0xA0;
}

BuildResult build_sheet(const RenderGlyph& render, int pixel_size, Sheet& sheet) {
  BuildResult result;
  for (int code = 0; code < 256; ++code) {
    if (is_blank_code(code)) continue;
    const char32_t cp = cp1251_code_point(static_cast<unsigned char>(code));
    Adjustment adjustment{.code = code};
    std::optional<GlyphImage> glyph = render_to_cell_width(render, cp, pixel_size, adjustment);
    if (!glyph || glyph->height == 0) {
      result.error = "the font has no visible glyph for " + describe(code);
      return result;
    }
    lower_mark(*glyph, adjustment);
    if (!place_in_cell(sheet, code, *glyph)) {
      result.error = "the glyph for " + describe(code) + " does not fit its cell";
      return result;
    }
    if (adjustment.pixel_width != pixel_size || adjustment.gap_rows_removed > 0)
      result.adjustments.push_back(adjustment);
  }
  result.ok = true;
  return result;
}

}  // namespace vorlix::fontsheet

/*
 * Cuts a 256 x 256 RGBA sheet into a 16 x 16 grid of glyph cells and draws byte strings from it.
 * Load has the sheet texture load itself, checks its size, then Measure scans the alpha channel.
 * Each cell's first and last inked column give its width and s coordinates, and one band of inked
 * rows shared by all cells gives line_height and the t coordinates. DrawString walks the bytes,
 * turning 1 to 8 into colour changes and drawing bytes 9 to 255 through DrawGlyph.
 */
#include "toolkit/font.h"

#include <algorithm>
#include <cassert>

namespace vorlix {

namespace {

constexpr int kCell = 16;
constexpr int kBlankRight = 6;  // an empty cell is a blank six pixels wide

unsigned char alpha(const unsigned char* rgba, int x, int y) {
  // Byte 3 of the pixel at (x, y) in rows of kSheetSize RGBA pixels; nothing is bounds-checked, so
  // both must lie in 0..255.
  return rgba[4 * (y * kSheetSize + x) + 3];
}

// Whether column k (0..15) of the cell at (x0, y0) holds ink.
bool column_inked(const unsigned char* rgba, int x0, int y0, int k) {
  for (int j = 0; j < kCell; ++j)
    if (alpha(rgba, x0 + k, y0 + j) != 0) return true;
  return false;
}

// The first and last row offset (0..15) at which any cell holds ink; 0 and 6
// for a sheet without ink.
void find_ink_band(const unsigned char* rgba, int& top, int& bottom) {
  top = kCell, bottom = -1;
  for (int y = 0; y < kSheetSize; ++y)
    for (int x = 0; x < kSheetSize; ++x)
      if (alpha(rgba, x, y) != 0) {
        // The band is kept as offsets within a cell, so ink at sheet row 37 counts as offset 5 of
        // its cell row.
        top = std::min(top, y % kCell);
        bottom = std::max(bottom, y % kCell);
      }
  if (bottom < 0) top = 0, bottom = kBlankRight;
}

}  // namespace

Rgba color_of_code(unsigned char code) {
  static constexpr Rgba kCodes[8] = {
      {0, 0, 0, 0},         {0, 0, 255, 255},   {255, 0, 0, 255},   {255, 0, 255, 255},
      {0, 255, 0, 255},     {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}};
  // DrawString never passes 0, since a zero byte ends its text before this is reached.
  assert(code >= 1 && code <= 7 && "a colour code");
  return kCodes[code];
}

gFont::gFont(gTexture8* sheet, Renderer& renderer) : sheet(sheet), renderer_(renderer) {
  assert(sheet != nullptr && "the font needs its sheet texture");
  current.lspace = 1.5f;
}

bool gFont::Load(std::string_view path) {
  if (!sheet->Load(path)) return false;
  // Measure reads kSheetSize * kSheetSize * 4 bytes from pixels, so the size must match before it
  // runs.
  if (sheet->width != kSheetSize || sheet->height != kSheetSize || !sheet->pixels) return false;
  Measure(sheet->pixels.get());
  return true;
}

// ---------------------------------------------------------------- measuring

void gFont::Measure(const unsigned char* rgba) {
  for (int c = 0; c < 256; ++c) {
    // For example c = 65 gives the cell at x0 = 16, y0 = 64.
    int x0 = kCell * (c % kCell), y0 = kCell * (c / kCell);
    int left = 0;
    while (left < kCell && !column_inked(rgba, x0, y0, left)) ++left;
    int right = kCell - 1;
    while (right > left && !column_inked(rgba, x0, y0, right)) --right;
    if (left == kCell) left = 0, right = kBlankRight;  // an empty cell
    // Widths are distances between column centres: ink in columns 3 to 9 gives 6, matching the
    // +0.5 centre samples below.
    glyph_width[c] = float(right - left);
    s_left[c] = (x0 + left + 0.5f) / kSheetSize;
    s_right[c] = (x0 + right + 0.5f) / kSheetSize;
  }
  int top, bottom;
  find_ink_band(rgba, top, bottom);
  line_height = float(bottom - top);
  for (int c = 0; c < 256; ++c) {
    int y0 = kCell * (c / kCell);
    t_top[c] = (y0 + top + 0.5f) / kSheetSize;
    t_bottom[c] = (y0 + bottom + 0.5f) / kSheetSize;
  }
}

// ---------------------------------------------------------------- drawing

void gFont::DrawString(std::int32_t x, std::int32_t y, const char* text, std::int32_t max_len) {
  if (text == nullptr) return;
  const float gap = current.lspace * current.xscale;
  float px = float(x);
  const float py = float(y);
  for (std::int32_t i = 0; i < max_len && text[i] != 0; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // Colour codes draw nothing and leave the pen where it is.
    if (b <= 7) {
      current.color = color_of_code(b);
    } else if (b == 8) {
      current.color = restore.color;
    } else {
      DrawGlyph(b, px, py);
      // The advance and the gap both scale by xscale, so the spacing stays in proportion to the
      // glyphs.
      px += glyph_width[b] * current.xscale + gap;
    }
  }
}

// One glyph quad with its top edge slanted right, after its shadow if any.
void gFont::DrawGlyph(unsigned char b, float px, float py) {
  // Only the top corners move by the slant, which leans the glyph to the right.
  const float slant = float(current.top_slant) * current.xscale;
  const float h = line_height * current.xscale;
  const float w = glyph_width[b] * current.xscale;
  auto quad = [&](float dx, float dy) {
    const Vertex corners[4] = {{px + dx + slant, py + dy, s_left[b], t_top[b]},
                               {px + dx + slant + w, py + dy, s_right[b], t_top[b]},
                               {px + dx + w, py + dy + h, s_right[b], t_bottom[b]},
                               {px + dx, py + dy + h, s_left[b], t_bottom[b]}};
    renderer_.draw_quad(corners);
  };
  // The shadow goes first so that the glyph is drawn over it, with the same sheet texture bound.
  if (current.shadow_dx != 0 || current.shadow_dy != 0) {
    renderer_.set_color(current.shadow);
    quad(float(current.shadow_dx), float(current.shadow_dy));
  }
  renderer_.set_color(current.color);
  quad(0, 0);
}

}  // namespace vorlix

// The bitmap font: 256 glyphs cut from a 256 x 256 sheet in a 16 x 16 grid,
// one per byte value. Loading measures each glyph's inked extent, so glyphs
// are proportional; drawing emits one textured quad per glyph (two with a
// shadow) in the current look. Bytes 1 to 8 are colour codes.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/settings.h"
#include "toolkit/renderer.h"
#include "toolkit/textures.h"
#include "toolkit/tree.h"

namespace vorlix {

inline constexpr int kSheetSize = 256;

// The colour that colour code 1 to 7 sets; code 8 restores instead.
Rgba color_of_code(unsigned char code);

class gFont final : public ORVCTL_Base {
 public:
  gFont(gTexture8* sheet, Renderer& renderer);
  ~gFont() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }

  // Loads the sheet and measures the glyphs. False when the sheet does not
  // load or is not 256 x 256 pixels; the metrics are then left as they were.
  bool Load(std::string_view path);

  // Draws the text from the pen (x, y), the top-left corner of the first
  // glyph, up to a zero byte or max_len bytes, whichever comes first. The
  // caller binds the sheet texture; colour codes change current.color.
  // Never fails; a null text draws nothing.
  void DrawString(std::int32_t x, std::int32_t y, const char* text, std::int32_t max_len);

  gTexture8* sheet;
  // Inked extent of every glyph, sheet pixels and texture coordinates.
  float glyph_width[256] = {};
  float s_left[256] = {};
  float s_right[256] = {};
  float t_top[256] = {};
  float t_bottom[256] = {};
  float line_height = 0;  // height of the inked band shared by all glyphs
  FontStyle restore;  // the look whose colour code 8 restores
  FontStyle current;  // the look used for drawing

 private:
  void Measure(const unsigned char* rgba_sheet);
  void DrawGlyph(unsigned char b, float px, float py);
  Renderer& renderer_;
};

}  // namespace vorlix

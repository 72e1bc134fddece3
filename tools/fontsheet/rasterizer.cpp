#include "rasterizer.h"

#include <ft2build.h>
#include FT_DRIVER_H
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace vorlix::fontsheet {

Rasterizer::Rasterizer(const std::string& font_path, int pixel_height)
    : pixel_height_(pixel_height) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error_ = "FreeType cannot start";
    return;
  }
  // Fix the hinting engine, so FREETYPE_PROPERTIES in the environment cannot
  // change the sheet.
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(library_, "truetype", "interpreter-version", &interpreter);
  if (FT_New_Face(library_, font_path.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    error_ = "cannot open the font " + font_path;
  }
}

Rasterizer::~Rasterizer() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

std::optional<GlyphImage> Rasterizer::render(char32_t code_point, int pixel_width) {
  if (!face_) return std::nullopt;
  const FT_UInt index = FT_Get_Char_Index(face_, code_point);
  if (index == 0) return std::nullopt;
  // A narrower horizontal size keeps the vertical hinting, so a narrowed
  // glyph stays on the baseline and as tall as its neighbours.
  if (FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(pixel_width),
                         static_cast<FT_UInt>(pixel_height_)) != 0 ||
      FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0)
    return std::nullopt;

  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Rendered anti-aliased glyphs are grey bitmaps stored top-down.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < static_cast<int>(bitmap.width))
    return std::nullopt;
  GlyphImage glyph;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.ascent = slot->bitmap_top;
  glyph.coverage.reserve(static_cast<std::size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
  }
  return glyph;
}

}  // namespace vorlix::fontsheet

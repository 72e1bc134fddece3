// FreeType glyph rendering for the font sheet: anti-aliased coverage at a
// fixed pixel height and a chosen pixel width, with the font's own hinting.
#pragma once

#include <optional>
#include <string>

#include "glyph_cell.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace vorlix::fontsheet {

class Rasterizer {
 public:
  // Opens the font file; on failure ok() is false and error() says why.
  Rasterizer(const std::string& font_path, int pixel_height);
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }

  // The coverage of one character, ascent counted from the baseline; nullopt
  // when the font has no glyph for it or FreeType fails.
  std::optional<GlyphImage> render(char32_t code_point, int pixel_width);

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int pixel_height_;
  std::string error_;
};

}  // namespace vorlix::fontsheet

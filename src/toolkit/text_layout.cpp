/*
 * Scans one word, stopping at end of text, at a separator or line break, or before a glyph that
 * would overflow the box.
 */
#include "toolkit/text_layout.h"

namespace vorlix {

ScannedWord scan_word(const unsigned char* p, float box_width, const GlyphAdvance& advance,
                      Walk walk) {
  ScannedWord word;
  bool took_glyph = false;
  for (;; ++word.count) {
    unsigned char b = p[word.count];
    if (b >= 33) {
      float a = advance(b);
      if (took_glyph && word.width + a > box_width) break;
      word.width += a;
      took_glyph = true;
    } else if (b == 9 && walk == Walk::kMeasure) {
      word.width = 0;
      word.back_to_left = true;
    } else if (b < 1 || b > 9) {
      break;  // end of text, separator or line break
    }
  }
  return word;
}

}  // namespace vorlix

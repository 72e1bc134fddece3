// The word layout of a text in a box, one walk shared by measuring and
// drawing. Bytes: 1 to 8 colour codes, 9 tab, 10 and 13 line breaks, 11, 12
// and 14 to 32 separators, 33 to 255 glyphs. A word is a run of glyphs and
// bytes 1 to 9. The two walks differ only in tabs:
//
//   text "ab\tcd"     draw: "ab\tcd" is one word; the font draws the tab as glyph 9
//                  measure: the tab restarts the word at the box's left edge
//   text "\tcd"       draw: the pen goes to the left edge, then "cd"
//                  measure: the tab is skipped, the pen stays
//   text "\t\ncd"     draw: the line feed after the tab is skipped as a separator
//                  measure: the tab is skipped, the line feed breaks the line
#pragma once

#include <cstdint>

namespace vorlix {

enum class Walk { kDraw, kMeasure };

// The box and spacing of a laid-out text; step is the line pitch.
struct TextBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t text_indent = 0;
  std::int32_t wspace = 0;
  std::int32_t step = 0;
};

// Horizontal advance of a glyph byte: (glyph width + letter gap) x scale.
struct GlyphAdvance {
  const float* glyph_width;  // 256 entries
  float lspace;
  float xscale;
  float operator()(unsigned char b) const { return (glyph_width[b] + lspace) * xscale; }
};

// One word: count bytes wide width. A measured word whose tab moved the pen
// to the left edge is measured from that tab on.
struct ScannedWord {
  std::int32_t count = 0;
  float width = 0;
  bool back_to_left = false;
};

// Takes the word starting at p. A glyph is taken while the word still fits
// box_width; the first glyph is always taken, so a word scan that starts at
// a glyph makes progress even in a box narrower than that glyph.
ScannedWord scan_word(const unsigned char* p, float box_width, const GlyphAdvance& advance, Walk walk);

// Walks the text and calls place(bytes, count, px, py) for every word at its
// pen position (empty words included). Returns the number of lines: one,
// plus one per line break and per wrap.
template <class Place>
std::int64_t walk_text(const char* text, const TextBox& box, const GlyphAdvance& advance, Walk walk,
                       Place&& place) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const float left = float(box.x), right = float(std::int64_t{box.x} + box.width);
  const float line_start = float(std::int64_t{box.x} + box.text_indent);
  float px = line_start, py = float(box.y);
  std::int64_t lines = 1;
  while (*p != 0) {
    if (*p == 10 || *p == 13) {  // a line break starts an indented line
      ++p;
      ++lines;
      py += float(box.step);
      px = line_start;
      continue;
    }
    if (walk == Walk::kMeasure) {
      if (*p <= 32) ++p;  // any control byte or separator, the pen stays
    } else {
      if (*p == 9) {
        px = left;
        ++p;
      }
      if (*p >= 10 && *p <= 32) ++p;  // one separator
    }
    ScannedWord word = scan_word(p, float(box.width), advance, walk);
    if (word.back_to_left) px = left;
    if (px + word.width > right) {  // wrap, without indent
      px = left;
      ++lines;
      py += float(box.step);
    }
    place(p, word.count, px, py);
    p += word.count;
    px += word.width + float(box.wspace);
  }
  return lines;
}

}  // namespace vorlix

// A font with known metrics for layout tests: every glyph 4 sheet pixels
// wide (5 with a letter gap of 1), 'W' 9 wide, line height 13.
#pragma once

#include "recording_renderer.h"
#include "toolkit/font.h"
#include "toolkit/text_widget.h"
#include "toolkit/ui_state.h"

namespace vorlix::testing {

struct KnownFont {
  RecordingRenderer renderer;
  UiState state;
  UiHost host{renderer, state, 640, 352};
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};

  KnownFont() {
    for (float& w : font.glyph_width) w = 4;
    font.glyph_width[int('W')] = 9;
    font.line_height = 13;
    sheet.texture = 77;
  }

  // A plain look: advance 5 per glyph, no shadow, line step trunc(13 x yscale).
  static FontStyle look(float yscale = 1.5f, Rgba color = {0, 255, 0, 255}) {
    FontStyle s;
    s.color = color;
    s.lspace = 1;
    s.yscale = yscale;
    return s;
  }

  // A visible text box at (x, y), width wide, with word gap 10 and no indent.
  void place(wText& t, int x, int y, int width) {
    t.primary = look();
    t.secondary = look(1.5f, {255, 0, 0, 255});
    t.x = x, t.y = y, t.width = width;
    t.text_indent = 0;
    t.wspace = 10;
    t.visible = true;
  }
};

}  // namespace vorlix::testing

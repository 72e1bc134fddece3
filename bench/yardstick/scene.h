// The OpenGL side of the yardstick: the fixed state, the textures and the
// quads of a frame, all in OpenGL 1.1 immediate mode as the program draws.
#pragma once

#include "pictures.h"

namespace yardstick {

// The six interface textures, in the order they are loaded.
struct Textures {
  unsigned font = 0;
  unsigned caption = 0;
  unsigned frame = 0;
  unsigned background = 0;
  unsigned picture_a = 0;
  unsigned picture_b = 0;
};

// Sets the state every frame relies on: identity matrices, the projection of
// the logical interface over the window, texturing and blending on.
void set_up_gl(int width, int height);

// Makes a mipmapped texture through GLU's builder: RGB from three components,
// alpha only from one. Returns its name, or 0 when the builder fails.
unsigned upload_texture(const Picture& picture);

// Draws the start-up frame (background, caption bar, two framed pictures and
// one line of text) without swapping.
void draw_interface_frame(const Textures& textures, int width, int height);

// Draws the background and then `quads` glyph quads in shadow and glyph
// pairs, spread over the interface like lines of text, without swapping.
void draw_quad_frame(const Textures& textures, int quads, int width, int height);

}  // namespace yardstick

// The program's renderer: OpenGL 1.1 immediate mode and GLU's mipmap
// builder. Every OpenGL call of the toolkit is in gl_renderer.cpp. Needs a
// current OpenGL context on the calling thread. Only create_texture can
// fail, and then returns 0.
#pragma once

#include <vector>

#include "toolkit/renderer.h"

namespace vorlix {

// A rectangle of pixels of the window: x to the right and y downwards from
// its top-left corner.
struct PixelBox {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

class GlRenderer final : public Renderer {
 public:
  void bind_texture(std::uint32_t texture) override;
  void set_color(Rgba color) override;
  void draw_quad(const Vertex (&corners)[4]) override;
  void set_blending(bool on) override;
  std::uint32_t create_texture(const unsigned char* pixels, int width, int height,
                               int components) override;
  void delete_texture(std::uint32_t texture) override;

  // The state every frame relies on, set once: identity matrices, the
  // viewport over the client area, the logical space top-left origin, no
  // culling, depth test, lighting or alpha test, 2D textures and alpha
  // blending on; then the colour and depth buffers are cleared.
  void set_up(int client_width, int client_height, int logical_width, int logical_height);

  // The start of a frame: the viewport over `box` of a window `client_height`
  // pixels high, and the projection of the logical space onto it.
  void begin_frame(int client_height, PixelBox box, int logical_width, int logical_height);

  // Fills a box of a window `client_height` pixels high with an opaque
  // colour; the rest is left alone. A box that is empty does nothing.
  void fill_box(int client_height, PixelBox box, Rgba color);

  // The pixels of the texture's first mipmap level whose smaller side is at
  // most `side` (its last level when none is that small): RGB rows from the
  // top, with the level's size in width and height. Empty when the texture
  // is 0 or has no pixels.
  std::vector<unsigned char> read_texture_level(std::uint32_t texture, int side, int& width, int& height);

  // Clears the colour buffer to opaque black, so that no pixel of an earlier
  // frame survives where the frame's quads do not reach.
  void clear_color_buffer();

  // The end of a frame: flushes the command stream (the caller swaps).
  void end_frame();

  // The frame drawn so far (the back buffer), width x height RGBA pixels in
  // rows from the top. Empty when the size is not positive.
  std::vector<unsigned char> read_frame(int width, int height);
};

}  // namespace vorlix

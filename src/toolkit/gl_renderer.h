// The program's renderer: OpenGL 1.1 immediate mode and GLU's mipmap
// builder, and a framebuffer object for pictures drawn off screen where the
// context offers one. Every OpenGL call of the toolkit is in gl_renderer.cpp.
// Needs a current OpenGL context on the calling thread. Only create_texture
// and render_picture can fail, and then return 0 or no pixels.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/renderer.h"

namespace vorlix {

// A rectangle of pixels of the window: x to the right and y downwards from
// its top-left corner.
struct PixelBox {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

// Looks an OpenGL function up by name (SDL_GL_GetProcAddress); null when
// there is none.
using GlFunctionLoader = void* (*)(const char* name);

// The framebuffer-object functions, from the core (or its ARB extension) or
// from the EXT extension, whichever the context offers.
struct FramebufferFunctions;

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

  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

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

  // Looks up the framebuffer-object functions that the current context
  // offers: those of OpenGL 3.0 or GL_ARB_framebuffer_object, else those of
  // GL_EXT_framebuffer_object. False when it offers none (or the loader is
  // null or finds one of them missing): render_picture then draws in tiles.
  bool load_framebuffer_functions(GlFunctionLoader loader);

  // Draws a picture of width x height pixels of the logical space and returns
  // it, RGBA rows from the top: `draw` issues the drawing, with the viewport
  // and projection set and the buffer cleared to black. Off screen in a
  // framebuffer object when the context offers one; else in the back buffer
  // (back_width x back_height, whose content is lost), in as many tiles as
  // the picture needs. Empty when a size is not positive.
  std::vector<unsigned char> render_picture(int width, int height, int logical_width, int logical_height,
                                            int back_width, int back_height, const std::function<void()>& draw);

 private:
  bool render_offscreen(int width, int height, int logical_width, int logical_height,
                        const std::function<void()>& draw, std::vector<unsigned char>& rgba);
  void render_tiles(int width, int height, int logical_width, int logical_height, int back_width,
                    int back_height, const std::function<void()>& draw, std::vector<unsigned char>& rgba);

  std::unique_ptr<FramebufferFunctions> framebuffers_;
};

}  // namespace vorlix

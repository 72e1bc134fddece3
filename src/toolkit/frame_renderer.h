// A renderer that also runs the frames of a window: the drawing interface of
// the toolkit plus what the main window does around the widgets' drawing
// (state set once, the viewport of each frame, the bars beside the
// interface, pictures drawn off screen). The desktop's OpenGL 1.1 renderer
// (gl_renderer.h) and the OpenGL ES 2 / WebGL one (gles_renderer.h) both
// offer it, so that a window holds either. Each needs a current context of
// its kind on the calling thread.
#pragma once

#include <functional>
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

// Only create_texture, read_texture_level and render_picture can fail, and
// then return 0 or no pixels.
class FrameRenderer : public Renderer {
 public:
  // The state every frame relies on, set once: the viewport over the client
  // area, the logical space with its origin top-left, alpha blending on;
  // then the colour buffer is cleared.
  virtual void set_up(int client_width, int client_height, int logical_width, int logical_height) = 0;

  // The start of a frame: the viewport over `box` of a window `client_height`
  // pixels high, and the projection of the logical space onto it.
  virtual void begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) = 0;

  // Fills a box of a window `client_height` pixels high with an opaque
  // colour; the rest is left alone. A box that is empty does nothing.
  virtual void fill_box(int client_height, PixelBox box, Rgba color) = 0;

  // The pixels of the texture's first mipmap level whose smaller side is at
  // most `side` (its last level when none is that small): RGB rows from the
  // top, with the level's size in width and height. Empty when the texture
  // is 0 or has no pixels.
  virtual std::vector<unsigned char> read_texture_level(std::uint32_t texture, int side, int& width,
                                                        int& height) = 0;

  // Clears the colour buffer to opaque black, so that no pixel of an earlier
  // frame survives where the frame's quads do not reach.
  virtual void clear_color_buffer() = 0;

  // The end of a frame: everything drawn is on its way (the caller swaps).
  virtual void end_frame() = 0;

  // Makes ready the framebuffer objects that render_picture draws in,
  // looking their functions up through `loader` where the API needs that.
  // False when the context offers none: render_picture then falls back on
  // what the renderer says.
  virtual bool load_framebuffer_functions(GlFunctionLoader loader) = 0;

  // Draws a picture of width x height pixels of the logical space and returns
  // it, RGBA rows from the top: `draw` issues the drawing, with the viewport
  // and projection set and the buffer cleared to black. back_width x
  // back_height is the size of the window's back buffer, which a renderer
  // without framebuffer objects may draw in (its content is then lost).
  // Empty when a size is not positive or the picture cannot be drawn.
  virtual std::vector<unsigned char> render_picture(int width, int height, int logical_width, int logical_height,
                                                    int back_width, int back_height,
                                                    const std::function<void()>& draw) = 0;
};

}  // namespace vorlix

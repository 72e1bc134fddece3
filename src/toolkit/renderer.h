// The drawing interface of the toolkit. Widgets, the font and the textures
// draw through it and nothing else; the desktop's renderer issues OpenGL 1.1
// calls (gl_renderer.h), the one for OpenGL ES 2 and WebGL batches quads
// into vertex buffers (gles_renderer.h), tests substitute a recording one.
#pragma once

#include <cstdint>

#include "config/settings.h"

namespace vorlix {

// One corner of a quad: position in logical units, texture coordinates.
struct Vertex {
  float x, y;
  float s, t;
};

// Drawing calls never fail; create_texture reports failure by returning 0.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void bind_texture(std::uint32_t texture) = 0;
  virtual void set_color(Rgba color) = 0;
  // Draws one textured quad, corners in the order given.
  virtual void draw_quad(const Vertex (&corners)[4]) = 0;
  virtual void set_blending(bool on) = 0;

  // Makes a mipmapped texture from width x height pixels of `components`
  // bytes each (3: R, G, B; 4: R, G, B, A), rows top down without gaps.
  // Returns its name, or 0 when it cannot be built (nothing is left behind).
  virtual std::uint32_t create_texture(const unsigned char* pixels, int width, int height,
                                       int components) = 0;
  // Deletes a texture made by create_texture; 0 is ignored.
  virtual void delete_texture(std::uint32_t texture) = 0;
};

}  // namespace vorlix

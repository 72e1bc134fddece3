// The renderer for OpenGL ES 2.0 and WebGL 1.0 (the browser edition; on the
// desktop it runs in an OpenGL ES 2 context): one small shader pair, the
// quads gathered into batches per texture and blending (quad_batch.h) and
// drawn from a vertex buffer, textures whose levels are made on the CPU as
// the desktop's GLU makes them (mipmaps.h). Every OpenGL call of it is in
// gles_renderer.cpp, and it uses nothing that WebGL 1 lacks.
//
// What differs from the desktop's GlRenderer:
// - Textures are clamped to their edge (ES has no clamping to a border): at
//   a picture's outermost half texel the desktop blends in its transparent
//   black border, this one keeps the edge texel's colour. Every texture is
//   stored as RGBA (RGB pictures get alpha 255), which any ES 2 or WebGL
//   context can attach to a framebuffer to read back.
// - read_texture_level reads level 0 back through a framebuffer and halves
//   it on the CPU as the levels were made: the same pixels without a copy
//   kept in memory.
// - render_picture always draws off screen, in a texture (framebuffer
//   objects are core); it needs no back buffer and leaves the viewport and
//   projection as they were.
// - Drawing with texture 0 shows the plain colour, as the desktop does with
//   texturing off for want of a texture.
//
// Needs a current ES 2 (or later) context for every call but the
// constructor and destructor. Its GPU objects are made by set_up and belong
// to the context: they go with it (the destructor makes no OpenGL call, so
// the context may be gone by then).
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/frame_renderer.h"
#include "toolkit/quad_batch.h"

namespace vorlix {

class GlesRenderer final : public FrameRenderer {
 public:
  GlesRenderer();
  ~GlesRenderer() override;
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  void bind_texture(std::uint32_t texture) override;
  void set_color(Rgba color) override;
  void draw_quad(const Vertex (&corners)[4]) override;
  void set_blending(bool on) override;
  std::uint32_t create_texture(const unsigned char* pixels, int width, int height,
                               int components) override;
  void delete_texture(std::uint32_t texture) override;

  // Also builds the shader program and the buffers the first time. Where
  // the program cannot be built (a context without shaders) nothing is
  // drawn afterwards; nothing fails.
  void set_up(int client_width, int client_height, int logical_width, int logical_height) override;
  void begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) override;
  void fill_box(int client_height, PixelBox box, Rgba color) override;
  // Also empty when the texture was not made by this renderer or its level
  // 0 cannot be read back.
  std::vector<unsigned char> read_texture_level(std::uint32_t texture, int side, int& width,
                                                int& height) override;
  void clear_color_buffer() override;
  // Draws the waiting quads and flushes the command stream.
  void end_frame() override;

  // Framebuffer objects are core in ES 2: nothing to look up, always true.
  bool load_framebuffer_functions(GlFunctionLoader loader) override;

  // In a texture attached to a framebuffer object, never in the back buffer
  // (back_width and back_height are not used). Also empty when the picture
  // is larger than the context's textures or viewport may be.
  std::vector<unsigned char> render_picture(int width, int height, int logical_width, int logical_height,
                                            int back_width, int back_height,
                                            const std::function<void()>& draw) override;

  // How many draw calls the quads have taken since the renderer was made.
  std::uint64_t draw_calls() const { return draw_calls_; }

 private:
  struct Gpu;  // the program, its buffers and the white texture
  struct Projection {
    int logical_width = 1, logical_height = 1;
  };

  static std::unique_ptr<Gpu> make_gpu();
  void draw_batch(const Batch& batch);
  void set_projection(Projection projection);
  std::vector<unsigned char> read_level_zero(std::uint32_t texture, int width, int height);

  std::unique_ptr<Gpu> gpu_;
  QuadBatch batch_;
  Projection projection_;
  // The size of level 0 of every texture made here.
  struct Size {
    int width, height;
  };
  std::unordered_map<std::uint32_t, Size> textures_;
  std::uint64_t draw_calls_ = 0;
};

}  // namespace vorlix

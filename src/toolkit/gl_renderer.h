// The desktop's renderer: OpenGL 1.1 immediate mode and GLU's mipmap
// builder, and a framebuffer object for pictures drawn off screen where the
// context offers one. Every OpenGL call of the toolkit's desktop drawing is
// in gl_renderer.cpp. Needs a current OpenGL context on the calling thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/frame_renderer.h"

namespace vorlix {

// The framebuffer-object functions, from the core (or its ARB extension) or
// from the EXT extension, whichever the context offers.
struct FramebufferFunctions;

class GlRenderer final : public FrameRenderer {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void bind_texture(std::uint32_t texture) override;
  void set_color(Rgba color) override;
  void draw_quad(const Vertex (&corners)[4]) override;
  void set_blending(bool on) override;
  std::uint32_t create_texture(const unsigned char* pixels, int width, int height,
                               int components) override;
  void delete_texture(std::uint32_t texture) override;

  // Also: identity matrices, no culling, depth test, lighting or alpha test,
  // 2D textures on; the depth buffer is cleared too.
  void set_up(int client_width, int client_height, int logical_width, int logical_height) override;
  void begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) override;
  void fill_box(int client_height, PixelBox box, Rgba color) override;
  std::vector<unsigned char> read_texture_level(std::uint32_t texture, int side, int& width,
                                                int& height) override;
  void clear_color_buffer() override;
  // Flushes the command stream.
  void end_frame() override;

  // Looks up the framebuffer-object functions that the current context
  // offers: those of OpenGL 3.0 or GL_ARB_framebuffer_object, else those of
  // GL_EXT_framebuffer_object. False when it offers none (or the loader is
  // null or finds one of them missing): render_picture then draws in tiles.
  bool load_framebuffer_functions(GlFunctionLoader loader) override;

  // Off screen in a framebuffer object when the context offers one; else in
  // the back buffer, in as many tiles as the picture needs.
  std::vector<unsigned char> render_picture(int width, int height, int logical_width, int logical_height,
                                            int back_width, int back_height,
                                            const std::function<void()>& draw) override;

 private:
  bool render_offscreen(int width, int height, int logical_width, int logical_height,
                        const std::function<void()>& draw, std::vector<unsigned char>& rgba);
  void render_tiles(int width, int height, int logical_width, int logical_height, int back_width,
                    int back_height, const std::function<void()>& draw, std::vector<unsigned char>& rgba);

  std::unique_ptr<FramebufferFunctions> framebuffers_;
};

}  // namespace vorlix

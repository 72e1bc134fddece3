#include "toolkit/gl_renderer.h"

#include <algorithm>

#include <GL/gl.h>
#include <GL/glu.h>

namespace vorlix {

namespace {

// The logical space, y downwards, over the viewport.
void set_projection(int logical_width, int logical_height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, logical_width, logical_height, 0, -100, 100);
}

}  // namespace

// ---------------------------------------------------------------- drawing

void GlRenderer::bind_texture(std::uint32_t texture) { glBindTexture(GL_TEXTURE_2D, texture); }

void GlRenderer::set_color(Rgba color) { glColor4ub(color.r, color.g, color.b, color.a); }

void GlRenderer::draw_quad(const Vertex (&corners)[4]) {
  glBegin(GL_QUADS);
  for (const Vertex& v : corners) {
    glTexCoord2f(v.s, v.t);
    glVertex2f(v.x, v.y);
  }
  glEnd();
}

void GlRenderer::set_blending(bool on) {
  if (on)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- textures

std::uint32_t GlRenderer::create_texture(const unsigned char* pixels, int width, int height,
                                         int components) {
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed without gaps
  GLenum format = components == 4 ? GL_RGBA : GL_RGB;
  if (gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE,
                        pixels) != 0) {
    glDeleteTextures(1, &name);
    return 0;
  }
  return name;
}

void GlRenderer::delete_texture(std::uint32_t texture) {
  if (texture == 0) return;
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

// ---------------------------------------------------------------- frame state

void GlRenderer::set_up(int client_width, int client_height, int logical_width,
                        int logical_height) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, client_width, client_height);
  glOrtho(0, logical_width, logical_height, 0, -200, 200);
  for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_ALPHA_TEST, GL_POINT_SMOOTH,
                     GL_LINE_SMOOTH})
    glDisable(cap);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) {
  glViewport(box.x, client_height - box.y - box.height, box.width, box.height);
  set_projection(logical_width, logical_height);
}

void GlRenderer::fill_box(int client_height, PixelBox box, Rgba color) {
  if (box.width <= 0 || box.height <= 0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, client_height - box.y - box.height, box.width, box.height);
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

std::vector<unsigned char> GlRenderer::read_texture_level(std::uint32_t texture, int side, int& width,
                                                          int& height) {
  width = height = 0;
  if (texture == 0) return {};
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  if (w <= 0 || h <= 0) return {};
  // Each level halves both sides, down to 1.
  int level = 0;
  while (std::min(w, h) > side && (w > 1 || h > 1)) {
    w = std::max(w / 2, 1), h = std::max(h / 2, 1);
    ++level;
  }
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  if (w <= 0 || h <= 0) return {};
  std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  width = w, height = h;
  return rgb;
}

void GlRenderer::clear_color_buffer() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::end_frame() { glFlush(); }

std::vector<unsigned char> GlRenderer::read_frame(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = std::size_t(width) * 4;
  std::vector<unsigned char> pixels(row * std::size_t(height));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL gives the bottom row first.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * row), pixels.begin() + std::ptrdiff_t((top + 1) * row),
                     pixels.begin() + std::ptrdiff_t(bottom * row));
  return pixels;
}

}  // namespace vorlix

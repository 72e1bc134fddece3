/*
 * Turns the toolkit's drawing calls into OpenGL 1.1 immediate-mode calls, builds mipmapped
 * textures with GLU, positions each frame's viewport inside the client area, reads a texture level
 * back, and renders whole pictures into RGBA pixel arrays. A picture goes through render_picture,
 * which tries render_offscreen first and falls back to render_tiles. render_offscreen needs
 * framebuffers_, which only an earlier successful load_framebuffer_functions fills. Both paths
 * draw with draw_picture and use copy_flipped to turn OpenGL's bottom-up rows into a picture that
 * starts at the top. Several methods leave the bound texture, viewport and projection changed for
 * the next caller.
 */
#include "toolkit/gl_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

namespace vorlix {

// The entry points of OpenGL 3.0 and GL_ARB_framebuffer_object have the same
// signatures and enumerants as the EXT ones, without the suffix.
struct FramebufferFunctions {
  // The pointers stay null until looked up; load_framebuffer_functions keeps the struct only when
  // all nine were found, so render_offscreen calls them without checking.
  PFNGLGENFRAMEBUFFERSPROC gen_framebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind_framebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC gen_renderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC delete_renderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bind_renderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbuffer_storage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebuffer_renderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status = nullptr;
};

// Defaulted here because std::unique_ptr needs the complete FramebufferFunctions to destroy it,
// and that type is complete only in this file.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

namespace {

// The logical space, y downwards, over the viewport.
void set_projection(int logical_width, int logical_height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The bottom and top arguments are swapped so y grows downwards: with a logical 800 x 600 space,
  // y 0 is the viewport's top edge and y 600 its bottom edge.
  glOrtho(0, logical_width, logical_height, 0, -100, 100);
}

// Whether the space-separated list names the extension.
bool has_extension(const GLubyte* list, std::string_view name) {
  if (list == nullptr) return false;
  // Only whole tokens are compared, so a name that merely starts another extension's name does not
  // count as present.
  std::string_view rest(reinterpret_cast<const char*>(list));
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) return true;
    // On the last token find gives npos, end becomes the size, and removing min(size + 1, size)
    // characters empties the view, which ends the loop.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

// The major version of the context ("4.5 (Compatibility Profile) Mesa ..." gives 4); 0 when unknown.
int major_version() {
  const GLubyte* version = glGetString(GL_VERSION);
  // atoi reads the leading digits and stops at the dot; a string that does not start with a digit
  // gives 0.
  return version == nullptr ? 0 : std::atoi(reinterpret_cast<const char*>(version));
}

// Copies `height` rows read bottom-up, `width` RGBA pixels each, into the
// picture (rows from the top, `picture_width` wide) at (left, top).
void copy_flipped(const std::vector<unsigned char>& rows, int width, int height, std::vector<unsigned char>& picture,
                  int picture_width, int left, int top) {
  const std::size_t row_bytes = std::size_t(width) * 4;
  for (int r = 0; r < height; ++r) {
    const unsigned char* from = rows.data() + std::size_t(r) * row_bytes;
    // Source row r, counted from the bottom, lands on picture row top + height - 1 - r: with
    // height 3 and top 10, row 0 goes to 12 and row 2 goes to 10. The caller sizes the picture to
    // cover the target rows and columns.
    unsigned char* to = picture.data() + ((std::size_t(top) + height - 1 - r) * picture_width + left) * 4;
    std::memcpy(to, from, row_bytes);
  }
}

// Reads width x height RGBA pixels from the bottom-left corner of the read buffer, bottom row first.
std::vector<unsigned char> read_pixels(int width, int height) {
  std::vector<unsigned char> rows(std::size_t(width) * height * 4);
  // An alignment of 1 keeps the rows back to back, exactly width * 4 bytes each, as the vector's
  // size assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  return rows;
}

// A picture of the logical space drawn over the viewport (x, y, width, height), on black.
void draw_picture(int x, int y, int width, int height, int logical_width, int logical_height,
                  const std::function<void()>& draw) {
  // x and y may be negative: render_tiles shifts the whole picture's viewport so that one tile
  // covers the buffer's corner.
  glViewport(x, y, width, height);
  set_projection(logical_width, logical_height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw();
}

}  // namespace

// ---------------------------------------------------------------- drawing

void GlRenderer::bind_texture(std::uint32_t texture) { glBindTexture(GL_TEXTURE_2D, texture); }

// The colour multiplies each texel under the GL_MODULATE mode that create_texture sets.
void GlRenderer::set_color(Rgba color) { glColor4ub(color.r, color.g, color.b, color.a); }

void GlRenderer::draw_quad(const Vertex (&corners)[4]) {
  glBegin(GL_QUADS);
  for (const Vertex& v : corners) {
    // The texture coordinate has to come before its vertex, because glVertex2f takes the current
    // texture coordinate.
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
  // 0 never names a texture, so callers read 0 as "no texture" for every failure.
  if (name == 0) return 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed without gaps
  GLenum format = components == 4 ? GL_RGBA : GL_RGB;
  // GLU scales the image to power-of-two sides no larger than the limit before building every
  // level, so level 0 can differ from width x height; it returns 0 on success.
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
  // Only these capabilities are disabled; the scissor test is left to fill_box, which turns it off
  // again after use.
  for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_ALPHA_TEST, GL_POINT_SMOOTH,
                     GL_LINE_SMOOTH})
    glDisable(cap);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  // With no scissor test on, this clears the whole framebuffer, depth included.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) {
  // Boxes are in client pixels with y downwards, while OpenGL's window origin is the bottom-left
  // corner: in a 600-pixel client, a box at y 20 that is 500 high starts at OpenGL y 80.
  glViewport(box.x, client_height - box.y - box.height, box.width, box.height);
  set_projection(logical_width, logical_height);
}

void GlRenderer::fill_box(int client_height, PixelBox box, Rgba color) {
  if (box.width <= 0 || box.height <= 0) return;
  // The scissor limits glClear to the box; turning it off afterwards lets later clears cover the
  // whole window. The colour's alpha is ignored.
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
  // This picks the first level whose shorter side is at most `side`. For 1024 x 512 with side 128,
  // it goes to 512 x 256 (level 1), then to 256 x 128 (level 2), and stops there. A side of 0 or
  // less runs down to the 1 x 1 level.
  while (std::min(w, h) > side && (w > 1 || h > 1)) {
    w = std::max(w / 2, 1), h = std::max(h / 2, 1);
    ++level;
  }
  // The size is read back from OpenGL for the chosen level rather than taken from the loop's
  // halving, and it decides the buffer size.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  if (w <= 0 || h <= 0) return {};
  std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // width and height are set only here, so every empty return leaves them 0.
  width = w, height = h;
  return rgb;
}

void GlRenderer::clear_color_buffer() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::end_frame() { glFlush(); }

// ---------------------------------------------------------------- pictures

bool GlRenderer::load_framebuffer_functions(GlFunctionLoader loader) {
  // Cleared first so that a failed call leaves no functions, and render_offscreen then declines.
  framebuffers_.reset();
  if (loader == nullptr) return false;
  const GLubyte* extensions = glGetString(GL_EXTENSIONS);
  std::string suffix;
  // In core profiles the extension string may be null, which has_extension treats as empty, so the
  // version check alone allows the unsuffixed names.
  if (major_version() >= 3 || has_extension(extensions, "GL_ARB_framebuffer_object"))
    suffix = "";
  else if (has_extension(extensions, "GL_EXT_framebuffer_object"))
    suffix = "EXT";
  else
    return false;
  auto f = std::make_unique<FramebufferFunctions>();
  bool all = true;
  auto load = [&](auto& function, const char* name) {
    // The name gets the suffix, e.g. "glGenFramebuffersEXT", and the result is cast to the
    // member's own function-pointer type.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(loader((name + suffix).c_str()));
    all = all && function != nullptr;
  };
  load(f->gen_framebuffers, "glGenFramebuffers");
  load(f->delete_framebuffers, "glDeleteFramebuffers");
  load(f->bind_framebuffer, "glBindFramebuffer");
  load(f->gen_renderbuffers, "glGenRenderbuffers");
  load(f->delete_renderbuffers, "glDeleteRenderbuffers");
  load(f->bind_renderbuffer, "glBindRenderbuffer");
  load(f->renderbuffer_storage, "glRenderbufferStorage");
  load(f->framebuffer_renderbuffer, "glFramebufferRenderbuffer");
  load(f->check_framebuffer_status, "glCheckFramebufferStatus");
  if (all) framebuffers_ = std::move(f);
  return all;
}

std::vector<unsigned char> GlRenderer::render_picture(int width, int height, int logical_width, int logical_height,
                                                      int back_width, int back_height,
                                                      const std::function<void()>& draw) {
  if (width <= 0 || height <= 0) return {};
  GLint viewport_limits[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport_limits);
  // Both paths set a viewport the size of the whole picture, so a picture larger than the viewport
  // limit gives an empty result.
  if (width > viewport_limits[0] || height > viewport_limits[1]) return {};
  std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
  if (render_offscreen(width, height, logical_width, logical_height, draw, rgba)) return rgba;
  // No framebuffer functions, a picture above the renderbuffer limit, or an incomplete framebuffer
  // all lead here; without back-buffer sizes there is nothing to tile into.
  if (back_width <= 0 || back_height <= 0) return {};
  render_tiles(width, height, logical_width, logical_height, back_width, back_height, draw, rgba);
  return rgba;
}

bool GlRenderer::render_offscreen(int width, int height, int logical_width, int logical_height,
                                  const std::function<void()>& draw, std::vector<unsigned char>& rgba) {
  if (!framebuffers_) return false;
  const FramebufferFunctions& f = *framebuffers_;
  GLint limit = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
  if (width > limit || height > limit) return false;
  GLuint framebuffer = 0, colour = 0;
  f.gen_framebuffers(1, &framebuffer);
  f.gen_renderbuffers(1, &colour);
  f.bind_renderbuffer(GL_RENDERBUFFER, colour);
  f.renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  f.bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
  f.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  const bool complete = f.check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    draw_picture(0, 0, width, height, logical_width, logical_height, draw);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    copy_flipped(read_pixels(width, height), width, height, rgba, width, 0, 0);
  }
  // The window's framebuffer is bound again before deletion, so later drawing goes to the screen
  // whether or not the picture was drawn.
  f.bind_framebuffer(GL_FRAMEBUFFER, 0);
  f.bind_renderbuffer(GL_RENDERBUFFER, 0);
  f.delete_framebuffers(1, &framebuffer);
  f.delete_renderbuffers(1, &colour);
  return complete;
}

// Each tile is the whole picture's viewport shifted by whole pixels so that
// the tile falls on the back buffer's bottom-left corner: every pixel is
// drawn exactly as in a picture drawn at once.
void GlRenderer::render_tiles(int width, int height, int logical_width, int logical_height, int back_width,
                              int back_height, const std::function<void()>& draw, std::vector<unsigned char>& rgba) {
  // Example: a 1000 x 700 picture with an 800 x 600 back buffer gives four tiles. The first has
  // its viewport at y -100, then the 200-wide one at x -800, then two tiles 100 high at y 0.
  // `draw` runs once per tile, and the back buffer's earlier content is overwritten.
  const int tile_width = std::min(width, back_width), tile_height = std::min(height, back_height);
  glReadBuffer(GL_BACK);
  for (int top = 0; top < height; top += tile_height)
    for (int left = 0; left < width; left += tile_width) {
      const int w = std::min(tile_width, width - left), h = std::min(tile_height, height - top);
      draw_picture(-left, -(height - top - h), width, height, logical_width, logical_height, draw);
      // Each tile's bottom-up rows go to picture rows top..top + h - 1, so the tiles join without
      // overlap.
      copy_flipped(read_pixels(w, h), w, h, rgba, width, left, top);
    }
}

}  // namespace vorlix

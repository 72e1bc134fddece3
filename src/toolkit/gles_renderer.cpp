#include "toolkit/gles_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "toolkit/mipmaps.h"

namespace vorlix {

namespace {

// ---------------------------------------------------------------- shaders

// The texture's colour times the vertex colour, as the fixed-function
// pipeline's GL_MODULATE gives it. Positions are in logical units.
constexpr char kVertexShader[] = R"(
attribute vec2 position;
attribute vec2 texture_coordinates;
attribute vec4 color;
uniform mat4 projection;
varying vec2 v_texture_coordinates;
varying vec4 v_color;
void main() {
  v_texture_coordinates = texture_coordinates;
  v_color = color;
  gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// Texture coordinates need high precision where there is any: half floats
// would blur a 2048-texel picture.
constexpr char kFragmentShader[] = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
varying vec2 v_texture_coordinates;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(picture, v_texture_coordinates) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kTextureCoordinates = 1, kColor = 2 };

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  glDeleteShader(shader);
  return 0;
}

// The program of the two shaders with the attributes at fixed places; 0
// when it cannot be built.
GLuint link_program() {
  const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint program = vertex != 0 && fragment != 0 ? glCreateProgram() : 0;
  if (program != 0) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "position");
    glBindAttribLocation(program, kTextureCoordinates, "texture_coordinates");
    glBindAttribLocation(program, kColor, "color");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Attached shaders live on with the program; the names are not needed.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

// ---------------------------------------------------------------- helpers

// Forgets errors left by earlier calls, so that the next glGetError speaks
// of what follows. A lost context may report without end: a few suffice.
void clear_errors() {
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Texture parameters of a picture: smooth when scaled, mipmapped when drawn
// smaller, clamped to the edge texels.
void set_picture_parameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Uploads level 0 and every level after it down to 1 x 1. Throws
// std::bad_alloc when memory runs out.
void upload_levels(MipLevel level) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (GLint index = 0;; ++index) {
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
    if (level.width == 1 && level.height == 1) return;
    level = next_level(level);
  }
}

// Runs `use` with `texture` (level 0) attached to a new framebuffer object
// that is bound meanwhile; false, without calling it, when that framebuffer
// is not complete. The framebuffer bound before is bound again.
template <typename Use>
bool with_framebuffer(GLuint texture, Use use) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) use();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return complete;
}

// Reads width x height RGBA pixels from the bottom-left corner of the bound
// framebuffer into `rgba`, its first row the framebuffer's lowest.
void read_pixels(int width, int height, std::vector<unsigned char>& rgba) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// Turns the rows upside down in place.
void flip_rows(std::vector<unsigned char>& rgba, int width, int height) {
  const std::size_t row = std::size_t(width) * 4;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(rgba.begin() + std::ptrdiff_t(top * row), rgba.begin() + std::ptrdiff_t((top + 1) * row),
                     rgba.begin() + std::ptrdiff_t(bottom * row));
}

}  // namespace

// ---------------------------------------------------------------- GPU objects

struct GlesRenderer::Gpu {
  GLuint program = 0;
  GLint projection = -1;  // the uniform's location
  GLuint vertices = 0;    // filled anew for every batch
  GLuint indices = 0;     // two triangles a quad, for a full batch
  GLuint white = 0;       // a white texel, drawn for texture 0
};

// The program and buffers, or null when the program cannot be built.
std::unique_ptr<GlesRenderer::Gpu> GlesRenderer::make_gpu() {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = link_program();
  if (gpu->program == 0) return nullptr;
  gpu->projection = glGetUniformLocation(gpu->program, "projection");
  glUseProgram(gpu->program);
  glUniform1i(glGetUniformLocation(gpu->program, "picture"), 0);
  // Quad q is the triangles (0, 1, 2) and (0, 2, 3) of its corners, as Mesa
  // splits a GL_QUADS quad: the pixels on the diagonal go the same way.
  std::vector<GLushort> indices(QuadBatch::kMaxQuads * 6);
  for (std::size_t q = 0; q < QuadBatch::kMaxQuads; ++q) {
    const GLushort first = GLushort(q * 4);
    const GLushort quad[6] = {first, GLushort(first + 1), GLushort(first + 2),
                              first, GLushort(first + 2), GLushort(first + 3)};
    std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q * 6));
  }
  glGenBuffers(1, &gpu->indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu->vertices);
  static constexpr unsigned char kWhite[4] = {255, 255, 255, 255};
  glGenTextures(1, &gpu->white);
  glBindTexture(GL_TEXTURE_2D, gpu->white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
  return gpu;
}

GlesRenderer::GlesRenderer() : batch_([this](const Batch& batch) { draw_batch(batch); }) {}

GlesRenderer::~GlesRenderer() = default;

// ---------------------------------------------------------------- drawing

void GlesRenderer::bind_texture(std::uint32_t texture) { batch_.bind_texture(texture); }

void GlesRenderer::set_color(Rgba color) { batch_.set_color(color); }

void GlesRenderer::draw_quad(const Vertex (&corners)[4]) { batch_.add_quad(corners); }

void GlesRenderer::set_blending(bool on) { batch_.set_blending(on); }

// Every piece of state the batch needs is set here, so that whatever else
// used the context in between does not matter.
void GlesRenderer::draw_batch(const Batch& batch) {
  if (!gpu_) return;
  glUseProgram(gpu_->program);
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(BatchVertex)), batch.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_->indices);
  const GLsizei stride = sizeof(BatchVertex);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
  glVertexAttribPointer(kTextureCoordinates, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, s)));
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(BatchVertex, r)));
  for (GLuint attribute : {kPosition, kTextureCoordinates, kColor}) glEnableVertexAttribArray(attribute);
  // A texture this renderer did not make (0, or one deleted) draws the
  // plain colour.
  const bool known = batch.texture != 0 && textures_.count(batch.texture) != 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, known ? batch.texture : gpu_->white);
  if (batch.blending)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, GLsizei(batch.vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++draw_calls_;
}

// The logical space, y downwards, over the viewport: the matrix glOrtho
// makes for it, so that every vertex lands where the desktop puts it.
void GlesRenderer::set_projection(Projection projection) {
  batch_.flush();
  projection_ = projection;
  if (!gpu_) return;
  const float w = float(projection.logical_width), h = float(projection.logical_height);
  const float matrix[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / (0 - h), 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  glUseProgram(gpu_->program);
  glUniformMatrix4fv(gpu_->projection, 1, GL_FALSE, matrix);
}

// ---------------------------------------------------------------- textures

std::uint32_t GlesRenderer::create_texture(const unsigned char* pixels, int width, int height,
                                           int components) {
  if (pixels == nullptr || width < 1 || height < 1 || (components != 3 && components != 4)) return 0;
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  if (max_side < 1) return 0;
  GLuint name = 0;
  try {
    MipLevel level = first_level(pixels, width, height, components, first_level_size(width, height, max_side));
    const Size size{level.width, level.height};
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    set_picture_parameters();
    clear_errors();
    upload_levels(std::move(level));
    if (glGetError() == GL_NO_ERROR) {
      textures_[name] = size;
      return name;
    }
  } catch (const std::bad_alloc&) {
  }
  if (name != 0) glDeleteTextures(1, &name);
  return 0;
}

void GlesRenderer::delete_texture(std::uint32_t texture) {
  if (texture == 0) return;
  batch_.flush();  // the waiting quads may show it
  const GLuint name = texture;
  glDeleteTextures(1, &name);
  textures_.erase(texture);
}

// ---------------------------------------------------------------- frame state

void GlesRenderer::set_up(int client_width, int client_height, int logical_width, int logical_height) {
  batch_.flush();
  if (!gpu_) gpu_ = make_gpu();
  glViewport(0, 0, client_width, client_height);
  for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST}) glDisable(cap);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch_.set_blending(true);
  set_projection({logical_width, logical_height});
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::begin_frame(int client_height, PixelBox box, int logical_width, int logical_height) {
  batch_.flush();
  glViewport(box.x, client_height - box.y - box.height, box.width, box.height);
  set_projection({logical_width, logical_height});
}

void GlesRenderer::fill_box(int client_height, PixelBox box, Rgba color) {
  if (box.width <= 0 || box.height <= 0) return;
  batch_.flush();
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, client_height - box.y - box.height, box.width, box.height);
  glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

std::vector<unsigned char> GlesRenderer::read_texture_level(std::uint32_t texture, int side, int& width,
                                                            int& height) {
  width = height = 0;
  const auto found = texture == 0 ? textures_.end() : textures_.find(texture);
  if (found == textures_.end()) return {};
  batch_.flush();
  try {
    MipLevel level{found->second.width, found->second.height, {}};
    level.rgba = read_level_zero(texture, level.width, level.height);
    if (level.rgba.empty()) return {};
    // Each level halves both sides, down to 1, as create_texture made them.
    while (std::min(level.width, level.height) > side && (level.width > 1 || level.height > 1))
      level = next_level(level);
    std::vector<unsigned char> rgb(std::size_t(level.width) * std::size_t(level.height) * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) std::copy_n(&level.rgba[i * 4], 3, &rgb[i * 3]);
    width = level.width, height = level.height;
    return rgb;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// Level 0 as the texture holds it (the rows in the order they were given),
// read through a framebuffer; empty when it cannot be read.
std::vector<unsigned char> GlesRenderer::read_level_zero(std::uint32_t texture, int width, int height) {
  std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
  if (!with_framebuffer(texture, [&] { read_pixels(width, height, rgba); })) return {};
  return rgba;
}

void GlesRenderer::clear_color_buffer() {
  batch_.flush();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::end_frame() {
  batch_.flush();
  glFlush();
}

// ---------------------------------------------------------------- pictures

bool GlesRenderer::load_framebuffer_functions(GlFunctionLoader) { return true; }

std::vector<unsigned char> GlesRenderer::render_picture(int width, int height, int logical_width,
                                                        int logical_height, int, int,
                                                        const std::function<void()>& draw) {
  if (width <= 0 || height <= 0) return {};
  GLint viewport_limits[2] = {0, 0}, texture_limit = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport_limits);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_limit);
  if (width > std::min(viewport_limits[0], texture_limit) || height > std::min(viewport_limits[1], texture_limit))
    return {};
  std::vector<unsigned char> rgba;
  try {
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  } catch (const std::bad_alloc&) {
    return {};
  }
  batch_.flush();
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const Projection before = projection_;
  GLuint target = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  const bool drawn = target != 0 && with_framebuffer(target, [&] {
    glViewport(0, 0, width, height);
    set_projection({logical_width, logical_height});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    batch_.flush();
    read_pixels(width, height, rgba);
  });
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  set_projection(before);
  glDeleteTextures(1, &target);
  if (!drawn) return {};
  flip_rows(rgba, width, height);
  return rgba;
}

}  // namespace vorlix

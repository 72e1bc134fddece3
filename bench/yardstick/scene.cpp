#include "scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace yardstick {

namespace {

// The interface's logical size; the projection stretches it over the window.
constexpr float kLogicalWidth = 640;
constexpr float kLogicalHeight = 352;

// Text set in 8 x 14 unit glyphs, 80 to a line, 22 lines below the caption bar.
constexpr float kGlyphWidth = 8;
constexpr float kGlyphHeight = 14;
constexpr int kGlyphsPerLine = 80;
constexpr int kLines = 22;
constexpr float kTextTop = 40;

// One textured quad, its own begin and end, as a widget renderer issues it.
void quad(float x, float y, float w, float h, float s0, float t0, float s1, float t1) {
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(x, y);
  glTexCoord2f(s1, t0);
  glVertex2f(x + w, y);
  glTexCoord2f(s1, t1);
  glVertex2f(x + w, y + h);
  glTexCoord2f(s0, t1);
  glVertex2f(x, y + h);
  glEnd();
}

void picture_quad(unsigned texture, float x, float y, float w, float h) {
  glBindTexture(GL_TEXTURE_2D, texture);
  quad(x, y, w, h, 0, 0, 1, 1);
}

// A glyph of the 16 x 16 cell sheet, or its shadow 2 units down and right.
void glyph_quad(int code, float x, float y, bool shadow) {
  const float s = float(code % 16) / 16;
  const float t = float(code / 16) / 16;
  const float offset = shadow ? 2 : 0;
  if (shadow)
    glColor4ub(0, 0, 0, 192);
  else
    glColor4ub(255, 255, 255, 255);
  quad(x + offset, y + offset, kGlyphWidth, kGlyphHeight, s, t, s + 1.0f / 16, t + 1.0f / 16);
}

// Viewport, projection and a cleared colour buffer; then the opaque background.
void begin_frame(const Textures& textures, int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kLogicalWidth, kLogicalHeight, 0, -100, 100);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_BLEND);
  glColor4ub(255, 255, 255, 255);
  picture_quad(textures.background, 0, 0, kLogicalWidth, kLogicalHeight);
  glEnable(GL_BLEND);
}

void framed_picture(unsigned frame, unsigned picture, float x, float y, float side) {
  picture_quad(frame, x, y, side, side);
  picture_quad(picture, x + 5, y + 5, side - 10, side - 10);
}

}  // namespace

void set_up_gl(int width, int height) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, width, height);
  glOrtho(0, kLogicalWidth, kLogicalHeight, 0, -200, 200);
  for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_ALPHA_TEST})
    glDisable(cap);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClear(GL_COLOR_BUFFER_BIT);
}

unsigned upload_texture(const Picture& picture) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed without gaps
  const bool rgb = picture.components == 3;
  const GLint internal = rgb ? 3 : GL_ALPHA;
  const GLenum format = rgb ? GL_RGB : GL_ALPHA;
  if (gluBuild2DMipmaps(GL_TEXTURE_2D, internal, picture.width, picture.height, format,
                        GL_UNSIGNED_BYTE, picture.pixels.data()) != 0) {
    glDeleteTextures(1, &name);
    return 0;
  }
  return name;
}

void draw_interface_frame(const Textures& textures, int width, int height) {
  begin_frame(textures, width, height);
  framed_picture(textures.frame, textures.picture_a, 30, 42, 266);
  framed_picture(textures.frame, textures.picture_b, 168, 180, 138);
  picture_quad(textures.caption, 0, 0, kLogicalWidth, 32);
  glBindTexture(GL_TEXTURE_2D, textures.font);
  for (int i = 0; i < 64; ++i)  // 32 letters, each shadow first
    glyph_quad(65 + i / 2 % 26, 330 + kGlyphWidth * float(i / 2), 330, i % 2 == 0);
  glFlush();
}

void draw_quad_frame(const Textures& textures, int quads, int width, int height) {
  begin_frame(textures, width, height);
  glBindTexture(GL_TEXTURE_2D, textures.font);
  for (int i = 0; i < quads; ++i) {
    const int glyph = i / 2;  // each glyph is drawn as its shadow, then itself
    const int column = glyph % kGlyphsPerLine;
    const int line = glyph / kGlyphsPerLine % kLines;
    glyph_quad(32 + glyph % 224, kGlyphWidth * column, kTextTop + kGlyphHeight * line, i % 2 == 0);
  }
  glFlush();
}

}  // namespace yardstick

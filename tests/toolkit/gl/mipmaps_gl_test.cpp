// The CPU mipmap levels that the ES renderer uploads, held against the
// levels the desktop's GLU builds (gluBuild2DMipmaps through GlRenderer, in
// a compatibility context under Xvfb, read back with glGetTexImage): every
// texel of every level the same, for pictures whose sides are powers of two
// or not, scaled up or down, RGB or RGBA, down to a single row or column.
// Assumes the largest texture side of llvmpipe, 16384.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gl/gl_window.h"
#include "toolkit/gl_renderer.h"
#include "toolkit/mipmaps.h"

namespace vorlix {
namespace {

// Pixels that exercise every weight of the box filter: noise, with bands
// of full and empty channels so that rounding at both ends shows.
std::vector<unsigned char> test_pixels(int width, int height, int components, unsigned seed) {
  std::minstd_rand random(seed);
  std::vector<unsigned char> pixels(std::size_t(width) * height * components);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::size_t pixel = i / components;
    pixels[i] = pixel % 7 == 0 ? 255 : pixel % 11 == 0 ? 0 : static_cast<unsigned char>(random());
  }
  return pixels;
}

// The texture's level as GL holds it, RGBA (an RGB texture reads alpha 255).
MipLevel gl_level(std::uint32_t texture, int index) {
  glBindTexture(GL_TEXTURE_2D, texture);
  MipLevel level;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_WIDTH, &level.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, index, GL_TEXTURE_HEIGHT, &level.height);
  level.rgba.resize(std::size_t(level.width) * level.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
  return level;
}

// Where two levels differ first, and how many bytes differ; empty when none.
std::string difference(const MipLevel& ours, const MipLevel& glu) {
  if (ours.width != glu.width || ours.height != glu.height)
    return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + " where GLU has " +
           std::to_string(glu.width) + "x" + std::to_string(glu.height);
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < ours.rgba.size(); ++i)
    if (ours.rgba[i] != glu.rgba[i] && count++ == 0) first = i;
  if (count == 0) return "";
  const std::size_t pixel = first / 4;
  return std::to_string(count) + " bytes differ, first at (" + std::to_string(pixel % ours.width) + ", " +
         std::to_string(pixel / ours.width) + ") channel " + std::to_string(first % 4) + ": " +
         std::to_string(ours.rgba[first]) + " where GLU has " + std::to_string(glu.rgba[first]);
}

TEST(MipmapsAgainstGlu, EveryLevelIsGlusTexelForTexel) {
  testing::GlWindow window(16, 16);
  ASSERT_TRUE(window.ok()) << window.error();
  GlRenderer renderer;
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  const struct {
    int width, height, components;
  } cases[] = {{640, 352, 3}, {48, 32, 3},  {300, 200, 4}, {5, 3, 3},   {3, 5, 4},    {1, 7, 4},   {7, 1, 3},
               {1000, 3, 3},  {770, 13, 4}, {64, 64, 3},   {256, 1, 4}, {1, 1, 3},    {2, 2, 4},   {1500, 900, 3},
               {100, 100, 3}, {33, 65, 4},  {6, 6, 3},     {24, 12, 4}, {12, 1000, 3},
               // Wider than the largest texture once rounded up (32768 > 16384): both sides halved, the
               // rows then boxed three at a time, where GLU's walk down a box's edge columns slips.
               {25000, 11, 3}};
  unsigned seed = 1;
  for (const auto& c : cases) {
    const std::string name =
        std::to_string(c.width) + "x" + std::to_string(c.height) + (c.components == 3 ? " RGB" : " RGBA");
    const std::vector<unsigned char> pixels = test_pixels(c.width, c.height, c.components, seed++);
    const std::uint32_t texture = renderer.create_texture(pixels.data(), c.width, c.height, c.components);
    ASSERT_NE(texture, 0u) << name;
    MipLevel ours = first_level(pixels.data(), c.width, c.height, c.components,
                                first_level_size(c.width, c.height, max_side));
    for (int index = 0;; ++index) {
      const std::string differs = difference(ours, gl_level(texture, index));
      EXPECT_EQ(differs, "") << name << ", level " << index;
      if (!differs.empty()) break;
      if (ours.width == 1 && ours.height == 1) {
        EXPECT_EQ(gl_level(texture, index + 1).width, 0) << name << ": GLU has more levels";
        break;
      }
      ours = next_level(ours);
    }
    renderer.delete_texture(texture);
  }
}

}  // namespace
}  // namespace vorlix

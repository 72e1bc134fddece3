// The caption text past its first glyph: the built-in look's scale, letter
// gap, slant and shadow decide where every later glyph of the line lands.
#include <gtest/gtest.h>

#include <array>

#include "known_font.h"
#include "toolkit/frame_widgets.h"

namespace vorlix {
namespace {

struct Corner {
  float x, y, s, t;
};

using Quad = std::array<Corner, 4>;

void expect_quad(const testing::DrawnQuad& q, const Quad& expected) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.corners[i].x, expected[i].x, 1e-4) << "corner " << i;
    EXPECT_NEAR(q.corners[i].y, expected[i].y, 1e-4) << "corner " << i;
    EXPECT_FLOAT_EQ(q.corners[i].s, expected[i].s) << "corner " << i;
    EXPECT_FLOAT_EQ(q.corners[i].t, expected[i].t) << "corner " << i;
  }
}

// The caption as built draws "AWB" from the pen (32, 6) in its own look:
// scale 1.5, so 'A' and 'B' (4 sheet pixels) are 6 wide, 'W' (9) 13.5 wide,
// every glyph 13 x 1.5 = 19.5 high; a letter gap of 1.2 x 1.5 = 1.8; the top
// edge slanted 4 x 1.5 = 6 to the right; a shadow 2 right and 2 down.
//   'A' at 32, 'W' at 32 + 6 + 1.8 = 39.8, 'B' at 39.8 + 13.5 + 1.8 = 55.1.
// A quad's corners: top-left, top-right, bottom-right, bottom-left.
TEST(CaptionGlyphs, LaterGlyphsFollowTheScaleGapSlantAndShadowOfTheLook) {
  testing::KnownFont kf;
  gTexture24 bar{&kf.loader, kf.renderer};
  bar.texture = 12;
  const unsigned char W = 'W', B = 'B';
  kf.font.s_left[W] = 0.25f, kf.font.s_right[W] = 0.5f, kf.font.t_top[W] = 0.125f, kf.font.t_bottom[W] = 0.375f;
  kf.font.s_left[B] = 0.5f, kf.font.s_right[B] = 0.75f, kf.font.t_top[B] = 0.625f, kf.font.t_bottom[B] = 0.875f;
  wWinCaption caption{kf.host, &kf.font, &bar, 32};
  caption.caption = "AWB";

  const float top = 6, bottom = 25.5f;
  const Quad w_glyph = {{{45.8f, top, 0.25f, 0.125f}, {59.3f, top, 0.5f, 0.125f},
                        {53.3f, bottom, 0.5f, 0.375f}, {39.8f, bottom, 0.25f, 0.375f}}};
  const Quad b_glyph = {{{61.1f, top, 0.5f, 0.625f}, {67.1f, top, 0.75f, 0.625f},
                        {61.1f, bottom, 0.75f, 0.875f}, {55.1f, bottom, 0.5f, 0.875f}}};
  auto shadow_of = [](Quad glyph) {
    for (Corner& c : glyph) c.x += 2, c.y += 2;
    return glyph;
  };

  const struct {
    bool hover;
    Rgba color;
  } looks[] = {{false, {0, 255, 0, 255}}, {true, {255, 0, 0, 255}}};
  for (const auto& look : looks) {
    SCOPED_TRACE(look.hover ? "hover look" : "plain look");
    kf.renderer.quads.clear();
    caption.hover = look.hover;
    caption.Draw();
    // The bar, then a shadow and a glyph for each of the three letters.
    ASSERT_EQ(kf.renderer.quads.size(), 7u);
    expect_quad(kf.renderer.quads[3], shadow_of(w_glyph));
    expect_quad(kf.renderer.quads[4], w_glyph);
    expect_quad(kf.renderer.quads[5], shadow_of(b_glyph));
    expect_quad(kf.renderer.quads[6], b_glyph);
    for (int i : {3, 5}) EXPECT_EQ(kf.renderer.quads[i].color, (Rgba{0, 0, 0, 192})) << "quad " << i;
    for (int i : {4, 6}) EXPECT_EQ(kf.renderer.quads[i].color, look.color) << "quad " << i;
  }
}

}  // namespace
}  // namespace vorlix

// The OpenGL ES 2 renderer held against the desktop's: the same scenes of
// the toolkit drawn by GlRenderer in a compatibility context and by
// GlesRenderer in an ES 2 context (both Mesa's llvmpipe, under Xvfb through
// with_xvfb.sh), compared pixel by pixel; then what only the ES renderer
// does: its batches, and its flushing before anything reads pixels. Set
// VORLIX_SNAPSHOTS to a folder to keep both frames of every scene as PNG.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "gl/gl_window.h"
#include "text/cp1251.h"
#include "toolkit/frame_widgets.h"
#include "toolkit/gl_renderer.h"
#include "toolkit/gles_renderer.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::GlApi;
using testing::GlWindow;
using testing::Pixels;

constexpr int kWidth = 640, kHeight = 352;
constexpr Rgba kBlack{0, 0, 0, 255};

std::string data_file(const std::string& relative) { return std::string(VORLIX_DATA) + "/" + relative; }

// ---------------------------------------------------------------- what a scene draws with

// The toolkit's objects over one renderer, with the shipped pictures and
// font and two small pictures whose sides are not powers of two.
struct Kit {
  explicit Kit(Renderer& r) : renderer(r) {}

  // Loads everything; false when a file does not load.
  bool load() {
    return font.Load(data_file("intf_gfx/font.bmp")) && backdrop.Load(data_file("intf_gfx/backgr.jpg")) &&
           frame.Load(data_file("intf_gfx/screen.jpg")) && creature.Load(data_file("pictures/dragon.jpg")) &&
           quadrants.Load(testing::fixture("jpeg/quadrants.jpg").string()) &&
           small.Load(testing::fixture("jpeg/reference.jpg").string()) && make_odd_picture();
  }

  // A 300 x 200 picture of fine stripes and a gradient: scaled to 512 x 256
  // before its mipmaps are made, and drawn smaller it shows every level.
  bool make_odd_picture() {
    std::vector<unsigned char> rgb(300 * 200 * 3);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        unsigned char* p = &rgb[(std::size_t(y) * 300 + x) * 3];
        p[0] = (x / 3 + y / 5) % 2 ? 255 : 0;
        p[1] = static_cast<unsigned char>(x * 255 / 299);
        p[2] = static_cast<unsigned char>((x * y) % 256);
      }
    odd = renderer.create_texture(rgb.data(), 300, 200, 3);
    return odd != 0;
  }

  ~Kit() { renderer.delete_texture(odd); }

  Renderer& renderer;
  UiState state;
  UiHost host{renderer, state, kWidth, kHeight};
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  gTexture24 backdrop{&loader, renderer}, frame{&loader, renderer}, creature{&loader, renderer},
      quadrants{&loader, renderer}, small{&loader, renderer};
  std::uint32_t odd = 0;
};

void quad(Renderer& r, float left, float top, float right, float bottom, float s0 = 0, float s1 = 1) {
  r.draw_quad({{left, top, s0, 0}, {right, top, s1, 0}, {right, bottom, s1, 1}, {left, bottom, s0, 1}});
}

// ---------------------------------------------------------------- comparing

// How two frames differ: the largest difference of a channel, where, and on
// how many pixels each channel is within 1 level, within 8, or further.
struct Difference {
  int worst = 0, worst_x = 0, worst_y = 0;
  int differing = 0, beyond_1 = 0, beyond_8 = 0;
  Rgba desktop{}, es{};
};

Difference compare(const Pixels& desktop, const Pixels& es) {
  Difference d;
  for (int y = 0; y < desktop.height; ++y)
    for (int x = 0; x < desktop.width; ++x) {
      const Rgba a = desktop.at(x, y), b = es.at(x, y);
      const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      d.differing += worst > 0;
      d.beyond_1 += worst > 1;
      d.beyond_8 += worst > 8;
      if (worst > d.worst) d = {worst, x, y, d.differing, d.beyond_1, d.beyond_8, a, b};
    }
  return d;
}

std::ostream& operator<<(std::ostream& out, const Difference& d) {
  out << "worst " << d.worst;
  if (d.worst > 0)
    out << " at (" << d.worst_x << ", " << d.worst_y << "): desktop " << int(d.desktop.r) << "," << int(d.desktop.g)
        << "," << int(d.desktop.b) << ", ES " << int(d.es.r) << "," << int(d.es.g) << "," << int(d.es.b);
  return out << "; pixels differing " << d.differing << ", by more than 1: " << d.beyond_1
             << ", by more than 8: " << d.beyond_8;
}

// ---------------------------------------------------------------- scenes

void backdrop_scene(Kit& k) {
  wBasement background{k.host, &k.backdrop};
  background.Draw();
}

// 64 x 64 texels over 639 x 351 pixels.
void magnified_scene(Kit& k) {
  wBasement background{k.host, &k.quadrants};
  background.Draw();
}

// The caption's look (slanted, shadowed, scaled) and plain lines with colour
// codes, blended over the backdrop.
void glyph_scene(Kit& k) {
  backdrop_scene(k);
  k.renderer.bind_texture(k.sheet.texture);
  FontStyle caption;
  caption.color = {255, 220, 0, 255};
  caption.shadow = {0, 0, 0, 192};
  caption.shadow_dx = caption.shadow_dy = 2;
  caption.top_slant = 4;
  caption.xscale = caption.yscale = 1.5f;
  caption.lspace = 1.2f;
  k.font.current = caption;
  k.font.DrawString(20, 20, "Поехали! (c) Какое чудище на вас похоже?"_cp1251, 255);
  FontStyle plain;
  plain.color = {255, 255, 255, 255};
  k.font.current = plain;
  const char* text = "\x02Съешь же ещё этих мягких французских булок\x07 0123456789"_cp1251;
  for (int line = 0; line < 8; ++line) k.font.DrawString(10 + line, 80 + 30 * line, text, 255);
}

// The overlay's translucent fills, opaque and translucent tinted quads, and
// every byte value in every channel blended over a picture.
void quad_scene(Kit& k) {
  wBasement background{k.host, &k.creature};
  background.Draw();
  wOverlay overlay{k.host};
  overlay.fill = {0, 0, 0, 160};
  overlay.box_x = 100, overlay.box_y = 60, overlay.box_width = 300, overlay.box_height = 200;
  overlay.box_fill = {40, 120, 200, 100};
  overlay.Draw();
  Renderer& r = k.renderer;
  r.set_blending(false);
  r.bind_texture(k.frame.texture);
  r.set_color({255, 128, 64, 255});
  quad(r, 420, 20, 620, 150);
  r.set_blending(true);
  r.set_color({255, 255, 255, 90});
  quad(r, 500, 100, 630, 330);
  r.bind_texture(k.backdrop.texture);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<unsigned char>(i);
    r.set_color({v, static_cast<unsigned char>(255 - i), static_cast<unsigned char>(i * 7), v});
    quad(r, 40 + i * 2.0f, 280, 42 + i * 2.0f, 340, i / 256.0f, (i + 1) / 256.0f);
  }
}

// A framed picture mirrored beside the same one upright.
void mirrored_scene(Kit& k) {
  wText top{k.host, &k.font, false}, bottom{k.host, &k.font, false};
  wScreen mirrored{k.host, &top, &bottom, &k.creature, &k.frame};
  mirrored.x = 40, mirrored.y = 30, mirrored.width = 260, mirrored.height = 290, mirrored.border = 24;
  mirrored.flip = true;
  mirrored.Draw();
  wScreen upright{k.host, &top, &bottom, &k.creature, &k.frame};
  upright.x = 340, upright.y = 30, upright.width = 260, upright.height = 290, upright.border = 24;
  upright.Draw();
}

// The 300 x 200 and 48 x 32 pictures at several scales up and down.
void odd_size_scene(Kit& k) {
  Renderer& r = k.renderer;
  r.set_color({255, 255, 255, 255});
  r.bind_texture(k.odd);
  quad(r, 10, 10, 160, 110);
  quad(r, 170, 10, 245, 60);
  quad(r, 170, 70, 207, 95);
  quad(r, 260, 10, 630, 250);
  r.bind_texture(k.small.texture);
  quad(r, 10, 130, 34, 146);
  quad(r, 10, 160, 106, 224);
  quad(r, 120, 260, 132, 268);
}

// Texture 0: the plain colour, opaque and blended.
void untextured_scene(Kit& k) {
  k.renderer.bind_texture(0);
  k.renderer.set_color({200, 40, 90, 255});
  quad(k.renderer, 10, 10, 200, 200);
  k.renderer.set_color({20, 240, 90, 128});
  quad(k.renderer, 100, 100, 300, 300);
}

const struct {
  const char* name;
  void (*draw)(Kit&);
} kScenes[] = {{"backdrop", backdrop_scene}, {"magnified", magnified_scene}, {"glyphs", glyph_scene},
               {"quads", quad_scene},        {"mirrored", mirrored_scene},   {"odd_sizes", odd_size_scene},
               {"untextured", untextured_scene}};

// ---------------------------------------------------------------- the two windows

// Each renderer in a window of its own with a context of its kind, and the
// kit loaded through it once for all the tests.
struct Side {
  Side(GlApi api, std::unique_ptr<FrameRenderer> r) : window(kWidth, kHeight, api), renderer(std::move(r)) {
    if (!window.ok()) return;
    renderer->set_up(kWidth, kHeight, kWidth, kHeight);
    kit = std::make_unique<Kit>(*renderer);
    loaded = kit->load();
  }
  ~Side() {
    window.make_current();
    kit.reset();  // its textures go while their context exists
  }

  // Makes the context current and starts a frame on black.
  void begin() {
    window.make_current();
    renderer->set_up(kWidth, kHeight, kWidth, kHeight);
    window.clear(kBlack);
  }

  // Draws the scene in a frame of its own and reads it back.
  Pixels draw(void (*scene)(Kit&), const std::string& name) {
    begin();
    scene(*kit);
    renderer->end_frame();
    Pixels p{kWidth, kHeight, window.read_back()};
    p.save_if_asked(name);
    return p;
  }

  GlWindow window;
  std::unique_ptr<FrameRenderer> renderer;
  std::unique_ptr<Kit> kit;
  bool loaded = false;
};

constexpr GLint kClampToBorder = 0x2900;  // the desktop's GL_CLAMP, which ES lacks

class Renderers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    desktop_ = new Side(GlApi::kCompatibility, std::make_unique<GlRenderer>());
    es_ = new Side(GlApi::kEs2, std::make_unique<GlesRenderer>());
  }
  static void TearDownTestSuite() {
    delete es_;
    delete desktop_;
    es_ = desktop_ = nullptr;
  }

  void SetUp() override {
    for (Side* side : {desktop_, es_}) {
      ASSERT_TRUE(side->window.ok()) << side->window.error();
      ASSERT_TRUE(side->loaded) << "the scenes' pictures and font";
    }
  }

  // Sets how the desktop's textures wrap: its own GL_CLAMP, or clamped to
  // the edge as the ES renderer's are.
  static void desktop_wrap(GLint mode) {
    desktop_->window.make_current();
    const Kit& k = *desktop_->kit;
    for (std::uint32_t texture : {k.sheet.texture, k.backdrop.texture, k.frame.texture, k.creature.texture,
                                  k.quadrants.texture, k.small.texture, k.odd}) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    }
  }

  // The scene by both renderers, and how the frames differ.
  static Difference compare_scene(const char* name, void (*scene)(Kit&), const std::string& suffix) {
    const Pixels a = desktop_->draw(scene, std::string(name) + suffix + "_desktop");
    const Pixels b = es_->draw(scene, std::string(name) + suffix + "_es");
    return compare(a, b);
  }

  static Side* desktop_;
  static Side* es_;
};

Side* Renderers::desktop_ = nullptr;
Side* Renderers::es_ = nullptr;

// ---------------------------------------------------------------- the same pixels

// With the desktop's textures clamped to the edge as well, both renderers
// draw the same frame: a level at most on a few blended pixels (llvmpipe
// rounds a texel times a translucent colour differently in the
// fixed-function pipeline). A quad a pixel off, another mipmap level, a
// filter or a colour wrong would differ on thousands of pixels by far more.
TEST_F(Renderers, EveryScenesPixelsAreTheDesktopsWhenBothClampToTheEdge) {
  desktop_wrap(GL_CLAMP_TO_EDGE);
  for (const auto& scene : kScenes) {
    const Difference d = compare_scene(scene.name, scene.draw, "_edge");
    std::cout << "[ edges    ] " << scene.name << ": " << d << "\n";
    EXPECT_LE(d.worst, 1) << scene.name << ": " << d;
    EXPECT_LE(d.differing, kWidth * kHeight / 1000) << scene.name << ": " << d;
  }
  desktop_wrap(kClampToBorder);
}

// The desktop's own GL_CLAMP samples a transparent black border beyond the
// picture's edge, so its outermost half texel fades towards black where ES
// keeps the edge texel's colour; and llvmpipe filters such textures by
// another path, which rounds a level differently on smooth gradients. The
// figures of every scene are printed; the magnified picture, where a half
// texel is several pixels wide, shows where the differences lie.
TEST_F(Renderers, TheDesktopsBorderClampingDarkensOnlyThePicturesOuterHalfTexel) {
  for (const auto& scene : kScenes) {
    const Difference d = compare_scene(scene.name, scene.draw, "");
    std::cout << "[ as is    ] " << scene.name << ": " << d << "\n";
  }
  const Pixels desktop = desktop_->draw(magnified_scene, "magnified_desktop");
  const Pixels es = es_->draw(magnified_scene, "magnified_es");
  // 64 texels over 639 x 351 pixels: half a texel is 5 pixels across and
  // 2.7 down; the picture's far edges are at 638 and 350.
  const auto in_band = [](int x, int y) { return x < 5 || x > 633 || y < 3 || y > 347; };
  int outside = 0;
  for (int y = 0; y < kHeight - 1; ++y)
    for (int x = 0; x < kWidth - 1; ++x) {
      const Rgba a = desktop.at(x, y), b = es.at(x, y);
      const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (worst > 1 && !in_band(x, y)) ++outside;
    }
  EXPECT_EQ(outside, 0) << "pixels beyond the outer half texel that differ by more than a level";
  const Rgba corner_desktop = desktop.at(0, 0), corner_es = es.at(0, 0), inside = es.at(20, 20);
  EXPECT_LT(corner_desktop.g + corner_desktop.r, corner_es.g + corner_es.r - 100) << "the desktop's corner fades";
  EXPECT_EQ(corner_es.r, inside.r) << "ES keeps the edge texel's colour";
}

TEST_F(Renderers, PicturesDrawnOffScreenAreTheDesktops) {
  desktop_wrap(GL_CLAMP_TO_EDGE);
  constexpr int kPictureWidth = 1280, kPictureHeight = 704;
  std::vector<unsigned char> pictures[2];
  Side* sides[2] = {desktop_, es_};
  for (int i = 0; i < 2; ++i) {
    Side& side = *sides[i];
    side.begin();
    side.window.clear({255, 255, 0, 255});
    ASSERT_TRUE(side.renderer->load_framebuffer_functions(&SDL_GL_GetProcAddress));
    Kit& k = *side.kit;
    pictures[i] = side.renderer->render_picture(kPictureWidth, kPictureHeight, kWidth, kHeight, kWidth, kHeight, [&] {
      mirrored_scene(k);
      glyph_scene(k);
    });
    side.renderer->end_frame();
    const Pixels window{kWidth, kHeight, side.window.read_back()};
    EXPECT_TRUE(testing::near(window.at(320, 176), {255, 255, 0, 255}, 0)) << "the picture leaves the window alone";
  }
  desktop_wrap(kClampToBorder);
  ASSERT_EQ(pictures[0].size(), std::size_t(kPictureWidth) * kPictureHeight * 4);
  ASSERT_EQ(pictures[1].size(), pictures[0].size());
  const Pixels a{kPictureWidth, kPictureHeight, pictures[0]}, b{kPictureWidth, kPictureHeight, pictures[1]};
  a.save_if_asked("picture_desktop");
  b.save_if_asked("picture_es");
  const Difference d = compare(a, b);
  std::cout << "[ picture  ] 1280x704: " << d << "\n";
  EXPECT_LE(d.worst, 1) << d;
  EXPECT_LE(d.differing, kPictureWidth * kPictureHeight / 1000) << d;
  EXPECT_TRUE(testing::near(b.at(150, 150), a.at(150, 150), 1)) << "upright, not upside down";
}

// The bars beside the interface take their colours from a coarse level of
// the backdrop: the ES renderer reads level 0 back and halves it as it made
// the levels, and must give the desktop's texels exactly.
TEST_F(Renderers, TextureLevelsReadBackAreTheDesktops) {
  const auto backdrop = [](const Kit& k) { return k.backdrop.texture; };
  const auto odd = [](const Kit& k) { return k.odd; };
  const auto small = [](const Kit& k) { return k.small.texture; };
  const struct {
    const char* name;
    std::uint32_t (*texture)(const Kit&);
    int side;
  } cases[] = {{"backdrop", backdrop, 16}, {"backdrop", backdrop, 0}, {"backdrop", backdrop, 5000},
               {"odd", odd, 16},           {"odd", odd, 100},         {"small", small, 16}};
  for (const auto& c : cases) {
    std::vector<unsigned char> levels[2];
    int widths[2] = {0, 0}, heights[2] = {0, 0};
    Side* sides[2] = {desktop_, es_};
    for (int i = 0; i < 2; ++i) {
      sides[i]->begin();
      levels[i] = sides[i]->renderer->read_texture_level(c.texture(*sides[i]->kit), c.side, widths[i], heights[i]);
    }
    EXPECT_EQ(widths[1], widths[0]) << c.name << " side " << c.side;
    EXPECT_EQ(heights[1], heights[0]) << c.name << " side " << c.side;
    EXPECT_FALSE(levels[0].empty()) << c.name << " side " << c.side;
    EXPECT_TRUE(levels[1] == levels[0]) << c.name << " side " << c.side;
  }
}

// ---------------------------------------------------------------- what only the ES renderer does

// Quads wait in a batch; whatever reads pixels, moves the viewport, clears
// or deletes their texture must draw them first, where and as they were
// meant.
TEST_F(Renderers, WaitingQuadsAreDrawnBeforeAnythingThatReadsOrMovesTheFrame) {
  es_->begin();
  FrameRenderer& r = *es_->renderer;
  const Kit& k = *es_->kit;
  constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
  r.bind_texture(0);
  r.set_color(kRed);
  quad(r, 10, 10, 60, 60);  // waits
  const std::vector<unsigned char> picture = r.render_picture(kWidth, kHeight, kWidth, kHeight, 0, 0, [&] {
    r.set_color(kGreen);
    quad(r, 100, 10, 150, 60);
  });
  ASSERT_FALSE(picture.empty());
  const Pixels drawn_off{kWidth, kHeight, picture};
  EXPECT_TRUE(testing::near(drawn_off.at(30, 30), kBlack, 0)) << "the window's quad went into the picture";
  EXPECT_TRUE(testing::near(drawn_off.at(120, 30), kGreen, 0));

  r.set_color(kBlue);
  quad(r, 10, 100, 60, 150);                                    // waits, then is covered
  r.fill_box(kHeight, PixelBox{0, 90, 70, 70}, {0, 255, 255, 255});
  r.set_color(kRed);
  quad(r, 200, 100, 250, 150);                                  // waits for the next frame's viewport
  r.begin_frame(kHeight, PixelBox{320, 0, 320, 176}, kWidth, kHeight);
  r.bind_texture(k.quadrants.texture);
  r.set_color({255, 255, 255, 255});
  quad(r, 0, 200, 640, 352);                                    // the lower half of the right quarter
  const Pixels window{kWidth, kHeight, (r.end_frame(), es_->window.read_back())};
  EXPECT_TRUE(testing::near(window.at(30, 30), kRed, 0)) << "drawn before the picture";
  EXPECT_TRUE(testing::near(window.at(120, 30), kBlack, 0)) << "the picture's quad came into the window";
  EXPECT_TRUE(testing::near(window.at(30, 120), {0, 255, 255, 255}, 0)) << "the box covers the quad before it";
  EXPECT_TRUE(testing::near(window.at(220, 120), kRed, 0)) << "drawn where the viewport was";
  EXPECT_TRUE(testing::near(window.at(420, 150), {0, 0, 255, 255}, 8)) << "the quadrants' blue, half size";
}

TEST_F(Renderers, AQuadWaitingWithATextureIsDrawnBeforeTheTextureGoes) {
  es_->begin();
  FrameRenderer& r = *es_->renderer;
  const unsigned char red[] = {255, 0, 0};
  const std::uint32_t texture = r.create_texture(red, 1, 1, 3);
  ASSERT_NE(texture, 0u);
  r.bind_texture(texture);
  r.set_color({255, 255, 255, 255});
  quad(r, 10, 10, 60, 60);
  r.delete_texture(texture);
  r.end_frame();
  EXPECT_TRUE(testing::near(Pixels{kWidth, kHeight, es_->window.read_back()}.at(30, 30), {255, 0, 0, 255}, 0));
}

// A line of glyphs with colour codes and shadows changes only the colour:
// one draw call. A picture before it, drawn opaque, is another.
TEST_F(Renderers, ALineOfShadowedGlyphsIsOneDrawCall) {
  es_->begin();
  auto& r = static_cast<GlesRenderer&>(*es_->renderer);
  Kit& k = *es_->kit;
  const std::uint64_t before = r.draw_calls();
  backdrop_scene(k);
  r.bind_texture(k.sheet.texture);
  k.font.current.shadow = {0, 0, 0, 192};
  k.font.current.shadow_dx = k.font.current.shadow_dy = 2;
  k.font.DrawString(20, 20, "\x02Поехали!\x07 (c) \x04Какое чудище на вас похоже?"_cp1251, 255);
  r.end_frame();
  EXPECT_EQ(r.draw_calls() - before, 2u);
}

// Requests the renderer cannot serve make nothing and leave no GL error.
TEST_F(Renderers, RequestsThatCannotBeServedMakeNothing) {
  es_->begin();
  FrameRenderer& r = *es_->renderer;
  const unsigned char pixels[4 * 4 * 4] = {};
  EXPECT_EQ(r.create_texture(nullptr, 4, 4, 3), 0u);
  EXPECT_EQ(r.create_texture(pixels, 0, 4, 3), 0u);
  EXPECT_EQ(r.create_texture(pixels, 4, -1, 4), 0u);
  EXPECT_EQ(r.create_texture(pixels, 2, 2, 2), 0u);
  r.delete_texture(0);
  int width = -1, height = -1;
  EXPECT_TRUE(r.read_texture_level(0, 16, width, height).empty());
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_TRUE(r.read_texture_level(987654, 16, width, height).empty()) << "a texture it did not make";
  const auto draw = [] {};
  EXPECT_TRUE(r.render_picture(0, 10, kWidth, kHeight, 0, 0, draw).empty());
  EXPECT_TRUE(r.render_picture(10, -1, kWidth, kHeight, 0, 0, draw).empty());
  EXPECT_TRUE(r.render_picture(1 << 20, 10, kWidth, kHeight, 0, 0, draw).empty()) << "larger than any texture";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A picture's texture: smooth when scaled, mipmapped, clamped to its edge.
TEST_F(Renderers, PictureTexturesAreMipmappedSmoothAndClampedToTheEdge) {
  es_->window.make_current();
  glBindTexture(GL_TEXTURE_2D, es_->kit->backdrop.texture);
  const struct {
    GLenum name;
    GLint expected;
  } parameters[] = {{GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
                    {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                    {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                    {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};
  for (const auto& p : parameters) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, p.name, &value);
    EXPECT_EQ(value, p.expected) << "parameter 0x" << std::hex << p.name;
  }
}

}  // namespace
}  // namespace vorlix

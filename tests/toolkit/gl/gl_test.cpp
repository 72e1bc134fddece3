// The toolkit drawn for real: an OpenGL context under Xvfb (Mesa's llvmpipe),
// pixels read back and checked for what a user would see. Run through
// with_xvfb.sh; set VORLIX_SNAPSHOTS to a folder to keep each read-back as PNG.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"
#include "gl/gl_window.h"
#include "sheet_bmp.h"
#include "toolkit/frame_widgets.h"
#include "toolkit/gl_renderer.h"

namespace vorlix {
namespace {

using testing::fixture;
using testing::near;
using testing::Pixels;

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255};

::testing::AssertionResult colour_near(Rgba seen, Rgba expected, int tolerance = 8) {
  if (near(seen, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "saw " << int(seen.r) << "," << int(seen.g) << ","
                                       << int(seen.b) << " where " << int(expected.r) << ","
                                       << int(expected.g) << "," << int(expected.b) << " was expected";
}

class Gl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_ = new testing::GlWindow(640, 352); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(window_->ok()) << window_->error();
    renderer.set_up(640, 352, 640, 352);
    window_->clear(kBlack);
  }

  // Reads the frame back, and keeps it as a PNG when asked.
  Pixels frame(const std::string& suffix = "") {
    Pixels p{window_->width(), window_->height(), window_->read_back()};
    p.save_if_asked(::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
    return p;
  }

  // A font whose glyph 'A' is a solid 16 x 16 block: 15 wide, line height 15.
  void load_block_font() {
    std::filesystem::path path =
        testing::write_sheet(dir, testing::sheet_with_blocks({{'A', 0, 15, 0, 15}}));
    ASSERT_TRUE(font.Load(path.string()));
    ASSERT_FLOAT_EQ(font.line_height, 15);
  }

  static testing::GlWindow* window_;
  GlRenderer renderer;
  UiState state;
  UiHost host{renderer, state, 640, 352};
  testing::TempDir dir;
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  gTexture24 picture{&loader, renderer};
  gTexture24 frame_picture{&loader, renderer};
};

testing::GlWindow* Gl::window_ = nullptr;

// ---------------------------------------------------------------- pictures

TEST_F(Gl, JpegIsShownUprightInItsColours) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/quadrants.jpg").string()));
  wBasement background{host, &picture};
  background.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  Pixels p = frame();
  EXPECT_TRUE(colour_near(p.at(160, 88), kRed));
  EXPECT_TRUE(colour_near(p.at(480, 88), kGreen));
  EXPECT_TRUE(colour_near(p.at(160, 264), kBlue));
  EXPECT_TRUE(colour_near(p.at(480, 264), kWhite));
}

TEST_F(Gl, MirroredPictureIsMirroredAndItsFrameIsNot) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/quadrants.jpg").string()));
  ASSERT_TRUE(frame_picture.Load(fixture("jpeg/quadrants.jpg").string()));
  wText top{host, &font, false}, bottom{host, &font, false};
  wScreen screen{host, &top, &bottom, &picture, &frame_picture};
  screen.x = 100, screen.y = 50, screen.width = 200, screen.height = 200, screen.border = 20;
  screen.flip = true;
  screen.Draw();
  Pixels p = frame();
  EXPECT_TRUE(colour_near(p.at(108, 58), kRed));     // frame, top left
  EXPECT_TRUE(colour_near(p.at(291, 58), kGreen));   // frame, top right
  EXPECT_TRUE(colour_near(p.at(140, 90), kGreen));   // picture, mirrored
  EXPECT_TRUE(colour_near(p.at(260, 90), kRed));
  EXPECT_TRUE(colour_near(p.at(140, 210), kWhite));
  EXPECT_TRUE(colour_near(p.at(260, 210), kBlue));
  screen.flip = false;
  screen.Draw();
  p = frame("_unflipped");
  EXPECT_TRUE(colour_near(p.at(140, 90), kRed));
  EXPECT_TRUE(colour_near(p.at(260, 210), kWhite));
}

TEST_F(Gl, TextureRowsAreReadWithoutGaps) {
  // Two RGB pixels make a 6-byte row: with the default 4-byte row alignment
  // the second row would start two bytes late.
  const unsigned char pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  std::uint32_t texture = renderer.create_texture(pixels, 2, 2, 3);
  ASSERT_NE(texture, 0u);
  renderer.bind_texture(texture);
  renderer.set_color(kWhite);
  renderer.draw_quad({{0, 0, 0, 0}, {200, 0, 1, 0}, {200, 200, 1, 1}, {0, 200, 0, 1}});
  Pixels p = frame();
  renderer.delete_texture(texture);
  EXPECT_TRUE(colour_near(p.at(50, 50), kRed));
  EXPECT_TRUE(colour_near(p.at(150, 50), kGreen));
  EXPECT_TRUE(colour_near(p.at(50, 150), kBlue));
  EXPECT_TRUE(colour_near(p.at(150, 150), kWhite));
}

// The state a picture's texture is made with: smooth when scaled, mipmaps for
// drawing it smaller, clamped so that no edge bleeds in from the other side.
TEST_F(Gl, PictureTextureIsMipmappedSmoothAndClamped) {
  ASSERT_TRUE(picture.Load(fixture("jpeg/quadrants.jpg").string()));
  glBindTexture(GL_TEXTURE_2D, picture.texture);
  const struct {
    GLenum name;
    GLint expected;
  } parameters[] = {{GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
                    {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                    {GL_TEXTURE_WRAP_S, GL_CLAMP},
                    {GL_TEXTURE_WRAP_T, GL_CLAMP}};
  for (const auto& p : parameters) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, p.name, &value);
    EXPECT_EQ(value, p.expected) << "parameter 0x" << std::hex << p.name;
  }
  GLint level_width[2] = {0, 0};
  for (GLint level = 0; level < 2; ++level)
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &level_width[level]);
  EXPECT_EQ(level_width[0], 64);
  EXPECT_EQ(level_width[1], 32);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// ---------------------------------------------------------------- text

TEST_F(Gl, GlyphTakesItsColourCodesColourWithTheShadowOffsetBelow) {
  load_block_font();
  renderer.bind_texture(sheet.texture);
  font.current.color = kWhite;
  font.current.xscale = 2;  // the block becomes 30 x 30
  font.current.shadow = kBlue;
  font.current.shadow_dx = 8;
  font.current.shadow_dy = 8;
  font.DrawString(100, 100, "\x02" "A", 255);
  Pixels p = frame();
  EXPECT_TRUE(colour_near(p.at(104, 104), kRed));
  EXPECT_TRUE(colour_near(p.at(126, 126), kRed));   // the glyph covers its shadow
  EXPECT_TRUE(colour_near(p.at(134, 134), kBlue));  // the shadow shows below right
  EXPECT_TRUE(colour_near(p.at(104, 134), kBlack));
  EXPECT_TRUE(colour_near(p.at(96, 96), kBlack));
}

TEST_F(Gl, HiddenWidgetLeavesNoPixels) {
  load_block_font();
  wText text{host, &font, true};
  text.primary.shadow_dx = text.primary.shadow_dy = 0;
  text.x = 200, text.y = 200, text.width = 100, text.text_indent = 0;
  text.SetText("\x06" "A");
  text.Show();
  text.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  EXPECT_TRUE(colour_near(frame("_shown").at(207, 207), kYellow));
  text.Hide();
  window_->clear(kBlack);
  text.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  EXPECT_TRUE(colour_near(frame().at(207, 207), kBlack));
}

TEST_F(Gl, CaptionTurnsFromGreenToRedUnderThePointer) {
  load_block_font();
  ASSERT_TRUE(picture.Load(fixture("jpeg/reference.jpg").string()));
  wWinCaption caption{host, &font, &picture, 32};
  caption.caption = "A";
  caption.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  // The glyph: pen (32, 6), 22.5 square, its top edge 6 to the right.
  EXPECT_TRUE(colour_near(frame("_away").at(46, 17), kGreen));
  caption.HandleEvent(CtlEvent{CtlEvent::kMove, 300, 10}, false);
  EXPECT_EQ(state.repaint_countdown, 1);
  caption.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  EXPECT_TRUE(colour_near(frame().at(46, 17), kRed));
}

// ---------------------------------------------------------------- pictures off screen

// A picture larger than the window (640 x 352), at 1.5625 pixels a unit:
// drawn in a framebuffer object it leaves the window alone; drawn in tiles
// through the back buffer, where the context offers no framebuffer objects,
// every pixel comes out the same but for rounding.
TEST_F(Gl, APictureOffScreenIsTheOneDrawnInTilesAndLeavesTheWindowAlone) {
  load_block_font();
  ASSERT_TRUE(picture.Load(fixture("jpeg/quadrants.jpg").string()));
  ASSERT_TRUE(frame_picture.Load(fixture("jpeg/reference.jpg").string()));
  wBasement background{host, &picture};
  wWinCaption caption{host, &font, &frame_picture, 32};
  caption.caption = "A";
  const auto draw = [&] {
    background.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
    caption.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  };
  constexpr int kWidth = 1000, kHeight = 550;

  ASSERT_TRUE(renderer.load_framebuffer_functions(&SDL_GL_GetProcAddress)) << window_->renderer_name();
  window_->clear(kYellow);
  const std::vector<unsigned char> offscreen = renderer.render_picture(kWidth, kHeight, 640, 352, 640, 352, draw);
  const Pixels window = frame("_window");
  for (auto [x, y] : {std::pair{0, 0}, {320, 176}, {639, 351}})
    EXPECT_TRUE(colour_near(window.at(x, y), kYellow)) << "the window at " << x << "," << y;

  EXPECT_FALSE(renderer.load_framebuffer_functions(nullptr));
  const std::vector<unsigned char> tiled = renderer.render_picture(kWidth, kHeight, 640, 352, 640, 352, draw);
  ASSERT_EQ(offscreen.size(), std::size_t(kWidth) * kHeight * 4);
  ASSERT_EQ(tiled.size(), offscreen.size());
  // The shifted viewport may round an interpolated texture coordinate the
  // other way: a level at most, on a few pixels of the smooth pictures.
  int largest = 0, differing = 0;
  for (std::size_t i = 0; i < offscreen.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(offscreen[i + c] - tiled[i + c]));
    largest = std::max(largest, worst);
    differing += worst > 0;
  }
  EXPECT_LE(largest, 1) << "the largest difference between the two ways";
  EXPECT_LT(differing, kWidth * kHeight / 1000) << "pixels that differ between the two ways";

  const Pixels p{kWidth, kHeight, offscreen};
  p.save_if_asked("APictureOffScreen");
  EXPECT_TRUE(colour_near(p.at(250, 200), kRed));    // the quadrants, upright
  EXPECT_TRUE(colour_near(p.at(750, 200), kGreen));
  EXPECT_TRUE(colour_near(p.at(250, 412), kBlue));
  EXPECT_TRUE(colour_near(p.at(750, 412), kWhite));
  EXPECT_TRUE(colour_near(p.at(72, 27), kGreen));    // the caption's glyph at (46, 17) units
}

TEST_F(Gl, APictureOfNoSizeIsEmpty) {
  const auto draw = [] {};
  EXPECT_TRUE(renderer.render_picture(0, 10, 640, 352, 640, 352, draw).empty());
  EXPECT_TRUE(renderer.render_picture(10, -1, 640, 352, 640, 352, draw).empty());
  EXPECT_FALSE(renderer.load_framebuffer_functions(nullptr));
  EXPECT_TRUE(renderer.render_picture(10, 10, 640, 352, 0, 0, draw).empty()) << "no back buffer for the tiles";
}

}  // namespace
}  // namespace vorlix

// The frame widgets over a recording renderer: the picture quad convention,
// the caption's hover, the screens' layout, mirroring and switching.
#include "toolkit/frame_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "known_font.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using testing::DrawnQuad;

void expect_picture_quad(const DrawnQuad& q, float l, float t, float r, float b, bool mirrored = false) {
  // The whole texture is mapped; mirroring swaps the s coordinates of the left and right edges.
  const float s0 = mirrored ? 1.0f : 0.0f, s1 = 1.0f - s0;
  const Vertex expected[4] = {{l, t, s0, 0}, {r, t, s1, 0}, {r, b, s1, 1}, {l, b, s0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q.corners[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(q.corners[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(q.corners[i].s, expected[i].s) << i;
    EXPECT_FLOAT_EQ(q.corners[i].t, expected[i].t) << i;
  }
  // Pictures are drawn white and unblended, so the texture shows as it is.
  EXPECT_EQ(q.color, (Rgba{255, 255, 255, 255}));
  EXPECT_FALSE(q.blending);
}

struct Frames : ::testing::Test, testing::KnownFont {
  gTexture24 background{&loader, renderer}, bar{&loader, renderer}, frame{&loader, renderer},
      picture{&loader, renderer};
  Frames() {
    // Each texture gets a distinct name, so a recorded quad tells which picture it came from;
    // glyphs use the font sheet, 77.
    background.texture = 11, bar.texture = 12, frame.texture = 13, picture.texture = 14;
  }
};

// ---------------------------------------------------------------- background

TEST_F(Frames, BackgroundIsOneOpaqueQuadWhoseFarCornerIsOneUnitIn) {
  wBasement basement{host, &background};
  // The background starts 640 wide.
  EXPECT_EQ(basement.width, 640);
  basement.width = 320, basement.height = 176;
  basement.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  ASSERT_EQ(renderer.quads.size(), 1u);
  // The far corner is one unit in: 320 by 176 gives a quad to (319, 175).
  expect_picture_quad(renderer.quads[0], 0, 0, 319, 175);
  EXPECT_EQ(renderer.quads[0].texture, 11u);
  // Blending is switched off for the background and back on after it.
  EXPECT_EQ(renderer.blend_switches, (std::vector<bool>{false, true}));
  basement.HandleEvent(CtlEvent{CtlEvent::kMove, 1, 1}, false);
  // A move event draws nothing.
  EXPECT_EQ(renderer.quads.size(), 1u);
}

// ---------------------------------------------------------------- caption

struct Caption : Frames {
  wWinCaption caption{host, &font, &bar, 32};
};

TEST_F(Caption, HoverFollowsTheBarsHeightWithOneRepaintPerChange) {
  // Hover holds for y below 32 across x 0..639, and each change sets one repaint.
  caption.HandleEvent(CtlEvent{CtlEvent::kMove, 639, 31}, false);
  EXPECT_TRUE(caption.hover);
  EXPECT_EQ(state.repaint_countdown, 1);
  state.repaint_countdown = 0;
  caption.HandleEvent(CtlEvent{CtlEvent::kMove, 0, 0}, false);
  // Moving within the bar while already hovering sets no new repaint.
  EXPECT_EQ(state.repaint_countdown, 0);
  caption.HandleEvent(CtlEvent{CtlEvent::kMove, 0, 32}, false);
  EXPECT_FALSE(caption.hover);
  EXPECT_EQ(state.repaint_countdown, 1);
  // A press event does not set hover, even inside the bar.
  caption.HandleEvent(CtlEvent{CtlEvent::kPress, 0, 5, 0, 1}, false);
  EXPECT_FALSE(caption.hover);
}

// The pointer over the bars beside the interface (a position outside the
// logical space) is not over the caption bar, even level with it.
TEST_F(Caption, NoHoverOutsideTheLogicalSpace) {
  // Any x outside 0..639 or y below 0 clears hover, even level with the bar as at (5000, 31).
  for (auto [x, y] : {std::pair{5, -1}, {5, -40}, {-1, 5}, {640, 5}, {5000, 31}}) {
    caption.hover = true;
    caption.HandleEvent(CtlEvent{CtlEvent::kMove, x, y}, false);
    EXPECT_FALSE(caption.hover) << x << "," << y;
  }
}

TEST_F(Caption, DrawsTheBarThenTheTextInTheLookOfTheHover) {
  caption.caption = "AB";
  caption.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  // Five quads: the bar, then each glyph preceded by its shadow.
  ASSERT_EQ(renderer.quads.size(), 5u);  // bar, then shadow and glyph twice
  // The bar spans the whole 640 by 32 area, its far corner one unit in.
  expect_picture_quad(renderer.quads[0], 0, 0, 639, 31);
  EXPECT_EQ(renderer.quads[0].texture, 12u);
  EXPECT_EQ(renderer.quads[1].texture, 77u);
  // Glyphs are drawn blended, unlike the pictures.
  EXPECT_TRUE(renderer.quads[1].blending);
  EXPECT_EQ(renderer.quads[1].color, (Rgba{0, 0, 0, 192}));
  // Without hover the glyph uses the green look; hover switches to red.
  EXPECT_EQ(renderer.quads[2].color, (Rgba{0, 255, 0, 255}));
  // Pen (32, 6); slant 4 x 1.5 on the top edge; shadow 2 right and down.
  EXPECT_FLOAT_EQ(renderer.quads[2].corners[3].x, 32);
  // Bottom-left at the pen x 32, top-left slanted 4 x 1.5 = 6 right to 38; the shadow sits 2
  // further right at 34.
  EXPECT_FLOAT_EQ(renderer.quads[2].corners[0].x, 38);
  EXPECT_FLOAT_EQ(renderer.quads[2].corners[0].y, 6);
  EXPECT_FLOAT_EQ(renderer.quads[1].corners[3].x, 34);
  renderer.quads.clear();
  caption.hover = true;
  caption.Draw();
  EXPECT_EQ(renderer.quads[2].color, (Rgba{255, 0, 0, 255}));
}

TEST_F(Caption, TextIsCutAfter255BytesCodesIncluded) {
  // One colour code and 299 letters, 300 bytes in all.
  std::string longer = "\x06" + std::string(299, 'A');
  caption.caption = longer.c_str();
  // The shadow is turned off so each letter is one quad.
  caption.primary.shadow_dx = caption.primary.shadow_dy = 0;
  caption.Draw();
  // Cut at 255 bytes: the code plus 254 letters, after the bar; code 6 makes them yellow.
  EXPECT_EQ(renderer.quads.size(), 1u + 254u);
  EXPECT_EQ(renderer.quads.back().color, (Rgba{255, 255, 0, 255}));
}

TEST_F(Caption, StartsWithItsOwnTextAndTakesTheStylesWhereGiven) {
  EXPECT_STREQ(caption.caption, "Caption Widget");
  EXPECT_EQ(caption.width, 640);
  TextStyle style;
  style.primary.color = {1, 2, 3, 4};
  // The caption ignores width and text indent, but takes colours and any height, position and text
  // set in the style.
  style.width = 5;          // not used by the caption
  style.text_indent = 6;    // not used either
  caption.ApplyStyle(style);
  EXPECT_EQ(caption.height, 32);
  EXPECT_EQ(caption.text_x, 32);
  EXPECT_EQ(caption.width, 640);
  EXPECT_EQ(caption.primary.color, (Rgba{1, 2, 3, 4}));
  EXPECT_STREQ(caption.caption, "Caption Widget");
  // The text is copied into a mutable buffer because the style takes a char pointer.
  std::string copy("Новое"_cp1251.c_str());
  char* words = copy.data();
  style.height = 40, style.x = 3, style.y = 4, style.text = words;
  caption.ApplyStyle(style);
  EXPECT_EQ(caption.height, 40);
  EXPECT_EQ(caption.text_x, 3);
  EXPECT_EQ(caption.text_y, 4);
  // Pointers are compared: the caption keeps the style's pointer rather than copying its text.
  EXPECT_EQ(caption.caption, words);
}

// ---------------------------------------------------------------- screens

struct Screens : Frames {
  wText top_a{host, &font, false}, bottom_a{host, &font, false};
  wText top_b{host, &font, false}, bottom_b{host, &font, false};
  // Both screens share the picture and frame textures but own separate top and bottom texts; the
  // pair switches between them.
  wScreen screen_a{host, &top_a, &bottom_a, &picture, &frame};
  wScreen screen_b{host, &top_b, &bottom_b, &picture, &frame};
  wScreen2 pair{host, &screen_a, &screen_b};

  Screens() {
    for (wText* t : {&top_a, &bottom_a, &top_b, &bottom_b}) {
      place(*t, 0, 0, 300);
      t->SetText("A");
    }
    // Screen A is 266 square at (30, 42) and B is 138 square at (168, 180), each with a border of
    // 5.
    screen_a.x = 30, screen_a.y = 42, screen_a.width = 266, screen_a.height = 266, screen_a.border = 5;
    screen_b.x = 168, screen_b.y = 180, screen_b.width = 138, screen_b.height = 138, screen_b.border = 5;
  }
};

TEST_F(Screens, LayoutPutsTheTextsInsideTheFrame) {
  bottom_a.primary.yscale = 2.5f;  // pitch 13 x 2.5 = 32.5
  screen_a.LayoutTexts();
  // Texts start one unit inside the border: 30 + 5 + 1 = 36 and 42 + 5 + 1 = 48, and are 266 - 2 x
  // 5 = 256 wide.
  EXPECT_EQ(top_a.x, 36);
  EXPECT_EQ(top_a.y, 48);
  EXPECT_EQ(top_a.width, 256);
  EXPECT_EQ(bottom_a.x, 36);
  EXPECT_EQ(bottom_a.width, 256);
  // The bottom text ends one unit inside the bottom border: 42 + 266 - 5 - 1 - 32.5 = 269.5,
  // truncated to 269.
  EXPECT_EQ(bottom_a.y, 269);  // trunc(42 + 266 - 5 - 1 - 32.5)
}

TEST_F(Screens, FrameThenInsetPictureMirroredOnlyWhenFlipped) {
  screen_a.flip = true;
  screen_a.Draw();
  ASSERT_GE(renderer.quads.size(), 2u);
  // The frame fills the screen to (30 + 266 - 1, 42 + 266 - 1); the picture is inset by the border
  // of 5 on every side.
  expect_picture_quad(renderer.quads[0], 30, 42, 295, 307);
  EXPECT_EQ(renderer.quads[0].texture, 13u);
  expect_picture_quad(renderer.quads[1], 35, 47, 290, 302, true);
  EXPECT_EQ(renderer.quads[1].texture, 14u);
  // The pictures are drawn with blending off, then it is switched back on.
  EXPECT_EQ(renderer.blend_switches, (std::vector<bool>{false, true}));
  renderer.quads.clear();
  screen_a.flip = false;
  screen_a.Draw();
  expect_picture_quad(renderer.quads[1], 35, 47, 290, 302, false);
}

TEST_F(Screens, ScreenDrawsItsVisibleTextsAfterThePictures) {
  top_a.visible = bottom_a.visible = true;
  top_a.x = 40, top_a.y = 50;
  screen_a.Draw();
  // Two pictures, then one glyph for each visible text.
  ASSERT_EQ(renderer.quads.size(), 4u);
  EXPECT_EQ(renderer.quads[2].texture, 77u);
  EXPECT_FLOAT_EQ(renderer.quads[2].corners[3].x, 40);
  EXPECT_TRUE(renderer.quads[2].blending);
  renderer.quads.clear();
  bottom_a.Hide();
  screen_a.Draw();
  // A hidden text draws nothing, leaving three quads.
  EXPECT_EQ(renderer.quads.size(), 3u);
}

TEST_F(Screens, PairPaintsTheScreensSwitchedOnWithTheirTextsOnly) {
  for (wText* t : {&top_a, &bottom_a, &top_b, &bottom_b}) t->visible = true;
  screen_b.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  // A screen ignores its own draw event; only the pair paints it.
  EXPECT_TRUE(renderer.quads.empty());  // a screen never draws itself
  pair.HideB();
  // HideB, ShowB and ShowA each set one repaint.
  EXPECT_EQ(state.repaint_countdown, 1);
  pair.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  ASSERT_EQ(renderer.quads.size(), 4u);
  // With B hidden only screen A is drawn, its frame starting at x 30.
  EXPECT_FLOAT_EQ(renderer.quads[0].corners[0].x, 30);
  renderer.quads.clear();
  state.repaint_countdown = 0;
  pair.ShowB();
  EXPECT_EQ(state.repaint_countdown, 1);
  pair.show_a = false;
  pair.Draw();
  ASSERT_EQ(renderer.quads.size(), 4u);
  // With show_a false only B is drawn, from x 168.
  EXPECT_FLOAT_EQ(renderer.quads[0].corners[0].x, 168);
  state.repaint_countdown = 0;
  pair.ShowA();
  EXPECT_TRUE(pair.show_a);
  EXPECT_EQ(state.repaint_countdown, 1);
}

TEST_F(Screens, StyleSetsGeometryWhereGivenAndLooksOfScreenAndTopText) {
  TextStyle style;
  style.primary.color = {9, 9, 9, 9};
  style.secondary.color = {8, 8, 8, 8};
  screen_a.ApplyStyle(style);
  // A style that gives no geometry leaves the screen where it was.
  EXPECT_EQ(std::vector<int>({screen_a.x, screen_a.y, screen_a.width, screen_a.height}),
            std::vector<int>({30, 42, 266, 266}));
  EXPECT_EQ(screen_a.primary.color, (Rgba{9, 9, 9, 9}));
  // The primary look goes to the screen and the secondary to its top text; the bottom text keeps
  // its default green look.
  EXPECT_EQ(top_a.secondary.color, (Rgba{8, 8, 8, 8}));
  EXPECT_EQ(bottom_a.primary.color, (Rgba{0, 255, 0, 255}));
  // Texts move only with LayoutTexts, not with ApplyStyle.
  EXPECT_EQ(top_a.x, 0);  // texts move only with LayoutTexts
  style.x = 1, style.y = 2, style.width = 3, style.height = 4;
  screen_a.ApplyStyle(style);
  EXPECT_EQ(std::vector<int>({screen_a.x, screen_a.y, screen_a.width, screen_a.height}),
            std::vector<int>({1, 2, 3, 4}));
}

// ---------------------------------------------------------------- in the tree

TEST_F(Frames, BackgroundPaintsFirstAndTheCaptionAttachedFirstPaintsLast) {
  // The basement paints itself first, then its children; with both attached, the later-attached
  // text draws its glyph before the caption bar.
  wBasement basement{host, &background};
  wWinCaption caption{host, &font, &bar, 32};
  wText text{host, &font, true};
  place(text, 0, 100, 300);
  text.SetText("A");
  Attach(&caption, &basement);
  Attach(&text, &basement);
  // An empty caption draws its bar only, so the bar's texture 12 marks where the caption painted.
  caption.caption = "";
  basement.HandleEvent(CtlEvent{CtlEvent::kDraw}, false);
  std::vector<std::uint32_t> textures;
  for (const DrawnQuad& q : renderer.quads) textures.push_back(q.texture);
  EXPECT_EQ(textures, (std::vector<std::uint32_t>{11, 77, 12}));
}

}  // namespace
}  // namespace vorlix

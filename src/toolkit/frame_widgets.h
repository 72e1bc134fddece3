// The widgets that frame the interface: the background, the caption bar
// with its hover look, a framed picture screen with two texts, and the pair
// of screens. All draw in logical units, x to the right and y downwards.
// No operation fails; a picture that failed to load shows the one before.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "toolkit/flat_fill.h"
#include "toolkit/font.h"
#include "toolkit/text_widget.h"
#include "toolkit/textures.h"
#include "toolkit/tree.h"
#include "toolkit/ui_state.h"

namespace vorlix {

// The caption is drawn up to this many bytes.
inline constexpr int kCaptionBytes = 255;

// The full-window background picture; the widget every event is handed to.
class wBasement final : public ORVCTL_Base {
 public:
  wBasement(const UiHost& host, gTexture24* texture);
  ~wBasement() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
  void Draw();

  std::int32_t height;
  std::int32_t width;
  gTexture24* texture;

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  Renderer& renderer_;
};

// The caption bar along the top, with one line of text whose look changes
// while the pointer is over the bar.
class wWinCaption final : public ORVCTL_Base {
 public:
  wWinCaption(const UiHost& host, gFont* font, gTexture24* texture, std::int32_t height);
  ~wWinCaption() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
  void Draw();
  // Takes the style's looks, and its bar height, text position and caption
  // where they are not the "unchanged" values.
  void ApplyStyle(const TextStyle& style);

  gFont* font;
  gTexture24* texture;
  std::int32_t height;
  std::int32_t width;
  const char* caption;  // not owned; drawn up to 255 bytes, never wrapped
  bool hover = false;
  std::int32_t text_x = 32;
  std::int32_t text_y = 6;
  FontStyle primary;
  FontStyle secondary;

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  Renderer& renderer_;
  UiState& state_;
};

// A framed picture screen with a text at the top and one on the bottom line
// inside the frame. It reacts to no event: its wScreen2 draws it.
class wScreen final : public ORVCTL_Base {
 public:
  wScreen(const UiHost& host, wText* top_text, wText* bottom_text, gTexture24* picture,
          gTexture24* frame);
  ~wScreen() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
  // Takes the style's size and position where given, and its looks for the
  // screen and its top text. The texts are not moved: call LayoutTexts.
  void ApplyStyle(const TextStyle& style);
  // Places the top text under the frame's top inner edge and the bottom
  // text one line pitch above its lower inner edge.
  void LayoutTexts();
  void Draw();

  wText* top_text;
  wText* bottom_text;
  FontStyle primary;
  FontStyle secondary;
  gTexture24* picture;
  gTexture24* frame;
  std::int32_t y = 0;
  std::int32_t x = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t border = 0;  // inset of the picture from the outer edge
  bool flip = false;        // show the picture mirrored left to right

 private:
  Renderer& renderer_;
};

// The two screens of the interface, each drawn while switched on.
class wScreen2 final : public ORVCTL_Base {
 public:
  wScreen2(const UiHost& host, wScreen* screen_a, wScreen* screen_b);
  ~wScreen2() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }
  void ShowA();
  void ShowB();
  void HideB();
  void Draw();

  wScreen* screen_a;
  wScreen* screen_b;
  bool show_a = true;
  bool show_b = true;

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  UiState& state_;
};

// A layer over the whole interface: a translucent fill over the window, an
// opaque box, and the widgets attached to it, drawn after everything else.
// Hidden, it draws nothing and passes no event on. Shown, the program hands
// it every mouse event instead of the background widget, so the interface
// under it does not react; a press that lands on none of its buttons calls
// on_dismiss (with 0).
class wOverlay final : public ORVCTL_Base {
 public:
  static constexpr int kButtons = 4;

  explicit wOverlay(const UiHost& host);
  ~wOverlay() override { Release(false); }
  // Also deletes the blank texture the fills are drawn with.
  void Release(bool all_following) override;
  void HandleEvent(const CtlEvent& event, bool children_first) override;
  void Show();
  void Hide();
  void Draw();

  std::int32_t width;   // the fill covers (0, 0) to (width, height)
  std::int32_t height;
  Rgba fill{0, 0, 0, 160};
  std::int32_t box_x = 0, box_y = 0, box_width = 0, box_height = 0;  // no box while empty
  Rgba box_fill{4, 10, 20, 255};
  wText* buttons[kButtons] = {};  // the widgets a press may land on, not owned
  ClickAction on_dismiss = nullptr;
  bool visible = false;

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  bool OnAButton(const CtlEvent& event) const;
  UiState& state_;
  FlatFill fill_;
};

}  // namespace vorlix

// The text widget: a Windows-1251 text laid out in a box of fixed width
// (words, wrap, first-line indent, line breaks, tabs, colour codes), drawn
// with the bitmap font in a normal or a highlighted look, and clickable as
// a button. The box's height is that of the laid-out text. No operation
// fails: a null text measures 0 and draws nothing.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "toolkit/font.h"
#include "toolkit/tree.h"
#include "toolkit/ui_state.h"

namespace vorlix {

using ClickAction = void (*)(std::int32_t);

class wText final : public ORVCTL_Base {
 public:
  // The box starts as wide as the main window; self-drawn widgets draw
  // themselves on draw events, the others are drawn by their owner.
  wText(const UiHost& host, gFont* font, bool self_drawn);
  ~wText() override { Release(false); }
  void Release(bool all_following) override { ReleaseLinks(all_following); }

  // Stores the text (not copied; may be null) and measures its height.
  void SetText(const char* new_text);
  // Shows the widget, highlighted if the last pointer position is inside.
  void Show();
  void Hide();
  // Draws the text while visible, in the highlighted look if highlighted.
  void Draw();
  // Takes the style's looks, and its placement, indent, word gap and text
  // where they are not the "unchanged" values.
  void ApplyStyle(const TextStyle& style);
  // Whether the point lies in the box: x <= px < x + width, y <= py < y +
  // height; a box lower than hit_height grows to it, as much above the text
  // as below.
  bool HitTest(std::int32_t px, std::int32_t py) const;

  gFont* font;
  FontStyle primary;
  FontStyle secondary;
  const char* text = "";
  std::int32_t width;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 32;
  std::int32_t text_indent = 10;
  std::int32_t wspace = 10;
  std::int32_t hit_height = 0;  // the least height of the box a press lands in
  bool highlighted = false;
  bool pressed = false;
  bool visible = false;
  bool self_drawn;
  std::int32_t click_arg = 0;
  ClickAction on_click = nullptr;

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  void OnMove(const CtlEvent& event);
  void OnPress(const CtlEvent& event);
  void OnRelease(const CtlEvent& event);
  void SetHighlighted(bool value);
  Renderer& renderer_;
  UiState& state_;
};

// How far right the text's ink reaches, in logical units, as the widget lays
// it out and draws it in its normal look: every glyph with its slant, and
// its shadow where that lies to the right. The widget's x for a text that
// draws nothing.
float ink_right(const wText& text);

// The pitch of the widget's lines in its normal look, as SetText measures them.
std::int32_t line_pitch(const wText& text);

// Makes the widget's box exactly as wide as its text's ink on one line, and
// 2 more: a button whose box reaches nothing beside it.
void fit_width_to_ink(wText& text);

// Where the widget's box ends below: its y plus its height.
inline std::int64_t bottom_of(const wText& text) { return std::int64_t{text.y} + text.height; }

}  // namespace vorlix

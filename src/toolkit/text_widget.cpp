/*
 * A text widget measures its height with the measuring walk whenever its text is set, and draws
 * word by word through the font with the drawing walk, in the secondary look while highlighted.
 * Pointer moves keep the highlight in step with HitTest, a button-1 press inside arms the widget,
 * and a release inside while armed runs on_click. A self-drawn widget requests a repaint when its
 * visibility or highlight changes, and draws itself on kDraw. ink_right and fit_width_to_ink
 * replay the drawing walk to find how far the glyphs reach.
 */
#include "toolkit/text_widget.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "toolkit/clamp.h"
#include "toolkit/text_layout.h"

namespace vorlix {

namespace {

FontStyle constructor_look(Rgba color) {
  FontStyle look;
  look.color = color;
  // Both looks start with a black shadow of alpha 192, one unit right and down.
  look.shadow = {0, 0, 0, 192};
  look.shadow_dx = 1;
  look.shadow_dy = 1;
  return look;
}

// The line pitch of a look: trunc(line_height x yscale), in float32 as the
// look's fields are.
std::int32_t line_step(const gFont& font, const FontStyle& look) {
  float pitch = font.line_height * look.yscale;
  return trunc_to_int32(pitch);
}

GlyphAdvance advance_in(const gFont& font, const FontStyle& look) {
  return {font.glyph_width, look.lspace, look.xscale};
}

}  // namespace

wText::wText(const UiHost& host, gFont* font, bool self_drawn)
    : font(font),
      primary(constructor_look({0, 255, 0, 255})),
      secondary(constructor_look({255, 0, 0, 255})),
      width(host.window_width),
      self_drawn(self_drawn),
      renderer_(host.renderer),
      state_(host.state) {
  assert(font != nullptr && "a text widget needs its font");
}

// ---------------------------------------------------------------- layout

void wText::SetText(const char* new_text) {
  text = new_text;
  // A null text leaves height at 0 and measures nothing.
  height = 0;
  if (text == nullptr) return;
  font->current = primary;
  const TextBox box{x, y, width, text_indent, wspace, line_step(*font, primary)};
  std::int64_t lines = walk_text(text, box, advance_in(*font, primary), Walk::kMeasure,
                                 [](const unsigned char*, std::int32_t, float, float) {});
  // The line count times the pitch is formed in 64 bits before clamp_to_int32: 3 lines at a step
  // of 18 give 54.
  height = clamp_to_int32(lines * box.step);
}

void wText::Draw() {
  if (!visible || text == nullptr) return;
  renderer_.bind_texture(font->sheet->texture);
  const FontStyle& look = highlighted ? secondary : primary;
  font->current = look;
  // After the walk, current is reset from restore, undoing whatever the walk leaves in it.
  font->restore = font->current;
  const TextBox box{x, y, width, text_indent, wspace, line_step(*font, look)};
  walk_text(text, box, advance_in(*font, look), Walk::kDraw,
            [this](const unsigned char* word, std::int32_t count, float px, float py) {
              // Pen positions are truncated to whole units, the same positions ink_right assumes.
              font->DrawString(trunc_to_int32(px), trunc_to_int32(py),
                               reinterpret_cast<const char*>(word), count);
            });
  font->current = font->restore;
}

float ink_right(const wText& t) {
  float reach = float(t.x);
  if (t.text == nullptr) return reach;
  const gFont& font = *t.font;
  const FontStyle& look = t.primary;
  // Each glyph's reach adds the top slant, and the pen advances by the glyph plus the letter gap,
  // both scaled by xscale.
  const float slant = float(look.top_slant) * look.xscale, gap = look.lspace * look.xscale;
  // Only a shadow cast to the right extends the reach.
  const float shadow = float(look.shadow_dx > 0 ? look.shadow_dx : 0);
  const TextBox box{t.x, t.y, t.width, t.text_indent, t.wspace, line_step(font, look)};
  walk_text(t.text, box, advance_in(font, look), Walk::kDraw,
            [&](const unsigned char* word, std::int32_t count, float word_x, float) {
              float px = float(trunc_to_int32(word_x));  // where Draw puts the pen
              for (std::int32_t i = 0; i < count; ++i) {
                if (word[i] <= 8) continue;  // colour codes draw nothing
                const float w = font.glyph_width[word[i]] * look.xscale;
                // With pen 10, glyph 6, slant 2 and shadow 1, the reach is 19.
                reach = std::max(reach, px + slant + w + shadow);
                px += w + gap;
              }
            });
  return reach;
}

std::int32_t line_pitch(const wText& t) { return line_step(*t.font, t.primary); }

void fit_width_to_ink(wText& t) {
  // On this pass no word wraps, so ink_right sees every word on one line.
  t.width = std::numeric_limits<std::int32_t>::max() / 2;  // one line, however long
  t.SetText(t.text);
  // The ink from x rounded up, plus 2 units: ink reaching 57.3 with x at 10 gives 58 - 10 + 2 =
  // 50.
  t.width = clamp_to_int32(std::int64_t(std::ceil(ink_right(t))) - t.x + 2);
  // This second measure makes height follow the final width.
  t.SetText(t.text);
}

bool wText::HitTest(std::int32_t px, std::int32_t py) const {
  // A text shorter than hit_height gets a taller hit area, split with the odd unit below: height
  // 10, hit_height 15 give grow 5, top y - 2, bottom y + 13.
  const std::int64_t grow = std::max<std::int64_t>(std::int64_t{hit_height} - height, 0);
  const std::int64_t top = std::int64_t{y} - grow / 2, bottom = std::int64_t{y} + height + (grow - grow / 2);
  return x <= px && px < std::int64_t{x} + width && top <= py && py < bottom;
}

void wText::ApplyStyle(const TextStyle& style) {
  // A width or hit_height of 0 and other fields of -1 keep the current value; both looks are
  // always replaced, and height is re-measured only when a new text is given.
  if (style.width != 0) width = style.width;
  if (style.x != -1) x = style.x;
  if (style.y != -1) y = style.y;
  if (style.text_indent != -1) text_indent = style.text_indent;
  if (style.wspace != -1) wspace = style.wspace;
  if (style.hit_height != 0) hit_height = style.hit_height;
  primary = style.primary;
  secondary = style.secondary;
  if (style.text != nullptr) SetText(style.text);
}

// ---------------------------------------------------------------- visibility

void wText::Show() {
  visible = true;
  // The highlight follows the last known pointer position, so a widget shown under the pointer
  // starts highlighted.
  highlighted = HitTest(state_.pointer_x, state_.pointer_y);
  if (self_drawn) request_repaint(state_);
}

void wText::Hide() {
  visible = false;
  if (self_drawn) request_repaint(state_);
}

// ---------------------------------------------------------------- events

void wText::OnEvent(const CtlEvent& event) {
  // A hidden widget ignores every event, kDraw included.
  if (!visible) return;
  switch (event.kind) {
    case CtlEvent::kMove: OnMove(event); break;
    case CtlEvent::kPress: OnPress(event); break;
    case CtlEvent::kRelease: OnRelease(event); break;
    case CtlEvent::kDraw:
      if (self_drawn) Draw();
      break;
    default: break;
  }
}

void wText::SetHighlighted(bool value) {
  // A repaint is requested only when the highlight actually changes.
  if (self_drawn && value != highlighted) request_repaint(state_);
  highlighted = value;
}

void wText::OnMove(const CtlEvent& event) { SetHighlighted(HitTest(event.x, event.y)); }

void wText::OnPress(const CtlEvent& event) {
  if (event.button != 1 || !HitTest(event.x, event.y)) return;
  pressed = true;
  SetHighlighted(true);
}

// The action runs before pressed is cleared and before the remaining widgets
// see the release.
void wText::OnRelease(const CtlEvent& event) {
  // A click needs an armed press and a release inside; any release disarms, whichever button.
  if (event.button == 1 && HitTest(event.x, event.y) && pressed && on_click != nullptr)
    on_click(click_arg);
  pressed = false;
}

}  // namespace vorlix

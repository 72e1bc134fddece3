/*
 * Widgets of the main window drawn through the Renderer: a background picture filling the window,
 * a caption bar whose text look follows the pointer, a framed picture screen carrying two texts, a
 * pair that shows one or both screens, and an overlay that fills the window and calls on_dismiss
 * on a press outside its buttons. Each widget draws itself when it receives kDraw. Changes of
 * visible state call request_repaint on the host state. Pictures are drawn unblended under a white
 * colour, and blending is switched back on before returning, for the blended text and fills drawn
 * after them.
 */
#include "toolkit/frame_widgets.h"

#include <cassert>

#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

namespace {

// ---------------------------------------------------------------- picture quads

constexpr Rgba kWhite{255, 255, 255, 255};

// An upright picture quad over the corners (left, top) to (right, bottom),
// s running 0 to 1 from left to right, or 1 to 0 when mirrored.
void picture_quad(Renderer& renderer, std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom, bool mirrored = false) {
  const float l = float(left), t = float(top), r = float(right), b = float(bottom);
  // When mirrored, s runs 1 to 0, so the picture's left edge is sampled at the quad's right.
  const float s0 = mirrored ? 1.0f : 0.0f, s1 = 1.0f - s0;
  const Vertex corners[4] = {{l, t, s0, 0}, {r, t, s1, 0}, {r, b, s1, 1}, {l, b, s0, 1}};
  // A white tint leaves the texture's colours as they are.
  renderer.set_color(kWhite);
  renderer.draw_quad(corners);
}

// The picture rectangle (left, top, width, height): its far corner lies
// width - 1 and height - 1 from the near one. Drawn opaque, unblended.
void draw_picture(Renderer& renderer, std::uint32_t texture, std::int64_t left, std::int64_t top,
                  std::int64_t width, std::int64_t height) {
  renderer.set_blending(false);
  renderer.bind_texture(texture);
  // For example left 0 and width 640 put the right edge at 639.
  picture_quad(renderer, left, top, left + width - 1, top + height - 1);
  renderer.set_blending(true);
}

// The two caption looks differ only in colour; the shadow is translucent black, offset 2 pixels
// down and right.
FontStyle caption_look(Rgba color) {
  FontStyle look;
  look.color = color;
  look.shadow = {0, 0, 0, 192};
  look.shadow_dx = 2;
  look.shadow_dy = 2;
  look.top_slant = 4;
  look.xscale = 1.5f;
  look.yscale = 1.5f;
  look.lspace = 1.2f;
  return look;
}

}  // namespace

// ---------------------------------------------------------------- wBasement

wBasement::wBasement(const UiHost& host, gTexture24* texture)
    : height(host.window_height), width(host.window_width), texture(texture), renderer_(host.renderer) {
  assert(texture != nullptr && "the background needs its picture");
}

void wBasement::Draw() { draw_picture(renderer_, texture->texture, 0, 0, width, height); }

void wBasement::OnEvent(const CtlEvent& event) {
  if (event.kind == CtlEvent::kDraw) Draw();
}

// ---------------------------------------------------------------- wWinCaption

wWinCaption::wWinCaption(const UiHost& host, gFont* font, gTexture24* texture, std::int32_t height)
    : font(font),
      texture(texture),
      height(height),
      width(host.window_width),
      caption("Caption Widget"_cp1251),
      primary(caption_look({0, 255, 0, 255})),
      secondary(caption_look({255, 0, 0, 255})),
      renderer_(host.renderer),
      state_(host.state) {
  assert(font != nullptr && texture != nullptr && "the caption needs its font and bar picture");
}

void wWinCaption::Draw() {
  draw_picture(renderer_, texture->texture, 0, 0, width, height);
  // DrawString expects the caller to bind the sheet, and the bar picture's texture is still bound
  // at this point.
  renderer_.bind_texture(font->sheet->texture);
  font->current = hover ? secondary : primary;
  font->DrawString(text_x, text_y, caption, kCaptionBytes);
}

void wWinCaption::ApplyStyle(const TextStyle& style) {
  // A height of 0 or a position of -1 keeps the current value; both looks are always replaced, the
  // text only when one is given.
  if (style.height != 0) height = style.height;
  if (style.x != -1) text_x = style.x;
  if (style.y != -1) text_y = style.y;
  primary = style.primary;
  secondary = style.secondary;
  if (style.text != nullptr) caption = style.text;
}

void wWinCaption::OnEvent(const CtlEvent& event) {
  if (event.kind == CtlEvent::kMove) {
    // Pointer positions in the bars beside the interface lie outside the
    // logical space, above or beside the bar.
    bool over = event.x >= 0 && event.x < width && event.y >= 0 && event.y < height;
    // Repainting only when hover flips keeps pointer moves within the bar from causing repaints.
    if (over != hover) request_repaint(state_);
    hover = over;
  } else if (event.kind == CtlEvent::kDraw) {
    Draw();
  }
}

// ---------------------------------------------------------------- wScreen

wScreen::wScreen(const UiHost& host, wText* top_text, wText* bottom_text, gTexture24* picture,
                 gTexture24* frame)
    : top_text(top_text), bottom_text(bottom_text), picture(picture), frame(frame),
      renderer_(host.renderer) {
  assert(top_text && bottom_text && picture && frame && "a screen needs its texts and pictures");
}

void wScreen::ApplyStyle(const TextStyle& style) {
  // Same sentinels as the caption; only top_text takes the looks, and bottom_text keeps its own.
  if (style.width != 0) width = style.width;
  if (style.height != 0) height = style.height;
  if (style.x != -1) x = style.x;
  if (style.y != -1) y = style.y;
  primary = style.primary;
  secondary = style.secondary;
  top_text->primary = style.primary;
  top_text->secondary = style.secondary;
}

void wScreen::LayoutTexts() {
  // Sums are taken in 64 bits and clamped, so extreme configured values saturate. For example x =
  // 10 and border = 4 give an inner x of 15.
  const std::int32_t inner_x = clamp_to_int32(std::int64_t{x} + border + 1);
  const std::int32_t inner_width = clamp_to_int32(std::int64_t{width} - 2 * std::int64_t{border});
  top_text->x = inner_x;
  top_text->y = clamp_to_int32(std::int64_t{y} + border + 1);
  top_text->width = inner_width;
  bottom_text->x = inner_x;
  bottom_text->width = inner_width;
  // The bottom text ends on the lower inner edge. For example y = 10, height = 100 and border = 4
  // give an edge of 105; a pitch of 16 * 1.5 = 24 puts the text at 81.
  const float pitch = bottom_text->font->line_height * bottom_text->primary.yscale;
  const std::int64_t lower_inner_edge = std::int64_t{y} + height - border - 1;
  bottom_text->y = trunc_to_int32(double(lower_inner_edge) - double(pitch));
}

void wScreen::Draw() {
  // right and bottom are inclusive, as in draw_picture.
  const std::int64_t left = x, top = y, right = left + width - 1, bottom = top + height - 1;
  renderer_.set_blending(false);
  renderer_.bind_texture(frame->texture);
  picture_quad(renderer_, left, top, right, bottom);
  renderer_.bind_texture(picture->texture);
  // The picture is inset by the border inside the frame and mirrored when flip is set.
  picture_quad(renderer_, left + border, top + border, right - border, bottom - border, flip);
  renderer_.set_blending(true);
  top_text->Draw();
  bottom_text->Draw();
}

// ---------------------------------------------------------------- wScreen2

wScreen2::wScreen2(const UiHost& host, wScreen* screen_a, wScreen* screen_b)
    : screen_a(screen_a), screen_b(screen_b), state_(host.state) {
  assert(screen_a && screen_b && "the pair needs both screens");
}

void wScreen2::ShowA() {
  show_a = true;
  request_repaint(state_);
}

void wScreen2::ShowB() {
  show_b = true;
  request_repaint(state_);
}

void wScreen2::HideB() {
  show_b = false;
  request_repaint(state_);
}

void wScreen2::Draw() {
  if (show_a) screen_a->Draw();
  // B is drawn after A, so it covers A wherever they overlap.
  if (show_b) screen_b->Draw();
}

void wScreen2::OnEvent(const CtlEvent& event) {
  if (event.kind == CtlEvent::kDraw) Draw();
}

// ---------------------------------------------------------------- wOverlay

wOverlay::wOverlay(const UiHost& host)
    : width(host.window_width), height(host.window_height), state_(host.state), fill_(host.renderer) {}

void wOverlay::Release(bool all_following) {
  ReleaseLinks(all_following);
  fill_.Release();
}

void wOverlay::HandleEvent(const CtlEvent& event, bool children_first) {
  // A hidden overlay passes no event to itself or its children, so it draws nothing and its
  // buttons take no press.
  if (visible) ORVCTL_Base::HandleEvent(event, children_first);
}

void wOverlay::Show() {
  visible = true;
  request_repaint(state_);
}

void wOverlay::Hide() {
  visible = false;
  request_repaint(state_);
}

void wOverlay::Draw() {
  // The whole window is filled first, then the box over it, and the box only when both of its
  // sides are positive.
  fill_.Fill(fill, 0, 0, float(width), float(height));
  if (box_width > 0 && box_height > 0)
    fill_.Fill(box_fill, float(box_x), float(box_y), float(box_width), float(box_height));
}

bool wOverlay::OnAButton(const CtlEvent& event) const {
  for (const wText* button : buttons)
    if (button && button->visible && button->on_click && button->HitTest(event.x, event.y)) return true;
  return false;
}

// A press anywhere outside the buttons dismisses with 0; without on_dismiss, presses do nothing
// here.
void wOverlay::OnEvent(const CtlEvent& event) {
  if (event.kind == CtlEvent::kDraw)
    Draw();
  else if (event.kind == CtlEvent::kPress && on_dismiss && !OnAButton(event))
    on_dismiss(0);
}

}  // namespace vorlix

#include "shell/interface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "config/byte_stream.h"
#include "flow/credits.h"
#include "flow/flow.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"
#include "toolkit/frame_widgets.h"
#include "toolkit/text_widget.h"

namespace vorlix {

using namespace literals;

// ---------------------------------------------------------------- stages

template <class T, class... Args>
T* Interface::make(ORVCTL_Base* parent, Args&&... args) {
  if (stage_ == refuse_stage_) return nullptr;
  std::unique_ptr<T> object(new (std::nothrow) T(std::forward<Args>(args)...));
  if (!object) return nullptr;
  if (!object->valid) {
    object->Release(false);
    return nullptr;
  }
  Attach(object.get(), parent);
  T* made = object.get();
  owned_.push_back(std::move(object));
  return made;
}

wText* Interface::make_text(const UiHost& host, bool self_drawn) {
  return make<wText>(widgets_.basement, host, interface_font, self_drawn);
}

// Stages 0 to 7: the image loader, the font and the five picture textures.
bool Interface::create_resources(const UiHost& host) {
  Renderer& r = host.renderer;
  if (!(image_loader = make<MainGraphic>(&root_))) return false;
  ++stage_;
  if (!(glyph_sheet = make<gTexture8>(image_loader, image_loader, r))) return false;
  ++stage_;
  if (!(interface_font = make<gFont>(glyph_sheet, glyph_sheet, r))) return false;
  ++stage_;
  for (gTexture24** texture : {&caption_texture, &background_texture, &frame_texture, &picture_texture_a,
                               &picture_texture_b}) {
    if (!(*texture = make<gTexture24>(image_loader, image_loader, r))) return false;
    ++stage_;
  }
  return true;
}

// Stages 8 to 17: the background, the caption and the text widgets; a group
// of widgets is one stage.
bool Interface::create_controls(const UiHost& host) {
  Widgets& w = widgets_;
  if (!(w.basement = make<wBasement>(image_loader, host, background_texture))) return false;
  ++stage_;
  if (!(w.win_caption = make<wWinCaption>(w.basement, host, interface_font, caption_texture, 32))) return false;
  ++stage_;
  for (wText** single : {&w.intro_text, &w.credits_button, &w.credits_heading, &w.exit_button, &w.main_button}) {
    if (!(*single = make_text(host, true))) return false;
    ++stage_;
  }
  for (wText*& button : w.answer_buttons)
    if (!(button = make_text(host, true))) return false;
  ++stage_;
  for (wText*& entry : w.credits_entries)
    if (!(entry = make_text(host, true))) return false;
  ++stage_;
  for (ReviewRow& row : w.review)
    for (wText** part : {&row.question, &row.answer, &row.comment})
      if (!(*part = make_text(host, true))) return false;
  ++stage_;
  return true;
}

// Stages 18 to 29: each screen after its two texts, the pair, the verdict texts.
bool Interface::create_screens(const UiHost& host) {
  Widgets& w = widgets_;
  for (auto [screen, picture] : {std::pair{&w.screen_a, picture_texture_a}, {&w.screen_b, picture_texture_b}}) {
    wText* top = make_text(host, false);
    if (!top) return false;
    ++stage_;
    wText* bottom = make_text(host, false);
    if (!bottom) return false;
    ++stage_;
    if (!(*screen = make<wScreen>(w.basement, host, top, bottom, picture, frame_texture))) return false;
    ++stage_;
  }
  if (!(w.screen_pair = make<wScreen2>(w.basement, host, w.screen_a, w.screen_b))) return false;
  ++stage_;
  for (wText** text : {&w.verdict_heading, &w.first_caption, &w.first_comment, &w.second_caption,
                       &w.second_comment}) {
    if (!(*text = make_text(host, true))) return false;
    ++stage_;
  }
  return true;
}

// Stage 30: the status line, the back button, the answer marks, the whole
// ranking and the quotes of what decided the verdict below the background;
// the question before leaving on a layer of its own beside it, which the
// frame draws after everything else.
bool Interface::create_additions(const UiHost& host) {
  Widgets& w = widgets_;
  if (!(w.status_line = make_text(host, true)) || !(w.back_button = make_text(host, true))) return false;
  for (wText*& mark : w.answer_marks)
    if (!(mark = make_text(host, true))) return false;
  for (wText** single : {&w.ranking_button, &w.ranking_heading, &w.decisive_heading})
    if (!(*single = make_text(host, true))) return false;
  for (wText*& quote : w.decisive_quotes)
    if (!(quote = make_text(host, true))) return false;
  for (wText** single : {&w.tie_line, &w.verdict_button, &w.keys_hint, &w.card_title})
    if (!(*single = make_text(host, true))) return false;
  // The pair of screens draws its labels after its pictures.
  for (wText*& label : w.split_labels)
    if (!(label = make<wText>(w.screen_pair, host, interface_font, true))) return false;
  if (!(w.ranking_chart = make<wBarChart>(w.basement, host, interface_font))) return false;
  if (!(layout_background_texture = make<gTexture24>(image_loader, image_loader, host.renderer))) return false;
  LeavePrompt& p = w.leave_prompt;
  if (!(p.layer = make<wOverlay>(image_loader, host))) return false;
  for (wText** part : {&p.heading, &p.text, &p.stay, &p.leave})
    if (!(*part = make<wText>(p.layer, host, interface_font, true))) return false;
  ++stage_;
  return true;
}

int Interface::create(const UiHost& host, int refuse_stage) {
  refuse_stage_ = refuse_stage;
  ui_ = &host.state;
  stage_ = 0;
  owned_.reserve(120);
  if (create_resources(host) && create_controls(host) && create_screens(host)) create_additions(host);
  return stage_;
}

void Interface::release() { root_.Release(false); }

ORVCTL_Base* Interface::shown_overlay() const {
  const wOverlay* layer = widgets_.leave_prompt.layer;
  return layer && layer->visible ? widgets_.leave_prompt.layer : nullptr;
}

// ---------------------------------------------------------------- caption notes

namespace {

// The caption's look at the size of a text of the panels, in the note's colour.
FontStyle note_look(FontStyle look, bool good) {
  look.color = good ? Rgba{255, 255, 0, 255} : Rgba{255, 70, 70, 255};
  look.top_slant = 2;
  look.xscale = look.yscale = 1.0f;
  return look;
}

// The width of a note's line in a look.
float note_width(const gFont& font, const FontStyle& look, const char* text) {
  float width = float(look.top_slant) * look.xscale + float(look.shadow_dx);
  for (const unsigned char* b = reinterpret_cast<const unsigned char*>(text); *b != 0; ++b)
    if (*b > 8) width += (font.glyph_width[*b] + look.lspace) * look.xscale;
  return width;
}

}  // namespace

bool Interface::caption_note_fits(const char* text) const {
  const wWinCaption& bar = *widgets_.win_caption;
  if (std::strlen(text) > kCaptionBytes) return false;
  // As far from the bar's right end as the caption starts from its left one.
  return 2 * float(caption_text_x_) + note_width(*bar.font, note_look(caption_primary_, true), text) <=
         float(bar.width);
}

void Interface::show_caption_note(const char* text, bool good) {
  wWinCaption& bar = *widgets_.win_caption;
  bar.primary = bar.secondary = note_look(caption_primary_, good);
  // A note too long for a narrow bar even in its shortest form is narrowed
  // to the bar rather than run past its end.
  const float shadow = float(bar.primary.shadow_dx);  // the part of the width that does not scale
  const float room = float(bar.width) - 2 * float(caption_text_x_) - shadow;
  const float width = note_width(*bar.font, bar.primary, text) - shadow;
  if (width > room && room > 0) {
    bar.primary.xscale *= room / width;
    bar.secondary = bar.primary;
  }
  bar.caption = caption_note_ = text;
  bar.text_x = caption_text_x_;
  // One line of the note's size, in the middle of the bar.
  bar.text_y = clamp_to_int32((std::int64_t{bar.height} - std::int64_t(bar.font->line_height)) / 2);
  request_repaint(*ui_);
}

void Interface::restore_caption() {
  if (caption_note_ == nullptr) return;
  wWinCaption& bar = *widgets_.win_caption;
  bar.caption = caption_text_;
  bar.primary = caption_primary_;
  bar.secondary = caption_secondary_;
  bar.text_x = caption_text_x_;
  bar.text_y = caption_text_y_;
  caption_note_ = nullptr;
  request_repaint(*ui_);
}

// ---------------------------------------------------------------- images

namespace {

// Why a picture file did not load: what the file reader says of it (a
// missing file, a FIFO, a file over the limit), else that it does not decode.
std::string why_not_loaded(const std::string& path, const char* what) {
  std::string why;
  if (!read_file_bytes(path, kMaxPictureFileBytes, &why)) return path + ": " + why;
  return path + ": " + what;
}

}  // namespace

bool Interface::load_images(const std::filesystem::path& data_root) {
  static constexpr const char* kPicture = "not a JPEG or PNG picture that can be decoded";
  const struct {
    const char* file;
    bool (*load)(Interface&, const std::string&);
    const char* what;
  } images[] = {
      {"intf_gfx/font.bmp", [](Interface& i, const std::string& p) { return i.interface_font->Load(p); },
       "not a 256 x 256 BMP font sheet"},
      {"intf_gfx/wincapt.jpg", [](Interface& i, const std::string& p) { return i.caption_texture->Load(p); },
       kPicture},
      {"intf_gfx/screen.jpg", [](Interface& i, const std::string& p) { return i.frame_texture->Load(p); }, kPicture},
      {"intf_gfx/backgr.jpg", [](Interface& i, const std::string& p) { return i.background_texture->Load(p); },
       kPicture},
      {"intf_gfx/terminal.jpg", [](Interface& i, const std::string& p) { return i.picture_texture_a->Load(p); },
       kPicture},
      {"intf_gfx/terminal.jpg", [](Interface& i, const std::string& p) { return i.picture_texture_b->Load(p); },
       kPicture},
  };
  load_failure_.clear();
  for (const auto& image : images) {
    const std::string path = (data_root / image.file).string();
    if (!image.load(*this, path)) {
      load_failure_ = why_not_loaded(path, image.what);
      return false;
    }
  }
  return true;
}

void Interface::use_background(const std::filesystem::path& data_root, const char* path) {
  wBasement& basement = *widgets_.basement;
  basement.texture = background_texture;
  if (path == nullptr || path[0] == '\0' || layout_background_texture == nullptr) return;
  std::string relative = path;
  std::replace(relative.begin(), relative.end(), '\\', '/');  // a path written the Windows way
  const std::string file = (data_root / relative).string();
  if (layout_background_texture->file != file && !layout_background_texture->Load(file)) return;
  basement.texture = layout_background_texture;
  request_repaint(*ui_);
}

// ---------------------------------------------------------------- widget looks

namespace {

// A look of the bring-up: every field of a FontStyle except the letter gap,
// which keeps the widget's own value.
struct Look {
  Rgba color;
  std::int32_t shadow_d = 2;
  std::int32_t top_slant = 0;
  float scale = 1.0f;
};

constexpr Rgba kWhite{255, 255, 255, 255}, kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255},
    kYellow{255, 255, 0, 255};
constexpr Look kWhiteLook{kWhite}, kGreenLook{kGreen}, kRedLook{kRed}, kYellowLook{kYellow};
constexpr Look kButtonGreen{kGreen, 2, 4, 1.2f}, kButtonRed{kRed, 2, 4, 1.2f};
constexpr Look kPercentLook{kRed, 3, 3, 2.5f};

void set_look(FontStyle& target, const Look& look) {
  target.color = look.color;
  target.shadow = {0, 0, 0, 192};
  target.shadow_dx = look.shadow_d;
  target.shadow_dy = look.shadow_d;
  target.top_slant = look.top_slant;
  target.xscale = look.scale;
  target.yscale = look.scale;
}

void set_looks(wText& text, const Look& primary, const Look& secondary) {
  set_look(text.primary, primary);
  set_look(text.secondary, secondary);
}

// The usual order of a text widget: visible; y, x, width; looks; indent;
// text; action; style.
struct TextSetup {
  bool visible;
  std::int32_t x, y, width;
  Look primary, secondary;
  std::int32_t indent;
  const char* text;
  ClickAction action;
  const TextStyle& style;
};

void set_up_text(wText& t, const TextSetup& s) {
  t.visible = s.visible;
  t.y = s.y, t.x = s.x, t.width = s.width;
  set_looks(t, s.primary, s.secondary);
  t.text_indent = s.indent;
  t.SetText(s.text);
  t.on_click = s.action;
  t.click_arg = 0;
  t.ApplyStyle(s.style);
}

// The two buttons at the bottom, whose action comes right after the width.
void set_up_bottom_button(wText& t, std::int32_t x, ClickAction action, const TextStyle& style) {
  t.visible = true;
  t.y = 330, t.x = x, t.width = 128;
  t.on_click = action;
  t.click_arg = 0;
  set_looks(t, kButtonGreen, kButtonRed);
  t.text_indent = 0;
  t.SetText(style.text);
  t.ApplyStyle(style);
}

// The verdict texts: no text of their own until the verdict.
void set_up_verdict_text(wText& t, std::int32_t y, const Look& look, bool zero_indent, const TextStyle& style) {
  if (y >= 0) t.y = y;
  t.x = 330, t.width = 300;
  set_looks(t, look, look);
  t.visible = false;
  if (zero_indent) t.text_indent = 0;
  t.ApplyStyle(style);
}

// The credits heading and entries: green, yellow under the pointer.
void set_up_credits_look(wText& t) {
  t.x = 330, t.width = 300;
  set_looks(t, kGreenLook, kGreenLook);
  t.secondary.color = kYellow;
  t.visible = false;
  t.text_indent = 0;
}

void set_up_screen(wScreen& screen, std::int32_t x, std::int32_t y, std::int32_t size, const TextStyle& style) {
  screen.y = y, screen.x = x, screen.width = size, screen.height = size, screen.border = 5;
  screen.ApplyStyle(style);
  screen.top_text->primary = screen.primary;
  screen.top_text->secondary = screen.primary;
  screen.LayoutTexts();
}

// The right-hand panel of the backdrop, just inside its frame, unless the
// style "panel" places it.
constexpr std::int32_t kPanelX = 325, kPanelY = 41, kPanelWidth = 308, kPanelHeight = 267;

// A button of the question before leaving, in the place and look of a
// button of the bottom row.
void copy_button(wText& t, const wText& model, const char* text, ClickAction action) {
  t.x = model.x, t.y = model.y, t.width = model.width;
  t.primary = model.primary, t.secondary = model.secondary;
  t.text_indent = model.text_indent, t.wspace = model.wspace;
  t.hit_height = model.hit_height;
  t.on_click = action;
  t.click_arg = 0;
  t.SetText(text);
  t.visible = true;
}

void show_sample_text(wText& text, const char* sample) {
  text.SetText(sample);
  text.text_indent = 0;
  text.visible = true;
}

// Between the main button and the small buttons left of it, and between
// those and the credits button; far enough that a hurried click does not
// take the wrong one.
constexpr std::int64_t kBottomGap = 30, kSmallButtonGap = 14;

}  // namespace

// ---------------------------------------------------------------- widget configuration

void Interface::configure(const Configuration& config) {
  const StyleSet& st = config.styles;
  Widgets& w = widgets_;
  w.basement->width = config.settings.window_width;
  w.basement->height = config.settings.window_height;
  w.win_caption->width = config.settings.window_width;
  w.win_caption->caption = st.wincaption.text;
  w.win_caption->ApplyStyle(st.wincaption);

  set_up_text(*w.credits_button, {true, 10, 320, 300, kWhiteLook, kWhiteLook, 0, st.txtb_copy.text,
                                  show_credits_action, st.txtb_copy});
  set_up_text(*w.intro_text, {true, 330, 48, 300, kWhiteLook, kWhiteLook, 10, st.txt_intro.text, nullptr,
                              st.txt_intro});
  set_up_bottom_button(*w.exit_button, 500, exit_action, st.txtb_exit);
  set_up_bottom_button(*w.main_button, 330, restart_action, st.txtb_start);
  for (int i = 0; i < kAnswerButtons; ++i)
    set_up_text(*w.answer_buttons[i], {false, 330, 48 + 16 * i, 300, kWhiteLook, kGreenLook, 10,
                                       "* А что? Тоже вариант"_cp1251, nullptr, st.txtb_vars});
  for (ReviewRow& row : w.review) {
    for (wText* part : {row.question, row.answer, row.comment}) part->visible = false;
    row.question->SetText("Вопрос"_cp1251);
    row.answer->SetText("Ответ"_cp1251);
    row.comment->SetText("Комментарий специалиста"_cp1251);
    row.question->ApplyStyle(st.txt_aquestion);
    row.answer->ApplyStyle(st.txt_aanswer);
    row.comment->ApplyStyle(st.txt_acomment);
  }
  configure_screens(config);
  configure_verdict_and_credits(config);
  if (w.status_line) configure_additions(config);
  caption_text_ = w.win_caption->caption;
  caption_primary_ = w.win_caption->primary;
  caption_secondary_ = w.win_caption->secondary;
  caption_text_x_ = w.win_caption->text_x;
  caption_text_y_ = w.win_caption->text_y;
}

namespace {

// A small button in its style: where the style places it, else with its
// ink ending at `right` and its baseline level with that of `beside` (on
// its line); its box as wide as its ink unless the style says.
void place_small_button(wText& button, const TextStyle& style, const wText& beside, std::int64_t right) {
  button.x = 0;
  button.ApplyStyle(style);
  fit_width_to_ink(button);
  if (style.x == -1) button.x = clamp_to_int32(right - (std::int64_t{button.width} - 2));
  if (style.width != 0) button.width = style.width;
  if (style.y == -1) {
    const float rise = beside.font->line_height * (beside.primary.xscale - button.primary.xscale);
    button.y = clamp_to_int32(std::int64_t{beside.y} + std::int64_t(rise));
  }
  button.visible = false;
}

// Whether two boxes share a row of the screen.
bool on_one_row(const wText& a, const wText& b) {
  return std::int64_t{a.y} < bottom_of(b) && std::int64_t{b.y} < bottom_of(a);
}

}  // namespace

// The status line just under the credits button. Right of them, well apart
// from the main button: the back button on the credits button's line, whose
// box ends before it, and under it the way on to the verdict from the
// review, on the status line's. The marks in the answers' look, dimmed; the
// question before leaving over the right-hand panel, with its buttons where
// the main and exit buttons stand.
void Interface::configure_additions(const Configuration& config) {
  const StyleSet& st = config.styles;
  Widgets& w = widgets_;
  wText& credits = *w.credits_button;
  constexpr Rgba kMarkColor{150, 170, 180, 255};
  wText& status = *w.status_line;
  status.x = credits.x;
  status.y = clamp_to_int32(std::int64_t{credits.y} + credits.height + 1);
  status.width = clamp_to_int32(std::int64_t{w.main_button->x} - credits.x - 4);
  status.ApplyStyle(st.txt_status);
  status.visible = false;
  status.SetText(nullptr);

  const std::int64_t right = std::int64_t{w.main_button->x} - kBottomGap;
  wText& back = *w.back_button;
  place_small_button(back, st.txtb_back, credits, right);
  back.on_click = take_back_action;
  // The credits button's box ends with its text, and before the back button
  // where that shares its row.
  fit_width_to_ink(credits);
  if (on_one_row(credits, back) && back.x > credits.x)
    credits.width = clamp_to_int32(std::clamp<std::int64_t>(std::int64_t{back.x} - kSmallButtonGap - credits.x, 0,
                                                            credits.width));
  wText& forward = *w.verdict_button;
  place_small_button(forward, st.txtb_onward, status, right);
  forward.on_click = verdict_action;

  wText& keys = *w.keys_hint;
  keys.x = w.intro_text->x, keys.width = w.intro_text->width;
  keys.ApplyStyle(st.txt_keys);
  keys.visible = false;

  wText& title = *w.card_title;
  title.primary = title.secondary = credits.primary;
  title.x = credits.x, title.y = credits.y, title.width = clamp_to_int32(std::int64_t{w.exit_button->x} +
                                                                        w.exit_button->width - credits.x);
  title.text_indent = 0;
  title.visible = false;

  for (wText* mark : w.answer_marks) {
    mark->primary = mark->secondary = w.answer_buttons[0]->primary;
    mark->primary.color = mark->secondary.color = kMarkColor;
    mark->primary.xscale *= 0.85f, mark->primary.yscale *= 0.85f;
    mark->secondary = mark->primary;
    mark->text_indent = 0;
    mark->width = 40;
    mark->visible = false;
  }

  LeavePrompt& p = w.leave_prompt;
  p.layer->width = config.settings.window_width;  // it dims the whole window
  p.layer->height = config.settings.window_height;
  const TextStyle& panel = st.panel;
  p.layer->box_x = panel.x != -1 ? panel.x : kPanelX;
  p.layer->box_y = panel.y != -1 ? panel.y : kPanelY;
  p.layer->box_width = panel.width != 0 ? panel.width : kPanelWidth;
  p.layer->box_height = panel.height != 0 ? panel.height : kPanelHeight;
  for (auto [text, style] : {std::pair{p.heading, &st.txt_res_cap}, {p.text, &st.txt_comm_A}}) {
    text->x = clamp_to_int32(std::int64_t{p.layer->box_x} + 7);
    text->width = clamp_to_int32(std::int64_t{p.layer->box_width} - 14);
    text->primary = text->secondary = style->primary;
    text->text_indent = 0;
    if (style->wspace != -1) text->wspace = style->wspace;
    text->visible = true;
  }
  copy_button(*p.stay, *w.main_button, "Остаться"_cp1251, stay_action);
  copy_button(*p.leave, *w.exit_button, w.exit_button->text, exit_action);
  p.layer->buttons[0] = p.stay;
  p.layer->buttons[1] = p.leave;
  p.layer->on_dismiss = stay_action;
  configure_ranking(config);
}

// The ranking's page and the quotes take the verdict's column: the heading's
// place, the descriptions' width; their styles may move them.
void Interface::configure_ranking(const Configuration& config) {
  const StyleSet& st = config.styles;
  Widgets& w = widgets_;
  const wText& heading = *w.verdict_heading;
  auto set_up = [&heading](wText& t, const TextStyle& style) {
    t.x = heading.x, t.y = heading.y, t.width = heading.width;
    t.ApplyStyle(style);
    t.visible = false;
  };
  set_up(*w.ranking_button, st.txtb_ranking);
  w.ranking_button->on_click = ranking_action;
  set_up(*w.ranking_heading, st.txt_rank_cap);
  set_up(*w.decisive_heading, st.txt_decisive_cap);
  for (wText* quote : w.decisive_quotes) set_up(*quote, st.txt_decisive);
  set_up(*w.tie_line, st.txt_decisive);
  for (wText* label : w.split_labels) {
    set_up(*label, st.txt_decisive);
    label->width = w.screen_b->width;
  }

  wBarChart& chart = *w.ranking_chart;
  const TextStyle& rows = st.txt_rank_row;
  chart.x = rows.x != -1 ? rows.x : heading.x;
  chart.width = rows.width != 0 ? rows.width : heading.width;
  chart.primary = rows.primary;
  chart.secondary = rows.secondary;
  chart.visible = false;
}

void Interface::configure_screens(const Configuration& config) {
  const StyleSet& st = config.styles;
  Widgets& w = widgets_;
  set_looks(*w.screen_a->top_text, kGreenLook, kGreenLook);
  set_looks(*w.screen_a->bottom_text, kPercentLook, kPercentLook);
  set_up_screen(*w.screen_a, 30, 42, 266, st.ScreenA);
  set_looks(*w.screen_b->top_text, kGreenLook, kGreenLook);
  set_looks(*w.screen_b->bottom_text, kPercentLook, kPercentLook);
  set_up_screen(*w.screen_b, 168, 180, 138, st.ScreenB);
  w.screen_pair->show_a = true;
  w.screen_pair->show_b = true;
  show_sample_text(*w.screen_a->top_text, "Добрый дракон, однозначно"_cp1251);
  show_sample_text(*w.screen_a->bottom_text, "50%");
  show_sample_text(*w.screen_b->top_text, "Злобный дракон, однозначно"_cp1251);
  show_sample_text(*w.screen_b->bottom_text, "50%");
}

void Interface::configure_verdict_and_credits(const Configuration& config) {
  const StyleSet& st = config.styles;
  Widgets& w = widgets_;
  set_up_verdict_text(*w.verdict_heading, 42, kRedLook, true, st.txt_res_cap);
  set_up_verdict_text(*w.first_caption, -1, kYellowLook, true, st.txt_res_capA);
  set_up_verdict_text(*w.first_comment, -1, kWhiteLook, false, st.txt_comm_A);
  set_up_verdict_text(*w.second_caption, -1, kYellowLook, true, st.txt_res_capB);
  set_up_verdict_text(*w.second_comment, -1, kWhiteLook, false, st.txt_comm_B);

  wText& heading = *w.credits_heading;
  set_up_credits_look(heading);
  heading.y = 42;
  heading.ApplyStyle(st.txt_copy_cap);
  heading.SetText(credits_heading_text());
  const wText* above = &heading;
  std::int32_t gap = 10;
  for (int i = 0; i < kCreditsEntries; ++i) {
    wText& entry = *w.credits_entries[i];
    set_up_credits_look(entry);
    entry.ApplyStyle(st.txt_authors);
    entry.on_click = open_link_action;
    entry.click_arg = i;
    entry.SetText(credits_table[i].text);
    entry.y = clamp_to_int32(std::int64_t{above->y} + above->height + gap);
    above = &entry;
    gap = 2;
  }
}

}  // namespace vorlix

#include "flow/screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "flow/orientation.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kDefaultPicture = "intf_gfx/terminal.jpg";
constexpr const char* kQuestionNumberFormat = "Вопрос №%d%s\n"_cp1251;
constexpr const char* kLastQuestionSuffix = " (и последний...)"_cp1251;
constexpr Rgba kQuestionColor{0, 255, 0, 255};
constexpr Rgba kChosenColor{0, 255, 0, 255};  // as the review shows the answers chosen
constexpr std::int64_t kQuestionMargin = 6;     // between a question's text and the picture's edges
constexpr std::int64_t kChoicesGap = 10;         // above the list of tests, and below it
// Each key stays on one line with what it does (\u00a0 is a blank that keeps them together).
constexpr const char* kKeysHint =
    "Клавиши: цифры\u00a0—\u00a0ответ, Enter\u00a0—\u00a0дальше, Backspace\u00a0—\u00a0назад, "
    "End\u00a0—\u00a0к\u00a0итогу, Tab\u00a0—\u00a0все\u00a0существа, F1\u00a0—\u00a0авторы, "
    "Esc\u00a0—\u00a0выход."_cp1251;

// ---------------------------------------------------------------- helpers

// Loads a picture of the data root into the screen; a picture that cannot be
// loaded leaves the one shown before. A picture the screen already shows is
// not decoded and uploaded again.
void load_picture(const Flow& flow, wScreen& screen, const std::string& path) {
  if (path.empty()) return;
  const std::string file = (flow.data_root / path).string();
  if (screen.picture->file == file) return;  // set only while the texture exists
  screen.picture->Load(file);
}

void set_both_looks(wText& text, const FontStyle& look) {
  text.primary = look;
  text.secondary = look;
}

void hide_all(wText* const* widgets, int count) {
  for (int i = 0; i < count; ++i) widgets[i]->Hide();
}

void hide_answer_buttons(Flow& flow) { hide_all(flow.w.answer_buttons, kAnswerButtons); }

// The introduction's text and its line on the keys.
void hide_introduction(Flow& flow) {
  flow.w.intro_text->Hide();
  flow.w.keys_hint->Hide();
}

void hide_credits_list(Flow& flow) {
  flow.w.credits_heading->Hide();
  hide_all(flow.w.credits_entries, kCreditsEntries);
}

void hide_review_rows(Flow& flow) {
  for (ReviewRow& row : flow.w.review) {
    row.question->Hide();
    row.answer->Hide();
    row.comment->Hide();
  }
}

void hide_verdict_texts(Flow& flow) {
  for (wText* text : {flow.w.verdict_heading, flow.w.first_caption, flow.w.first_comment,
                      flow.w.second_caption, flow.w.second_comment})
    text->Hide();
  hide_ranking_and_quotes(flow);
}

// The verdict texts and all four texts of the two screens.
void screen_texts_off(Flow& flow) {
  hide_verdict_texts(flow);
  for (wScreen* screen : {flow.w.screen_a, flow.w.screen_b}) {
    screen->top_text->Hide();
    screen->bottom_text->Hide();
  }
}

// The first screen alone, with the default picture and its top texts in the
// screens' own looks.
void reset_screen_looks(Flow& flow) {
  flow.w.screen_pair->ShowA();
  flow.w.screen_pair->HideB();
  show_default_picture(flow);
  set_both_looks(*flow.w.screen_a->top_text, flow.w.screen_a->primary);
  set_both_looks(*flow.w.screen_b->top_text, flow.w.screen_b->primary);
}

// The bottom text of a screen in the look of a question's number (the
// verdict's percentages are larger), placed on the screen's bottom line.
void set_line_look(wScreen& screen) {
  wText& bottom = *screen.bottom_text;
  bottom.primary.xscale = 1.2f;
  bottom.primary.yscale = 1.2f;
  bottom.secondary = bottom.primary;
  screen.LayoutTexts();
}

// Stacks a button from `top`: a target taller than its text (hit_height)
// reaches as far above the text as below it. Returns where the next one
// starts: `gap` below this text, or where this target ends when that is
// further, so that targets meet without overlapping and texts keep their gap.
std::int64_t stack_button(wText& button, std::int64_t top, std::int64_t gap) {
  const std::int64_t grow = std::max<std::int64_t>(std::int64_t{button.hit_height} - button.height, 0);
  button.y = clamp_to_int32(top + grow / 2);
  return top + std::max<std::int64_t>(std::int64_t{button.height} + gap, button.hit_height);
}

// Puts a widget `gap` units below the bottom of another.
void place_below(wText& widget, const wText& above, std::int32_t gap) {
  widget.y = clamp_to_int32(std::int64_t{above.y} + above.height + gap);
}

}  // namespace

void show_default_picture(Flow& flow) { load_picture(flow, *flow.w.screen_a, kDefaultPicture); }

// ---------------------------------------------------------------- introduction and credits

namespace {

ButtonFace face_of(const wText& b) {
  return {b.x, b.y, b.width, b.text_indent, b.wspace, b.primary, b.secondary, b.text, b.on_click, b.click_arg};
}

void put_face(wText& b, const ButtonFace& face) {
  b.x = face.x, b.y = face.y, b.width = face.width;
  b.text_indent = face.text_indent, b.wspace = face.wspace;
  b.primary = face.primary, b.secondary = face.secondary;
  b.on_click = face.on_click, b.click_arg = face.click_arg;
  b.SetText(face.text);
}

// The main button starts runs on the introduction. It is shared with the
// review and the verdict, which give it other faces; the introduction shown
// again on closing the credits must not keep theirs.
void show_start_button(Flow& flow) {
  wText& button = *flow.w.main_button;
  if (!flow.start_button_known) {
    flow.start_button = face_of(button);
    flow.start_button_known = true;
  } else {
    put_face(button, flow.start_button);
  }
  button.Show();
}

}  // namespace

namespace {

// Under the introduction's text: the data root's tests when there are two
// or more, the one played in the colour of a choice made; then, while the
// keys are in use, how to play by them.
void show_test_choices(Flow& flow) {
  hide_answer_buttons(flow);
  const TextStyle& style = flow.config.styles.txtb_vars;
  const char* played = variant_word(flow.config.settings);
  const int count = flow.tests.size() >= 2 ? std::min(int(flow.tests.size()), kAnswerButtons) : 0;
  std::int64_t y = bottom_of(*flow.w.intro_text) + kChoicesGap;
  for (int j = 0; j < count; ++j) {
    wText& button = *flow.w.answer_buttons[j];
    button.primary = style.primary;
    button.secondary = style.secondary;
    if (std::strcmp(flow.tests[std::size_t(j)].word, played) == 0) button.primary.color = kChosenColor;
    button.SetText(flow.tests[std::size_t(j)].label);
    y = stack_button(button, y, 5);
    button.on_click = test_action;
    button.click_arg = j;
    button.Show();
  }
  wText& keys = *flow.w.keys_hint;
  if (!flow.answer_numbers_shown) return keys.Hide();
  keys.SetText(kKeysHint);
  if (flow.config.styles.txt_keys.y == -1) keys.y = clamp_to_int32(y + kChoicesGap - 5);
  keys.Show();
}

}  // namespace

void compose_introduction(Flow& flow) {
  flow.w.intro_text->Show();
  screen_texts_off(flow);
  reset_screen_looks(flow);
  show_start_button(flow);
  hide_credits_list(flow);
  hide_review_rows(flow);
  show_test_choices(flow);
  orient_introduction(flow);
}

void compose_credits(Flow& flow) {
  hide_introduction(flow);
  screen_texts_off(flow);
  reset_screen_looks(flow);
  if (flow.credits_return_state < 0)
    flow.w.main_button->Show();
  else
    flow.w.main_button->Hide();
  hide_answer_buttons(flow);
  hide_review_rows(flow);
  flow.w.credits_heading->Show();
  for (wText* entry : flow.w.credits_entries) entry->Show();
  orient_credits(flow);
}

// ---------------------------------------------------------------- question

namespace {

// The question number stands on one line just above the picture's lower
// edge; a number too wide for that line at its scale (a two-digit number
// with the last question's suffix) would wrap below it, over the frame, or
// its slanted, shadowed last glyph would reach into the frame on the right.
// Such a number is narrowed in steps of 4% until its ink ends inside the
// picture, down to about a third of its width for the narrow picture of a
// tall layout. The text ends with a line break, so one line of it measures
// two steps.
void keep_on_one_line(wText& number, const wScreen& screen) {
  const std::int32_t step = line_pitch(number);
  const float picture_right = float(std::int64_t{screen.x} + screen.width - 1 - screen.border);
  auto fits = [&] { return number.height <= 2 * std::int64_t{step} && ink_right(number) <= picture_right; };
  for (int narrowed = 0; !fits() && narrowed < 25; ++narrowed) {
    number.primary.xscale *= 0.96f;
    number.secondary = number.primary;
    number.SetText(number.text);
  }
}

void show_question_texts(Flow& flow, const QuestionEntry& row, int k) {
  wScreen& screen = *flow.w.screen_a;
  wText& top = *screen.top_text;
  wText& bottom = *screen.bottom_text;
  set_line_look(screen);
  // The question keeps off the picture's edges on both sides.
  const std::int64_t inset = std::int64_t{screen.border} + kQuestionMargin;
  top.x = clamp_to_int32(std::int64_t{screen.x} + inset);
  top.width = clamp_to_int32(std::max<std::int64_t>(std::int64_t{screen.width} - 2 * inset, 1));
  bottom.Show();
  top.Show();
  top.primary.color = kQuestionColor;
  top.SetText(row.question);
  const bool last = k == flow.q.question_count - 1;
  std::snprintf(flow.question_number, sizeof flow.question_number, kQuestionNumberFormat, k + 1,
                last ? kLastQuestionSuffix : "");
  bottom.SetText(flow.question_number);
  keep_on_one_line(bottom, screen);
}

// Stacks one button per answer from the y of the answer buttons' style, 5
// units apart. The answer given before it was taken back is drawn whole in
// the colour of chosen answers.
void show_answer_buttons(Flow& flow, const QuestionEntry& row, int k) {
  hide_answer_buttons(flow);
  const TextStyle& style = flow.config.styles.txtb_vars;
  std::int64_t y = style.y;
  const int count = row.answer_count < kAnswerButtons ? row.answer_count : kAnswerButtons;
  for (int j = 0; j < count; ++j) {
    wText& button = *flow.w.answer_buttons[j];
    button.primary = style.primary;
    button.secondary = style.secondary;
    if (flow.earlier_choice[k] != kNoAnswer && row.answer_ids[j] == flow.earlier_choice[k])
      button.primary.color = kChosenColor;
    button.SetText(row.answer_texts[j]);
    y = stack_button(button, y, 5);
    button.on_click = answer_action;
    button.click_arg = row.answer_ids[j];
    button.Show();
  }
}

}  // namespace

void compose_question(Flow& flow, int k) {
  const QuestionEntry& row = flow.q.question_table[k];
  hide_introduction(flow);
  flow.w.main_button->Hide();
  flow.w.screen_pair->HideB();
  hide_verdict_texts(flow);
  hide_credits_list(flow);
  hide_review_rows(flow);
  show_question_texts(flow, row, k);
  show_answer_buttons(flow, row, k);
  orient_question(flow, k);
}

// ---------------------------------------------------------------- review

void enter_review(Flow& flow) {
  hide_introduction(flow);  // shown still when a test without questions goes straight here
  screen_texts_off(flow);
  flow.w.screen_a->top_text->Show();
  flow.w.screen_a->bottom_text->Show();
  reset_screen_looks(flow);
  // The sub-heading takes the look of the last question's number; with no
  // question asked, the bottom text would still have the percentage's.
  set_line_look(*flow.w.screen_a);
  start_review(flow);
  hide_credits_list(flow);
  hide_answer_buttons(flow);
}

void compose_review(Flow& flow) {
  if (flow.current_state != kReviewState) return enter_review(flow);
  hide_credits_list(flow);
  hide_answer_buttons(flow);
}

// ---------------------------------------------------------------- verdict

namespace {

void offer_new_run(Flow& flow) {
  wText& button = *flow.w.main_button;
  const TextStyle& restart_style = flow.config.styles.txtb_restart;
  button.Show();
  button.SetText(restart_style.text);
  button.on_click = restart_action;
  button.click_arg = 0;
  button.ApplyStyle(restart_style);
}

// The no-result text over the no-result picture; the screen's texts, which
// belong to the screen before, are hidden too.
void show_no_result(Flow& flow, const Verdict& verdict) {
  flow.w.verdict_heading->SetText(verdict.heading.c_str());
  flow.w.verdict_heading->Show();
  load_picture(flow, *flow.w.screen_a, verdict.picture);
  flow.w.screen_pair->HideB();
  for (wText* text : {flow.w.first_caption, flow.w.first_comment, flow.w.second_caption,
                      flow.w.second_comment})
    text->Hide();
  flow.w.screen_a->top_text->Hide();
  flow.w.screen_a->bottom_text->Hide();
}

void set_percent_look(wText& text) {
  text.primary.top_slant = 3;
  text.primary.xscale = 2.5f;
  text.primary.yscale = 2.5f;
  text.secondary = text.primary;
}

// Name on top, share below, picture inside.
void fill_screen(Flow& flow, wScreen& screen, const VerdictCreature& creature) {
  screen.LayoutTexts();
  screen.bottom_text->SetText(creature.percent.c_str());
  screen.top_text->SetText(creature.name.c_str());
  load_picture(flow, screen, creature.image);
}

void show_first_creature(Flow& flow, const Verdict& verdict) {
  const Widgets& w = flow.w;
  w.verdict_heading->SetText(verdict.heading.c_str());
  w.first_caption->SetText(verdict.first.caption.c_str());
  w.first_comment->SetText(verdict.first.description.c_str());
  set_percent_look(*w.screen_a->bottom_text);
  set_percent_look(*w.screen_b->bottom_text);
  fill_screen(flow, *w.screen_a, verdict.first);
  w.screen_a->bottom_text->Show();
  w.screen_a->top_text->Show();
  place_below(*w.first_caption, *w.verdict_heading, 10);
  place_below(*w.first_comment, *w.first_caption, 5);
  w.verdict_heading->Show();
  w.first_caption->Show();
  w.first_comment->Show();
}

void show_second_creature(Flow& flow, const VerdictCreature& second) {
  const Widgets& w = flow.w;
  w.second_caption->SetText(second.caption.c_str());
  w.second_comment->SetText(second.description.c_str());
  w.screen_pair->ShowB();
  fill_screen(flow, *w.screen_b, second);
  w.screen_b->flip = second.flip;
  w.screen_b->bottom_text->Show();
  w.screen_b->top_text->Show();
  place_below(*w.second_caption, *w.first_comment, 10);
  place_below(*w.second_comment, *w.second_caption, 5);
  w.second_caption->Show();
  w.second_comment->Show();
}

void show_result(Flow& flow, const Verdict& verdict) {
  const Widgets& w = flow.w;
  set_both_looks(*w.screen_a->top_text, w.screen_a->secondary);
  set_both_looks(*w.screen_b->top_text, w.screen_b->secondary);
  show_first_creature(flow, verdict);
  if (verdict.second) {
    show_second_creature(flow, *verdict.second);
  } else {
    w.screen_pair->HideB();
    w.second_caption->Hide();
    w.second_comment->Hide();
  }
}

}  // namespace

void compose_verdict(Flow& flow) {
  flow.verdict = compute_verdict(flow.kb, flow.q, flow.config.settings);
  explain_shown_verdict(flow);
  show_verdict(flow);
}

void show_verdict(Flow& flow) {
  hide_introduction(flow);
  offer_new_run(flow);
  hide_answer_buttons(flow);
  hide_credits_list(flow);
  hide_review_rows(flow);
  if (flow.verdict.verdict.has_result)
    show_result(flow, flow.verdict.verdict);
  else
    show_no_result(flow, flow.verdict.verdict);
  show_verdict_extras(flow);
  orient_verdict(flow);
}

}  // namespace vorlix

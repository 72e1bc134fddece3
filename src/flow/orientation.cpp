#include "flow/orientation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kNoQuestions = "%s: вопросов нет"_cp1251;
constexpr const char* kTestAndQuestions = "%s: %d %s"_cp1251;
constexpr const char* kQuestionOf = "вопрос %d из %d"_cp1251;
constexpr const char* kPageOf = "страница %d из %d"_cp1251;
constexpr const char* kVerdictKeys = "F1 — авторы, Ctrl+S — сохранить"_cp1251;
constexpr const char* kRankingKeys = "Tab — к вердикту, Ctrl+S — сохранить"_cp1251;
constexpr const char* kLeaveHeading = "Уже уходите?"_cp1251;
constexpr const char* kLeaveText =
    "Ответы этого теста пропадут, а вердикт так и останется тайной.\n\n"
    "Ещё раз Esc или «Конец связи» — выйти, любая другая клавиша или щелчок — остаться."_cp1251;

// The number key of each answer, plain and (code 6) in yellow for the answer
// given before it was taken back; the mark of that answer without numbers.
constexpr const char* kNumberKeys[kAnswerButtons] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr const char* kEarlierNumberKeys[kAnswerButtons] = {"\x06" "1", "\x06" "2", "\x06" "3", "\x06" "4",
                                                            "\x06" "5", "\x06" "6", "\x06" "7", "\x06" "8",
                                                            "\x06" "9", "\x06" "0"};
constexpr const char* kEarlierMark = "\x06»"_cp1251;
constexpr std::int32_t kMarkGap = 2;  // between a mark's ink and its answer's text

void set_status(Flow& flow, const char* text) {
  wText& line = *flow.w.status_line;
  if (text != flow.status) std::snprintf(flow.status, sizeof flow.status, "%s", text);
  line.SetText(flow.status);
  if (flow.status[0] != 0)
    line.Show();
  else
    line.Hide();
}

void show_back_button(Flow& flow, bool shown) {
  if (shown)
    flow.w.back_button->Show();
  else
    flow.w.back_button->Hide();
}

void hide_marks(Flow& flow) {
  for (wText* mark : flow.w.answer_marks) mark->Hide();
}

// The width of a mark's ink with the given text.
float mark_width(wText& mark, const char* text) {
  mark.x = 0;
  mark.SetText(text);
  return ink_right(mark);
}

// The right edge of the marks' column, relative to the answers' x: in the
// answers' first-line indent when the widest mark fits there, else left of
// the answers.
std::int64_t marks_column(Flow& flow) {
  wText& probe = *flow.w.answer_marks[0];
  float widest = mark_width(probe, kEarlierMark);
  for (const char* key : kNumberKeys) widest = std::max(widest, mark_width(probe, key));
  const std::int64_t indent = flow.w.answer_buttons[0]->text_indent;
  return indent - kMarkGap >= widest ? indent - kMarkGap : -kMarkGap;
}

void show_marks(Flow& flow, int row) {
  hide_marks(flow);
  const std::int64_t column = marks_column(flow);
  const QuestionEntry& entry = flow.q.question_table[row];
  const std::int32_t earlier = flow.earlier_choice[row];
  for (int j = 0; j < entry.answer_count && j < kAnswerButtons; ++j) {
    const bool was_chosen = earlier != kNoAnswer && entry.answer_ids[j] == earlier;
    const char* text = flow.answer_numbers_shown ? (was_chosen ? kEarlierNumberKeys[j] : kNumberKeys[j])
                                                 : (was_chosen ? kEarlierMark : nullptr);
    if (text == nullptr) continue;
    wText& mark = *flow.w.answer_marks[j];
    const wText& answer = *flow.w.answer_buttons[j];
    const float width = mark_width(mark, text);
    mark.x = clamp_to_int32(std::int64_t{answer.x} + column - std::int64_t(std::ceil(width)));
    // On the answer's first line, the two baselines level.
    const std::int64_t lift = std::int64_t{line_pitch(answer)} - line_pitch(mark);
    mark.y = clamp_to_int32(std::int64_t{answer.y} + lift);
    mark.Show();
  }
}

// Whether taking back does anything on the screen being built.
bool can_take_back(const Flow& flow) {
  const std::int32_t screen = flow.target_state;
  if (screen >= 0) return true;  // the first question goes back too
  if (screen != kVerdictState && screen != kReviewState) return false;
  for (std::int32_t row = 0; row < flow.run_progress && row < flow.q.question_count; ++row)
    if (flow.q.question_table[row].answer_count > 0) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- names

const char* test_name(const Settings& settings) {
  switch (settings.variant_index) {
    case 1: return "Короткий тест «Селька»"_cp1251;
    case 2: return "Короткий тест «Веск»"_cp1251;
    default:
      return settings.range_scaled_profile ? "Полный тест, иной подсчёт"_cp1251 : "Полный тест"_cp1251;
  }
}

const char* questions_word(std::int64_t n) {
  const std::int64_t tens = n % 100, units = n % 10;
  if (tens >= 11 && tens <= 14) return "вопросов"_cp1251;
  if (units == 1) return "вопрос"_cp1251;
  if (units >= 2 && units <= 4) return "вопроса"_cp1251;
  return "вопросов"_cp1251;
}

// ---------------------------------------------------------------- screens

void orient_introduction(Flow& flow) {
  const char* name = test_name(flow.config.settings);
  const int count = flow.q.question_count;
  if (count > 0)
    std::snprintf(flow.status, sizeof flow.status, kTestAndQuestions, name, count, questions_word(count));
  else
    std::snprintf(flow.status, sizeof flow.status, kNoQuestions, name);
  set_status(flow, flow.status);
  show_back_button(flow, false);
  hide_marks(flow);
}

void orient_question(Flow& flow, int row) {
  std::snprintf(flow.status, sizeof flow.status, kQuestionOf, row + 1, flow.q.question_count);
  set_status(flow, flow.status);
  show_back_button(flow, true);
  show_marks(flow, row);
}

void orient_review_page(Flow& flow) {
  std::snprintf(flow.status, sizeof flow.status, kPageOf, flow.review_page_number, flow.review_pages);
  set_status(flow, flow.status);
  show_back_button(flow, can_take_back(flow));
  hide_marks(flow);
}

void orient_verdict(Flow& flow) {
  set_status(flow, kVerdictKeys);
  show_back_button(flow, can_take_back(flow));
  hide_marks(flow);
}

void orient_ranking(Flow& flow) {
  set_status(flow, kRankingKeys);
  show_back_button(flow, false);
  hide_marks(flow);
}

void orient_credits(Flow& flow) {
  set_status(flow, "");
  show_back_button(flow, false);
  hide_marks(flow);
}

void show_answer_numbers(Flow& flow) {
  if (flow.answer_numbers_shown) return;
  flow.answer_numbers_shown = true;
  if (flow.current_state >= 0 && flow.current_state < flow.q.question_count) show_marks(flow, flow.current_state);
}

// ---------------------------------------------------------------- leaving

bool answers_at_stake(const Flow& flow) {
  std::int32_t shown = flow.current_state;
  if (shown == kCreditsState) shown = flow.credits_return_state;
  return flow.run_progress > 0 && (shown >= 0 || shown == kReviewState);
}

// The heading and the text stand at the top of the prompt's box.
void ask_before_leaving(Flow& flow) {
  const LeavePrompt& p = flow.w.leave_prompt;
  p.heading->SetText(kLeaveHeading);
  p.text->SetText(kLeaveText);
  p.heading->y = clamp_to_int32(std::int64_t{p.layer->box_y} + 12);
  p.text->y = clamp_to_int32(std::int64_t{p.heading->y} + p.heading->height + 10);
  for (wText* t : {p.heading, p.text, p.stay, p.leave}) t->Show();
  p.layer->Show();
  flow.asking_to_leave = true;
}

void hide_leave_prompt(Flow& flow) {
  flow.w.leave_prompt.layer->Hide();
  flow.asking_to_leave = false;
}

}  // namespace vorlix

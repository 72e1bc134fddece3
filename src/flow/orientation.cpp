#include "flow/orientation.h"

#include "flow/screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kNoQuestions = "%s: вопросов нет"_cp1251;
constexpr const char* kTestAndQuestions = "%s: %d %s"_cp1251;
constexpr const char* kQuestionOf = "вопрос %d из %d"_cp1251;
// The first question of a run begun from a verdict, which taking back brings back.
constexpr const char* kFirstQuestionOf = "вопрос %d из %d; « назад — к прошлому итогу"_cp1251;
constexpr const char* kPageOf = "страница %d из %d"_cp1251;
constexpr const char* kVerdictKeys = "Tab — все существа, Ctrl+S — сохранить"_cp1251;
constexpr const char* kRankingKeys = "Tab — к вердикту, Ctrl+S — сохранить"_cp1251;
constexpr const char* kLeaveHeading = "Уже уходите?"_cp1251;
constexpr const char* kLeaveText =
    "Ответы этого теста пропадут, а вердикт так и останется тайной.\n\n"
    "Ещё раз Esc или «Конец связи» — выйти, любая другая клавиша или щелчок — остаться."_cp1251;
constexpr const char* kLeaveVerdictText =
    "Вердикт нигде не сохранён и пропадёт вместе с окном. Ctrl+S сохранит его картинкой.\n\n"
    "Ещё раз Esc или «Конец связи» — выйти, любая другая клавиша или щелчок — остаться."_cp1251;
constexpr const char* kLeaveTextByTouch =
    "Ответы этого теста пропадут, а вердикт так и останется тайной.\n\n"
    "Ещё раз «Конец связи» — выйти, «Остаться» или касание в стороне — остаться."_cp1251;
constexpr const char* kLeaveVerdictTextByTouch =
    "Вердикт нигде не сохранён и пропадёт.\n\n"
    "Ещё раз «Конец связи» — выйти, «Остаться» или касание в стороне — остаться."_cp1251;

// The number key of each answer, plain and (code 4) in the green of chosen
// answers for the answer given before it was taken back; the mark of that
// answer without numbers.
constexpr const char* kNumberKeys[kAnswerButtons] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr const char* kEarlierNumberKeys[kAnswerButtons] = {"\x04" "1", "\x04" "2", "\x04" "3", "\x04" "4",
                                                            "\x04" "5", "\x04" "6", "\x04" "7", "\x04" "8",
                                                            "\x04" "9", "\x04" "0"};
constexpr const char* kEarlierMark = "\x04»"_cp1251;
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

void show_or_hide(wText& widget, bool shown) {
  if (shown)
    widget.Show();
  else
    widget.Hide();
}

void show_back_button(Flow& flow, bool shown) { show_or_hide(*flow.w.back_button, shown); }
void show_verdict_button(Flow& flow, bool shown) { show_or_hide(*flow.w.verdict_button, shown); }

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

}  // namespace

void show_marks(Flow& flow, int count, int chosen) {
  hide_marks(flow);
  const std::int64_t column = marks_column(flow);
  for (int j = 0; j < count && j < kAnswerButtons; ++j) {
    const bool was_chosen = j == chosen;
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

namespace {

// The marks of question row `row`, the answer given before marked.
void show_question_marks(Flow& flow, int row) {
  const QuestionEntry& entry = flow.q.question_table[row];
  int chosen = -1;
  for (int j = 0; j < entry.answer_count && j < kAnswerButtons; ++j)
    if (flow.earlier_choice[row] != kNoAnswer && entry.answer_ids[j] == flow.earlier_choice[row]) chosen = j;
  show_marks(flow, entry.answer_count, chosen);
}

// Whether a row with answers comes before `row`: taking back from there
// goes to a question, not out of the run.
bool answered_before(const Flow& flow, int row) {
  for (int r = 0; r < row && r < flow.q.question_count; ++r)
    if (flow.q.question_table[r].answer_count > 0) return true;
  return false;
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

const char* test_name_of(const char* word) {
  if (std::strcmp(word, "selka") == 0) return "Короткий тест «Селька»"_cp1251;
  if (std::strcmp(word, "vesk") == 0) return "Короткий тест «Веск»"_cp1251;
  if (std::strcmp(word, "alt_varno") == 0) return "Полный тест, иной подсчёт"_cp1251;
  return "Полный тест"_cp1251;
}

const char* test_name(const Settings& settings) { return test_name_of(variant_word(settings)); }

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
  show_verdict_button(flow, false);
  // The list of tests, when it is shown, with the one played marked.
  const int listed = flow.tests.size() >= 2 ? std::min(int(flow.tests.size()), kAnswerButtons) : 0;
  int played = -1;
  for (int j = 0; j < listed; ++j)
    if (std::strcmp(flow.tests[std::size_t(j)].word, variant_word(flow.config.settings)) == 0) played = j;
  show_marks(flow, listed, played);
}

void orient_question(Flow& flow, int row) {
  const bool back_to_verdict = flow.last_run.kept && !answered_before(flow, row);
  std::snprintf(flow.status, sizeof flow.status, back_to_verdict ? kFirstQuestionOf : kQuestionOf, row + 1,
                flow.q.question_count);
  set_status(flow, flow.status);
  show_back_button(flow, true);
  show_verdict_button(flow, false);
  show_question_marks(flow, row);
}

void orient_review_page(Flow& flow) {
  const bool more = flow.review_page_number < flow.review_pages;
  std::snprintf(flow.status, sizeof flow.status, kPageOf, flow.review_page_number, flow.review_pages);
  set_status(flow, flow.status);
  show_back_button(flow, can_take_back(flow));
  show_verdict_button(flow, more);
  hide_marks(flow);
}

void orient_verdict(Flow& flow) {
  set_status(flow, flow.answer_numbers_shown ? kVerdictKeys : "");
  show_back_button(flow, can_take_back(flow));
  show_verdict_button(flow, false);
  hide_marks(flow);
}

void orient_ranking(Flow& flow) {
  set_status(flow, flow.answer_numbers_shown ? kRankingKeys : "");
  show_back_button(flow, false);
  show_verdict_button(flow, false);
  hide_marks(flow);
}

void orient_credits(Flow& flow) {
  set_status(flow, "");
  show_back_button(flow, false);
  show_verdict_button(flow, false);
  hide_marks(flow);
}

void show_answer_numbers(Flow& flow) {
  if (flow.answer_numbers_shown) return;
  flow.answer_numbers_shown = true;
  if (flow.current_state >= 0 && flow.current_state < flow.q.question_count)
    show_question_marks(flow, flow.current_state);
  if (flow.current_state == kIntroductionState) compose_introduction(flow);  // with its line on the keys
  // The status lines that name keys name them from now on.
  if (flow.current_state == kVerdictState) orient_verdict(flow);
  if (flow.current_state == kRankingState) orient_ranking(flow);
}

// ---------------------------------------------------------------- leaving

namespace {

// The screen the player looks at, also under the credits.
std::int32_t screen_under_credits(const Flow& flow) {
  return flow.current_state == kCreditsState ? flow.credits_return_state : flow.current_state;
}

}  // namespace

bool answers_at_stake(const Flow& flow) {
  const std::int32_t shown = screen_under_credits(flow);
  return flow.run_progress > 0 && (shown >= 0 || shown == kReviewState);
}

bool something_at_stake(const Flow& flow) {
  return answers_at_stake(flow) || (verdict_state(screen_under_credits(flow)) && !flow.result_saved);
}

// The heading and the text stand at the top of the prompt's box.
void ask_before_leaving(Flow& flow) {
  const LeavePrompt& p = flow.w.leave_prompt;
  const bool verdict = !answers_at_stake(flow), keys = flow.answer_numbers_shown;
  p.heading->SetText(kLeaveHeading);
  p.text->SetText(verdict ? (keys ? kLeaveVerdictText : kLeaveVerdictTextByTouch)
                          : (keys ? kLeaveText : kLeaveTextByTouch));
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

#include "flow/flow.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "flow/credits.h"
#include "flow/orientation.h"
#include "config/config_file.h"
#include "flow/screens.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

Flow::Flow(const Configuration& config, KnowledgeBase& kb, Questionnaire& q, UiState& ui,
           const Widgets& widgets, std::filesystem::path data_root, FlowHost host)
    : config(config), kb(kb), q(q), ui(ui), w(widgets), data_root(std::move(data_root)),
      host(std::move(host)) {
  std::fill(std::begin(earlier_choice), std::end(earlier_choice), kNoAnswer);
}

namespace {

constexpr const char* kTestChoiceFormat = "%s — %d %s"_cp1251;

// ---------------------------------------------------------------- state machine

// After the last question the run goes to the review or to the verdict.
std::int32_t state_after_questions(const Flow& flow) {
  return flow.config.settings.analyse_answers ? kReviewState : kVerdictState;
}

// Moves a requested question past rows without answers; past the table it
// becomes the review or the verdict, built in the same call.
void settle_on_question(Flow& flow) {
  const Questionnaire& q = flow.q;
  while (flow.target_state < q.question_count && q.question_table[flow.target_state].answer_count <= 0)
    ++flow.target_state;
  if (flow.target_state >= q.question_count) flow.target_state = state_after_questions(flow);
}

// A run starts afresh unless the question is shown again on closing the
// credits. A run that goes back from its review or verdict to a question
// keeps its answers and gets the question's picture back.
void start_run_if_new(Flow& flow) {
  if (flow.current_state >= 0 || flow.credits_return_state >= 0) return;
  if (!flow.resuming_run) {
    rewind_questionnaire(flow.q, flow.kb);
    flow.run_progress = 0;
    std::fill(std::begin(flow.earlier_choice), std::end(flow.earlier_choice), kNoAnswer);
  }
  show_default_picture(flow);
}

// The last row below `limit` that has answers, or -1.
std::int32_t last_answered_row(const Flow& flow, std::int32_t limit) {
  std::int32_t row = limit < flow.q.question_count ? limit - 1 : flow.q.question_count - 1;
  while (row >= 0 && flow.q.question_table[row].answer_count <= 0) --row;
  return row;
}

// The credits button in a style: its box ends with its ink, unless the
// style sets its width, so that it reaches no button beside it.
void style_credits_button(Flow& flow, ClickAction action, const TextStyle& style) {
  wText& button = *flow.w.credits_button;
  button.on_click = action;
  button.click_arg = 0;
  button.ApplyStyle(style);
  if (style.width == 0) fit_width_to_ink(button);
}

// The credits button offers to open the credits again.
void offer_credits(Flow& flow) { style_credits_button(flow, show_credits_action, flow.config.styles.txtb_copy); }

// Whether the verdict (or its whole ranking) is what the player looks at,
// also under the credits.
bool verdict_shown(const Flow& flow) {
  return verdict_state(flow.current_state) ||
         (flow.current_state == kCreditsState && verdict_state(flow.credits_return_state));
}

// Keeps the answers of the run whose verdict is shown, before a new run.
void keep_run(Flow& flow) {
  Flow::KeptRun& kept = flow.last_run;
  kept.kept = true;
  kept.saved = flow.result_saved;
  kept.progress = flow.run_progress;
  std::copy_n(flow.q.chosen_answers, flow.q.question_count, kept.answers);
}

// Gives the kept run its answers back and asks for its verdict.
void restore_kept_run(Flow& flow) {
  Flow::KeptRun& kept = flow.last_run;
  rewind_questionnaire(flow.q, flow.kb);
  for (int row = 0; row < flow.q.question_count; ++row)
    if (kept.answers[row] != kNoAnswer) record_answer(flow.q, row, kept.answers[row]);
  flow.run_progress = kept.progress;
  flow.result_saved = kept.saved;
  std::fill(std::begin(flow.earlier_choice), std::end(flow.earlier_choice), kNoAnswer);
  kept.kept = false;
  flow.target_state = kVerdictState;
}

// Runs a button's action as a click on it would; a hidden button does nothing.
void press(const wText& button) {
  if (button.visible && button.on_click) button.on_click(button.click_arg);
}

}  // namespace

void build_screen(Flow& flow) {
  assert(flow.target_state >= kRankingState && "no state below -5 is ever requested");
  if (flow.target_state < kRankingState) flow.target_state = kIntroductionState;
  if (flow.target_state >= 0) settle_on_question(flow);
  // The credits close with whatever screen takes their place, not only by
  // their own button: the button must then offer them again.
  const bool leaving_credits = flow.current_state == kCreditsState && flow.target_state != kCreditsState;
  if (leaving_credits) offer_credits(flow);
  switch (flow.target_state) {
    case kReviewState: compose_review(flow); break;
    case kCreditsState: compose_credits(flow); break;
    case kIntroductionState: compose_introduction(flow); break;
    case kVerdictState: compose_verdict(flow); break;
    case kRankingState: compose_ranking(flow); break;
    default:
      start_run_if_new(flow);
      compose_question(flow, flow.target_state);
      break;
  }
  flow.current_state = flow.target_state;
  flow.resuming_run = false;
  if (leaving_credits) flow.credits_return_state = kIntroductionState;
  // A screen change that was pending when the question came (the last answer
  // just given) may leave nothing to lose.
  if (flow.asking_to_leave && !something_at_stake(flow)) hide_leave_prompt(flow);
  ++flow.screens_built;
}

void tick(Flow& flow) {
  if (flow.verdict_hold > 0) --flow.verdict_hold;
}

// ---------------------------------------------------------------- layouts

namespace {

// The review again from its first page, on the page that holds the entry
// the page shown began with.
void relay_review(Flow& flow) {
  const int shown = std::clamp(flow.review_page_number, 1, std::max(flow.review_pages, 1));
  const std::int32_t first_row = flow.review_starts[shown - 1];
  enter_review(flow);
  int page = 1;
  while (page < flow.review_pages && flow.review_starts[page] <= first_row) ++page;
  if (page != flow.review_page_number) show_review_page(flow, page);
}

// The screen of a state composed again from the flow's data, as
// build_screen composes it.
void recompose(Flow& flow, std::int32_t state) {
  switch (state) {
    case kIntroductionState: compose_introduction(flow); break;
    case kReviewState: relay_review(flow); break;
    case kVerdictState: compose_verdict(flow); break;
    case kRankingState: compose_ranking(flow); break;
    default:
      if (state >= 0 && state < flow.q.question_count) compose_question(flow, state);
      break;
  }
}

}  // namespace

void relayout(Flow& flow) {
  const bool asking = flow.asking_to_leave;
  if (asking) hide_leave_prompt(flow);
  flow.start_button_known = false;  // the start button's face is the new layout's
  if (flow.current_state == kCreditsState) {
    recompose(flow, flow.credits_return_state);
    style_credits_button(flow, hide_credits_action, flow.config.styles.txtb_nocopy);
    compose_credits(flow);
  } else {
    recompose(flow, flow.current_state);
  }
  if (asking) ask_before_leaving(flow);
  ++flow.screens_built;
  request_repaint(flow.ui);
}

// ---------------------------------------------------------------- actions

void restart(Flow& flow) {
  if (verdict_state(flow.current_state) && flow.verdict_hold > 0) return;
  if (verdict_shown(flow)) keep_run(flow);
  rewind_questionnaire(flow.q, flow.kb);
  flow.run_progress = 0;
  flow.result_saved = false;
  flow.target_state = 0;
}

// A click that arrives while the screen of an earlier answer is still to be
// built is dropped: it was aimed at a question that is no longer current.
void choose_answer(Flow& flow, std::int32_t answer) {
  const std::int32_t row = flow.current_state;
  if (flow.target_state != row || row < 0 || row >= flow.q.question_count) return;
  if (answer < 0 || answer >= flow.q.answer_store_count) return;
  record_answer(flow.q, row, answer);
  flow.earlier_choice[row] = kNoAnswer;
  flow.run_progress = row + 1;
  if (++flow.target_state >= flow.q.question_count) flow.target_state = state_after_questions(flow);
}

void exit_program(Flow& flow) {
  if (!flow.asking_to_leave && something_at_stake(flow)) return ask_before_leaving(flow);
  if (flow.host.close_window) flow.host.close_window();
}

void stay(Flow& flow) {
  if (flow.asking_to_leave) hide_leave_prompt(flow);
}

void show_credits(Flow& flow) {
  flow.credits_return_state = flow.current_state;
  style_credits_button(flow, hide_credits_action, flow.config.styles.txtb_nocopy);
  flow.target_state = kCreditsState;
  build_screen(flow);
}

void hide_credits(Flow& flow) {
  flow.target_state = flow.credits_return_state;
  build_screen(flow);
}

// While the credits are shown over the review, its next page would be drawn
// under them: only the way on to the verdict works there.
void turn_review_page(Flow& flow, std::int32_t finished) {
  if (finished == 0 && flow.current_state == kCreditsState) return;
  review_page(flow, finished);
}

void skip_to_verdict(Flow& flow) {
  if (flow.current_state != kReviewState || flow.target_state != kReviewState) return;
  leave_review(flow);
}

void scroll_review(Flow& flow, int pages) {
  if (flow.current_state != kReviewState || flow.target_state != kReviewState || pages == 0) return;
  const std::int64_t page = std::int64_t{flow.review_page_number} + pages;
  show_review_page(flow, clamp_to_int32(std::clamp<std::int64_t>(page, 1, flow.review_pages)));
}

void toggle_ranking(Flow& flow) {
  const std::int32_t shown = flow.current_state;
  if (flow.target_state != shown || !verdict_state(shown)) return;
  flow.target_state = shown == kVerdictState ? kRankingState : kVerdictState;
}

void take_back(Flow& flow) {
  if (flow.asking_to_leave) return stay(flow);
  const std::int32_t shown = flow.current_state;
  if (flow.target_state != shown) return;
  if (shown == kRankingState) return toggle_ranking(flow);
  if (shown == kReviewState && flow.review_page_number > 1) return scroll_review(flow, -1);
  std::int32_t limit;
  if (shown >= 0)
    limit = shown;
  else if (shown == kVerdictState || shown == kReviewState)
    limit = flow.run_progress;
  else
    return;
  const std::int32_t row = last_answered_row(flow, limit);
  if (row < 0) {
    // Back from the first question: to the verdict a new run replaced, else
    // to the introduction.
    if (shown < 0) return;
    if (flow.last_run.kept)
      restore_kept_run(flow);
    else
      flow.target_state = kIntroductionState;
    return;
  }
  flow.earlier_choice[row] = flow.q.chosen_answers[row];
  withdraw_answer(flow.q, row);
  flow.result_saved = false;
  // A verdict already shown in this run raised the group normalisers to its
  // profile; the verdict to come must be as if the answer had never been given.
  for (std::int32_t& normaliser : flow.kb.group_normalisers) normaliser = 1;
  flow.run_progress = row;
  flow.resuming_run = true;
  flow.target_state = row;
}

void press_key(Flow& flow, Key key, int number) {
  const Widgets& w = flow.w;
  if (flow.asking_to_leave) {
    if (key == Key::kEscape)
      exit_program(flow);
    else
      stay(flow);
    return;
  }
  switch (key) {
    case Key::kAnswer:
      if (number >= 1 && number <= kAnswerButtons) {
        show_answer_numbers(flow);
        press(*w.answer_buttons[number - 1]);
      }
      break;
    case Key::kMain: press(*w.main_button); break;
    case Key::kCredits: press(*w.credits_button); break;
    case Key::kEscape:
      if (flow.current_state == kRankingState) return toggle_ranking(flow);
      press(flow.current_state == kCreditsState ? *w.credits_button : *w.exit_button);
      break;
    case Key::kTakeBack: take_back(flow); break;
    case Key::kRanking: press(*w.ranking_button); break;
    case Key::kToVerdict: press(*w.verdict_button); break;
    case Key::kPageUp: scroll_review(flow, -1); break;
    case Key::kPageDown: scroll_review(flow, 1); break;
    case Key::kOther: break;
  }
}

void offer_tests(Flow& flow, const std::vector<TestEntry>& tests) {
  flow.tests.clear();
  for (const TestEntry& entry : tests) {
    TestChoice choice;
    choice.word = entry.word;
    choice.question_count = entry.question_count;
    std::snprintf(choice.label, sizeof choice.label, kTestChoiceFormat, test_name_of(entry.word),
                  entry.question_count, questions_word(entry.question_count));
    flow.tests.push_back(choice);
  }
}

void choose_test(Flow& flow, std::int32_t index) {
  if (flow.current_state != kIntroductionState || flow.target_state != kIntroductionState) return;
  if (index < 0 || std::size_t(index) >= flow.tests.size()) return;
  const char* word = flow.tests[std::size_t(index)].word;
  if (std::strcmp(word, variant_word(flow.config.settings)) == 0) return;
  if (!flow.host.choose_test || !flow.host.choose_test(word)) return;
  // The run and the verdict kept belong to the test before.
  flow.last_run.kept = false;
  flow.run_progress = 0;
  flow.result_saved = false;
  flow.verdict_hold = 0;
  std::fill(std::begin(flow.earlier_choice), std::end(flow.earlier_choice), kNoAnswer);
  compose_introduction(flow);
  request_repaint(flow.ui);
}

void open_credits_link(Flow& flow, std::int32_t entry) {
  if (entry < 0 || entry >= kCreditsEntries) return;
  const char* link = credits_table[entry].link;
  if (link != nullptr && flow.host.open_link) flow.host.open_link(link);
}

// ---------------------------------------------------------------- bound actions

namespace {

Flow* active_flow = nullptr;

}  // namespace

void set_active_flow(Flow* flow) { active_flow = flow; }

void restart_action(std::int32_t) {
  if (active_flow) restart(*active_flow);
}

void answer_action(std::int32_t answer) {
  if (active_flow) choose_answer(*active_flow, answer);
}

void exit_action(std::int32_t) {
  if (active_flow) exit_program(*active_flow);
}

void show_credits_action(std::int32_t) {
  if (active_flow) show_credits(*active_flow);
}

void hide_credits_action(std::int32_t) {
  if (active_flow) hide_credits(*active_flow);
}

void review_page_action(std::int32_t finished) {
  if (active_flow) turn_review_page(*active_flow, finished);
}

void open_link_action(std::int32_t entry) {
  if (active_flow) open_credits_link(*active_flow, entry);
}

void take_back_action(std::int32_t) {
  if (active_flow) take_back(*active_flow);
}

void stay_action(std::int32_t) {
  if (active_flow) stay(*active_flow);
}

void ranking_action(std::int32_t) {
  if (active_flow) toggle_ranking(*active_flow);
}

void verdict_action(std::int32_t) {
  if (active_flow) skip_to_verdict(*active_flow);
}

void test_action(std::int32_t index) {
  if (active_flow) choose_test(*active_flow, index);
}

}  // namespace vorlix

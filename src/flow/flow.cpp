#include "flow/flow.h"

#include <cassert>
#include <utility>

#include "flow/credits.h"
#include "flow/screens.h"

namespace vorlix {

Flow::Flow(const Configuration& config, KnowledgeBase& kb, Questionnaire& q, UiState& ui,
           const Widgets& widgets, std::filesystem::path data_root, FlowHost host)
    : config(config), kb(kb), q(q), ui(ui), w(widgets), data_root(std::move(data_root)),
      host(std::move(host)) {}

namespace {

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

// A run starts afresh unless the question is shown again on closing the credits.
void start_run_if_new(Flow& flow) {
  if (flow.current_state < 0 && flow.credits_return_state < 0) {
    rewind_questionnaire(flow.q, flow.kb);
    show_default_picture(flow);
  }
}

}  // namespace

void build_screen(Flow& flow) {
  assert(flow.target_state >= kReviewState && "no state below -4 is ever requested");
  if (flow.target_state < kReviewState) flow.target_state = kIntroductionState;
  if (flow.target_state >= 0) settle_on_question(flow);
  switch (flow.target_state) {
    case kReviewState: compose_review(flow); break;
    case kCreditsState: compose_credits(flow); break;
    case kIntroductionState: compose_introduction(flow); break;
    case kVerdictState: compose_verdict(flow); break;
    default:
      start_run_if_new(flow);
      compose_question(flow, flow.target_state);
      break;
  }
  flow.current_state = flow.target_state;
}

// ---------------------------------------------------------------- actions

void restart(Flow& flow) {
  rewind_questionnaire(flow.q, flow.kb);
  flow.target_state = 0;
}

// A click that arrives while the screen of an earlier answer is still to be
// built is dropped: it was aimed at a question that is no longer current.
void choose_answer(Flow& flow, std::int32_t answer) {
  const std::int32_t row = flow.current_state;
  if (flow.target_state != row || row < 0 || row >= flow.q.question_count) return;
  if (answer < 0 || answer >= flow.q.answer_store_count) return;
  record_answer(flow.q, row, answer);
  if (++flow.target_state >= flow.q.question_count) flow.target_state = state_after_questions(flow);
}

void exit_program(Flow& flow) {
  if (flow.host.close_window) flow.host.close_window();
}

void show_credits(Flow& flow) {
  flow.credits_return_state = flow.current_state;
  wText& button = *flow.w.credits_button;
  button.on_click = hide_credits_action;
  button.click_arg = 0;
  button.ApplyStyle(flow.config.styles.txtb_nocopy);
  flow.target_state = kCreditsState;
  build_screen(flow);
}

void hide_credits(Flow& flow) {
  wText& button = *flow.w.credits_button;
  button.on_click = show_credits_action;
  button.click_arg = 0;
  button.ApplyStyle(flow.config.styles.txtb_copy);
  flow.target_state = flow.credits_return_state;
  build_screen(flow);
  flow.credits_return_state = kIntroductionState;
}

void turn_review_page(Flow& flow, std::int32_t finished) { review_page(flow, finished); }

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

}  // namespace vorlix

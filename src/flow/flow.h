// The questionnaire flow: which screen is shown (the state pair), what the
// buttons do, and how each screen is composed from the widgets. Actions
// change only the questionnaire data, target_state and widget looks; the
// timer calls build_screen when the requested state differs from the shown
// one, the credits buttons call it at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "config/settings.h"
#include "flow/widgets.h"
#include "knowledge/explanation.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/loading.h"
#include "knowledge/questionnaire.h"
#include "knowledge/verdict.h"
#include "toolkit/ui_state.h"

namespace vorlix {

// ---------------------------------------------------------------- states

// 0 and above: a row of the question table.
inline constexpr std::int32_t kIntroductionState = -2;
inline constexpr std::int32_t kVerdictState = -1;
inline constexpr std::int32_t kCreditsState = -3;
inline constexpr std::int32_t kReviewState = -4;
// Every creature of the verdict in ranked order, reached from the verdict.
inline constexpr std::int32_t kRankingState = -5;

// The verdict and its whole ranking: the screens a verdict picture is saved from.
inline bool verdict_state(std::int32_t state) { return state == kVerdictState || state == kRankingState; }

inline constexpr int kReviewEntrySize = 4096;
inline constexpr int kQuestionNumberSize = 64;
inline constexpr int kStatusSize = 256;
inline constexpr int kRankLabelSize = 128;
inline constexpr int kRankValueSize = 8;
inline constexpr int kTieTextSize = 1024;

// What a button is and does, kept so that a screen can give a shared
// button back the face it had there.
struct ButtonFace {
  std::int32_t x = 0, y = 0, width = 0, text_indent = 0, wspace = 0;
  FontStyle primary, secondary;
  const char* text = nullptr;
  ClickAction on_click = nullptr;
  std::int32_t click_arg = 0;
};

// What the flow asks of the program around it.
struct FlowHost {
  std::function<void()> close_window;               // ends the program
  std::function<void(const char* link)> open_link;  // hands a link to the system's handler
  // Loads the test of a variant word in place of the one played, and keeps
  // the choice for later runs; false when it could not be loaded (the test
  // played stays).
  std::function<bool(const char* word)> choose_test;
};

// A test the introduction offers: its variant word, how many questions it
// asks, and its line in the list.
struct TestChoice {
  const char* word = nullptr;
  int question_count = 0;
  char label[kRankLabelSize] = {};
};

struct Flow {
  Flow(const Configuration& config, KnowledgeBase& kb, Questionnaire& q, UiState& ui, const Widgets& widgets,
       std::filesystem::path data_root, FlowHost host);
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  const Configuration& config;
  KnowledgeBase& kb;
  Questionnaire& q;
  UiState& ui;
  Widgets w;
  std::filesystem::path data_root;  // picture paths are relative to it
  FlowHost host;
  // The data root's tests; the introduction lists them when there are two or more.
  std::vector<TestChoice> tests;

  std::int32_t current_state = kIntroductionState;  // the state whose screen is built
  std::int32_t target_state = kIntroductionState;   // the state requested
  std::int32_t credits_return_state = kIntroductionState;  // where closing the credits goes
  // How many screens build_screen has built: a press made before the latest
  // one was aimed at a screen that is gone.
  std::uint64_t screens_built = 0;

  // Rows below this one were answered in the current run.
  std::int32_t run_progress = 0;
  // The run whose verdict was on the screen when a new run began: taking
  // back on the new run's first question brings that verdict back.
  struct KeptRun {
    bool kept = false;
    bool saved = false;  // its verdict had been saved
    std::int32_t progress = 0;
    std::int32_t answers[kMaxQuestions] = {};
  } last_run;
  // The answer a row had when it was taken back, marked when the row is
  // asked again; kNoAnswer where there is none.
  std::int32_t earlier_choice[kMaxQuestions];
  // The next question screen continues the run after an answer was taken back.
  bool resuming_run = false;
  // The main button as the introduction shows it, taken when it is first built.
  ButtonFace start_button;
  bool start_button_known = false;

  // The question before leaving is on the screen.
  bool asking_to_leave = false;
  // The verdict of this run was handed to the player as a picture: leaving
  // it loses nothing.
  bool result_saved = false;
  // Timer ticks during which the main button of a verdict just reached from
  // the review does nothing: a press meant for the review's last page, or
  // made at its pace, does not start a new run before the verdict is seen.
  std::int32_t verdict_hold = 0;
  // The answers show their number keys, and the hints name keys: from the
  // start where a keyboard is at hand, else once the player has used one.
  bool answer_numbers_shown = false;
  char status[kStatusSize] = {};  // the text of the status line

  std::int32_t review_cursor = 0;  // the next question row the review lists
  std::int32_t review_page_number = 0;  // the page shown, from 1
  std::int32_t review_pages = 0;        // pages of this run's review
  std::int32_t review_starts[kMaxQuestions + 1] = {};  // the first question row of each page
  char review_entries[kReviewRows][kReviewEntrySize] = {};  // "<n>. <question>" per row
  char question_number[kQuestionNumberSize] = {};           // the bottom text of a question
  VerdictRun verdict;  // the verdict on screen; its texts are shown by the widgets
  // What decided it, and every creature in ranked order with the texts of
  // its row in the ranking's chart.
  Explanation explanation;
  RankedCreature ranked[kMaxCreatures];
  char rank_labels[kMaxCreatures][kRankLabelSize] = {};
  char rank_values[kMaxCreatures][kRankValueSize] = {};
  // The answers quoted as having decided it, and how many of them the
  // verdict's panel had room for; the ranking quotes them when that is
  // fewer than two.
  int quote_count = 0;
  char quotes[kDecisiveQuotes][kReviewEntrySize] = {};
  int quotes_on_verdict = 0;
  // The strongest quote cut to one line, for a verdict whose texts leave
  // room for no whole quote.
  char short_quote[kReviewEntrySize] = {};
  // The quotes' heading stands alone, pointing at the button to the ranking.
  bool quotes_pointer_shown = false;
  // The place of the ranking the verdict's creature shares with others, and
  // the line that says so.
  Tie tie;
  char tie_text[kTieTextSize] = {};
};

// Draws, through `draw`, the picture of the verdict or ranking on the
// screen that the player keeps: without the buttons, the key hints and the
// pointer's highlight, with the program's and the test's names where the
// buttons stand. Every widget is as it was afterwards; nothing is repainted.
void draw_result_card(Flow& flow, const std::function<void()>& draw);

// Lays the screen shown out again, in the widgets' places and looks as the
// interface was configured anew (another layout): the same state, the same
// run, answers, review page, verdict, credits and question before leaving.
// Presses aimed at the screen as it was count as made on a screen gone.
void relayout(Flow& flow);

// Builds the screen of target_state (a question row past the table turns
// into the review or the verdict on the way) and sets current_state to it.
// Never fails; a picture that cannot be loaded leaves the one shown before.
void build_screen(Flow& flow);

// ---------------------------------------------------------------- actions

// How long the main button of a verdict reached from the review holds (2 s).
inline constexpr std::int32_t kVerdictHoldTicks = 40;

// One tick of the 50 ms timer: counts down the verdict's hold.
void tick(Flow& flow);

// The button actions, on the flow given. None fails; an argument that names
// no answer or credits entry does nothing.
void restart(Flow& flow);
void choose_answer(Flow& flow, std::int32_t answer);
// Ends the program; while a test is under way with answers given, or a
// verdict not yet saved is shown, asks first (a second call leaves).
void exit_program(Flow& flow);
// Takes the question before leaving away: the test goes on.
void stay(Flow& flow);
void show_credits(Flow& flow);
void hide_credits(Flow& flow);
void turn_review_page(Flow& flow, std::int32_t finished);
// From any page of the answers review straight to the verdict.
void skip_to_verdict(Flow& flow);
// Pages the answers review: `pages` on (positive) or back (negative),
// staying within the review. Does nothing on any other screen.
void scroll_review(Flow& flow, int pages);
void open_credits_link(Flow& flow, std::int32_t entry);
// Plays test `index` of flow.tests from now on: loads it, forgets the run
// and the verdict kept from the test before, and shows the introduction
// again. Only on the introduction; does nothing for the test played.
void choose_test(Flow& flow, std::int32_t index);
// Fills flow.tests from the data root's tests (labels in the player's words).
void offer_tests(Flow& flow, const std::vector<TestEntry>& tests);

// Goes from the verdict to the whole ranking and back; does nothing on any
// other screen or while a screen change is pending.
void toggle_ranking(Flow& flow);

// Takes back the last answer of the current run: from a question, the
// first page of the answers review or the verdict, the screen goes back to
// the last answered question (rows without answers are passed over) and
// that answer is withdrawn. A later page of the review goes back a page;
// the whole ranking goes back to the verdict. Does nothing on the
// introduction and the credits, and while a screen change is pending.
void take_back(Flow& flow);

// ---------------------------------------------------------------- keys

// The keys of the program, whatever the keyboard layout: the answer keys
// 1 to 9 and 0 (the tenth), the main button (Enter, Space), the credits
// button (F1), Escape, taking an answer back (Backspace), the whole
// ranking (Tab), and in the answers review the verdict (End) and the pages
// (Page Up, Page Down).
enum class Key { kAnswer, kMain, kCredits, kEscape, kTakeBack, kRanking, kToVerdict, kPageUp, kPageDown, kOther };

// Does what the key means on the screen shown; a key that means nothing
// there does nothing. Keys press the buttons they stand for, so they obey
// the same rules as clicks. `number` is the answer's number (1 to 10) for
// kAnswer and ignored otherwise. kOther is any other key: it means nothing
// but an answer to the question before leaving (stay).
void press_key(Flow& flow, Key key, int number = 0);

// The same as click actions of the widgets, on the active flow. The toolkit
// calls actions with one integer only, so they reach the flow through this
// one binding; with no active flow they do nothing.
void set_active_flow(Flow* flow);
void restart_action(std::int32_t);
void answer_action(std::int32_t answer);
void exit_action(std::int32_t);
void show_credits_action(std::int32_t);
void hide_credits_action(std::int32_t);
void review_page_action(std::int32_t finished);
void open_link_action(std::int32_t entry);
void take_back_action(std::int32_t);
void stay_action(std::int32_t);
void ranking_action(std::int32_t);
void verdict_action(std::int32_t);
void test_action(std::int32_t index);

}  // namespace vorlix

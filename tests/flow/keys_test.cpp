// The keys and taking an answer back, driven through the flow over a
// recording renderer; and the credits leaving the screen under them as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_rig.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::FlowRig;

// Falls back to "(null)" so that a widget without text still compares as a string in EXPECT_EQ,
// since building a std::string from a null pointer is undefined behaviour.
std::string text_of(const wText* widget) { return widget->text ? widget->text : "(null)"; }

// Adds each row's question, answer and comment visibility flags as integers over every review row,
// so 0 means the whole review is hidden and any other count means some part of it still shows.
int visible_review_rows(const Widgets& w) {
  int n = 0;
  for (const ReviewRow& row : w.review) n += row.question->visible + row.answer->visible + row.comment->visible;
  return n;
}

// The small test has three questions of 3, 2 and 2 answers.
void to_question(FlowRig& rig, int row) {
  // Builds the screen, starts a run with the main button and settles, then gives the first answer
  // `row` times; for row 1, one answer(0) moves the state from 0 to 1. A failed ASSERT here
  // returns only from this helper, not from the calling test.
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int k = 0; k < row; ++k) rig.answer(0);
  ASSERT_EQ(rig.flow().current_state, row);
}

void to_verdict(FlowRig& rig) {
  // Answers 0, 1 and 1 on the three questions; later tests rely on this run's verdict showing
  // "Alpha" in screen_a's top text.
  to_question(rig, 0);
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
}

void to_review(FlowRig& rig) {
  // The flag is set before the run starts, and with it the same three answers end on kReviewState
  // instead of kVerdictState.
  rig.config.settings.analyse_answers = true;
  to_question(rig, 0);
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kReviewState);
}

// ---------------------------------------------------------------- keys

struct KeyCase {
  // Becomes the test's name through the lambda at the end of INSTANTIATE_TEST_SUITE_P, so it must
  // be a valid, unique identifier.
  const char* name;
  // Drives a fresh rig to the screen under test; expect then checks the outcome after the key and
  // the settle.
  void (*reach)(FlowRig&);
  Key key;
  // For Key::kAnswer this is the 1-based answer number, so 2 selects answer_ids[1]; the other keys
  // pass 0.
  int number;
  void (*expect)(FlowRig&);
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

// The key is pressed, then the timer does what it has to; each case looks
// at the outcome.
TEST_P(Keys, DoWhatTheirButtonsDo) {
  const KeyCase& c = GetParam();
  FlowRig rig;
  c.reach(rig);
  // The key comes before settle so the timer work the key starts has run before the checks.
  press_key(rig.flow(), c.key, c.number);
  rig.settle();
  c.expect(rig);
}

void at_introduction(FlowRig& rig) { build_screen(rig.flow()); }
void at_first_question(FlowRig& rig) { to_question(rig, 0); }
void at_second_question(FlowRig& rig) { to_question(rig, 1); }
// The credits open over question 1 after one answer, so question 1 is the state they must return
// to.
void at_credits_from_question(FlowRig& rig) {
  to_question(rig, 1);
  rig.click(*rig.w.credits_button);
}

// The key was ignored: still on the introduction and no close was requested.
void still_introduction(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kIntroductionState);
  EXPECT_EQ(rig.closes, 0);
}
void still_first_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, 0);
  // 3 is the first question's answer count; none of its answers may be marked chosen.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[j]].chosen, 0);
  EXPECT_EQ(rig.closes, 0);
}
void credits_shown_over_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kCreditsState);
  // The credits remember question 1 as the screen to go back to when they close.
  EXPECT_EQ(rig.flow().credits_return_state, 1);
  EXPECT_TRUE(rig.w.credits_heading->visible);
}
void back_on_second_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, 1);
  EXPECT_FALSE(rig.w.credits_heading->visible);
  // chosen_answers[0] is the answer given to the first question; its chosen flag is still 1, so
  // the credits round trip left the run untouched.
  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[0]].chosen, 1) << "the run goes on where it was";
  EXPECT_EQ(rig.closes, 0);
}
void program_closed(FlowRig& rig) { EXPECT_EQ(rig.closes, 1); }

// The ranking is reached through its key from the verdict, and the ASSERT makes sure every ranking
// case really starts there.
void at_ranking(FlowRig& rig) {
  to_verdict(rig);
  press_key(rig.flow(), Key::kRanking);
  rig.settle();
  ASSERT_EQ(rig.flow().current_state, kRankingState);
}
void at_credits_from_verdict(FlowRig& rig) {
  to_verdict(rig);
  rig.click(*rig.w.credits_button);
}
void ranking_shown(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kRankingState);
  EXPECT_TRUE(rig.w.ranking_chart->visible);
  EXPECT_FALSE(rig.w.verdict_heading->visible);
}
void back_on_the_verdict(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kVerdictState);
  EXPECT_TRUE(rig.w.verdict_heading->visible);
  EXPECT_FALSE(rig.w.ranking_chart->visible);
  // answer_ids[1] of question 2 is the third answer in to_verdict's 0, 1, 1.
  EXPECT_EQ(rig.q->chosen_answers[2], rig.q->question_table[2].answer_ids[1]) << "no answer is taken back";
  EXPECT_EQ(rig.closes, 0);
}

// Each KeyCase is one test. The answer numbers 4 and 10 exceed the first question's three answers,
// so those cases must leave it unanswered.
INSTANTIATE_TEST_SUITE_P(
    Flow, Keys,
    ::testing::Values(
        KeyCase{"MainStartsARun", at_introduction, Key::kMain, 0,
                [](FlowRig& rig) { EXPECT_EQ(rig.flow().current_state, 0); }},
        KeyCase{"AnswerOnTheIntroduction", at_introduction, Key::kAnswer, 1, still_introduction},
        KeyCase{"TakeBackOnTheIntroduction", at_introduction, Key::kTakeBack, 0, still_introduction},
        KeyCase{"EscapeOnTheIntroduction", at_introduction, Key::kEscape, 0, program_closed},
        KeyCase{"SecondAnswer", at_first_question, Key::kAnswer, 2,
                [](FlowRig& rig) {
                  // Answering moves on to question 1 and records the second answer of question 0.
                  EXPECT_EQ(rig.flow().current_state, 1);
                  EXPECT_EQ(rig.q->chosen_answers[0], rig.q->question_table[0].answer_ids[1]);
                }},
        KeyCase{"ThirdAnswerIsTheLastOne", at_first_question, Key::kAnswer, 3,
                [](FlowRig& rig) { EXPECT_EQ(rig.q->chosen_answers[0], rig.q->question_table[0].answer_ids[2]); }},
        KeyCase{"AnswerTheQuestionLacks", at_first_question, Key::kAnswer, 4, still_first_question},
        KeyCase{"TenthAnswer", at_first_question, Key::kAnswer, 10, still_first_question},
        KeyCase{"MainOnAQuestion", at_first_question, Key::kMain, 0, still_first_question},
        KeyCase{"TakeBackOnTheFirstQuestion", at_first_question, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  // With no answer given yet, taking back on the first question leaves the run for
                  // the introduction instead of closing anything.
                  EXPECT_EQ(rig.flow().current_state, kIntroductionState) << "back to where the run began";
                  EXPECT_EQ(rig.closes, 0);
                }},
        KeyCase{"EscapeOnAQuestion", at_first_question, Key::kEscape, 0, program_closed},
        KeyCase{"EscapeWithAnswersGivenAsksFirst", at_second_question, Key::kEscape, 0,
                [](FlowRig& rig) {
                  // With one answer given, Escape only sets asking_to_leave and stays on question
                  // 1; on question 0 with nothing answered, the same key closes the program.
                  EXPECT_EQ(rig.closes, 0);
                  EXPECT_TRUE(rig.flow().asking_to_leave);
                  EXPECT_EQ(rig.flow().current_state, 1);
                }},
        KeyCase{"CreditsOpen", at_second_question, Key::kCredits, 0, credits_shown_over_question},
        KeyCase{"CreditsClose", at_credits_from_question, Key::kCredits, 0, back_on_second_question},
        KeyCase{"EscapeClosesTheCredits", at_credits_from_question, Key::kEscape, 0, back_on_second_question},
        KeyCase{"AnswerOnTheCredits", at_credits_from_question, Key::kAnswer, 1, credits_shown_over_question},
        KeyCase{"TakeBackOnTheCredits", at_credits_from_question, Key::kTakeBack, 0, credits_shown_over_question},
        KeyCase{"MainOnTheCreditsOverAQuestion", at_credits_from_question, Key::kMain, 0,
                credits_shown_over_question},
        KeyCase{"TakeBackOnTheSecondQuestion", at_second_question, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  // Taking back from question 1 undoes the first answer: its slot returns to
                  // kNoAnswer and the chosen flag of answer_ids[0], the one to_question gave,
                  // returns to 0.
                  EXPECT_EQ(rig.flow().current_state, 0);
                  EXPECT_EQ(rig.q->chosen_answers[0], kNoAnswer);
                  EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[0]].chosen, 0);
                }},
        KeyCase{"MainOnTheVerdictStartsAgain", to_verdict, Key::kMain, 0,
                [](FlowRig& rig) {
                  // chosen_answers[0] still indexes the earlier run's first answer, but its chosen
                  // flag has been reset, which marks a new run.
                  EXPECT_EQ(rig.flow().current_state, 0);
                  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[0]].chosen, 0) << "a new run";
                }},
        KeyCase{"TakeBackOnTheVerdict", to_verdict, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  // Only the last answer is cleared: question 2's text is back in screen_a, answer
                  // 1 stays chosen, the verdict heading is hidden and screen_pair no longer has
                  // show_b set.
                  EXPECT_EQ(rig.flow().current_state, 2);
                  EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Third question?");
                  EXPECT_EQ(rig.q->chosen_answers[2], kNoAnswer);
                  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[1]].chosen, 1) << "earlier answers stay";
                  EXPECT_FALSE(rig.w.verdict_heading->visible);
                  EXPECT_FALSE(rig.w.screen_pair->show_b);
                }},
        KeyCase{"TabOpensTheRanking", to_verdict, Key::kRanking, 0, ranking_shown},
        KeyCase{"TabOnTheRanking", at_ranking, Key::kRanking, 0, back_on_the_verdict},
        KeyCase{"EscapeOnTheRanking", at_ranking, Key::kEscape, 0, back_on_the_verdict},
        KeyCase{"TakeBackOnTheRanking", at_ranking, Key::kTakeBack, 0, back_on_the_verdict},
        KeyCase{"TabOnAQuestion", at_first_question, Key::kRanking, 0, still_first_question},
        KeyCase{"TabOnTheCreditsOverTheVerdict", at_credits_from_verdict, Key::kRanking, 0,
                [](FlowRig& rig) { EXPECT_EQ(rig.flow().current_state, kCreditsState); }},
        KeyCase{"MainOnTheRankingStartsAgain", at_ranking, Key::kMain, 0,
                [](FlowRig& rig) {
                  // A new run from the ranking must hide both the chart and the ranking button.
                  EXPECT_EQ(rig.flow().current_state, 0);
                  EXPECT_FALSE(rig.w.ranking_chart->visible);
                  EXPECT_FALSE(rig.w.ranking_button->visible);
                }},
        KeyCase{"MainOnTheReviewTurnsThePage", to_review, Key::kMain, 0,
                [](FlowRig& rig) {
                  // Either outcome passes: the review may fit one page, so the main key leads
                  // straight to the verdict, or a next page replaces the first entry in row 0.
                  EXPECT_TRUE(rig.flow().current_state == kVerdictState ||
                              text_of(rig.w.review[0].question) != "1. First question?");
                }},
        KeyCase{"TakeBackOnTheReview", to_review, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  // Taking back from the review acts like taking back from the verdict: back to
                  // question 2 with its answer cleared and every review row hidden.
                  EXPECT_EQ(rig.flow().current_state, 2);
                  EXPECT_EQ(rig.q->chosen_answers[2], kNoAnswer);
                  EXPECT_EQ(visible_review_rows(rig.w), 0);
                  EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Third question?");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A key and a click before the timer rebuilds: only the first one counts,
// whichever comes first.
TEST(Keys, AKeyAndAClickInTheSameTick) {
  // Both orders run on fresh rigs: the key first, then the click first.
  for (bool key_first : {true, false}) {
    FlowRig rig;
    to_question(rig, 0);
    // The earlier input decides the answer; key number 1 picks answer_ids[0] and answer_buttons[1]
    // picks answer_ids[1].
    const std::int32_t first = rig.q->question_table[0].answer_ids[key_first ? 0 : 1];
    const std::int32_t second = rig.q->question_table[0].answer_ids[key_first ? 1 : 0];
    if (key_first) {
      press_key(rig.flow(), Key::kAnswer, 1);
      rig.click(*rig.w.answer_buttons[1]);
    } else {
      rig.click(*rig.w.answer_buttons[1]);
      press_key(rig.flow(), Key::kAnswer, 1);
    }
    // This take back arrives in the same tick too; it is dropped as well, or the state after
    // settling would be 0 instead of 1.
    press_key(rig.flow(), Key::kTakeBack);
    rig.settle();
    EXPECT_EQ(rig.flow().current_state, 1);
    EXPECT_EQ(rig.q->chosen_answers[0], first);
    // The later input's answer was not applied on top of the first.
    EXPECT_EQ(rig.q->answers[second].chosen, 0);
  }
}

// ---------------------------------------------------------------- taking back

// A row without answers is passed over going forward and going back.
TEST(TakeBack, PassesOverRowsWithoutAnswers) {
  FlowRig rig;
  // Question 1 gets no answers before the screen is built, so answering question 0 jumps straight
  // to question 2.
  rig.q->question_table[1].answer_count = 0;
  to_question(rig, 0);
  rig.answer(1);
  ASSERT_EQ(rig.flow().current_state, 2);
  // One take back skips the empty row on the way back as well, landing on question 0 with its
  // answer cleared.
  press_key(rig.flow(), Key::kTakeBack);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0);
  EXPECT_EQ(rig.q->chosen_answers[0], kNoAnswer);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[j]].chosen, 0);
}

// The verdict after taking answers back and answering again is the verdict
// of a run that gave the final answers straight away.
TEST(TakeBack, AnsweringAgainGivesTheVerdictOfTheFinalAnswers) {
  // This rig reaches the "Alpha" verdict with 0, 1, 1, takes all three answers back, then answers
  // 1, 0, 1.
  FlowRig changed;
  to_verdict(changed);
  ASSERT_EQ(text_of(changed.w.screen_a->top_text), "Alpha");
  for (int i = 0; i < 3; ++i) {
    press_key(changed.flow(), Key::kTakeBack);
    changed.settle();
  }
  ASSERT_EQ(changed.flow().current_state, 0);
  // The bottom text is compared in the encoding that the _cp1251 literal produces.
  EXPECT_EQ(text_of(changed.w.screen_a->bottom_text), std::string("Вопрос №1\n"_cp1251));
  for (int a : {1, 0, 1}) changed.answer(a);

  // The second rig gives 1, 0, 1 from the start, as the reference.
  FlowRig straight;
  to_question(straight, 0);
  for (int a : {1, 0, 1}) straight.answer(a);

  ASSERT_EQ(changed.flow().current_state, kVerdictState);
  const VerdictRun& a = changed.flow().verdict;
  const VerdictRun& b = straight.flow().verdict;
  // The scores view is copied into a vector so that EXPECT_EQ compares it element by element.
  const auto scores = [](const VerdictRun& run) {
    return std::vector<std::int32_t>(run.scores.view().begin(), run.scores.view().end());
  };
  EXPECT_EQ(scores(a), scores(b));
  EXPECT_EQ(a.verdict.heading, b.verdict.heading);
  EXPECT_EQ(a.verdict.first.caption, b.verdict.first.caption);
  EXPECT_EQ(a.verdict.first.percent, b.verdict.first.percent);
  EXPECT_EQ(a.verdict.second.has_value(), b.verdict.second.has_value());
  EXPECT_EQ(text_of(changed.w.screen_a->top_text), text_of(straight.w.screen_a->top_text));
  // This keeps the comparison meaningful: the final answers must lead to a different verdict than
  // the taken-back ones.
  EXPECT_NE(text_of(changed.w.screen_a->top_text), "Alpha") << "the taken-back answers no longer count";
}

// ---------------------------------------------------------------- the credits over other screens

// The credits close with whatever screen replaces them, by the main button
// or its key: opened on the introduction and a run started, opened on the
// verdict and a new run started, opened on the review's last page and the
// verdict asked for. The credits button then offers the credits again, and
// they return to the new screen.
struct CreditsCase {
  // Used as the test name by the lambda in INSTANTIATE_TEST_SUITE_P.
  const char* name;
  void (*reach)(FlowRig&);  // a screen whose main button leaves it
  std::int32_t after;       // the screen the main button leads to
};

class CreditsUnderAChange : public ::testing::TestWithParam<CreditsCase> {};

TEST_P(CreditsUnderAChange, CloseThemForGood) {
  const CreditsCase& c = GetParam();
  // Each case is run once closing by click and once by key, each time on a fresh rig.
  for (bool by_key : {false, true}) {
    FlowRig rig;
    c.reach(rig);
    rig.click(*rig.w.credits_button);
    ASSERT_EQ(rig.flow().current_state, kCreditsState);
    if (by_key)
      press_key(rig.flow(), Key::kMain);
    else
      rig.click(*rig.w.main_button);
    rig.settle();
    ASSERT_EQ(rig.flow().current_state, c.after) << (by_key ? "key" : "click");
    EXPECT_FALSE(rig.w.credits_heading->visible);
    // The credits button is restored to its opening text and action, and the return state falls
    // back to kIntroductionState, so the credits are closed for good and not waiting to return.
    EXPECT_EQ(text_of(rig.w.credits_button), std::string("Автора, блин, сюда!"_cp1251));
    EXPECT_EQ(rig.w.credits_button->on_click, show_credits_action);
    EXPECT_EQ(rig.flow().credits_return_state, kIntroductionState);

    // No settle is needed between these presses: the credits key switches the state at once.
    press_key(rig.flow(), Key::kCredits);
    EXPECT_EQ(rig.flow().current_state, kCreditsState) << "the credits open again";
    press_key(rig.flow(), Key::kCredits);
    EXPECT_EQ(rig.flow().current_state, c.after) << "and return to the new screen";
  }
}

void at_review_last_page(FlowRig& rig) {
  // A text area this tall makes the whole review fit one page, and the main button's click_arg of
  // 1 marks that last page.
  rig.config.styles.txt_aquestion.y = 40;
  rig.config.styles.txt_aquestion.height = 280;
  to_review(rig);
  ASSERT_EQ(rig.w.main_button->click_arg, 1) << "the small test's review is one page";
}

INSTANTIATE_TEST_SUITE_P(Flow, CreditsUnderAChange,
                         ::testing::Values(CreditsCase{"RunStartedOnTheIntroduction", at_introduction, 0},
                                           CreditsCase{"NewRunFromTheVerdict", to_verdict, 0},
                                           CreditsCase{"VerdictFromTheReview", at_review_last_page, kVerdictState}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the verdict kept

// A new run does not destroy the verdict on the screen when it began: taking
// back on the new run's first question (before or after answers given and
// taken back, also when the run began under the credits) brings that verdict
// back, from the same answers.
TEST(KeptVerdict, ComesBackFromTheFirstQuestionOfTheNextRun) {
  // SCOPED_TRACE prints the enum's numeric value, so a failure shows which way was running.
  enum Way { kStraight, kAfterAnAnswer, kUnderTheCredits };
  for (Way way : {kStraight, kAfterAnAnswer, kUnderTheCredits}) {
    SCOPED_TRACE(way);
    FlowRig rig;
    to_verdict(rig);
    // The verdict and the answers are copied before the new run can overwrite them.
    const VerdictRun first = rig.flow().verdict;
    const std::vector<std::int32_t> answers(rig.q->chosen_answers, rig.q->chosen_answers + rig.q->question_count);
    // In kUnderTheCredits the main key below starts the run while the credits are open.
    if (way == kUnderTheCredits) rig.click(*rig.w.credits_button);
    press_key(rig.flow(), Key::kMain);
    rig.settle();
    ASSERT_EQ(rig.flow().current_state, 0);
    // Answering once and taking it back leaves the new run on question 0 again, with a
    // given-and-undone answer behind it.
    if (way == kAfterAnAnswer) {
      rig.answer(1);
      press_key(rig.flow(), Key::kTakeBack);
      rig.settle();
      ASSERT_EQ(rig.flow().current_state, 0);
    }
    // At this point, taking back returns to the kept verdict instead of the introduction that
    // TakeBackOnTheFirstQuestion reaches.
    press_key(rig.flow(), Key::kTakeBack);
    rig.settle();
    ASSERT_EQ(rig.flow().current_state, kVerdictState);
    // Every slot of the earlier run's answers is restored.
    EXPECT_EQ(std::vector<std::int32_t>(rig.q->chosen_answers, rig.q->chosen_answers + rig.q->question_count),
              answers);
    EXPECT_EQ(rig.flow().verdict.verdict.heading, first.verdict.heading);
    EXPECT_EQ(rig.flow().verdict.verdict.first.caption, first.verdict.first.caption);
    EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Alpha");

    // The verdict brought back is the run's: taking back from it goes to its last question.
    press_key(rig.flow(), Key::kTakeBack);
    rig.settle();
    // From the restored verdict, taking back lands on its last question, and the answer to
    // question 1 stays as it was.
    EXPECT_EQ(rig.flow().current_state, 2);
    EXPECT_EQ(rig.q->chosen_answers[1], answers[1]);
  }
}

// Credits opened on the review: the main button does not page the review
// under the credits.
TEST(CreditsOverOtherScreens, TheReviewIsNotPagedUnderTheCredits) {
  FlowRig rig;
  rig.config.settings.analyse_answers = true;
  rig.config.styles.txt_aquestion.y = 40;
  // Three lines of text plus 30 fit one entry a page, so the three-question review has further
  // pages, which click_arg 0 confirms.
  rig.config.styles.txt_aquestion.height = 3 * std::int32_t(rig.font.line_height) + 30;  // one entry a page
  to_review(rig);
  ASSERT_EQ(rig.w.main_button->click_arg, 0) << "more pages to come";
  rig.click(*rig.w.credits_button);
  ASSERT_TRUE(rig.w.main_button->visible);
  // The cursor is recorded to show that neither the click nor the key below pages the review.
  const std::int32_t cursor = rig.flow().review_cursor;
  rig.click(*rig.w.main_button);
  press_key(rig.flow(), Key::kMain);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kCreditsState);
  EXPECT_EQ(visible_review_rows(rig.w), 0);
  EXPECT_EQ(rig.flow().review_cursor, cursor);
  EXPECT_TRUE(rig.w.credits_heading->visible);
  // Closing the credits goes back to the review still on its first page.
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(text_of(rig.w.review[0].question), "1. First question?");
}

}  // namespace
}  // namespace vorlix

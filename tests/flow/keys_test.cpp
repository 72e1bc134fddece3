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

std::string text_of(const wText* widget) { return widget->text ? widget->text : "(null)"; }

int visible_review_rows(const Widgets& w) {
  int n = 0;
  for (const ReviewRow& row : w.review) n += row.question->visible + row.answer->visible + row.comment->visible;
  return n;
}

// The small test has three questions of 3, 2 and 2 answers.
void to_question(FlowRig& rig, int row) {
  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int k = 0; k < row; ++k) rig.answer(0);
  ASSERT_EQ(rig.flow().current_state, row);
}

void to_verdict(FlowRig& rig) {
  to_question(rig, 0);
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kVerdictState);
}

void to_review(FlowRig& rig) {
  rig.config.settings.analyse_answers = true;
  to_question(rig, 0);
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kReviewState);
}

// ---------------------------------------------------------------- keys

struct KeyCase {
  const char* name;
  void (*reach)(FlowRig&);
  Key key;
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
  press_key(rig.flow(), c.key, c.number);
  rig.settle();
  c.expect(rig);
}

void at_introduction(FlowRig& rig) { build_screen(rig.flow()); }
void at_first_question(FlowRig& rig) { to_question(rig, 0); }
void at_second_question(FlowRig& rig) { to_question(rig, 1); }
void at_credits_from_question(FlowRig& rig) {
  to_question(rig, 1);
  rig.click(*rig.w.credits_button);
}

void still_introduction(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kIntroductionState);
  EXPECT_EQ(rig.closes, 0);
}
void still_first_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, 0);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[j]].chosen, 0);
  EXPECT_EQ(rig.closes, 0);
}
void credits_shown_over_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, kCreditsState);
  EXPECT_EQ(rig.flow().credits_return_state, 1);
  EXPECT_TRUE(rig.w.credits_heading->visible);
}
void back_on_second_question(FlowRig& rig) {
  EXPECT_EQ(rig.flow().current_state, 1);
  EXPECT_FALSE(rig.w.credits_heading->visible);
  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[0]].chosen, 1) << "the run goes on where it was";
  EXPECT_EQ(rig.closes, 0);
}
void program_closed(FlowRig& rig) { EXPECT_EQ(rig.closes, 1); }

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
                  EXPECT_EQ(rig.flow().current_state, 1);
                  EXPECT_EQ(rig.q->chosen_answers[0], rig.q->question_table[0].answer_ids[1]);
                }},
        KeyCase{"ThirdAnswerIsTheLastOne", at_first_question, Key::kAnswer, 3,
                [](FlowRig& rig) { EXPECT_EQ(rig.q->chosen_answers[0], rig.q->question_table[0].answer_ids[2]); }},
        KeyCase{"AnswerTheQuestionLacks", at_first_question, Key::kAnswer, 4, still_first_question},
        KeyCase{"TenthAnswer", at_first_question, Key::kAnswer, 10, still_first_question},
        KeyCase{"MainOnAQuestion", at_first_question, Key::kMain, 0, still_first_question},
        KeyCase{"TakeBackOnTheFirstQuestion", at_first_question, Key::kTakeBack, 0, still_first_question},
        KeyCase{"EscapeOnAQuestion", at_first_question, Key::kEscape, 0, program_closed},
        KeyCase{"CreditsOpen", at_second_question, Key::kCredits, 0, credits_shown_over_question},
        KeyCase{"CreditsClose", at_credits_from_question, Key::kCredits, 0, back_on_second_question},
        KeyCase{"EscapeClosesTheCredits", at_credits_from_question, Key::kEscape, 0, back_on_second_question},
        KeyCase{"AnswerOnTheCredits", at_credits_from_question, Key::kAnswer, 1, credits_shown_over_question},
        KeyCase{"TakeBackOnTheCredits", at_credits_from_question, Key::kTakeBack, 0, credits_shown_over_question},
        KeyCase{"MainOnTheCreditsOverAQuestion", at_credits_from_question, Key::kMain, 0,
                credits_shown_over_question},
        KeyCase{"TakeBackOnTheSecondQuestion", at_second_question, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  EXPECT_EQ(rig.flow().current_state, 0);
                  EXPECT_EQ(rig.q->chosen_answers[0], kNoAnswer);
                  EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[0]].chosen, 0);
                }},
        KeyCase{"MainOnTheVerdictStartsAgain", to_verdict, Key::kMain, 0,
                [](FlowRig& rig) {
                  EXPECT_EQ(rig.flow().current_state, 0);
                  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[0]].chosen, 0) << "a new run";
                }},
        KeyCase{"TakeBackOnTheVerdict", to_verdict, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  EXPECT_EQ(rig.flow().current_state, 2);
                  EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Third question?");
                  EXPECT_EQ(rig.q->chosen_answers[2], kNoAnswer);
                  EXPECT_EQ(rig.q->answers[rig.q->chosen_answers[1]].chosen, 1) << "earlier answers stay";
                  EXPECT_FALSE(rig.w.verdict_heading->visible);
                  EXPECT_FALSE(rig.w.screen_pair->show_b);
                }},
        KeyCase{"MainOnTheReviewTurnsThePage", to_review, Key::kMain, 0,
                [](FlowRig& rig) {
                  EXPECT_TRUE(rig.flow().current_state == kVerdictState ||
                              text_of(rig.w.review[0].question) != "1. First question?");
                }},
        KeyCase{"TakeBackOnTheReview", to_review, Key::kTakeBack, 0,
                [](FlowRig& rig) {
                  EXPECT_EQ(rig.flow().current_state, 2);
                  EXPECT_EQ(rig.q->chosen_answers[2], kNoAnswer);
                  EXPECT_EQ(visible_review_rows(rig.w), 0);
                  EXPECT_EQ(text_of(rig.w.screen_a->top_text), "Third question?");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A key and a click before the timer rebuilds: only the first one counts,
// whichever comes first.
TEST(Keys, AKeyAndAClickInTheSameTick) {
  for (bool key_first : {true, false}) {
    FlowRig rig;
    to_question(rig, 0);
    const std::int32_t first = rig.q->question_table[0].answer_ids[key_first ? 0 : 1];
    const std::int32_t second = rig.q->question_table[0].answer_ids[key_first ? 1 : 0];
    if (key_first) {
      press_key(rig.flow(), Key::kAnswer, 1);
      rig.click(*rig.w.answer_buttons[1]);
    } else {
      rig.click(*rig.w.answer_buttons[1]);
      press_key(rig.flow(), Key::kAnswer, 1);
    }
    press_key(rig.flow(), Key::kTakeBack);
    rig.settle();
    EXPECT_EQ(rig.flow().current_state, 1);
    EXPECT_EQ(rig.q->chosen_answers[0], first);
    EXPECT_EQ(rig.q->answers[second].chosen, 0);
  }
}

// ---------------------------------------------------------------- taking back

// A row without answers is passed over going forward and going back.
TEST(TakeBack, PassesOverRowsWithoutAnswers) {
  FlowRig rig;
  rig.q->question_table[1].answer_count = 0;
  to_question(rig, 0);
  rig.answer(1);
  ASSERT_EQ(rig.flow().current_state, 2);
  press_key(rig.flow(), Key::kTakeBack);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0);
  EXPECT_EQ(rig.q->chosen_answers[0], kNoAnswer);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(rig.q->answers[rig.q->question_table[0].answer_ids[j]].chosen, 0);
}

// The verdict after taking answers back and answering again is the verdict
// of a run that gave the final answers straight away.
TEST(TakeBack, AnsweringAgainGivesTheVerdictOfTheFinalAnswers) {
  FlowRig changed;
  to_verdict(changed);
  ASSERT_EQ(text_of(changed.w.screen_a->top_text), "Alpha");
  for (int i = 0; i < 4; ++i) {  // the last one finds the first question and does nothing
    press_key(changed.flow(), Key::kTakeBack);
    changed.settle();
  }
  ASSERT_EQ(changed.flow().current_state, 0);
  EXPECT_EQ(text_of(changed.w.screen_a->bottom_text), std::string("Вопрос №1\n"_cp1251));
  for (int a : {1, 0, 1}) changed.answer(a);

  FlowRig straight;
  to_question(straight, 0);
  for (int a : {1, 0, 1}) straight.answer(a);

  ASSERT_EQ(changed.flow().current_state, kVerdictState);
  const VerdictRun& a = changed.flow().verdict;
  const VerdictRun& b = straight.flow().verdict;
  const auto scores = [](const VerdictRun& run) {
    return std::vector<std::int32_t>(run.scores.view().begin(), run.scores.view().end());
  };
  EXPECT_EQ(scores(a), scores(b));
  EXPECT_EQ(a.verdict.heading, b.verdict.heading);
  EXPECT_EQ(a.verdict.first.caption, b.verdict.first.caption);
  EXPECT_EQ(a.verdict.first.percent, b.verdict.first.percent);
  EXPECT_EQ(a.verdict.second.has_value(), b.verdict.second.has_value());
  EXPECT_EQ(text_of(changed.w.screen_a->top_text), text_of(straight.w.screen_a->top_text));
  EXPECT_NE(text_of(changed.w.screen_a->top_text), "Alpha") << "the taken-back answers no longer count";
}

// ---------------------------------------------------------------- the credits over other screens

// Credits opened on the introduction, a run started under them and played to
// the review: closing the credits there gives the introduction back as it was.
TEST(CreditsOverOtherScreens, TheIntroductionComesBackAsItWas) {
  FlowRig rig;
  rig.config.settings.analyse_answers = true;
  build_screen(rig.flow());
  const wText& main = *rig.w.main_button;
  const std::string start_text = text_of(&main);
  const std::int32_t start_y = main.y;
  rig.click(*rig.w.credits_button);
  rig.click(main);
  rig.settle();
  for (int a : {0, 1, 1}) rig.answer(a);
  ASSERT_EQ(rig.flow().current_state, kReviewState);
  ASSERT_GT(visible_review_rows(rig.w), 0);

  rig.click(*rig.w.credits_button);  // it still closes the credits opened on the introduction
  ASSERT_EQ(rig.flow().current_state, kIntroductionState);
  EXPECT_EQ(visible_review_rows(rig.w), 0);
  EXPECT_TRUE(rig.w.intro_text->visible);
  EXPECT_EQ(text_of(&main), start_text);
  EXPECT_EQ(main.y, start_y);
  EXPECT_EQ(main.on_click, restart_action);
  rig.click(main);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, 0) << "the main button starts a run again";
}

// Credits opened on the review: the main button does not page the review
// under the credits.
TEST(CreditsOverOtherScreens, TheReviewIsNotPagedUnderTheCredits) {
  FlowRig rig;
  rig.config.settings.analyse_answers = true;
  rig.config.styles.txt_aquestion.y = 40;
  rig.config.styles.txt_aquestion.height = 3 * std::int32_t(rig.font.line_height) + 30;  // one entry a page
  to_review(rig);
  ASSERT_EQ(rig.w.main_button->click_arg, 0) << "more pages to come";
  rig.click(*rig.w.credits_button);
  ASSERT_TRUE(rig.w.main_button->visible);
  const std::int32_t cursor = rig.flow().review_cursor;
  rig.click(*rig.w.main_button);
  press_key(rig.flow(), Key::kMain);
  rig.settle();
  EXPECT_EQ(rig.flow().current_state, kCreditsState);
  EXPECT_EQ(visible_review_rows(rig.w), 0);
  EXPECT_EQ(rig.flow().review_cursor, cursor);
  EXPECT_TRUE(rig.w.credits_heading->visible);
  rig.click(*rig.w.credits_button);
  EXPECT_EQ(rig.flow().current_state, kReviewState);
  EXPECT_EQ(text_of(rig.w.review[0].question), "1. First question?");
}

}  // namespace
}  // namespace vorlix

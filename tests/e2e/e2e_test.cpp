// A whole run of each test variant through the real program: the
// introduction, every question (with a visit to the credits on the way), the
// answers review, the verdict, the credits and back, a new run and the exit
// button, each screen checked on a screenshot for what a person would see.
//
// Runs under tests/toolkit/gl/with_xvfb.sh; VORLIX_PROGRAM names the binary,
// VORLIX_SHIPPED_DATA the data folder whose pictures and knowledge it uses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e_session.h"

namespace vorlix::e2e {
namespace {

// ---------------------------------------------------------------- the runs

class WholeRun : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeRun, IntroductionQuestionsReviewVerdictCreditsNewRunExit) {
  const std::string variant = GetParam();
  Session s("use_calculator " + variant + "\nanalyse_answers yes");
  ASSERT_TRUE(s.start());
  s.shot().save(variant + "-introduction");
  expect_introduction(s);
  const int questions = s.mirror().questionnaire().question_count;
  ASSERT_GT(questions, 2) << "the variant has too few questions for this run";

  s.click(*s.w().main_button);
  expect_question(s, 0);
  const Shot first_question = s.shot();
  first_question.save(variant + "-question");
  for (int row = 0; row < questions; ++row) {
    if (row == 2) {  // the credits in the middle of a run, and back to the same question
      const Shot before = s.shot();
      s.click(*s.w().credits_button);
      expect_credits(s);
      EXPECT_FALSE(s.w().main_button->visible);
      s.shot().save(variant + "-credits");
      s.click(*s.w().credits_button);
      expect_question(s, row);
      EXPECT_TRUE(s.shot() == before) << "question 3 looks different after the credits";
    }
    const int answers = s.mirror().questionnaire().question_table[row].answer_count;
    s.click(*s.w().answer_buttons[(row * 7 + variant.size()) % answers]);
    if (row + 1 < questions) expect_question(s, row + 1);
  }

  for (int page = 0; s.mirror().flow().current_state == kReviewState; ++page) {
    ASSERT_LT(page, questions) << "the review never ends";
    expect_review_page(s);
    s.shot().save(variant + "-review-" + std::to_string(page));
    s.click(*s.w().main_button);
  }
  expect_verdict(s, first_question);
  const Shot verdict = s.shot();
  verdict.save(variant + "-verdict");

  s.click(*s.w().credits_button);
  expect_credits(s);
  s.click(*s.w().credits_button);
  EXPECT_EQ(s.mirror().flow().current_state, kVerdictState);
  EXPECT_TRUE(s.shot() == verdict) << "the verdict looks different after the credits";

  s.click(*s.w().main_button);
  expect_question(s, 0);
  // As the first, but for the status line, which says how to get the verdict back.
  const Shot second_question = s.shot();
  const Box status_line = s.mirror().box(*s.w().status_line);
  EXPECT_EQ(second_question.difference(first_question, Box{0, 0, second_question.width, status_line.y0}), 0.0)
      << "a new run does not start like the first";
  EXPECT_GT(second_question.difference(first_question, status_line), 0.0) << "the status line says more";

  s.press(*s.w().exit_button);
  EXPECT_TRUE(s.mirror().closed());
  std::string how;
  const std::optional<int> status = s.program().wait_exit(10s, how);
  ASSERT_TRUE(status.has_value()) << how;
  EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, WholeRun, ::testing::Values("varno", "selka", "vesk"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace vorlix::e2e

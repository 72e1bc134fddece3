// The questionnaire store at its capacities: an item past a full table is
// dropped without folding the answer row or closing a question, so the
// reachable ranges are what they would be without it.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/questionnaire.h"
#include "knowledge/questionnaire_file.h"

using namespace vorlix;

namespace {

constexpr int kWings = 0, kClaws = 1;

// The questionnaire of text over a knowledge base with Wings (0) and Claws (1).
std::unique_ptr<Questionnaire> read(const std::string& text) {
  auto kb = std::make_unique<KnowledgeBase>();
  add_property(*kb, "Wings", "Body");
  add_property(*kb, "Claws", "Body");
  auto q = std::make_unique<Questionnaire>();
  ByteStream stream(text);
  read_questionnaire_file(*q, *kb, stream);
  return q;
}

// count questions, each with answers_each answers and no effects.
std::string plain_questions(int count, int answers_each) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "? Q" + std::to_string(i);
    for (int k = 0; k < answers_each; ++k) text += " : a c";
    text += '\n';
  }
  return text;
}

struct Ranges {
  int wings_low, wings_high, claws_low, claws_high;
  bool operator==(const Ranges&) const = default;
};

void PrintTo(const Ranges& r, std::ostream* out) {
  *out << "Wings " << r.wings_low << ".." << r.wings_high << ", Claws " << r.claws_low << ".." << r.claws_high;
}

Ranges ranges_of(const Questionnaire& q) {
  return {q.range_low[kWings], q.range_high[kWings], q.range_low[kClaws], q.range_high[kClaws]};
}

}  // namespace

// The 512th question's answer gives Wings 1 and Claws -1. The 513th question
// is dropped, so the answer after it is a second answer of the 512th, and
// the question's extremes are taken over both answers (and 0): Wings 0..2,
// Claws -2..0. Had the dropped question closed the 512th, its extremes would
// have been added as well: Wings 0..3, Claws -3..0.
TEST(QuestionnaireCapacity, AnswersAfterTheDroppedQuestionWidenTheLastStoredOne) {
  std::string text = plain_questions(kMaxQuestions - 1, 1);
  text += "? Q511 : a c Wings 1 Claws -1\n";
  text += "? Q512 : b c Wings 2 Claws -2\n";
  auto q = read(text);
  ASSERT_EQ(q->question_store_count, kMaxQuestions);
  EXPECT_STREQ(q->questions[kMaxQuestions - 1].get(), "Q511");
  EXPECT_EQ(q->answers[kMaxQuestions].question_index, kMaxQuestions - 1);
  EXPECT_EQ(ranges_of(*q), (Ranges{0, 2, -2, 0}));
}

// 512 questions of 4 answers fill the answer table; the 2048th answer gives
// Wings -3. The 2049th is dropped, so nothing folds the -3 into its question;
// the effect after the dropped answer still finds a stored answer (the
// 2048th) and replaces its row value, so the last question's answers reach
// Wings 0 (the zero row before its first answer) and 4: range 0..4. Had the
// dropped answer folded the row, -3 would have counted: range -3..4.
TEST(QuestionnaireCapacity, DroppedAnswerFoldsNothingAndItsEffectsJoinTheLastStoredAnswer) {
  std::string text = plain_questions(kMaxQuestions, 4);
  text += "Wings -3\n: extra c Wings 4\n";
  auto q = read(text);
  ASSERT_EQ(q->answer_store_count, kMaxAnswers);
  ASSERT_EQ(q->effect_count, 2);
  EXPECT_EQ(q->effects[1], (AnswerEffect{kMaxAnswers - 1, kWings, 4}));
  EXPECT_EQ(ranges_of(*q), (Ranges{0, 4, 0, 0}));
}

// 512 effects Claws 1 fill the effect table; the Wings 5 of the next question
// is the 513th and is dropped, so Wings stays 0..0 and Claws is 0..1.
TEST(QuestionnaireCapacity, DroppedEffectLeavesTheRanges) {
  std::string text = "? Q0 : a c";
  for (int i = 0; i < kMaxEffects; ++i) text += " Claws 1";
  text += "\n? Q1 : b c Wings 5\n";
  auto q = read(text);
  ASSERT_EQ(q->effect_count, kMaxEffects);
  EXPECT_EQ(ranges_of(*q), (Ranges{0, 0, 0, 1}));
}

// Between reads the store also keeps the working rows of the current
// question and answer; a dropped item must leave them, and the ranges, as
// they were. Each full store ends with a row value that a stray fold or
// accumulation would move (Wings 1, Wings -3), or that a stray effect would
// overwrite (Wings 0 beside Claws 1).
TEST(QuestionnaireCapacity, DroppedItemsLeaveTheWorkingRowsAlone) {
  using Rows = std::vector<std::vector<std::int32_t>>;
  const char* const row_names[] = {"range_low", "range_high", "question_low", "question_high", "answer_row"};
  auto rows = [](const Questionnaire& q) {
    Rows all;
    for (const std::int32_t* row : {q.range_low, q.range_high, q.question_low, q.question_high, q.answer_row})
      all.emplace_back(row, row + kMaxProperties);
    return all;
  };
  auto fill = [](Questionnaire& q, int questions, int answers_each) {
    for (int i = 0; i < questions; ++i) {
      add_question(q, "Q");
      for (int k = 0; k < answers_each; ++k) add_answer(q, "a", "c");
    }
  };
  struct Case {
    const char* what;
    std::function<void(Questionnaire&)> fill, extra;
  } cases[] = {
      {"the 513th question",
       [&](Questionnaire& q) { fill(q, kMaxQuestions, 1), add_effect(q, kWings, 1); },
       [](Questionnaire& q) { add_question(q, "extra"); }},
      {"the 2049th answer",
       [&](Questionnaire& q) { fill(q, kMaxQuestions, 4), add_effect(q, kWings, -3); },
       [](Questionnaire& q) { add_answer(q, "extra", "c"); }},
      {"the 513th effect",
       [&](Questionnaire& q) {
         fill(q, 1, 1);
         for (int i = 0; i < kMaxEffects; ++i) add_effect(q, kClaws, 1);
       },
       [](Questionnaire& q) { add_effect(q, kWings, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto q = std::make_unique<Questionnaire>();
    c.fill(*q);
    const Rows before = rows(*q);
    const int counts[] = {q->question_store_count, q->answer_store_count, q->effect_count};
    c.extra(*q);
    const Rows after = rows(*q);
    for (std::size_t r = 0; r < after.size(); ++r) EXPECT_EQ(after[r], before[r]) << row_names[r];
    EXPECT_EQ(std::vector<int>({q->question_store_count, q->answer_store_count, q->effect_count}),
              std::vector<int>(std::begin(counts), std::end(counts)));
  }
}

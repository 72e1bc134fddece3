/*
 * Tests the questionnaire reader, the question table and the answer records. Fixture reads text
 * over a knowledge base holding only Wings and Claws, then rewinds and builds the table, so each
 * test sees the stored questions, answers and effects, the reachable ranges and the table rows.
 * Table cases cover token rules, ranges and capacity drops. The last tests record, withdraw and
 * rewind answers, and refuse paths that are no regular file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/questionnaire.h"
#include "knowledge/questionnaire_file.h"

using namespace vorlix;

namespace vorlix {
// Defined in vorlix beside AnswerEffect so gtest finds it by argument-dependent lookup and prints
// effects readably when a comparison fails.
void PrintTo(const AnswerEffect& e, std::ostream* out) {
  *out << "{answer " << e.answer << ", property " << e.property << ", value " << e.value << "}";
}
}  // namespace vorlix

namespace {

// A knowledge base with the properties Wings (0) and Claws (1), and a
// questionnaire read from text over it, with its question table built.
struct Fixture {
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();

  explicit Fixture(std::string_view text) {
    // The properties are added before reading, because the reader resolves effect names against
    // the knowledge base and an unknown name adds no effect.
    add_property(*kb, "Wings", "Body");
    add_property(*kb, "Claws", "Body");
    ByteStream stream(text);
    read_questionnaire_file(*q, *kb, stream);
    rewind_questionnaire(*q, *kb);
    build_question_table(*q);
  }

  std::vector<AnswerEffect> effects() const { return {q->effects, q->effects + q->effect_count}; }
  // answer_texts are indexed by table row and position within that row, not by stored answer
  // index.
  std::string answer(int row, int k) const { return q->question_table[row].answer_texts[k]; }
};

void expect_range(const Fixture& f, int property, int low, int high) {
  EXPECT_EQ(f.q->range_low[property], low) << "property " << property;
  EXPECT_EQ(f.q->range_high[property], high) << "property " << property;
}

}  // namespace

// A line starting with "-" also opens an answer, so "No" is the second answer of Fly?. Effects are
// {answer, property, value}. The ranges take each property's extremes over the answers together
// with 0, giving Wings 0..3 and Claws -1..0. answer_ids hold stored answer indices.
TEST(QuestionnaireFile, WorkedExample) {
  Fixture f("? \"Fly?\" : \"Yes\" \"Of course\" Wings 3 Claws -1\n- \"No\" \"Pity\"");
  ASSERT_EQ(f.q->question_store_count, 1);
  ASSERT_EQ(f.q->answer_store_count, 2);
  EXPECT_STREQ(f.q->questions[0].get(), "Fly?");
  EXPECT_STREQ(f.q->answers[0].comment.get(), "Of course");
  EXPECT_EQ(f.effects(), (std::vector<AnswerEffect>{{0, 0, 3}, {0, 1, -1}}));
  expect_range(f, 0, 0, 3);
  expect_range(f, 1, -1, 0);
  ASSERT_EQ(f.q->question_count, 1);
  const QuestionEntry& row = f.q->question_table[0];
  EXPECT_EQ(row.answer_count, 2);
  EXPECT_STREQ(row.question, "Fly?");
  EXPECT_EQ(f.answer(0, 1), "No");
  EXPECT_EQ(row.answer_ids[1], 1);
}

// Each case counts stored questions and answers and compares the whole effect list, so a token
// consumed wrongly shows up as a missing or extra effect.
TEST(QuestionnaireFile, TokenRules) {
  struct Case {
    const char* what;
    const char* text;
    int questions, answers;
    std::vector<AnswerEffect> effects;
  } cases[] = {
      {"answers and effects before the first question are ignored", "Wings 1 : a c Wings 2 ? Q : a c", 1, 1, {}},
      {"an effect before the first answer is ignored", "? Q Wings 2 : a c", 1, 1, {}},
      {"a question marker glued to its text is a plain word", "?Q : a c", 0, 0, {}},
      {"the answer separator may touch its text", "? Q :\"a\" \"c\":b d", 1, 2, {}},
      {"property names fold ASCII case", "? Q : a c wINGS 2", 1, 1, {{0, 0, 2}}},
      {"a value that is no integer is consumed and adds nothing", "? Q : a c Wings many Claws 1", 1, 1,
       {{0, 1, 1}}},
      {"digits followed by letters count as the integer", "? Q : a c Wings 5x", 1, 1, {{0, 0, 5}}},
      {"a quoted value counts", "? Q : a c Wings \"-4\"", 1, 1, {{0, 0, -4}}},
      {"an unknown word consumes only itself", "? Q : a c Horns Wings 2", 1, 1, {{0, 0, 2}}},
      {"a value out of int32 saturates", "? Q : a c Wings 99999999999", 1, 1, {{0, 0, 2147483647}}},
      {"a missing value at the end adds nothing", "? Q : a c Wings", 1, 1, {}},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    EXPECT_EQ(f.q->question_store_count, c.questions) << c.what;
    EXPECT_EQ(f.q->answer_store_count, c.answers) << c.what;
    EXPECT_EQ(f.effects(), c.effects) << c.what;
  }
}

// Each question contributes the lowest and highest sum its answers give, with 0 always reachable,
// and the contributions add up over questions. In the second case Q gives Wings -3..2 and Claws
// -1..0, and R gives Wings 0..4 and Claws -2..0, totalling -3..6 and -3..0.
TEST(QuestionnaireFile, ReachableRanges) {
  struct Case {
    const char* what;
    const char* text;
    int wings_low, wings_high, claws_low, claws_high;
  } cases[] = {
      {"every answer +2: 0 is still reachable", "? Q : a c Wings 2 : b c Wings 2", 0, 2, 0, 0},
      {"sums over questions of the extremes", "? Q : a c Wings 2 Claws -1 : b c Wings -3 ? R : a c Wings 4 Claws -2",
       -3, 6, -3, 0},
      {"a repeated effect counts with its last value", "? Q : a c Wings 2 Wings 3", 0, 3, 0, 0},
      {"an effect between a question and its first answer counts for the new question",
       "? Q : a c ? R Wings -5 : b c", -5, 0, 0, 0},
      {"a question without answers adds nothing", "? Q ? R : a c Claws 1", 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Fixture f(c.text);
    SCOPED_TRACE(c.what);
    expect_range(f, 0, c.wings_low, c.wings_high);
    expect_range(f, 1, c.claws_low, c.claws_high);
  }
}

// The effect is stored against answer 0, the last answer read, so it counts when Q's answer is
// chosen, while ReachableRanges counts the same effect toward R's range.
TEST(QuestionnaireFile, EffectBeforeAQuestionsFirstAnswerBelongsToThePreviousAnswer) {
  Fixture f("? Q : a c ? R Wings -5 : b c");
  EXPECT_EQ(f.effects(), (std::vector<AnswerEffect>{{0, 0, -5}}));
}

// Q0 and Q2 have no answers and get no row. answer_ids keep store indices, so Q3's second answer,
// the third stored answer, has id 2.
TEST(QuestionTable, QuestionsWithoutAnswersGetNoRow) {
  Fixture f("? Q0 ? Q1 : a c ? Q2 ? Q3 : b c : d e");
  ASSERT_EQ(f.q->question_count, 2);
  EXPECT_STREQ(f.q->question_table[0].question, "Q1");
  EXPECT_STREQ(f.q->question_table[1].question, "Q3");
  EXPECT_EQ(f.q->question_table[1].answer_count, 2);
  EXPECT_EQ(f.q->question_table[1].answer_ids[1], 2);
}

// The row keeps only the first 10 answers, but the skipped two still take store indices, so Q1's
// answer has id 12.
TEST(QuestionTable, ExtraAnswersAreSkippedSoLaterQuestionsKeepTheirs) {
  std::string text = "? Q0";
  for (int i = 0; i < 12; ++i) text += " : a" + std::to_string(i) + " c";
  text += " ? Q1 : b c";
  Fixture f(text);
  ASSERT_EQ(f.q->question_count, 2);
  EXPECT_EQ(f.q->question_table[0].answer_count, 10);
  EXPECT_EQ(f.answer(0, 9), "a9");
  EXPECT_EQ(f.q->question_table[1].answer_count, 1);
  EXPECT_EQ(f.answer(1, 0), "b");
  EXPECT_EQ(f.q->question_table[1].answer_ids[0], 12);
}

// kMaxQuestions + 1 one-answer questions, then kMaxAnswers more answers each carrying an effect,
// overfill all three tables. The dropped question's answer and the loose answers after it attach
// to the last stored question, whose row then holds its cap of 10 answers.
TEST(QuestionnaireFile, CapacitiesDropTheExtraItems) {
  std::string text;
  for (int i = 0; i < kMaxQuestions + 1; ++i) text += "? Q" + std::to_string(i) + " : a c\n";
  for (int i = 0; i < kMaxAnswers; ++i) text += ": x c Wings 1\n";
  Fixture f(text);
  EXPECT_EQ(f.q->question_store_count, kMaxQuestions);
  EXPECT_EQ(f.q->answer_store_count, kMaxAnswers);
  EXPECT_EQ(f.q->effect_count, kMaxEffects);
  // The 513th question's answer joined the 512th question.
  EXPECT_EQ(f.q->answers[kMaxQuestions].question_index, kMaxQuestions - 1);
  EXPECT_EQ(f.q->question_count, kMaxQuestions);
  EXPECT_EQ(f.q->question_table[kMaxQuestions - 1].answer_count, 10);
}

// record_answer takes a table row and a stored answer id; it sets that answer's chosen flag and
// records the id in chosen_answers. Rewinding clears the chosen flags, returns the profile to
// kUndefined and the group normalisers to 1, but keeps chosen_answers.
TEST(Questionnaire, RewindAndRecordAnswer) {
  Fixture f("? Q : a c : b c ? R : d e");
  // Profile and normaliser are set by hand so the rewind below has something to reset.
  f.kb->profile[0] = 4;
  f.kb->group_normalisers[0] = 4;
  record_answer(*f.q, 1, 2);
  record_answer(*f.q, 0, 1);
  EXPECT_EQ(f.q->answers[1].chosen, 1);
  EXPECT_EQ(f.q->answers[2].chosen, 1);
  EXPECT_EQ(f.q->answers[0].chosen, 0);
  EXPECT_EQ(f.q->chosen_answers[0], 1);
  EXPECT_EQ(f.q->chosen_answers[1], 2);
  rewind_questionnaire(*f.q, *f.kb);
  EXPECT_EQ(f.q->answers[1].chosen + f.q->answers[2].chosen, 0);
  EXPECT_EQ(f.q->chosen_answers[1], 2);  // kept between runs
  EXPECT_EQ(f.kb->profile[0], kUndefined);
  EXPECT_EQ(f.kb->group_normalisers[0], 1);
}

// Taking an answer back leaves the other row's pick alone and the row
// without a pick; a row outside the table changes nothing.
TEST(Questionnaire, WithdrawAnswer) {
  Fixture f("? Q : a c : b c ? R : d e");
  record_answer(*f.q, 0, 1);
  record_answer(*f.q, 1, 2);
  withdraw_answer(*f.q, 1);
  EXPECT_EQ(f.q->answers[2].chosen, 0);
  EXPECT_EQ(f.q->chosen_answers[1], kNoAnswer);
  EXPECT_EQ(f.q->answers[1].chosen, 1);
  EXPECT_EQ(f.q->chosen_answers[0], 1);
  withdraw_answer(*f.q, 1);  // nothing left to take back
  // Rows -1 and 2 lie outside the two-row table.
  for (int row : {-1, 2}) withdraw_answer(*f.q, row);
  EXPECT_EQ(f.q->answers[1].chosen, 1);
  EXPECT_EQ(f.q->chosen_answers[0], 1);
  EXPECT_EQ(f.q->chosen_answers[1], kNoAnswer);
}

TEST(QuestionnaireFile, MissingAndUnreadableFiles) {
  auto kb = std::make_unique<KnowledgeBase>();
  auto q = std::make_unique<Questionnaire>();
  EXPECT_FALSE(read_questionnaire_file(*q, *kb, std::filesystem::path("/nonexistent/creaques.txt")));
  // A directory is not a file: it is refused like a missing one, and nothing is read.
  char folder[] = "/tmp/vorlix-questionnaire-XXXXXX";
  // mkdtemp fills in the X's in place and returns null on failure; ASSERT stops the test before
  // that path is used.
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::filesystem::path unreadable = std::filesystem::path(folder) / "creaques.txt";
  std::filesystem::create_directory(unreadable);
  EXPECT_FALSE(read_questionnaire_file(*q, *kb, unreadable));
  // A count of 0 shows the refused directory contributed no questions.
  EXPECT_EQ(q->question_store_count, 0);
  std::filesystem::remove_all(folder);
}

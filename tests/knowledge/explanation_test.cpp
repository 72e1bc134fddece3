#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "knowledge/explanation.h"
#include "knowledge/loading.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"
#include "knowledge_fixture.h"

using namespace vorlix;

namespace {

// A knowledge base and questionnaire read from statistics and questions
// texts, with answers given row by row (numbers from 1; 0 leaves a row).
struct Fixture : vorlix::testing::KnowledgeFixture {
  using KnowledgeFixture::KnowledgeFixture;

  void answer(const std::vector<int>& numbers) {
    for (int row = 0; row < int(numbers.size()); ++row)
      if (numbers[row] > 0) record_answer(*q, row, q->question_table[row].answer_ids[numbers[row] - 1]);
  }

  Explanation explain() {
    const VerdictRun run = compute_verdict(*kb, *q, settings);
    auto out = std::make_unique<Explanation>();
    explain_verdict(*kb, *q, settings, run, *out);
    return *out;
  }
};

std::vector<int> rows(const Explanation& e) {
  std::vector<int> out;
  for (int i = 0; i < e.count; ++i) out.push_back(e.answers[i].row);
  return out;
}

}  // namespace

// Distance scoring: A has P high, B has Q high. The answer about P made A
// win; the one about Q (low, against B) only widened the lead a little.
TEST(ExplainVerdict, TheAnswerThatMadeTheWinnerLeadsAndTheStateIsPutBack) {
  Fixture f("A G P 3 B G Q 3", "? one : a c P 4 : b c P -4 ? two : a c Q 4 : b c Q -4 ? three : a c P 1");
  f.answer({1, 2, 0});
  const VerdictRun run = compute_verdict(*f.kb, *f.q, f.settings);
  std::int32_t profile[kMaxProperties], normalisers[kMaxGroups];
  std::copy(std::begin(f.kb->profile), std::end(f.kb->profile), profile);
  std::copy(std::begin(f.kb->group_normalisers), std::end(f.kb->group_normalisers), normalisers);
  auto e = std::make_unique<Explanation>();
  explain_verdict(*f.kb, *f.q, f.settings, run, *e);

  // A 5, B 0, mean 2: centred 3 and -2. Without P every score is 0; without
  // Q, A still scores 5 against B's 0.
  ASSERT_TRUE(e->has_result);
  EXPECT_EQ(e->winner, 0);
  EXPECT_EQ(e->lead, 3);
  EXPECT_EQ(rows(*e), (std::vector<int>{0, 1})) << "unanswered rows take no part";
  EXPECT_EQ(e->answers[0].lead_without, 0);
  EXPECT_EQ(e->answers[1].lead_without, 3);
  EXPECT_EQ(decisive_count(*e, 3), 1);
  EXPECT_TRUE(std::equal(std::begin(profile), std::end(profile), f.kb->profile));
  EXPECT_TRUE(std::equal(std::begin(normalisers), std::end(normalisers), f.kb->group_normalisers));
  EXPECT_TRUE(f.q->answers[f.q->chosen_answers[0]].chosen && f.q->answers[f.q->chosen_answers[1]].chosen);
}

TEST(ExplainVerdict, SingleAnswerTieAndNoResult) {
  {  // One answer: without it nothing is known, every score is 0.
    Fixture f("A G P 3 B G P 0", "? one : a c P 4 : b c P -4");
    f.answer({1});
    const Explanation e = f.explain();
    ASSERT_EQ(e.count, 1);
    EXPECT_GT(e.lead, 0);
    EXPECT_EQ(e.answers[0].lead_without, 0);
    EXPECT_EQ(e.answers[0].best_without, -1);
    EXPECT_EQ(decisive_count(e, 3), 1);
  }
  {  // A tie: A and B score 5, C 0, mean 3: A first by its lower index, lead
     // 0. Without the answer about P, B wins (A -1, B 4); without the one
     // about Q, A leads by 4.
    Fixture f("A G P 3 B G Q 3 C G R 3", "? one : a c P 4 : b c P -4 ? two : a c Q 4 : b c Q -4");
    f.answer({1, 1});
    const Explanation e = f.explain();
    ASSERT_TRUE(e.has_result);
    EXPECT_EQ(e.lead, 0);
    EXPECT_EQ(rows(e), (std::vector<int>{0, 1}));
    EXPECT_EQ(e.answers[0].lead_without, -5);
    EXPECT_EQ(e.answers[0].best_without, 1);
    EXPECT_EQ(e.answers[1].lead_without, 4);
    EXPECT_EQ(decisive_count(e, 3), 1) << "leaving out B's answer only widens A's lead";
  }
  {  // No result: the two answers cancel out; without either, the other's creature wins.
    Fixture f("A G P 3 B G Q 3", "? one : a c P 4 : b c P -4 ? two : a c Q 4 : b c Q -4");
    f.answer({1, 1});
    const Explanation e = f.explain();
    EXPECT_FALSE(e.has_result);
    EXPECT_EQ(e.winner, -1);
    ASSERT_EQ(e.count, 2);
    EXPECT_EQ(decisive_count(e, 3), 2);
    EXPECT_EQ(e.answers[0].best_without, 1) << "without the answer about P, B wins";
    EXPECT_EQ(e.answers[1].best_without, 0);
  }
  {  // No answer at all: nothing to explain.
    Fixture f("A G P 3", "? one : a c P 4");
    EXPECT_EQ(f.explain().count, 0);
  }
}

// The calculator's scores go to the ranking as they are.
TEST(ExplainVerdict, CalculatorScoring) {
  Fixture f("A G P 3 B G P 0 C G P 1 C G Q 5", "? Q : x y P 4 : z w P -4");
  f.settings.calculator_scoring = true;
  f.answer({1});
  const Explanation e = f.explain();
  // With p = 4 over -4..4: A 100, B 0, C 100 - 3 * 200 / 8 = 25. Without it
  // p = 0: A 100 - 4 * 200 / 8 = 0, B 100, C 75.
  EXPECT_EQ(e.lead, 75);
  ASSERT_EQ(e.count, 1);
  EXPECT_EQ(e.answers[0].lead_without, -100);
  EXPECT_EQ(e.answers[0].best_without, 1);
}

// On the shipped tests, each figure is the lead of a run in which that
// answer was simply never given.
TEST(ExplainVerdict, AgreesWithARunWithoutTheAnswer) {
  for (const char* test : {"varno", "alt_varno", "selka", "vesk"}) {
    SCOPED_TRACE(test);
    Configuration config;
    auto kb = std::make_unique<KnowledgeBase>();
    auto q = std::make_unique<Questionnaire>();
    load_knowledge(VORLIX_DATA, config, *kb, *q, test);
    ASSERT_GT(q->question_count, 3);
    std::vector<int> picks;
    for (int row = 0; row < q->question_count; ++row) picks.push_back((row * 7 + 3) % q->question_table[row].answer_count);
    auto give = [&](int skipped) {
      rewind_questionnaire(*q, *kb);
      for (int row = 0; row < q->question_count; ++row)
        if (row != skipped) record_answer(*q, row, q->question_table[row].answer_ids[picks[row]]);
      return compute_verdict(*kb, *q, config.settings);
    };
    const VerdictRun run = give(-1);
    auto e = std::make_unique<Explanation>();
    explain_verdict(*kb, *q, config.settings, run, *e);
    ASSERT_EQ(e->count, q->question_count);
    for (int i = 0; i < e->count; ++i) {
      const AnswerWeight& w = e->answers[i];
      const VerdictRun without = give(w.row);
      EXPECT_EQ(w.best_without, has_result(without.ranking) ? without.ranking.best_index : -1) << w.row;
      if (e->has_result) {
        std::int32_t other = 0;
        for (int c = 0; c < without.scores.count; ++c)
          if (c != e->winner) other = std::max(other, without.scores.values[c]);
        EXPECT_EQ(w.lead_without, without.scores.values[e->winner] - other) << w.row;
      }
      if (i > 0 && e->has_result) {
        EXPECT_LE(e->answers[i - 1].lead_without, w.lead_without);
      }
    }
  }
}

// The place a verdict's creature shares with others: the first when several
// score as the best, else the second when several others score as it.
// Scores not above 0 take no part; the ranking's places follow the same rule.
TEST(Ties, FirstOrSecondPlaceSharedAndThePlacesOfTheRanking) {
  Fixture f("A G P 1 B G P 1 C G P 1 D G P 1 E G P 1", "? one : a c P 1");
  const struct {
    const char* name;
    std::vector<std::int32_t> scores;
    int place;
    std::vector<std::int32_t> creatures;
    std::vector<std::int32_t> places;  // of the whole ranking, in ranked order
  } cases[] = {
      {"four share the first", {5, 5, 1, 5, 5}, 1, {0, 1, 3, 4}, {1, 1, 1, 1, 5}},
      {"two share the first", {2, 7, 7, 1, 0}, 1, {1, 2}, {1, 1, 3, 4, 5}},
      {"three share the second", {9, 4, 4, 0, 4}, 2, {1, 2, 4}, {1, 2, 2, 2, 5}},
      {"no tie", {9, 4, 3, 2, 1}, 0, {}, {1, 2, 3, 4, 5}},
      {"one creature alone", {0, 0, 3, 0, 0}, 0, {}, {1, 2, 2, 2, 2}},
      {"nothing scores", {0, -1, 0, -1, 0}, 0, {}, {1, 1, 1, 4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreList scores;
    scores.count = int(c.scores.size());
    std::copy(c.scores.begin(), c.scores.end(), scores.values);
    const Tie tie = find_tie(scores, rank_creatures(*f.kb, scores.view()));
    EXPECT_EQ(tie.place, c.place);
    EXPECT_EQ(std::vector<std::int32_t>(tie.creatures, tie.creatures + (tie.place ? tie.count : 0)), c.creatures);
    RankedCreature ranked[kMaxCreatures];
    rank_all(scores, ranked);
    std::vector<std::int32_t> places;
    for (int i = 0; i < scores.count; ++i) places.push_back(ranked[i].place);
    EXPECT_EQ(places, c.places);
  }
}

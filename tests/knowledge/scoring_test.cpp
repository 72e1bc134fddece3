/*
 * Tests the profile built from chosen answers and the scores computed from it. Base loads
 * statistics text, read as creature, group, property and value per entry, and questionnaire text.
 * choose records one answer per table row and then computes the profile, so scoring calls follow
 * it. The distance and calculator helpers build a one-creature base and overwrite its values,
 * profile, normaliser and ranges directly, isolating one property's contribution from the loading
 * and profile steps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/calculator.h"
#include "knowledge/profile.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"
#include "knowledge_fixture.h"

using namespace vorlix;

namespace {

struct Base : vorlix::testing::KnowledgeFixture {
  using KnowledgeFixture::KnowledgeFixture;

  // Picks answer k (0-based) of every row, in order; -1 leaves a row unanswered.
  void choose(std::vector<int> picks) {
    for (int row = 0; row < static_cast<int>(picks.size()); ++row)
      if (picks[row] >= 0) record_answer(*q, row, q->question_table[row].answer_ids[picks[row]]);
    // The profile is computed once, after every pick, from all answers flagged chosen, including
    // flags left from earlier calls.
    compute_profile(*kb, *q);
  }
  std::vector<std::int32_t> scores(const ScoreList& list) const { return {list.values, list.values + list.count}; }
};

// One creature valued a on one property P of group G, with the profile,
// normaliser, group maximum and range set directly.
struct OneProperty {
  std::int32_t a, maximum, p, normaliser, low, high;
};

std::int32_t distance(const OneProperty& c, const Settings& settings) {
  Base b("C G P 0", "");
  // Index 0 is the only creature and property of "C G P 0"; the statistics value 0 is replaced by
  // c.a.
  b.kb->values[0][0] = c.a;
  b.kb->group_maxima[0][0] = c.maximum;
  b.kb->profile[0] = c.p;
  b.kb->group_normalisers[0] = c.normaliser;
  b.q->range_low[0] = c.low;
  b.q->range_high[0] = c.high;
  return distance_score(*b.kb, *b.q, settings, 0);
}

std::int32_t calculator(std::int32_t m, std::int32_t p, std::int32_t low, std::int32_t high, int undefined_delta = 0) {
  Base b("C G P 0", "");
  b.kb->values[0][0] = m;
  b.kb->profile[0] = p;
  b.q->range_low[0] = low;
  b.q->range_high[0] = high;
  b.settings.undefined_delta = undefined_delta;
  return calculator_score(*b.kb, *b.q, b.settings, 0);
}

}  // namespace

// ---------------------------------------------------------------- profile

TEST(Profile, SumsTheEffectsOfChosenAnswers) {
  // Answer a of Q gives Wings 2 + 3 = 5 and Claws -1; answer a of R gives Claws +1 and Wit 4 - 4.
  // So Claws and Wit sum to a defined 0. Body's normaliser takes the largest magnitude, 5, and
  // Mind's stays at 1 because Wit is 0.
  Base b("C Body Wings 0 C Body Claws 0 C Mind Wit 0 C Mind Guile 0",
         "? Q : a c Wings 2 Wings 3 Claws -1 : b c Wings 9 "
         "? R : a c Claws 1 Wit 4 Wit -4 : b c Guile 7");
  b.choose({0, 0});
  EXPECT_EQ(b.kb->profile[0], 5);           // a repeated effect adds both values
  EXPECT_EQ(b.kb->profile[1], 0);           // chosen effects adding up to 0: defined
  EXPECT_EQ(b.kb->profile[2], 0);
  EXPECT_EQ(b.kb->profile[3], kUndefined);  // no chosen answer mentions it
  EXPECT_EQ(b.kb->group_normalisers[0], 5);
  EXPECT_EQ(b.kb->group_normalisers[1], 1);
}

TEST(Profile, NormalisersKeepTheLargestMagnitudeOfTheRun) {
  Base b("C G P 0", "? Q : a c P -6 : b c P 2");
  b.choose({0});
  EXPECT_EQ(b.kb->group_normalisers[0], 6);
  // Recomputing without new picks must not add the effects a second time.
  compute_profile(*b.kb, *b.q);
  EXPECT_EQ(b.kb->profile[0], -6);  // computing twice gives the same values
  // Clearing the flag by hand drops the first answer, so only answer b counts; the normaliser
  // still keeps 6 until the rewind.
  b.q->answers[0].chosen = 0;
  b.choose({1});
  EXPECT_EQ(b.kb->profile[0], 2);
  EXPECT_EQ(b.kb->group_normalisers[0], 6);
  rewind_questionnaire(*b.q, *b.kb);
  EXPECT_EQ(b.kb->group_normalisers[0], 1);
}

TEST(Profile, AnEffectBeforeAQuestionsFirstAnswerCountsForThePreviousAnswer) {
  Base b("C G P 0", "? Q : a c ? R P 4 : b c");
  b.choose({0, -1});
  EXPECT_EQ(b.kb->profile[0], 4);
}

// Sums saturate step by step: INT_MAX plus 5 stays INT_MAX, and adding R's INT_MIN then gives
// INT_MAX + INT_MIN = -1.
TEST(Profile, ExtremeEffectsSaturate) {
  Base b("C G P 0", "? Q : a c P 2147483647 P 5 ? R : a c P -2147483648");
  b.choose({0, -1});
  EXPECT_EQ(b.kb->profile[0], INT_MAX);
  b.choose({0, 0});
  EXPECT_EQ(b.kb->profile[0], -1);
}

// ---------------------------------------------------------------- distance

TEST(DistanceScore, OnePropertyContributions) {
  // Every expected value here fits 5 minus the gap between the creature level and the profile
  // level, each level being 5 × value / scale, floored, or floored after adding 0.5 when rounding.
  // Worked example: creature 5 × 3 / 4 = 3.75 gives 3 (4 rounded), profile 5 × 2 / 2 = 5, so 5 - 2
  // = 3 (5 - 1 = 4). A negative profile level counts as 0. Range-scaled profiles use 5 × (p - low)
  // / (high - low) and leave the creature value unscaled.
  struct Case {
    const char* what;
    OneProperty c;
    bool round, range_scaled;
    int undefined_delta;
    std::int32_t expected;
  } cases[] = {
      {"worked example", {3, 4, 2, 2, 0, 0}, false, false, 0, 3},
      {"worked example, rounding", {3, 4, 2, 2, 0, 0}, true, false, 0, 4},
      {"negative creature value", {-3, 4, 0, 1, 0, 0}, false, false, 0, 1},
      {"negative creature value, rounding", {-3, 4, 0, 1, 0, 0}, true, false, 0, 1},
      {"negative profile value gives level 0", {0, 1, -100, 100, 0, 0}, false, false, 0, 5},
      {"levels far apart go negative", {5, 1, 0, 1, 0, 0}, false, false, 0, -20},
      {"profile level 5 at the normaliser", {5, 5, 7, 7, 0, 0}, false, false, 0, 5},
      {"rounding the profile level", {0, 1, 1, 4, 0, 0}, true, false, 0, 4},  // floor(1.25 + 0.5) = 1
      {"undefined creature value", {kUndefined, 4, 2, 2, 0, 0}, false, false, -7, -7},
      {"undefined profile value", {3, 4, kUndefined, 2, 0, 0}, false, false, 6, 6},
      {"range-scaled, profile at the low end", {0, 1, -2, 1, -2, 6}, false, true, 0, 5},
      {"range-scaled, profile at the high end", {5, 1, 6, 1, -2, 6}, false, true, 0, 5},
      {"range-scaled, creature value unscaled", {2, 99, 4, 1, -2, 6}, false, true, 0, 4},  // floor(30 / 8) = 3
      {"range-scaled, rounding", {2, 99, 4, 1, -2, 6}, true, true, 0, 3},  // floor(3.75 + 0.5) = 4
      {"range-scaled, empty range divides by 1", {5, 1, 1, 1, 0, 0}, false, true, 0, 5},
      {"extreme values stay defined", {INT_MIN, 1, INT_MAX, 1, INT_MIN, INT_MAX}, true, true, 0, INT_MIN},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.round_stats = c.round;
    settings.range_scaled_profile = c.range_scaled;
    settings.undefined_delta = c.undefined_delta;
    EXPECT_EQ(distance(c.c, settings), c.expected) << c.what;
  }
}

TEST(DistanceScore, SumsOverPropertiesWithoutClamping) {
  // Answer a sets P 5 and Q -1; group H is never touched, so R's profile stays undefined.
  Base b("A G P 5 A G Q 0 A H R 1 B G P 0", "? Q : a c P 5 Q -1 : b c");
  // A nonzero undefined_delta makes the undefined entries visible in the sums.
  b.settings.undefined_delta = 2;
  b.choose({0});
  // A: P level 5 vs 5 -> 5; Q level 0 vs 0 -> 5; R undefined profile -> 2.
  EXPECT_EQ(distance_score(*b.kb, *b.q, b.settings, 0), 12);
  // B: P level 0 vs 5 -> 0; Q and R undefined creature values -> 2 each.
  EXPECT_EQ(distance_score(*b.kb, *b.q, b.settings, 1), 4);
}

// With undefined_delta 0 an undefined entry adds 0, and answer b defines no profile value, so
// every creature scores 0.
TEST(DistanceScore, UndefinedDeltaZeroGivesZeroWithoutData) {
  Base b("A G P 3 B H Q 1", "? Q : a c P 1 : b c");
  b.choose({1});  // touches no property
  EXPECT_EQ(distance_score(*b.kb, *b.q, b.settings, 0), 0);
  EXPECT_EQ(distance_score(*b.kb, *b.q, b.settings, 1), 0);
}

// ---------------------------------------------------------------- signed sum

TEST(SignedSumScore, UsesTheSignsOfTheCreatureValues) {
  // The expected sum counts only a, b and c: -1 × 10, 1 × 100 and 3 × 1000; d to g add nothing
  // although their profile is 5.
  Base b("C G a -1 C G b 1 C G c 3 C G d 2 C G e 0 C G f 32000 C G g 7 C G h 1",
         "? Q : x y a 10 b 100 c 1000 d 5 e 5 f 5 g 5");
  b.choose({0});
  // h has an undefined profile value, counted as 0.
  EXPECT_EQ(signed_sum_score(*b.kb, 0), -10 + 100 + 3000);
  b.kb->profile[0] = INT_MIN;  // extremes saturate
  b.kb->values[0][0] = -1;
  b.kb->profile[2] = INT_MAX;
  // a's value -1 against profile INT_MIN, plus c's profile INT_MAX, would pass 32 bits; the
  // expected total is the saturated INT_MAX.
  EXPECT_EQ(signed_sum_score(*b.kb, 0), INT_MAX);
}

// ---------------------------------------------------------------- centring

TEST(CentredScores, SubtractTheMeanOfThePositiveScores) {
  // Signed sums give A 1 × 10 = 10, B -1 × 4 = -4 and C 0 because R is undefined. The mean counts
  // negatives as 0 but divides by every creature, and each score has the mean subtracted.
  Base b("A G P 1 B G Q -1 C G R 2", "? Q : x y P 10 Q 4");
  b.settings.signed_sum_scoring = true;
  b.choose({0});
  // Scores 10, -4 and 0: mean (10 + 0 + 0) / 3 = 3.
  EXPECT_EQ(b.scores(centred_scores(*b.kb, *b.q, b.settings)), (std::vector<std::int32_t>{7, -7, -3}));
  // Lowering creature_count drops C, so the mean becomes (10 + 0) / 2 = 5.
  b.kb->creature_count = 2;  // scores 10 and -4: mean 5
  EXPECT_EQ(b.scores(centred_scores(*b.kb, *b.q, b.settings)), (std::vector<std::int32_t>{5, -9}));
}

// Without signed_sum_scoring the distance score is centred, and the mean 5 / 2 truncates to 2.
TEST(CentredScores, UseTheDistanceScoreUnlessSignedSumIsOn) {
  Base b("A G P 5 B G P 0", "? Q : x y P 5");
  b.choose({0});
  // Distances 5 and 0; mean 2.
  EXPECT_EQ(b.scores(centred_scores(*b.kb, *b.q, b.settings)), (std::vector<std::int32_t>{3, -2}));
}

// Empty statistics and questionnaire texts leave no creatures, and both score lists have count 0.
TEST(CentredScores, EmptyBaseGivesNoScores) {
  Base b("", "");
  EXPECT_EQ(centred_scores(*b.kb, *b.q, b.settings).count, 0);
  EXPECT_EQ(calculator_scores(*b.kb, *b.q, b.settings).count, 0);
}

// ---------------------------------------------------------------- calculator

TEST(CalculatorScore, OnePropertyContributions) {
  // Every expected value fits target = level × high / 3, truncated, and 100 - 200 × |p - target| /
  // (high - low). For level 2 with p 3 over -2..6: target 12 / 3 = 4, 100 - 200 × 1 / 8 = 75. For
  // level 3: target 6, 100 - 600 / 8 = 25. An empty range, a value above 3 or an undefined value
  // gives undefined_delta instead. A negative value counts as level 0 and an undefined profile as
  // 0.
  struct Case {
    const char* what;
    std::int32_t m, p, low, high, undefined_delta, expected;
  } cases[] = {
      {"worked example, level 3", 3, 3, -2, 6, 0, 25},
      {"worked example, level 2", 2, 3, -2, 6, 0, 75},
      {"worked example, level 1", 1, 3, -2, 6, 0, 75},
      {"worked example, level 0", 0, 3, -2, 6, 0, 25},
      {"undefined profile counts as 0, level 0", 0, kUndefined, -2, 6, 0, 100},
      {"undefined profile counts as 0, level 3", 3, kUndefined, -2, 6, 0, 100 - 200 * 6 / 8},
      {"targets truncate: hi 7, level 1", 1, 2, 0, 7, 0, 100},
      {"targets truncate: hi 7, level 2", 2, 4, 0, 7, 0, 100},
      {"beyond half the width goes negative", 3, -10, -10, 10, 0, 100 - 20 * 200 / 20},
      {"empty range", 2, 0, 0, 0, 9, 9},
      {"value above 3", 4, 3, -2, 6, -5, -5},
      {"undefined value", kUndefined, 3, -2, 6, 11, 11},
      {"negative value counts as level 0", -2, 3, -2, 6, 0, 25},
      {"extremes stay defined", 3, INT_MIN, INT_MIN, INT_MAX, 0, 100 - 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(calculator(c.m, c.p, c.low, c.high, c.undefined_delta), c.expected) << c.what;
}

// The ranges are P 0..2, Q 0..1 and R -1..0 whether or not an answer is picked, and before the
// pick every profile value counts as 0.
TEST(CalculatorScore, CreatureWithoutStatisticsScoresUndefinedDeltaPerProperty) {
  Base b("A G P 3 A G Q 0 B G R 1", "? Q : x y P 2 Q 1 R -1");
  b.settings.undefined_delta = 3;
  // B has no value for P and Q: 3 each; R: level 1, target 0, p 0 -> 100.
  EXPECT_EQ(calculator_score(*b.kb, *b.q, b.settings, 1), 3 + 3 + 100);
  b.settings.undefined_delta = 0;
  b.choose({0});
  // A: P level 3 (target 2, p 2) 100; Q level 0 (target 0, p 1, width 1) -100; R undefined 0.
  // B: R level 1 (target 0, p -1, width 1) -100; P and Q undefined 0.
  EXPECT_EQ(b.scores(calculator_scores(*b.kb, *b.q, b.settings)), (std::vector<std::int32_t>{0, -100}));
}

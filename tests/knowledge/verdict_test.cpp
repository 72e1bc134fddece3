/*
 * Tests the step from per-creature scores to a printed verdict. rank_creatures turns a score
 * vector into best and second picks with their shares and a certainty. build_verdict turns a
 * Ranking into cp1251 heading, captions, percents and texts. compute_verdict runs the whole chain
 * from loaded statistics and recorded answers under the scoring rule that Settings picks. Expected
 * texts are written as UTF-8 and converted with the _cp1251 literal so they match the program's
 * bytes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/creature_file.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"
#include "knowledge/verdict.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// Four creatures A to D; A and B described, C and D without texts.
std::unique_ptr<KnowledgeBase> four_creatures() {
  auto kb = std::make_unique<KnowledgeBase>();
  // All four creatures are registered before the creature file is read. The file describes only A
  // and B, so C and D keep empty names, texts and images.
  for (const char* key : {"A", "B", "C", "D"}) add_creature(*kb, key);
  const std::string text = std::string("<creature> A <name> \"") + "Дракон"_cp1251.c_str()
                           + "\" <longdesc> \"long A\" <shortdesc> \"short A\" <image> \"a.jpg\""
                             " <creature> B <name> \"Troll\" <longdesc> \"long B\" <shortdesc> \"short B\""
                             " <image> \"b.jpg\" <flipsec> yes";
  ByteStream stream(text);
  read_creature_file(*kb, stream);
  return kb;
}

// The vector is resized to creature_count, so a shorter list is padded with zero scores and a
// longer one is cut off.
Ranking rank(const KnowledgeBase& kb, std::vector<std::int32_t> scores) {
  scores.resize(kb.creature_count, 0);
  return rank_creatures(kb, scores);
}

}  // namespace

TEST(RankCreatures, Cases) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> scores;
    // The expected index is 0 when there is no pick (see the index checks below).
    int best, second;  // -1: none
    int best_share, second_share, certainty;
  } cases[] = {
      {"worked example", {5, 3, 2, -1}, 0, 1, 62, 37, 80},
      {"no positive score", {0, -3, 0, -1}, -1, -1, 0, 0, 0},
      {"a single positive score", {0, 4, -2, 0}, 1, -1, 100, 0, 100},
      {"a tie at the top: the lower index first", {0, 6, 6, 1}, 1, 2, 50, 50, 92},
      {"scores 3 and 1", {3, 0, 1, 0}, 0, 2, 75, 25, 100},
      {"a later best pushes the old best down", {2, 9, 0, 5}, 1, 3, 64, 35, 87},
      {"equal to the best: second unless an equal second exists", {3, 5, 5, 5}, 1, 2, 50, 50, 55},
      {"extreme scores", {INT_MAX, INT_MAX, INT_MAX, 1}, 0, 1, 50, 50, 66},
  };
  // One base serves every case, since ranking only reads it.
  auto kb = four_creatures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ranking r = rank(*kb, c.scores);
    // Picks are compared as addresses inside kb->creatures, so the Ranking must point into the
    // base's own storage.
    EXPECT_EQ(r.best, c.best >= 0 ? &kb->creatures[c.best] : nullptr);
    EXPECT_EQ(r.best_index, c.best >= 0 ? c.best : 0);
    EXPECT_EQ(r.second, c.second >= 0 ? &kb->creatures[c.second] : nullptr);
    EXPECT_EQ(r.second_index, c.second >= 0 ? c.second : 0);
    EXPECT_EQ(r.best_share, c.best_share);
    EXPECT_EQ(r.second_share, c.second_share);
    EXPECT_EQ(r.certainty, c.certainty);
  }
}

TEST(BuildVerdict, WorkedExample) {
  auto kb = four_creatures();
  // best_share is 62 here, but the first percent is expected as 63%. With the second at 37%, the
  // two printed shares add up to 100.
  Verdict v = build_verdict(rank(*kb, {5, 3, 2, -1}));
  ASSERT_TRUE(v.has_result);
  // The heading carries the ranking's certainty (80), not the first creature's share.
  EXPECT_EQ(v.heading, "С точностью не менее 80% вы -"_cp1251.c_str());
  EXPECT_EQ(v.first.index, 0);
  EXPECT_EQ(v.first.caption, "лицом и телом вполне сойдёте за существо: Дракон"_cp1251.c_str());
  EXPECT_EQ(v.first.percent, "63%");
  EXPECT_EQ(v.first.name, "Дракон"_cp1251.c_str());
  EXPECT_EQ(v.first.description, "long A");
  EXPECT_EQ(v.first.image, "a.jpg");
  ASSERT_TRUE(v.second.has_value());
  EXPECT_EQ(v.second->index, 1);
  EXPECT_EQ(v.second->caption, "отчасти: Troll"_cp1251.c_str());
  EXPECT_EQ(v.second->percent, "37%");
  EXPECT_EQ(v.second->description, "short B");
  EXPECT_EQ(v.second->image, "b.jpg");
  EXPECT_TRUE(v.second->flip);
  // The picture is set only in the no-result form.
  EXPECT_TRUE(v.picture.empty());
}

TEST(BuildVerdict, NoPositiveScoreGivesTheNoResultForm) {
  auto kb = four_creatures();
  Verdict v = build_verdict(rank(*kb, {0, -1, 0, 0}));
  EXPECT_FALSE(v.has_result);
  EXPECT_EQ(v.heading,
            "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\n"
            "Единственное утешение - скромная надежда на то, что это не насовсем. "
            "Ибо наука таки развивается, товарищи! ;)"_cp1251.c_str());
  EXPECT_EQ(v.picture, "intf_gfx/xz.jpg");
  EXPECT_FALSE(v.second.has_value());
}

TEST(BuildVerdict, SingleCreatureHasNoSecondAndAbsentTextsAreEmpty) {
  auto kb = four_creatures();
  Verdict v = build_verdict(rank(*kb, {0, 0, 7, 0}));
  ASSERT_TRUE(v.has_result);
  EXPECT_EQ(v.heading, "С точностью не менее 100% вы -"_cp1251.c_str());
  EXPECT_EQ(v.first.index, 2);
  EXPECT_EQ(v.first.percent, "100%");
  // C has no texts, so the caption ends with ": " and nothing after it. A 100 share falls in the
  // last band.
  EXPECT_EQ(v.first.caption, "практически чистокровное существо: "_cp1251.c_str());
  EXPECT_EQ(v.first.name, "");
  EXPECT_EQ(v.first.description, "");
  EXPECT_EQ(v.first.image, "");
  EXPECT_FALSE(v.second.has_value());
}

TEST(BuildVerdict, TiedPairIsHalfAndHalfWithoutCorrection) {
  auto kb = four_creatures();
  // Equal scores give 50 and 50 already summing to 100, so no share is raised, and both captions
  // use the same phrase.
  Verdict v = build_verdict(rank(*kb, {4, 4, 0, 0}));
  EXPECT_EQ(v.first.percent, "50%");
  EXPECT_EQ(v.first.caption, "отчасти: Дракон"_cp1251.c_str());
  ASSERT_TRUE(v.second.has_value());
  EXPECT_EQ(v.second->percent, "50%");
  EXPECT_EQ(v.second->caption, "отчасти: Troll"_cp1251.c_str());
}

TEST(BuildVerdict, PhraseBands) {
  const std::string phrases[] = {
      "Но где-то, в тёмных глубинах вашего подсознания, кроется"_cp1251.c_str(),
      "Но в глубине вашей души есть частичка от существа"_cp1251.c_str(),
      "Но, судя по всему, в вашей родословной имеется существо"_cp1251.c_str(),
      "Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует"_cp1251.c_str(),
      "отчасти"_cp1251.c_str(),
      "отчасти"_cp1251.c_str(),
      "лицом и телом вполне сойдёте за существо"_cp1251.c_str(),
      "по жизни"_cp1251.c_str(),
      "в общем и целом"_cp1251.c_str(),
      "практически чистокровное существо"_cp1251.c_str(),
  };
  struct Band {
    int low, high, phrase;
  };
  // Each band maps an inclusive share range to a phrase index. For example, a best share of 60
  // falls in 55..64 and takes phrase 6. Every share from 85 up takes phrase 9.
  const Band first_bands[] = {{50, 54, 5}, {55, 64, 6}, {65, 74, 7}, {75, 84, 8}, {85, 94, 9}, {95, 100, 9}};
  // A second share of 35..50 uses the same word as a first share of 50..54.
  const Band second_bands[] = {{1, 4, 0}, {5, 14, 1}, {15, 24, 2}, {25, 34, 3}, {35, 50, 4}};
  auto kb = four_creatures();
  // The Ranking is filled by hand, so each share can be set directly without finding scores that
  // would produce it.
  Ranking r;
  r.best = &kb->creatures[0];
  r.second = &kb->creatures[1];
  for (const Band& band : first_bands)
    for (int share = band.low; share <= band.high; ++share) {
      r.best_share = share;
      // The shares always sum to 100, so the caption depends only on the band.
      r.second_share = 100 - share;  // no correction
      EXPECT_EQ(build_verdict(r).first.caption, phrases[band.phrase] + ": " + "Дракон"_cp1251.c_str()) << share;
    }
  for (const Band& band : second_bands)
    for (int share = band.low; share <= band.high; ++share) {
      r.best_share = 100 - share;
      r.second_share = share;
      EXPECT_EQ(build_verdict(r).second->caption, phrases[band.phrase] + ": Troll") << share;
    }
}

TEST(ComputeVerdict, RunsTheScoringRuleTheSettingsSelect) {
  auto kb = std::make_unique<KnowledgeBase>();
  auto q = std::make_unique<Questionnaire>();
  Settings settings;
  ByteStream stats("A G P 3 B G P 0 C G P 1 C G Q 5");
  read_statistics_file(*kb, settings, stats);
  ByteStream questions("? Q : x y P 4 : z w P -4");
  read_questionnaire_file(*q, *kb, questions);
  rewind_questionnaire(*q, *kb);
  build_question_table(*q);
  // Answers the only question with its first answer before scoring.
  record_answer(*q, 0, q->question_table[0].answer_ids[0]);

  // Distance: creature levels A 5, B 0, C 1 against the profile level 5 give
  // 5, 0 and 1 (Q is undefined everywhere); the mean is 2.
  VerdictRun run = compute_verdict(*kb, *q, settings);
  // Each expected score is the creature's distance minus the mean 2: 5-2=3, 0-2=-2, 1-2=-1.
  EXPECT_EQ(std::vector<std::int32_t>(run.scores.values, run.scores.values + 3), (std::vector<std::int32_t>{3, -2, -1}));
  EXPECT_EQ(kb->profile[0], 4);
  EXPECT_EQ(run.ranking.best_index, 0);
  // A is the only positive score, so it takes 100%.
  EXPECT_EQ(run.verdict.first.percent, "100%");

  // Calculator over the range -4..4 with p = 4: targets 4, 0 and 1; Q has an empty range.
  settings.calculator_scoring = true;
  run = compute_verdict(*kb, *q, settings);
  EXPECT_EQ(std::vector<std::int32_t>(run.scores.values, run.scores.values + 3),
            (std::vector<std::int32_t>{100, 0, 100 - 3 * 200 / 8}));
  EXPECT_EQ(run.ranking.second_index, 2);
  // B scores 0 and C scores 25, so C comes second. The best share is 100*100/(100+25) = 80.
  EXPECT_EQ(run.ranking.best_share, 100 * 100 / 125);
}

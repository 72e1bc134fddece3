// vorlix-kb stats: plays a loaded test with random respondents through the
// program's own verdict code and gathers how evenly it spreads them over the
// creatures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/scores.h"

namespace vorlix::kb {

// What the verdict of one run shows.
struct Outcome {
  int first = -1;  // creature index; -1: the no-result verdict
  int second = -1;  // -1: no second creature shown
  int first_share = 0;  // percent, as shown
  int second_share = 0;

  bool operator==(const Outcome&) const = default;
};

// Plays runs over one loaded test, reusing its state: no allocation per run.
class Player {
 public:
  Player(KnowledgeBase& kb, Questionnaire& q, const Settings& settings) : kb_(kb), q_(q), settings_(settings) {}

  int rows() const { return q_.question_count; }
  int answers(int row) const { return q_.question_table[row].answer_count; }

  // One run that picks, for every row of the question table, the answer of
  // that 0-based number, as the program's verdict state computes it:
  // rewind, record the answers, profile, scores, ranking, verdict rule.
  // picks must name an answer of each of the first picks.size() rows.
  Outcome play(std::span<const int> picks);
  // The scores handed to the ranking by the last play.
  const ScoreList& scores() const { return scores_; }

 private:
  KnowledgeBase& kb_;
  Questionnaire& q_;
  const Settings& settings_;
  ScoreList scores_;
};

// The answer set found for one creature that maximises its lead (its score
// minus the best score of any other creature), and what the verdict is then.
struct IdealRespondent {
  std::vector<int> picks;  // 0-based answer numbers, one per row
  std::int64_t lead = 0;
  Outcome outcome;
};

struct StatsReport {
  long samples = 0;
  std::uint64_t seed = 0;
  std::vector<long> first, second;  // per creature: how often it came first, second
  long no_result = 0;
  long near_ties = 0;  // a second creature shown within 5 percentage points of the first
  std::vector<IdealRespondent> ideal;  // per creature
  Outcome always_first, always_last;   // every row answered with its first, its last answer
  std::vector<long> changes, trials;   // per row: winner changes when only that answer changes
};

inline constexpr int kNearTiePoints = 5;
// The first respondents, up to this many, also replay each row with
// another answer: a row's rate is then known to about half a point, and the
// replays, one run per row, do not outweigh the respondents themselves.
inline constexpr long kProbedSamples = 10000;

// Plays samples respondents who pick every answer with equal chance
// (seeded), the first kProbedSamples of them also each row once more with
// another answer drawn at random; searches an ideal respondent per creature;
// plays the two same-answer runs.
StatsReport play_statistics(Player& player, int creature_count, long samples, std::uint64_t seed);

}  // namespace vorlix::kb

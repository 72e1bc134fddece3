// vorlix-kb stats: plays a loaded test with random respondents through the
// program's own verdict code and gathers how evenly it spreads them over the
// creatures.
#pragma once

#include <cstdint>
#include <functional>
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
  // kb and q hold a loaded test, which must not change while the player plays it.
  Player(KnowledgeBase& kb, Questionnaire& q, const Settings& settings);

  int rows() const { return q_.question_count; }
  int answers(int row) const { return q_.question_table[row].answer_count; }

  // One run that picks, for every row of the question table, the answer of
  // that 0-based number, as the program's verdict state computes it:
  // rewind, record the answers, profile, scores, ranking, verdict rule.
  // picks must name an answer of each of the first picks.size() rows.
  Outcome play(std::span<const int> picks);
  // The scores handed to the ranking by the last play.
  const ScoreList& scores() const { return scores_; }

  // Whether two answers of a row have the same effects, so that a run gives
  // the same verdict with either: a change between them needs no run.
  bool same_effects(int row, int a, int b) const {
    return effect_class_[q_.question_table[row].answer_ids[a]] == effect_class_[q_.question_table[row].answer_ids[b]];
  }

  // What one run costs, in cells: every creature scored on every property,
  // and a step per row and per effect.
  std::int64_t run_cost() const;
  // How many runs were played.
  long runs() const { return runs_; }
  // When set, called with runs() every kRunsPerCall runs.
  std::function<void(long runs)> on_runs;
  static constexpr long kRunsPerCall = 64;

 private:
  KnowledgeBase& kb_;
  Questionnaire& q_;
  const Settings& settings_;
  ScoreList scores_;
  long runs_ = 0;
  std::vector<int> effect_class_;  // per answer of the store: answers alike in effects share it
};

// The answer set found for one creature that maximises its lead (its score
// minus the best score of any other creature), and what the verdict is then.
struct IdealRespondent {
  std::vector<int> picks;  // 0-based answer numbers, one per row
  std::int64_t lead = 0;
  Outcome outcome;
};

// The answer set found for one creature that gives it first place with the
// greatest share, and what the verdict is then.
struct BestShare {
  std::vector<int> picks;  // 0-based answer numbers, one per row
  Outcome outcome;
};

struct StatsReport {
  long samples = 0;
  std::uint64_t seed = 0;
  std::vector<long> first, second;  // per creature: how often it came first, second
  long no_result = 0;
  long near_ties = 0;  // a second creature shown within 5 percentage points of the first
  std::vector<IdealRespondent> ideal;  // per creature
  std::vector<BestShare> best_share;   // per creature
  bool ideal_bounded = false;          // a search met its budget: a better answer set may exist
  long probed = 0;                     // respondents who also replayed each row
  Outcome always_first, always_last;   // every row answered with its first, its last answer
  std::vector<long> changes, trials;   // per row: winner changes when only that answer changes
};

inline constexpr int kNearTiePoints = 5;
// The first respondents, up to this many, also replay each row with
// another answer: a row's rate is then known to about half a point, and the
// replays, one run per row, do not outweigh the respondents themselves.
inline constexpr long kProbedSamples = 10000;
// The replays may cost at most this many cells in all (see run_cost): on a
// large test fewer respondents replay their rows (about 60 at the largest
// size, 30 000 runs); the shipped tests need less than half of it.
inline constexpr std::int64_t kProbeCells = 1'000'000'000;
// The ideal-respondent search may cost this many cells per respondent, for
// at least kSearchSamples respondents: more respondents buy a longer search
// (about 9 500 runs at the largest size; the shipped tests need a third).
inline constexpr std::int64_t kSearchCellsPerSample = 32'000;
inline constexpr long kSearchSamples = 10000;
// Of that budget, this part (1/kShareSearchPart) goes to the search for each
// creature's best share, which climbs from its ideal respondent.
inline constexpr long kShareSearchPart = 4;

// Reports how far play_statistics has come, from 0 to 1.
using Progress = std::function<void(double done)>;

// Plays samples respondents who pick every answer with equal chance
// (seeded), the first of them (up to kProbedSamples, within kProbeCells)
// also each row once more with another answer drawn at random; searches an
// ideal respondent per creature within its budget; plays the two
// same-answer runs. The same arguments give the same report.
StatsReport play_statistics(Player& player, int creature_count, long samples, std::uint64_t seed,
                            const Progress& progress = {});

}  // namespace vorlix::kb

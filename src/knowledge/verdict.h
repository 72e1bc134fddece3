// The ranking of creatures by score, the verdict texts built from it, and
// the computation the verdict screen runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/scores.h"

namespace vorlix {

// The best and second-best positively scored creatures with their shares of
// 100, and how clearly the pair stands out from all positive scores.
struct Ranking {
  const Creature* best = nullptr;
  std::int32_t best_index = 0;  // 0 when there is no best
  std::int32_t best_share = 0;
  const Creature* second = nullptr;
  std::int32_t second_index = 0;  // 0 when there is no second
  std::int32_t second_share = 0;
  std::int32_t certainty = 0;
};

// Ranks the creatures by their scores (one per creature, in index order);
// creatures scoring 0 or less take no part. Of equal scores the lower index
// ranks higher.
Ranking rank_creatures(const KnowledgeBase& kb, std::span<const std::int32_t> scores);

// Whether a ranking gives a result; without one the verdict is the no-result form.
inline bool has_result(const Ranking& ranking) { return ranking.best && ranking.best_share > 1; }

// The first creature's share as the verdict shows it: raised by 1 when the
// two shares fall short of 100, to make up for the rounding.
inline std::int32_t shown_best_share(const Ranking& ranking) {
  return ranking.best_share + ranking.second_share < 100 ? ranking.best_share + 1 : ranking.best_share;
}

// Captions open with one of these, chosen by the creature's share.
inline constexpr int kVerdictPhraseCount = 10;
extern const char* const verdict_phrases[kVerdictPhraseCount];

// The texts of one creature of the verdict, as Windows-1251 bytes. Absent
// names, descriptions and picture paths are empty.
struct VerdictCreature {
  std::int32_t index = 0;
  std::string caption;      // phrase and display name
  std::string percent;      // the share with a percent sign
  std::string name;         // display name
  std::string description;  // long for the first creature, short for the second
  std::string image;        // picture path
  bool flip = false;        // mirror the picture (second creature only)
};

// Either the no-result form (heading = the no-result text, picture = the
// no-result picture) or a result: the certainty heading, the first creature
// and possibly a second.
struct Verdict {
  bool has_result = false;
  std::string heading;
  std::string picture;  // the no-result picture; empty with a result
  VerdictCreature first;
  std::optional<VerdictCreature> second;
};

// The verdict of a ranking. A first share below 100 together with the second
// is raised by 1 to make up for the rounding; shares of 95 and more use the
// last phrase.
Verdict build_verdict(const Ranking& ranking);

// What the verdict screen computes: the profile, the scores handed to the
// ranking (calculator scores when calculator_scoring is on, else centred
// scores), the ranking and the verdict.
struct VerdictRun {
  ScoreList scores;
  Ranking ranking;
  Verdict verdict;
};
VerdictRun compute_verdict(KnowledgeBase& kb, const Questionnaire& q, const Settings& settings);

}  // namespace vorlix

// What decided a verdict: for every answer the player chose, how the
// ranking comes out with that one answer left out, computed by the same
// profile and scoring code as the verdict itself.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/verdict.h"

namespace vorlix {

// One chosen answer and the ranking without it.
struct AnswerWeight {
  std::int32_t row = 0;     // its row of the question table
  std::int32_t answer = 0;  // its index in the answer store
  // With a result: the winner's score minus the best score of any other
  // creature (0 when no other scores above 0), with this answer left out;
  // negative when another creature would then win. Without a result: the
  // lead of whichever creature would then win, or 0 when still none would.
  std::int32_t lead_without = 0;
  // The creature that would win without the answer; -1 when none would.
  std::int32_t best_without = -1;
};

struct Explanation {
  bool has_result = false;
  std::int32_t winner = -1;  // the verdict's first creature; -1 without a result
  // The winner's score minus the best other score (0 when no other scores
  // above 0), in the scores the ranking took: centred, or the calculator's.
  std::int32_t lead = 0;
  // Every chosen answer, the most decisive first. With a result: in the
  // order of lead_without, lowest first (the absence that cuts the lead most
  // leads). Without one: the answers whose absence gives a result first,
  // by that result's lead, highest first. Ties keep the rows' order.
  int count = 0;
  AnswerWeight answers[kMaxQuestions];
};

// Explains the verdict `run` that compute_verdict gave for the answers now
// chosen in q. Each chosen answer is left out in turn and the ranking
// recomputed as in a run where it was never given (the group normalisers
// start at 1); afterwards the profile, the normalisers and every chosen
// flag are as they were. Never fails.
void explain_verdict(KnowledgeBase& kb, Questionnaire& q, const Settings& settings, const VerdictRun& run,
                     Explanation& out);

// One creature in the whole ranking.
struct RankedCreature {
  std::int32_t index = 0;  // its creature index
  std::int32_t score = 0;  // the score the ranking took
  std::int32_t share = 0;  // its percentage of the sum of the scores above 0; 0 when its own is not
  std::int32_t place = 0;  // from 1; creatures of equal scores share the place of the first of them
};

// Every creature of `scores` (one per creature, in index order), the highest
// score first; equal scores keep the index order, as the ranking does, and
// share a place. Writes scores.count entries into `out`.
void rank_all(const ScoreList& scores, RankedCreature (&out)[kMaxCreatures]);

// The creatures that share a place of the ranking with the verdict's
// creature there: with `place` 1, every creature scoring as the first (the
// first among them); with 2, every creature other than the first scoring as
// the second. `count` is how many share it (1 or 0 when it is no tie), in
// the ranking's order, lower index first.
struct Tie {
  int place = 0;  // 1 or 2; 0 when no place is shared
  int count = 0;
  std::int32_t creatures[kMaxCreatures] = {};
};

// The tie a verdict tells of: the first place when it is shared, else the
// second when that is; place 0 without a tie or a result.
Tie find_tie(const ScoreList& scores, const Ranking& ranking);

// The rows of an explanation whose absence matters, at most `limit` of them:
// with a result, the answers that cut the winner's lead (lead_without below
// the lead); without one, the answers without which there would be a result.
int decisive_count(const Explanation& explanation, int limit);

}  // namespace vorlix

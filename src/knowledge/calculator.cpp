/*
 * Scores creatures against a profile by summing, over every property, a contribution picked by the
 * creature's level for that property. level_table computes all contributions once from the profile
 * and the questionnaire's ranges; score_with then only looks them up per creature.
 * calculator_scores builds one table for all creatures, calculator_score builds one for a single
 * creature.
 */
#include "knowledge/calculator.h"

#include <cassert>
#include <cstdlib>

#include "knowledge/int_math.h"

namespace vorlix {

namespace {

constexpr int kLevels = 4;

// The contribution of each level for every property, the same for every creature.
struct LevelTable {
  std::int64_t contribution[kMaxProperties][kLevels];
};

// Targets in the range lo..hi: 0, a third, two thirds and all of hi.
std::int64_t target(std::int64_t hi, int level) {
  switch (level) {
    case 1: return hi / 3;
    case 2: return 2 * hi / 3;
    case 3: return hi;
    default: return 0;
  }
}

LevelTable level_table(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  LevelTable table;
  for (int i = 0; i < kb.property_count; ++i) {
    std::int64_t lo = q.range_low[i], hi = q.range_high[i];
    std::int64_t p = kb.profile[i] == kUndefined ? 0 : kb.profile[i];
    // Each level scores 100 minus twice the profile's distance from its target, as a percentage of
    // hi - lo. For example, lo 0, hi 90 and p 30 give level 1 (target 30) 100, level 0 34, and
    // level 3 -33. An undefined profile value counts as 0.
    for (int level = 0; level < kLevels; ++level)
      table.contribution[i][level] =
          hi == lo ? settings.undefined_delta : 100 - std::llabs(p - target(hi, level)) * 200 / (hi - lo);
  }
  return table;
}

std::int32_t score_with(const LevelTable& table, const KnowledgeBase& kb, const Settings& settings, int c) {
  std::int64_t total = 0;
  for (int i = 0; i < kb.property_count; ++i) {
    std::int32_t m = kb.values[c][i];
    // Values above 3 have no table column and add the undefined delta instead.
    if (m > 3) total += settings.undefined_delta;
    else total += table.contribution[i][m < 0 ? 0 : m];  // a negative value scores as level 0
  }
  // The 64-bit sum is saturated into the int32 range.
  return saturate_int32(total);
}

}  // namespace

std::int32_t calculator_score(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings, int c) {
  assert(c >= 0 && c < kb.creature_count && "a stored creature");
  return score_with(level_table(kb, q, settings), kb, settings, c);
}

ScoreList calculator_scores(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  LevelTable table = level_table(kb, q, settings);
  ScoreList scores;
  scores.count = kb.creature_count;
  // Every score reuses the single table built above.
  for (int c = 0; c < scores.count; ++c) scores.values[c] = score_with(table, kb, settings, c);
  return scores;
}

}  // namespace vorlix

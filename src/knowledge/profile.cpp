/*
 * Turns the chosen answers into a per-property profile and scores every creature against it.
 * compute_profile sums the effects of the chosen answers into kb.profile and raises the group
 * normalisers, so it must run before any score after the answers change. Distance scoring first
 * turns the profile into levels (ProfileLevels); centred_scores builds them once for all
 * creatures, while distance_score builds them on each call. Sums run in 64 bits and are saturated
 * to int32 only at the end.
 */
#include "knowledge/profile.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "knowledge/int_math.h"

namespace vorlix {

namespace {

// The profile side of the distance score, the same for every creature, with
// what the creature side needs in arrays that the hot loop reads in order.
struct ProfileLevels {
  // level is filled in only where defined is true, and only below kb.property_count; distance_with
  // reads nothing else.
  bool defined[kMaxProperties];
  std::int64_t level[kMaxProperties];
  std::int32_t group[kMaxProperties];
  bool rounding;
  bool range_scaled;
  std::int32_t undefined_delta;
};

// floor(5 * value / scale + r) with r = 0.5 when rounding, else 0, exactly:
// it equals floor((10 * value + (rounding ? scale : 0)) / (2 * scale)).
std::int64_t scaled_level(std::int64_t value, std::int64_t scale, bool rounding) {
  // Example: value 3, scale 4 gives floor(34 / 8) = 4 when rounding (3.75 + 0.5) and floor(30 / 8)
  // = 3 without.
  return floor_quotient(10 * value + (rounding ? scale : 0), 2 * scale);
}

ProfileLevels profile_levels(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  ProfileLevels out;
  out.rounding = settings.round_stats;
  out.range_scaled = settings.range_scaled_profile;
  out.undefined_delta = settings.undefined_delta;
  for (int i = 0; i < kb.property_count; ++i) {
    std::int32_t p = kb.profile[i];
    out.group[i] = kb.properties[i].group;
    out.defined[i] = p != kUndefined;
    if (!out.defined[i]) continue;
    if (out.range_scaled) {
      std::int64_t range = std::int64_t{q.range_high[i]} - q.range_low[i];
      // The profile's offset above range_low is placed on 0 to 5 across the reachable range. For
      // example, low -2, high 8 and profile 3 give floor(50 / 20) = 2, or 3 when rounding. A zero
      // range divides by 1 instead.
      out.level[i] = scaled_level(std::int64_t{p} - q.range_low[i], range != 0 ? range : 1, out.rounding);
    } else {
      std::int32_t normaliser = kb.group_normalisers[out.group[i]];
      // Profile values of 0 or below get level 0. Otherwise the value is scaled by its group's
      // normaliser, which rewind sets to 1 and compute_profile only raises.
      out.level[i] = p > 0 ? scaled_level(p, normaliser, out.rounding) : 0;
    }
  }
  return out;
}

// The hot loop of the verdict: one pass per creature over every property.
std::int32_t distance_with(const ProfileLevels& levels, const KnowledgeBase& kb, int c) {
  const std::int32_t* values = kb.values[c];
  const std::int32_t* maxima = kb.group_maxima[c];
  std::int64_t total = 0;
  for (int i = 0; i < kb.property_count; ++i) {
    std::int32_t a = values[i];
    if (a == kUndefined || !levels.defined[i]) {
      total += levels.undefined_delta;
      continue;
    }
    std::int64_t creature_level =
        levels.range_scaled ? a : scaled_level(a, maxima[levels.group[i]], levels.rounding);
    // Equal levels add 5 and levels 2 apart add 3. Levels 7 apart subtract 2, so the total can
    // fall below zero.
    total += 5 - std::llabs(creature_level - levels.level[i]);
  }
  return saturate_int32(total);
}

}  // namespace

void compute_profile(KnowledgeBase& kb, const Questionnaire& q) {
  // Every property is reset before summing, so a withdrawn answer's effects vanish on the next
  // call.
  std::fill(std::begin(kb.profile), std::end(kb.profile), kUndefined);
  for (int e = 0; e < q.effect_count; ++e) {
    const AnswerEffect& effect = q.effects[e];
    if (!q.answers[effect.answer].chosen) continue;
    std::int32_t& p = kb.profile[effect.property];
    // The first effect turns kUndefined into 0, so effects of +2 and -3 on one property leave -1.
    if (p == kUndefined) p = 0;
    p = saturating_add(p, effect.value);
  }
  // Normalisers only grow within a run; rewind_questionnaire sets them back to 1.
  for (int i = 0; i < kb.property_count; ++i) {
    if (kb.profile[i] == kUndefined) continue;
    std::int32_t& normaliser = kb.group_normalisers[kb.properties[i].group];
    normaliser = std::max(normaliser, magnitude(kb.profile[i]));
  }
}

std::int32_t distance_score(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings, int c) {
  assert(c >= 0 && c < kb.creature_count && "a stored creature");
  return distance_with(profile_levels(kb, q, settings), kb, c);
}

std::int32_t signed_sum_score(const KnowledgeBase& kb, int c) {
  assert(c >= 0 && c < kb.creature_count && "a stored creature");
  std::int64_t total = 0;
  for (int i = 0; i < kb.property_count; ++i) {
    std::int64_t p = kb.profile[i] == kUndefined ? 0 : kb.profile[i];
    switch (kb.values[c][i]) {
      case -1: total -= p; break;
      case 1: total += p; break;
      case 3: total += 3 * p; break;
      default: break;  // 0, 2, undefined and everything else add nothing
    }
  }
  return saturate_int32(total);
}

ScoreList centred_scores(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  ScoreList scores;
  scores.count = kb.creature_count;
  ProfileLevels levels;
  // Signed-sum scoring never reads the levels, so they are built only for distance scoring.
  if (!settings.signed_sum_scoring) levels = profile_levels(kb, q, settings);
  std::int64_t positive_sum = 0;
  for (int c = 0; c < scores.count; ++c) {
    std::int32_t s = settings.signed_sum_scoring ? signed_sum_score(kb, c) : distance_with(levels, kb, c);
    scores.values[c] = s;
    positive_sum += std::max(s, 0);
  }
  // The mean truncates toward zero and counts negative scores as 0. For example, scores 10, -4 and
  // 6 give a positive sum of 16 and a mean of 5, becoming 5, -9 and 1.
  std::int64_t mean = scores.count > 0 ? positive_sum / scores.count : 0;
  for (int c = 0; c < scores.count; ++c) scores.values[c] = saturate_int32(scores.values[c] - mean);
  return scores;
}

}  // namespace vorlix

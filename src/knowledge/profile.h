// Profile scoring: the profile from the chosen answers, the distance and
// signed-sum scores of a creature, and the scores centred on their mean.
// Scores saturate at the int32 limits; no input makes the arithmetic undefined.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/scores.h"

namespace vorlix {

// Recomputes the profile from the effects of the chosen answers (a property
// no chosen answer mentions stays kUndefined) and raises each group
// normaliser to the largest defined profile magnitude in its group.
void compute_profile(KnowledgeBase& kb, const Questionnaire& q);

// How closely creature c's values match the profile: up to 5 points per
// property where both are defined, undefined_delta where either is not.
std::int32_t distance_score(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings, int c);

// The profile values (undefined as 0) summed with the signs of creature c's
// values: -1 subtracts, 1 adds, 3 adds three times, any other value nothing.
std::int32_t signed_sum_score(const KnowledgeBase& kb, int c);

// Every creature's score (signed sum when signed_sum_scoring is on, else
// distance) minus the mean of the scores, negative scores counted as 0.
ScoreList centred_scores(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings);

}  // namespace vorlix

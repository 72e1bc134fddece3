// Calculator scoring: a creature's value for a property is a level 0 to 3
// naming a target in the property's reachable range; each property gives up
// to 100 points, 2 fewer per percent of the range width the profile value
// lies from the target.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/scores.h"

namespace vorlix {

// The sum over all properties. A property with an empty range, and a value
// above 3 (kUndefined included), contribute undefined_delta; a negative value
// counts as level 0. Saturates at the int32 limits.
std::int32_t calculator_score(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings, int c);

// calculator_score of every creature, in index order.
ScoreList calculator_scores(const KnowledgeBase& kb, const Questionnaire& q, const Settings& settings);

}  // namespace vorlix

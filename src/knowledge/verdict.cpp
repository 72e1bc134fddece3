/*
 * Turns one score per creature into the verdict screen's texts. rank_creatures keeps the two
 * highest positive scores and works out each one's share of their sum. build_verdict turns that
 * ranking into a heading and one or two creature texts. compute_verdict runs the profile, the
 * scoring, the ranking and the verdict in that order. All texts are Windows-1251 bytes, formatted
 * with snprintf.
 */
#include "knowledge/verdict.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "knowledge/calculator.h"
#include "knowledge/profile.h"
#include "text/cp1251.h"

namespace vorlix {

using namespace vorlix::literals;

// A caption's phrase is picked by its share rounded to tens, so a share of 47 gives (47 + 5) / 10
// = 5.
const char* const verdict_phrases[kVerdictPhraseCount] = {
    "Но где-то, в тёмных глубинах вашего подсознания, кроется"_cp1251,
    "Но в глубине вашей души есть частичка от существа"_cp1251,
    "Но, судя по всему, в вашей родословной имеется существо"_cp1251,
    "Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует"_cp1251,
    "отчасти"_cp1251,
    "отчасти"_cp1251,
    "лицом и телом вполне сойдёте за существо"_cp1251,
    "по жизни"_cp1251,
    "в общем и целом"_cp1251,
    "практически чистокровное существо"_cp1251,
};

namespace {

constexpr const char* kHeadingFormat = "С точностью не менее %d%% вы -"_cp1251;
constexpr const char* kCaptionFormat = "%s: %s";
constexpr const char* kPercentFormat = "%d%%";
constexpr const char* kNoResultText =
    "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\n"
    "Единственное утешение - скромная надежда на то, что это не насовсем. "
    "Ибо наука таки развивается, товарищи! ;)"_cp1251;
constexpr const char* kNoResultPicture = "intf_gfx/xz.jpg";

// printf into a string of the needed size.
template <typename... Args>
std::string format_text(const char* format, Args... args) {
  // Measures first with a null buffer; a negative result from a formatting error leaves the string
  // empty.
  int size = std::snprintf(nullptr, 0, format, args...);
  std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
  // The size + 1 lets snprintf write its terminator into the slot std::string keeps past its last
  // character.
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}

// (share + 5) / 10; the first creature's shares of 95 and more would index
// one past the table and take its last phrase.
const char* phrase_for(std::int32_t share) {
  // A share of 64 gives 69 / 10 = 6; the clamp also keeps negative shares at index 0.
  return verdict_phrases[std::clamp((share + 5) / 10, 0, kVerdictPhraseCount - 1)];
}

VerdictCreature describe(const Creature& creature, std::int32_t index, std::int32_t share,
                         const VString& description) {
  VerdictCreature out;
  out.index = index;
  out.name = creature.name.or_empty();
  out.caption = format_text(kCaptionFormat, phrase_for(share), out.name.c_str());
  out.percent = format_text(kPercentFormat, share);
  out.description = description.or_empty();
  out.image = creature.image.or_empty();
  return out;
}

}  // namespace

Ranking rank_creatures(const KnowledgeBase& kb, std::span<const std::int32_t> scores) {
  assert(scores.size() == static_cast<std::size_t>(kb.creature_count) && "one score per creature");
  // Taking the smaller count keeps the indexing inside both arrays when the assert is compiled
  // out.
  int count = static_cast<int>(std::min<std::size_t>(scores.size(), kb.creature_count));
  int best = -1, second = -1;
  std::int64_t best_score = 0, second_score = 0, positive_sum = 0;
  int positive_count = 0;
  for (int c = 0; c < count; ++c) {
    std::int64_t s = scores[c];
    if (s <= 0) continue;
    ++positive_count;
    positive_sum += s;
    // Only a strictly higher score displaces the best, so equal scores keep the lower index first.
    // With scores 5 and 5, creature 0 is best and creature 1 second.
    if (best < 0 || s > best_score) {  // the old best, or none, moves down
      second = best;
      second_score = best_score;
      best = c;
      best_score = s;
    } else if (s > second_score) {
      second = c;
      second_score = s;
    }
  }
  Ranking r;
  std::int64_t pair = best_score + second_score;
  // All operands are positive and the quotients at most 100.
  if (best >= 0) {
    r.best = &kb.creatures[best];
    r.best_index = best;
    // Best 30 and second 10 give a pair of 40 and shares of 75 and 25. A third positive score of
    // 10 makes the certainty 40 * 100 / 50 = 80.
    r.best_share = static_cast<std::int32_t>(best_score * 100 / pair);
  }
  if (second >= 0) {
    r.second = &kb.creatures[second];
    r.second_index = second;
    r.second_share = static_cast<std::int32_t>(second_score * 100 / pair);
  }
  if (positive_count > 0) r.certainty = static_cast<std::int32_t>(pair * 100 / positive_sum);
  return r;
}

Verdict build_verdict(const Ranking& ranking) {
  Verdict v;
  // A ranking with no best, or a best share of 0 or 1, gets the no-result text and picture.
  if (!has_result(ranking)) {
    v.heading = kNoResultText;
    v.picture = kNoResultPicture;
    return v;
  }
  v.has_result = true;
  // Shares are rounded down: with scores of 2 and 1 they are 66 and 33, so the first is shown as
  // 67.
  std::int32_t best_share = shown_best_share(ranking);
  v.heading = format_text(kHeadingFormat, ranking.certainty);
  v.first = describe(*ranking.best, ranking.best_index, best_share, ranking.best->long_description);
  // A second whose share rounds to 0 is left out. Scores of 1000 and 5 give 5 * 100 / 1005 = 0.
  if (ranking.second_share > 0 && ranking.second) {
    v.second = describe(*ranking.second, ranking.second_index, ranking.second_share,
                        ranking.second->short_description);
    v.second->flip = ranking.second->flip_on_second_screen;
  }
  return v;
}

VerdictRun compute_verdict(KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  VerdictRun run;
  compute_profile(kb, q);
  run.scores = settings.calculator_scoring ? calculator_scores(kb, q, settings) : centred_scores(kb, q, settings);
  // The ranking points into kb.creatures, so kb must outlive the returned run.
  run.ranking = rank_creatures(kb, run.scores.view());
  run.verdict = build_verdict(run.ranking);
  return run;
}

}  // namespace vorlix

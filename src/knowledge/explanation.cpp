#include "knowledge/explanation.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "knowledge/calculator.h"
#include "knowledge/profile.h"

namespace vorlix {
namespace {

// The scores the ranking takes, as compute_verdict makes them.
ScoreList ranked_scores(KnowledgeBase& kb, const Questionnaire& q, const Settings& settings) {
  compute_profile(kb, q);
  return settings.calculator_scoring ? calculator_scores(kb, q, settings) : centred_scores(kb, q, settings);
}

// Creature c's score minus the best score of any other creature, where a
// score not above 0 counts as 0: the ranking's gap between first and second.
std::int32_t lead_of(const ScoreList& scores, int c) {
  std::int64_t other = 0;
  for (int i = 0; i < scores.count; ++i)
    if (i != c) other = std::max<std::int64_t>(other, scores.values[i]);
  const std::int64_t lead = std::int64_t(scores.values[c]) - other;
  return std::int32_t(std::clamp<std::int64_t>(lead, INT32_MIN, INT32_MAX));
}

}  // namespace

void explain_verdict(KnowledgeBase& kb, Questionnaire& q, const Settings& settings, const VerdictRun& run,
                     Explanation& out) {
  out.has_result = run.verdict.has_result;
  out.winner = out.has_result ? run.ranking.best_index : -1;
  out.lead = out.has_result ? lead_of(run.scores, out.winner) : 0;
  out.count = 0;

  // Each pass is a run in which the answer was never given: the group
  // normalisers start at 1, as a new run starts them. What the verdict
  // left is put back at the end.
  std::int32_t profile[kMaxProperties], normalisers[kMaxGroups];
  std::copy(std::begin(kb.profile), std::end(kb.profile), profile);
  std::copy(std::begin(kb.group_normalisers), std::end(kb.group_normalisers), normalisers);

  for (int row = 0; row < q.question_count; ++row) {
    // The row's pick counts when it is an answer of that row and chosen in
    // this run (a row not reached in this run may hold any earlier pick).
    const std::int32_t answer = q.chosen_answers[row];
    const QuestionEntry& entry = q.question_table[row];
    const auto* ids_end = entry.answer_ids + std::clamp(entry.answer_count, 0, kMaxAnswersPerQuestion);
    if (std::find(entry.answer_ids, ids_end, answer) == ids_end || !q.answers[answer].chosen) continue;
    q.answers[answer].chosen = 0;
    std::fill(std::begin(kb.group_normalisers), std::end(kb.group_normalisers), 1);
    const ScoreList scores = ranked_scores(kb, q, settings);
    q.answers[answer].chosen = 1;

    AnswerWeight& weight = out.answers[out.count++];
    weight = AnswerWeight{row, answer};
    const Ranking ranking = rank_creatures(kb, scores.view());
    weight.best_without = has_result(ranking) ? ranking.best_index : -1;
    if (out.has_result)
      weight.lead_without = lead_of(scores, out.winner);
    else if (weight.best_without >= 0)
      weight.lead_without = lead_of(scores, weight.best_without);
  }
  std::copy(std::begin(profile), std::end(profile), kb.profile);
  std::copy(std::begin(normalisers), std::end(normalisers), kb.group_normalisers);

  auto first = out.answers, last = out.answers + out.count;
  if (out.has_result) {
    std::stable_sort(first, last, [](const AnswerWeight& a, const AnswerWeight& b) {
      return a.lead_without < b.lead_without;
    });
  } else {
    std::stable_sort(first, last, [](const AnswerWeight& a, const AnswerWeight& b) {
      const bool ra = a.best_without >= 0, rb = b.best_without >= 0;
      if (ra != rb) return ra;
      return a.lead_without > b.lead_without;
    });
  }
}

void rank_all(const ScoreList& scores, RankedCreature (&out)[kMaxCreatures]) {
  std::int64_t positive = 0;
  for (int c = 0; c < scores.count; ++c) positive += std::max(scores.values[c], 0);
  for (int c = 0; c < scores.count; ++c) {
    const std::int32_t score = scores.values[c];
    out[c] = RankedCreature{c, score, score > 0 ? std::int32_t(std::int64_t(score) * 100 / positive) : 0};
  }
  std::stable_sort(out, out + scores.count,
                   [](const RankedCreature& a, const RankedCreature& b) { return a.score > b.score; });
  for (int i = 0; i < scores.count; ++i)
    out[i].place = i > 0 && out[i].score == out[i - 1].score ? out[i - 1].place : i + 1;
}

namespace {

// The creatures other than `except` whose score is `score`, in index order.
Tie creatures_scoring(const ScoreList& scores, std::int32_t score, int except, int place) {
  Tie tie;
  tie.place = place;
  for (int c = 0; c < scores.count; ++c)
    if (c != except && scores.values[c] == score) tie.creatures[tie.count++] = c;
  return tie;
}

}  // namespace

Tie find_tie(const ScoreList& scores, const Ranking& ranking) {
  const auto index_ok = [&scores](int c) { return c >= 0 && c < scores.count; };
  if (!has_result(ranking) || !index_ok(ranking.best_index)) return {};
  const std::int32_t best = scores.values[ranking.best_index];
  Tie first = creatures_scoring(scores, best, -1, 1);
  if (first.count >= 2) return first;
  if (!ranking.second || !index_ok(ranking.second_index)) return {};
  const std::int32_t second = scores.values[ranking.second_index];
  if (second <= 0) return {};
  Tie shared = creatures_scoring(scores, second, ranking.best_index, 2);
  return shared.count >= 2 ? shared : Tie{};
}

int decisive_count(const Explanation& explanation, int limit) {
  int n = 0;
  while (n < explanation.count && n < limit) {
    const AnswerWeight& w = explanation.answers[n];
    if (explanation.has_result ? w.lead_without >= explanation.lead : w.best_without < 0) break;
    ++n;
  }
  return n;
}

}  // namespace vorlix

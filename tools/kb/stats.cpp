#include "stats.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <utility>

#include "knowledge/calculator.h"
#include "knowledge/profile.h"
#include "knowledge/verdict.h"

namespace vorlix::kb {

namespace {

// SplitMix64: small, fast and good enough to draw answers.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in 0..n-1, each with the same chance (to 2^-32).
  int below(int n) { return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32); }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------- sampling

void tally(StatsReport& report, const Outcome& o) {
  if (o.first < 0) {
    ++report.no_result;
    return;
  }
  ++report.first[o.first];
  if (o.second < 0) return;
  ++report.second[o.second];
  if (o.first_share - o.second_share <= kNearTiePoints) ++report.near_ties;
}

// Plays every row once more with another answer drawn at random, counting
// the rows whose change alone changes the winner.
void probe_rows(Player& player, Random& random, std::vector<int>& picks, const Outcome& base, StatsReport& report) {
  for (int row = 0; row < player.rows(); ++row) {
    int count = player.answers(row);
    if (count < 2) continue;
    int kept = picks[row];
    int other = random.below(count - 1);
    picks[row] = other >= kept ? other + 1 : other;
    if (!player.same_effects(row, kept, picks[row]) && player.play(picks).first != base.first) ++report.changes[row];
    ++report.trials[row];
    picks[row] = kept;
  }
}

// How many of the respondents replay their rows: up to kProbedSamples, as
// many as kProbeCells pays for, at least one.
long probed_count(const Player& player, long samples) {
  std::int64_t per_respondent = std::max<std::int64_t>(1, player.run_cost() * player.rows());
  return std::min({samples, kProbedSamples, std::max<long>(1, static_cast<long>(kProbeCells / per_respondent))});
}

// The replays one respondent is expected to play: per row, the chance that
// the other answer drawn differs in effects from the kept one.
double expected_probe_runs(const Player& player) {
  double runs = 0;
  for (int row = 0; row < player.rows(); ++row) {
    int n = player.answers(row), differing = 0;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) differing += a != b && !player.same_effects(row, a, b) ? 1 : 0;
    if (n > 1) runs += static_cast<double>(differing) / (n * (n - 1));
  }
  return runs;
}

void sample(Player& player, StatsReport& report) {
  Random random(report.seed);
  std::vector<int> picks(player.rows());
  for (long s = 0; s < report.samples; ++s) {
    for (int row = 0; row < player.rows(); ++row) picks[row] = random.below(player.answers(row));
    Outcome base = player.play(picks);
    tally(report, base);
    if (s < report.probed) probe_rows(player, random, picks, base, report);
  }
}

// ---------------------------------------------------------------- ideal respondents

// How good a run is for creature c: its lead over the best other creature,
// then, of equal leads, its own score (a tie above zero beats no result).
struct Standing {
  std::int64_t lead;
  std::int64_t score;
  auto operator<=>(const Standing&) const = default;
};

Standing standing_of(const ScoreList& scores, int c) {
  std::int64_t others = std::numeric_limits<std::int32_t>::min();
  for (int d = 0; d < scores.count; ++d)
    if (d != c) others = std::max<std::int64_t>(others, scores.values[d]);
  return {std::int64_t{scores.values[c]} - others, scores.values[c]};
}

// Hill climbing from picks: row by row, the answer that gives creature c the
// best standing (measure(scores, outcome) of a run, the greater the better),
// until a whole pass changes nothing or the runs played reach limit. Returns
// the standing; *cut tells whether the limit ended it.
template <typename Measure>
auto climb(Player& player, std::vector<int>& picks, long limit, bool* cut, const Measure& measure) {
  const Outcome start = player.play(picks);
  auto best = measure(player.scores(), start);
  for (bool changed = true; changed;) {
    changed = false;
    for (int row = 0; row < player.rows(); ++row) {
      int kept = picks[row];
      for (int a = 0; a < player.answers(row); ++a) {
        if (a == kept || player.same_effects(row, a, kept)) continue;
        if (player.runs() >= limit) {
          picks[row] = kept;
          *cut = true;
          return best;
        }
        picks[row] = a;
        const Outcome outcome = player.play(picks);
        if (auto s = measure(player.scores(), outcome); s > best) {
          best = s;
          kept = a;
          changed = true;
        }
      }
      picks[row] = kept;
    }
  }
  return best;
}

Standing climb(Player& player, int c, std::vector<int>& picks, long limit, bool* cut) {
  return climb(player, picks, limit, cut,
               [c](const ScoreList& scores, const Outcome&) { return standing_of(scores, c); });
}

// How good a run is for creature c when its share is sought: first place,
// then the share shown, then its exact share of the two best scores (which
// leads a climb across answers that leave the rounded share as it is), then
// its lead.
struct ShareStanding {
  bool first;
  int shown;
  double exact;
  std::int64_t lead;
  auto operator<=>(const ShareStanding&) const = default;
};

ShareStanding share_standing_of(const ScoreList& scores, const Outcome& outcome, int c) {
  const Standing s = standing_of(scores, c);
  if (outcome.first != c) return {false, 0, 0.0, s.lead};
  const double own = static_cast<double>(s.score);
  const double other = static_cast<double>(std::max<std::int64_t>(0, s.score - s.lead));
  return {true, outcome.first_share, own / (own + other), s.lead};
}

// The climbs start from every first answer, every last answer, and this
// many answer sets drawn at random; the best end is kept.
constexpr int kRandomStarts = 6;
// A climb takes about this many passes over the rows (one that moves, one
// that confirms, and some more): what the plain search is expected to cost.
constexpr int kExpectedPasses = 4;

std::vector<int> start_picks(const Player& player, int start, Random& random) {
  std::vector<int> picks(player.rows());
  for (int row = 0; row < player.rows(); ++row)
    picks[row] = start == 0 ? 0 : start == 1 ? player.answers(row) - 1 : random.below(player.answers(row));
  return picks;
}

Random search_random(std::uint64_t seed, int c) {
  return Random(seed ^ (0xA5A5A5A5ull * static_cast<std::uint64_t>(c + 1)));
}

// About the runs one pass over the rows plays: every other answer of every
// row, but one of answers alike in effects.
long neighbours(const Player& player) {
  long count = 0;
  for (int row = 0; row < player.rows(); ++row)
    for (int a = 1; a < player.answers(row); ++a) {
      bool alike = false;
      for (int b = 0; b < a && !alike; ++b) alike = player.same_effects(row, a, b);
      count += alike ? 0 : 1;
    }
  return count;
}

// Climbs from every start, keeping the best end in ideal and best; a climb
// stops once the runs played reach limit (*cut is then set).
void climb_starts(Player& player, int c, std::vector<std::vector<int>> starts, long limit, IdealRespondent& ideal,
                  Standing& best, bool* cut) {
  for (std::vector<int>& picks : starts) {
    if (Standing s = climb(player, c, picks, limit, cut); s > best) {
      best = s;
      ideal.picks = picks;
    }
  }
}

// ---------------------------------------------------------------- the search on a large test

// The change of every creature's score when one row's answer changes from a
// base answer set, each measured alone: the scores seen as a sum over rows.
class Linearisation {
 public:
  Linearisation(Player& player, std::vector<int> base) : base_(std::move(base)), creatures_(0) {
    player.play(base_);
    creatures_ = player.scores().count;
    base_scores_.assign(player.scores().values, player.scores().values + creatures_);
    offset_.resize(player.rows() + 1, 0);
    for (int row = 0; row < player.rows(); ++row) offset_[row + 1] = offset_[row] + player.answers(row);
    delta_.assign(static_cast<std::size_t>(offset_.back()) * creatures_, 0);
    std::vector<int> picks = base_;
    for (int row = 0; row < player.rows(); ++row) {
      for (int a = 0; a < player.answers(row); ++a) {
        if (a == base_[row] || player.same_effects(row, a, base_[row])) continue;  // its change stays 0
        picks[row] = a;
        player.play(picks);
        std::int64_t* d = delta(row, a);
        for (int k = 0; k < creatures_; ++k) d[k] = std::int64_t{player.scores().values[k]} - base_scores_[k];
      }
      picks[row] = base_[row];
    }
  }

  // Coordinate ascent on the summed scores for creature c from the base:
  // row by row the answer with the best estimated standing, until a pass
  // changes nothing (at most a few passes). Plays no run.
  std::vector<int> ascend(int c) const {
    std::vector<int> picks = base_;
    std::vector<std::int64_t> estimate = base_scores_;
    std::vector<std::int64_t> trial(creatures_);
    auto standing = [&](const std::vector<std::int64_t>& scores) {
      std::int64_t others = std::numeric_limits<std::int64_t>::min();
      for (int d = 0; d < creatures_; ++d)
        if (d != c) others = std::max(others, scores[d]);
      return Standing{scores[c] - others, scores[c]};
    };
    Standing best = standing(estimate);
    for (int pass = 0, changed = 1; changed && pass < kMaxPasses; ++pass) {
      changed = 0;
      for (int row = 0; row < static_cast<int>(picks.size()); ++row) {
        const std::int64_t* now = delta(row, picks[row]);
        for (int a = 0; a < offset_[row + 1] - offset_[row]; ++a) {
          if (a == picks[row]) continue;
          const std::int64_t* next = delta(row, a);
          for (int k = 0; k < creatures_; ++k) trial[k] = estimate[k] - now[k] + next[k];
          if (Standing s = standing(trial); s > best) {
            best = s;
            estimate = trial;
            picks[row] = a;
            now = next;
            changed = 1;
          }
        }
      }
    }
    return picks;
  }

 private:
  static constexpr int kMaxPasses = 8;
  std::int64_t* delta(int row, int a) { return delta_.data() + static_cast<std::size_t>(offset_[row] + a) * creatures_; }
  const std::int64_t* delta(int row, int a) const {
    return delta_.data() + static_cast<std::size_t>(offset_[row] + a) * creatures_;
  }

  std::vector<int> base_;
  int creatures_;
  std::vector<std::int64_t> base_scores_;
  std::vector<int> offset_;           // per row, where its answers begin in delta_
  std::vector<std::int64_t> delta_;   // per row and answer, per creature
};

// The bases the large-test search linearises around: every first answer,
// every last answer, and one answer set drawn at random.
constexpr int kLinearisationBases = 3;

// When the plain search would cost more than its budget: the scores are
// linearised around a few bases, runs shared by every creature; each
// creature's best estimated answer set from each base is played, and the
// best of them climbed until the creature's share of the budget is spent.
void bounded_search(Player& player, int creature_count, std::uint64_t seed, long budget, StatsReport& report) {
  const long search_start = player.runs();
  std::vector<std::vector<std::vector<int>>> starts(creature_count);
  Random random(seed);
  for (int b = 0; b < kLinearisationBases; ++b) {
    Linearisation lin(player, start_picks(player, b, random));
    for (int c = 0; c < creature_count; ++c) starts[c].push_back(lin.ascend(c));
  }
  for (int c = 0; c < creature_count; ++c) {
    std::vector<std::vector<int>>& own = starts[c];
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    IdealRespondent ideal;
    Standing best{std::numeric_limits<std::int64_t>::min(), 0};
    for (const std::vector<int>& picks : own) {
      player.play(picks);
      if (Standing s = standing_of(player.scores(), c); s > best) {
        best = s;
        ideal.picks = picks;
      }
    }
    // The climb gets this creature's share of what is left of the budget.
    long left = std::max(0L, budget - (player.runs() - search_start));
    bool cut = false;
    climb_starts(player, c, {ideal.picks}, player.runs() + left / (creature_count - c), ideal, best, &cut);
    ideal.lead = best.lead;
    ideal.outcome = player.play(ideal.picks);
    report.ideal.push_back(std::move(ideal));
  }
  report.ideal_bounded = true;
}

// The search as on a small test: climbs from every start for each creature.
IdealRespondent search_ideal(Player& player, int c, std::uint64_t seed, long limit, bool* cut) {
  Random random = search_random(seed, c);
  IdealRespondent ideal;
  Standing best{std::numeric_limits<std::int64_t>::min(), 0};
  std::vector<std::vector<int>> starts;
  for (int start = 0; start < kRandomStarts + 2; ++start) starts.push_back(start_picks(player, start, random));
  climb_starts(player, c, std::move(starts), limit, ideal, best, cut);
  ideal.lead = best.lead;
  ideal.outcome = player.play(ideal.picks);
  return ideal;
}

// The search's budget in runs: kSearchCellsPerSample per respondent, for
// at least kSearchSamples respondents, over the cost of one run.
long search_budget(const Player& player, long samples) {
  std::int64_t cells = static_cast<std::int64_t>(std::max(samples, kSearchSamples)) * kSearchCellsPerSample;
  return static_cast<long>(std::min<std::int64_t>(cells / std::max<std::int64_t>(1, player.run_cost()), 1L << 40));
}

long plain_search_cost(const Player& player, int creature_count) {
  return static_cast<long>(creature_count) * (kRandomStarts + 2) * kExpectedPasses * (neighbours(player) + 1);
}

// The best share found for each creature: a climb on the share from its
// ideal respondent, within limit runs each.
void search_best_shares(Player& player, int creature_count, long budget, StatsReport& report) {
  const long per_creature = creature_count > 0 ? budget / creature_count : 0;
  for (int c = 0; c < creature_count; ++c) {
    BestShare best;
    best.picks = report.ideal[c].picks;
    bool cut = false;
    climb(player, best.picks, player.runs() + per_creature, &cut,
          [c](const ScoreList& scores, const Outcome& outcome) { return share_standing_of(scores, outcome, c); });
    best.outcome = player.play(best.picks);
    report.best_share.push_back(std::move(best));
    report.ideal_bounded = report.ideal_bounded || cut;
  }
}

// What the share search is expected to cost: one climb per creature.
long share_search_cost(const Player& player, int creature_count) {
  return static_cast<long>(creature_count) * kExpectedPasses * (neighbours(player) + 1);
}

void search_ideals(Player& player, int creature_count, long budget, StatsReport& report) {
  if (plain_search_cost(player, creature_count) > budget)
    return bounded_search(player, creature_count, report.seed, budget, report);
  long per_creature = creature_count > 0 ? budget / creature_count : 0;
  for (int c = 0; c < creature_count; ++c) {
    bool cut = false;
    report.ideal.push_back(search_ideal(player, c, report.seed, player.runs() + per_creature, &cut));
    report.ideal_bounded = report.ideal_bounded || cut;
  }
}

Outcome same_answer_run(Player& player, bool last) {
  std::vector<int> picks(player.rows());
  for (int row = 0; row < player.rows(); ++row) picks[row] = last ? player.answers(row) - 1 : 0;
  return player.play(picks);
}

}  // namespace

Player::Player(KnowledgeBase& kb, Questionnaire& q, const Settings& settings)
    : kb_(kb), q_(q), settings_(settings), effect_class_(q.answer_store_count) {
  // An answer's effects as sorted (property, value) pairs: the same pairs
  // add the same to the profile, in any order.
  std::vector<std::vector<std::pair<int, int>>> effects(q.answer_store_count);
  for (int e = 0; e < q.effect_count; ++e)
    if (q.effects[e].answer >= 0 && q.effects[e].answer < q.answer_store_count)
      effects[q.effects[e].answer].emplace_back(q.effects[e].property, q.effects[e].value);
  std::map<std::vector<std::pair<int, int>>, int> classes;
  for (int a = 0; a < q.answer_store_count; ++a) {
    std::sort(effects[a].begin(), effects[a].end());
    effect_class_[a] = classes.emplace(std::move(effects[a]), static_cast<int>(classes.size())).first->second;
  }
}

std::int64_t Player::run_cost() const {
  return std::int64_t{kb_.creature_count} * kb_.property_count + q_.question_count + q_.effect_count + 1;
}

Outcome Player::play(std::span<const int> picks) {
  assert(static_cast<int>(picks.size()) <= rows() && "one pick per row at most");
  if (++runs_ % kRunsPerCall == 0 && on_runs) on_runs(runs_);
  rewind_questionnaire(q_, kb_);
  for (int row = 0; row < static_cast<int>(picks.size()); ++row) {
    assert(picks[row] >= 0 && picks[row] < answers(row) && "a pick names an answer of its row");
    record_answer(q_, row, q_.question_table[row].answer_ids[picks[row]]);
  }
  compute_profile(kb_, q_);
  scores_ = settings_.calculator_scoring ? calculator_scores(kb_, q_, settings_) : centred_scores(kb_, q_, settings_);
  Ranking ranking = rank_creatures(kb_, scores_.view());
  Outcome o;
  if (!has_result(ranking)) return o;
  o.first = ranking.best_index;
  o.first_share = shown_best_share(ranking);
  if (ranking.second && ranking.second_share > 0) {
    o.second = ranking.second_index;
    o.second_share = ranking.second_share;
  }
  return o;
}

StatsReport play_statistics(Player& player, int creature_count, long samples, std::uint64_t seed,
                            const Progress& progress) {
  StatsReport report;
  report.samples = samples;
  report.seed = seed;
  report.first.assign(creature_count, 0);
  report.second.assign(creature_count, 0);
  report.changes.assign(player.rows(), 0);
  report.trials.assign(player.rows(), 0);
  report.probed = probed_count(player, samples);
  const long budget = search_budget(player, samples);
  const long start = player.runs();
  const double planned = static_cast<double>(samples) + static_cast<double>(report.probed) * expected_probe_runs(player) +
                         static_cast<double>(std::min(budget, plain_search_cost(player, creature_count))) +
                         static_cast<double>(std::min(budget / kShareSearchPart, share_search_cost(player, creature_count)));
  if (progress)
    player.on_runs = [&](long runs) { progress(std::min(0.99, static_cast<double>(runs - start) / planned)); };
  sample(player, report);
  search_ideals(player, creature_count, budget - budget / kShareSearchPart, report);
  search_best_shares(player, creature_count, budget / kShareSearchPart, report);
  report.always_first = same_answer_run(player, false);
  report.always_last = same_answer_run(player, true);
  player.on_runs = nullptr;
  if (progress) progress(1.0);
  return report;
}

}  // namespace vorlix::kb

#include "stats.h"

#include <algorithm>
#include <cassert>
#include <limits>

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
    if (player.play(picks).first != base.first) ++report.changes[row];
    ++report.trials[row];
    picks[row] = kept;
  }
}

void sample(Player& player, StatsReport& report) {
  Random random(report.seed);
  std::vector<int> picks(player.rows());
  for (long s = 0; s < report.samples; ++s) {
    for (int row = 0; row < player.rows(); ++row) picks[row] = random.below(player.answers(row));
    Outcome base = player.play(picks);
    tally(report, base);
    if (s < kProbedSamples) probe_rows(player, random, picks, base, report);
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
// best standing, until a whole pass changes nothing. Returns the standing.
Standing climb(Player& player, int c, std::vector<int>& picks) {
  player.play(picks);
  Standing best = standing_of(player.scores(), c);
  for (bool changed = true; changed;) {
    changed = false;
    for (int row = 0; row < player.rows(); ++row) {
      int kept = picks[row];
      for (int a = 0; a < player.answers(row); ++a) {
        if (a == kept) continue;
        picks[row] = a;
        player.play(picks);
        if (Standing s = standing_of(player.scores(), c); s > best) {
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

// The climbs start from every first answer, every last answer, and this
// many answer sets drawn at random; the best end is kept.
constexpr int kRandomStarts = 6;

IdealRespondent search_ideal(Player& player, int c, std::uint64_t seed) {
  Random random(seed ^ (0xA5A5A5A5ull * static_cast<std::uint64_t>(c + 1)));
  IdealRespondent ideal;
  Standing best{std::numeric_limits<std::int64_t>::min(), 0};
  std::vector<int> picks(player.rows());
  for (int start = 0; start < kRandomStarts + 2; ++start) {
    for (int row = 0; row < player.rows(); ++row)
      picks[row] = start == 0 ? 0 : start == 1 ? player.answers(row) - 1 : random.below(player.answers(row));
    if (Standing s = climb(player, c, picks); s > best) {
      best = s;
      ideal.picks = picks;
    }
  }
  ideal.lead = best.lead;
  ideal.outcome = player.play(ideal.picks);
  return ideal;
}

Outcome same_answer_run(Player& player, bool last) {
  std::vector<int> picks(player.rows());
  for (int row = 0; row < player.rows(); ++row) picks[row] = last ? player.answers(row) - 1 : 0;
  return player.play(picks);
}

}  // namespace

Outcome Player::play(std::span<const int> picks) {
  assert(static_cast<int>(picks.size()) <= rows() && "one pick per row at most");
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

StatsReport play_statistics(Player& player, int creature_count, long samples, std::uint64_t seed) {
  StatsReport report;
  report.samples = samples;
  report.seed = seed;
  report.first.assign(creature_count, 0);
  report.second.assign(creature_count, 0);
  report.changes.assign(player.rows(), 0);
  report.trials.assign(player.rows(), 0);
  sample(player, report);
  for (int c = 0; c < creature_count; ++c) report.ideal.push_back(search_ideal(player, c, seed));
  report.always_first = same_answer_run(player, false);
  report.always_last = same_answer_run(player, true);
  return report;
}

}  // namespace vorlix::kb

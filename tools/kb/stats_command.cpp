// vorlix-kb stats: plays the test with random respondents and shows how
// evenly the verdicts spread over the creatures.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "commands.h"
#include "json_writer.h"
#include "session.h"
#include "stats.h"
#include "text/convert.h"

namespace vorlix::kb {

namespace {

// Name under which report_error prints every failure of this command.
constexpr char kCommand[] = "stats";

// The figures in this text (10000 respondents, 5 points, 65%) repeat kDefaultSamples,
// kNearTiePoints, kProbedSamples and kDecisiveShare, so changing one of those leaves the help
// stale.
constexpr char kHelp[] =
    "usage: vorlix-kb stats [--root DIR] [--variant WORD] [--samples N] [--seed S] [--json]\n"
    "\n"
    "Plays the test of a data root with N respondents who pick every answer with\n"
    "equal chance, through the program's own verdict code, and shows per creature\n"
    "how often it comes first and second, the no-result rate and the rate of near\n"
    "ties (the second creature within 5 percentage points of the first); for each\n"
    "creature an ideal respondent found by search (the answers that maximise its\n"
    "lead over every other creature) and whether it then wins, with its share, and\n"
    "its best share: the greatest share of first place found by a climb from there\n"
    "(the balance asks 65% or more); the\n"
    "runs that always pick the first and always the last answer; and per question\n"
    "how often changing only its answer changes the winner, over the first\n"
    "respondents (up to 10000; fewer on a large test); and how many pages the\n"
    "answers review takes at most, measured with the root's font sheet.\n"
    "\n"
    "The search for ideal respondents is bounded: it may cost as many runs as a\n"
    "fixed share of work per respondent pays for (for at least 10000), so a larger\n"
    "N also buys a longer search; on a large test it starts from estimates and\n"
    "says when it was cut short. On a terminal a progress bar is drawn on stderr.\n"
    "\n"
    "  --root DIR       the data root (default: the current folder)\n"
    "  --variant WORD   varno, alt_varno, selka or vesk: overrides use_calculator of\n"
    "                   the configuration\n"
    "  --samples N      how many respondents (default 10000)\n"
    "  --seed S         the seed of their answers (default 1); the same seed gives\n"
    "                   the same figures\n"
    "  --json           print the figures as one JSON object\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 done, 2 usage or I/O error.\n";

// Options this command accepts: the shared root, variant, JSON and help rules, plus the two
// entries built here for --samples and --seed.
constexpr OptionRule kSpecs[] = {kRootOption, kVariantOption, {"--samples", true}, {"--seed", true},
                                 kJsonOption, kHelpOption};

constexpr long kDefaultSamples = 10000;
// Upper bound handed to decimal for --samples; 100 000 000 still fits a 32-bit long, which
// play_statistics takes.
constexpr long kMaxSamples = 100000000;

// A decimal number of at most max; nullopt for anything else.
std::optional<std::uint64_t> decimal(const std::string& text, std::uint64_t max) {
  // At most 20 characters, the digit count of the largest 64-bit value, so an input padded with
  // more than 20 leading zeros is refused even when its value is small.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Rejects before multiplying: value * 10 + d exceeds max exactly when value > (max - d) / 10.
    // With max 100000000 and value 10000000, digit 0 passes (limit 10000000) but digit 1 fails
    // (limit 9999999).
    if (value > (max - static_cast<std::uint64_t>(c - '0')) / 10) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// The balance a test should have: every creature wins for its ideal
// respondent, and the answers that fit it best can give it a decisive share
// (kDecisiveShare or more); random respondents put every creature first at
// least a fifth of the fair share and at most three times it; no result
// under 1%.
constexpr int kDecisiveShare = 65;

// Every flag starts true and balance_of only ever clears it, so one failing creature is enough to
// fail a check; with no creatures only the no-result check can fail.
struct Balance {
  bool ideal_all_win = true;
  bool best_shares_decisive = true;
  bool first_at_least_fifth = true;
  bool first_at_most_triple = true;
  bool no_result_under_1_percent = true;
};

// Integer form of first < samples / (5 * n), with no division. With 10000 samples and 20 creatures
// the fair share is 500 and a fifth is 100: 99 gives 9900 < 10000, so it is flagged.
bool below_fifth(const StatsReport& r, long first) { return first * 5 * static_cast<long>(r.first.size()) < r.samples; }
// Integer form of first > 3 * samples / n. With 10000 samples and 20 creatures the limit is 1500:
// 1501 * 20 = 30020 > 30000 is flagged, and 1500 is not.
bool above_triple(const StatsReport& r, long first) { return first * static_cast<long>(r.first.size()) > 3 * r.samples; }

// The best share found for creature c, 0 when no answer set puts it first.
int best_share_of(const StatsReport& r, int c) {
  // The climb's final outcome may leave another creature first; only a first place for c counts,
  // so the result is then 0.
  const Outcome& o = r.best_share[c].outcome;
  return o.first == c ? o.first_share : 0;
}

bool decisive(const StatsReport& r, int c) { return best_share_of(r, c) >= kDecisiveShare; }

// Loops over r.first.size() creatures and indexes ideal and best_share with the same c, so those
// vectors must be at least as long as first.
Balance balance_of(const StatsReport& r) {
  Balance b;
  for (std::size_t c = 0; c < r.first.size(); ++c) {
    b.ideal_all_win = b.ideal_all_win && r.ideal[c].outcome.first == static_cast<int>(c);
    b.best_shares_decisive = b.best_shares_decisive && decisive(r, static_cast<int>(c));
    b.first_at_least_fifth = b.first_at_least_fifth && !below_fifth(r, r.first[c]);
    b.first_at_most_triple = b.first_at_most_triple && !above_triple(r, r.first[c]);
  }
  // Strictly under 1%: with 10000 samples, 99 no-result runs pass and 100 fail.
  b.no_result_under_1_percent = r.no_result * 100 < r.samples;
  return b;
}

// The share creature c gets in an outcome: first, second or none.
int share_of(const Outcome& o, int c) { return o.first == c ? o.first_share : o.second == c ? o.second_share : 0; }

// Turns 0-based picks into the 1-based, comma-separated form that verdict --answers parses:
// {0,2,1} becomes "1,3,2", and empty picks give "".
std::string answer_list(const std::vector<int>& picks) {
  std::string out;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(picks[i] + 1);
  }
  return out;
}

// ---------------------------------------------------------------- progress

// A bar on one line of stderr, redrawn when it grows by a step and wiped
// when done, so that nothing of it stays on the terminal.
class ProgressBar {
 public:
  // Redraws only when the whole percent changes, so frequent calls cost one comparison. At done >=
  // 1 it returns the cursor and erases the line (ESC [K), and clears drawn_ so a later call draws
  // again.
  void operator()(double done) {
    constexpr int kWidth = 40;
    // Both values truncate: done 0.537 gives 21 '#', 19 '.' and 53%.
    int filled = static_cast<int>(done * kWidth);
    int percent = static_cast<int>(done * 100);
    if (done >= 1.0) {
      if (drawn_) std::fputs("\r\033[K", stderr);
      drawn_ = false;
      return;
    }
    // percent_ starts at -1, so the first call after a wipe can never match and always draws.
    if (drawn_ && percent == percent_) return;
    percent_ = percent;
    drawn_ = true;
    std::fprintf(stderr, "\rvorlix-kb stats [%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent);
    std::fflush(stderr);
  }

 private:
  bool drawn_ = false;
  int percent_ = -1;
};

// ---------------------------------------------------------------- text

std::string rate(long count, long total) {
  // Fixed width, six characters plus the sign, so columns line up (5 of 100 gives "  5.00%"). A
  // zero total prints 0.00 rather than dividing by zero.
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f%%", total > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
  return text;
}

// count / total as a percentage with two decimals, unpadded.
std::string percent(long count, long total) {
  std::string text = rate(count, total);
  // The formatted number always holds a digit, so find_first_not_of never returns npos here.
  return text.substr(text.find_first_not_of(' '));
}

// Right-aligns to width; longer text is kept whole, which can push later columns right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A negative index is the no-result verdict. The key is converted from cp1251, and the name is
// added in brackets only when present.
std::string creature_label(const KnowledgeBase& kb, int c) {
  if (c < 0) return "no result";
  const Creature& creature = kb.creatures[c];
  std::string label = cp1251_to_utf8(creature.key);
  if (creature.name.present()) label += " (" + readable_text(creature.name.get()) + ")";
  return label;
}

std::string outcome_text(const KnowledgeBase& kb, const Outcome& o) {
  if (o.first < 0) return "no result";
  std::string out = creature_label(kb, o.first) + " " + std::to_string(o.first_share) + "%";
  if (o.second >= 0) out += ", second " + creature_label(kb, o.second) + " " + std::to_string(o.second_share) + "%";
  return out;
}

std::string creature_lines(const Session& s, const StatsReport& r) {
  // Column titles; the padded widths in the row below are set to fit them.
  std::string out = "  first     rate  second     rate  ideal respondent    best share  creature\n";
  for (int c = 0; c < static_cast<int>(r.first.size()); ++c) {
    const IdealRespondent& ideal = r.ideal[c];
    // Under its ideal respondent a losing creature still shows its share (its second-place share,
    // or 0) next to the search's lead.
    std::string verdict = ideal.outcome.first == c ? "wins " : "LOSES ";
    verdict += std::to_string(share_of(ideal.outcome, c)) + "% lead " + std::to_string(ideal.lead);
    // The verdict column is padded to 20 characters, with at least one blank when it is longer.
    // The markers below use the same tests as balance_of, so each flagged row matches a failed
    // balance check.
    out += padded(std::to_string(r.first[c]), 7) + " " + rate(r.first[c], r.samples) + padded(std::to_string(r.second[c]), 8) +
           " " + rate(r.second[c], r.samples) + "  " + verdict + std::string(verdict.size() < 20 ? 20 - verdict.size() : 1, ' ') +
           padded(std::to_string(best_share_of(r, c)) + "%", 10) + "  " + creature_label(*s.kb, c);
    if (below_fifth(r, r.first[c])) out += "  <- below a fifth of the fair share";
    if (above_triple(r, r.first[c])) out += "  <- above three times the fair share";
    if (!decisive(r, c)) out += "  <- best share below " + std::to_string(kDecisiveShare) + "%";
    out += "\n";
  }
  return out;
}

std::string question_lines(const Session& s, const StatsReport& r) {
  std::string out = "Per question, over the first " + std::to_string(r.probed) +
                    " respondents, how often changing only its answer changes the winner:\n";
  for (int row = 0; row < static_cast<int>(r.trials.size()); ++row) {
    std::string question(s.q->question_table[row].question);
    // Cut to 57 bytes plus "..." in the stored text, before readable_text converts it.
    if (question.size() > 60) question = question.substr(0, 57) + "...";
    // A row with no trials prints 0.00% through rate's zero-total case.
    out += padded(std::to_string(row + 1), 4) + " " + rate(r.changes[row], r.trials[row]) + "  " + readable_text(question) + "\n";
  }
  return out;
}

std::string balance_line(const Balance& b) {
  std::string failed;
  if (!b.ideal_all_win) failed += "; a creature loses for its ideal respondent";
  if (!b.best_shares_decisive)
    failed += "; a creature's best share is below " + std::to_string(kDecisiveShare) + "%";
  if (!b.first_at_least_fifth) failed += "; a creature comes first less than a fifth of its fair share";
  if (!b.first_at_most_triple) failed += "; a creature comes first more than three times its fair share";
  if (!b.no_result_under_1_percent) failed += "; no result in 1% or more";
  // Each failure carries its own "; " prefix, giving "Balance: fails; a creature ...; no result in
  // 1% or more."
  return failed.empty() ? "Balance: holds.\n" : "Balance: fails" + failed + ".\n";
}

// "Answers review: at most 6 pages ...", or why it is not counted.
std::string review_line(int pages) {
  // 0 and negative values are the two cases where no page count was obtained, and each gets its
  // own wording.
  if (pages == 0) return "Answers review: off\n";
  if (pages < 0) return "Answers review: not measured (the font sheet intf_gfx/font.bmp does not load)\n";
  return "Answers review: at most " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
         " (every question answered with its tallest entry)\n";
}

std::string text_output(const Session& s, const StatsReport& r, int review_pages) {
  int n = static_cast<int>(r.first.size());
  std::string out = "Test " + std::string(variant_name(s.config.settings)) + ": " + std::to_string(n) + " creatures, " +
                    std::to_string(s.q->question_count) + " questions; " + std::to_string(r.samples) +
                    " respondents answering at random, seed " + std::to_string(r.seed) + "\n";
  char share[128];
  // The allowed range is a fifth to three times 100/n, the same bounds below_fifth and
  // above_triple test; with 20 creatures that is 5.00%, allowed 1.00% to 15.00%. With no
  // creatures, zeros are printed in place of a division by zero.
  std::snprintf(share, sizeof share, "Fair share %.2f%% (1/%d); first place allowed from %.2f%% to %.2f%%\n\n",
                n ? 100.0 / n : 0.0, n, n ? 20.0 / n : 0.0, n ? 300.0 / n : 0.0);
  out += share + creature_lines(s, r) + "\n";
  out += "No result: " + std::to_string(r.no_result) + " (" + percent(r.no_result, r.samples) + ")\n";
  out += "Near ties, the second within " + std::to_string(kNearTiePoints) + " points of the first: " +
         std::to_string(r.near_ties) + " (" + percent(r.near_ties, r.samples) + ")\n";
  out += "Always the first answer: " + outcome_text(*s.kb, r.always_first) + "\n";
  out += "Always the last answer: " + outcome_text(*s.kb, r.always_last) + "\n";
  out += review_line(review_pages) + "\n";
  out += question_lines(s, r) + "\nIdeal respondents (answers for vorlix-kb verdict --answers)" +
         (r.ideal_bounded ? ", searched within a bounded number of runs: better ones may exist" : "") + ":\n";
  // Answer lists are 1-based, ready to paste into vorlix-kb verdict --answers.
  for (int c = 0; c < n; ++c) out += "  " + cp1251_to_utf8(s.kb->creatures[c].key) + ": " + answer_list(r.ideal[c].picks) + "\n";
  out += "\nBest shares (answers for vorlix-kb verdict --answers):\n";
  for (int c = 0; c < n; ++c)
    out += "  " + cp1251_to_utf8(s.kb->creatures[c].key) + ": " + answer_list(r.best_share[c].picks) + "  " +
           outcome_text(*s.kb, r.best_share[c].outcome) + "\n";
  return out + "\n" + balance_line(balance_of(r));
}

// ---------------------------------------------------------------- JSON

void json_outcome(JsonWriter& json, const KnowledgeBase& kb, const Outcome& o) {
  // The no-result verdict and a missing second creature (index -1) become null, not an index.
  json.begin_object();
  json.key("first");
  o.first >= 0 ? json.text(kb.creatures[o.first].key) : json.null();
  json.key("first_share");
  json.number(o.first_share);
  json.key("second");
  o.second >= 0 ? json.text(kb.creatures[o.second].key) : json.null();
  json.key("second_share");
  json.number(o.second_share);
  json.end_object();
}

// Answer numbers are written 1-based, like the text output, so either output can feed verdict
// --answers.
void json_creature(JsonWriter& json, const KnowledgeBase& kb, const StatsReport& r, int c) {
  const IdealRespondent& ideal = r.ideal[c];
  json.begin_object();
  json.key("key");
  json.text(kb.creatures[c].key);
  json.key("first");
  json.number(r.first[c]);
  json.key("second");
  json.number(r.second[c]);
  json.key("ideal");
  json.begin_object();
  json.key("answers");
  json.begin_array();
  for (int pick : ideal.picks) json.number(pick + 1);
  json.end_array();
  json.key("lead");
  json.number(ideal.lead);
  json.key("wins");
  json.boolean(ideal.outcome.first == c);
  json.key("share");
  json.number(share_of(ideal.outcome, c));
  json.end_object();
  json.key("best_share");
  json.begin_object();
  json.key("answers");
  json.begin_array();
  for (int pick : r.best_share[c].picks) json.number(pick + 1);
  json.end_array();
  json.key("share");
  json.number(best_share_of(r, c));
  json.end_object();
  json.end_object();
}

void json_balance(JsonWriter& json, const Balance& b) {
  json.key("balance");
  json.begin_object();
  // A list of name and value pairs keeps the five checks in one place, in the same order as the
  // text's failure messages.
  for (auto [name, holds] : {std::pair{"ideal_all_win", b.ideal_all_win}, {"best_shares_decisive", b.best_shares_decisive},
                             {"first_at_least_fifth", b.first_at_least_fifth},
                             {"first_at_most_triple", b.first_at_most_triple},
                             {"no_result_under_1_percent", b.no_result_under_1_percent}}) {
    json.key(name);
    json.boolean(holds);
  }
  json.end_object();
}

std::string json_output(const Session& s, const StatsReport& r, int review_pages) {
  std::string out;
  JsonWriter json(out);
  json.begin_object();
  json.key("variant");
  json.text(variant_name(s.config.settings));
  // The three values are widened to int64 so one initializer list can hold them; the seed fits
  // because run_stats caps it at INT64_MAX.
  for (auto [name, value] : {std::pair<const char*, std::int64_t>{"samples", r.samples},
                             {"seed", static_cast<std::int64_t>(r.seed)}, {"question_count", s.q->question_count}}) {
    json.key(name);
    json.number(value);
  }
  json.key("creatures");
  json.begin_array();
  for (int c = 0; c < static_cast<int>(r.first.size()); ++c) json_creature(json, *s.kb, r, c);
  json.end_array();
  json.key("review_pages_at_most");
  // "Off" (0) and "not measured" (negative) both become null; JSON does not tell the two apart.
  review_pages > 0 ? json.number(review_pages) : json.null();
  json.key("ideal_search_bounded");
  json.boolean(r.ideal_bounded);
  json.key("probed");
  json.number(r.probed);
  json.key("no_result");
  json.number(r.no_result);
  json.key("near_ties");
  json.number(r.near_ties);
  json.key("always_first");
  json_outcome(json, *s.kb, r.always_first);
  json.key("always_last");
  json_outcome(json, *s.kb, r.always_last);
  json.key("questions");
  json.begin_array();
  // One object per row in question order; the row number is the array position.
  for (std::size_t row = 0; row < r.trials.size(); ++row) {
    json.begin_object();
    json.key("changes");
    json.number(r.changes[row]);
    json.key("trials");
    json.number(r.trials[row]);
    json.end_object();
  }
  json.end_array();
  json_balance(json, balance_of(r));
  json.end_object();
  return out;
}

}  // namespace

// Order: options, help, sample and seed checks, loading the data root, the random play, the review
// page count, then one write. Every failure returns kExitUsage.
int run_stats(std::span<char* const> args) {
  Options options;
  if (auto error = parse_options(args, kSpecs, options)) {
    report_error(kCommand, *error + " (see vorlix-kb stats --help)");
    return kExitUsage;
  }
  if (options.has(kHelpOption.name)) return write_stdout(kHelp) ? kExitClean : kExitUsage;
  // decimal accepts 0, so zero samples are rejected separately below; the error text also covers
  // values above kMaxSamples and non-digits.
  auto samples = options.has("--samples") ? decimal(*options.get("--samples"), kMaxSamples) : kDefaultSamples;
  // Capped at INT64_MAX rather than the full unsigned range, so json_output can write the seed as
  // a signed 64-bit number.
  auto seed = options.has("--seed") ? decimal(*options.get("--seed"), INT64_MAX) : 1;
  if (!samples || *samples == 0) {
    report_error(kCommand, "--samples needs a whole number from 1 to " + std::to_string(kMaxSamples));
    return kExitUsage;
  }
  if (!seed) {
    report_error(kCommand, "--seed needs a whole number from 0 to " + std::to_string(INT64_MAX));
    return kExitUsage;
  }
  Session session;
  if (!load_session(options, kCommand, session)) return kExitUsage;
  // The player keeps references into the session, which must outlive it and stay unchanged during
  // the play.
  Player player(*session.kb, *session.q, session.config.settings);
  ProgressBar bar;
  // The bar is drawn only when stderr is a terminal. std::ref makes the std::function call this
  // bar itself, so its drawn state persists across calls instead of living in a copy.
  StatsReport report = play_statistics(player, session.kb->creature_count, static_cast<long>(*samples), *seed,
                                       isatty(STDERR_FILENO) ? Progress(std::ref(bar)) : Progress());
  const int pages = longest_review_pages(session.root, session.config, *session.kb, *session.q);
  std::string out =
      options.has(kJsonOption.name) ? json_output(session, report, pages) : text_output(session, report, pages);
  if (!write_stdout(out)) {
    report_error(kCommand, "cannot write the output");
    return kExitUsage;
  }
  return kExitClean;
}

}  // namespace vorlix::kb

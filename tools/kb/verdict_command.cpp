// vorlix-kb verdict: runs one questionnaire with the given answers and
// prints the verdict the program would show, or everything it computed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "json_writer.h"
#include "knowledge/explanation.h"
#include "knowledge/verdict.h"
#include "session.h"
#include "text/convert.h"

namespace vorlix::kb {

namespace {

constexpr char kCommand[] = "verdict";

constexpr char kHelp[] =
    "usage: vorlix-kb verdict [--root DIR] [--variant WORD] --answers LIST [--json]\n"
    "\n"
    "Runs one questionnaire over the knowledge base of a data root, as the program\n"
    "does, and prints the verdict.\n"
    "\n"
    "  --root DIR       the data root, holding config/config.txt (optional) and\n"
    "                   database/<variant>/ (default: the current folder)\n"
    "  --variant WORD   varno, alt_varno, selka or vesk: overrides use_calculator of\n"
    "                   the configuration\n"
    "  --answers LIST   comma-separated answer numbers, from 1, one per question in\n"
    "                   order; an empty or shorter list leaves the rest unanswered\n"
    "  --json           print everything computed as one JSON object\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 done, 2 usage or I/O error.\n";

constexpr OptionRule kSpecs[] = {kRootOption, kVariantOption, {"--answers", true}, kJsonOption, kHelpOption};

// The value of a run of decimal digits, capped at 1000 (beyond every answer
// count); -1 when item is not such a run.
int answer_number(std::string_view item) {
  // Each step clamps at 1000, so a long run of digits cannot overflow int ("99999" gives 1000),
  // and the range check in parse_answers then refuses it.
  if (item.empty()) return -1;
  int value = 0;
  for (char c : item) {
    if (c < '0' || c > '9') return -1;
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  return value;
}

// Always yields at least one item, and empty pieces are kept: "1,,2" gives "1", "", "2", and a
// trailing comma gives an empty last item, which answer_number rejects.
std::vector<std::string_view> split(std::string_view list, char separator) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    std::size_t end = list.find(separator, start);
    items.push_back(list.substr(start, end == list.npos ? list.npos : end - start));
    if (end == list.npos) return items;
    start = end + 1;
  }
}

// The answer ids that the numbers of LIST pick, row by row from row 0.
// Returns an error sentence, or "" when every number is an answer of its row.
std::string parse_answers(std::string_view list, const Questionnaire& q, std::vector<int>& ids) {
  // An empty list records nothing, leaving every question unanswered.
  if (list.empty()) return "";
  std::vector<std::string_view> items = split(list, ',');
  // A list longer than the test is refused before any item is parsed.
  if (items.size() > static_cast<std::size_t>(q.question_count))
    return "--answers: " + std::to_string(items.size()) + " answers for " + std::to_string(q.question_count)
           + " questions";
  for (int row = 0; row < static_cast<int>(items.size()); ++row) {
    // Quoted in every error for this item, e.g. "answer 3, 'x',".
    std::string which = "answer " + std::to_string(row + 1) + ", '" + std::string(items[row]) + "',";
    int number = answer_number(items[row]);
    if (number < 0) return "--answers: " + which + " is not a number";
    const QuestionEntry& entry = q.question_table[row];
    // Also refuses "0", which answer_number accepts.
    if (number < 1 || number > entry.answer_count)
      return "--answers: " + which + " is outside 1.." + std::to_string(entry.answer_count) + " for question "
             + std::to_string(row + 1);
    // Stores the answer id from the question table, not the typed number; number - 1 is its
    // 0-based position.
    ids.push_back(entry.answer_ids[number - 1]);
  }
  return "";
}

// When the best or second flag is unset, its index is written as null, while shares and certainty
// are always written.
void write_ranking(JsonWriter& json, const Ranking& r) {
  json.key("ranking");
  json.begin_object();
  json.key("best_index");
  r.best ? json.number(r.best_index) : json.null();
  json.key("best_share");
  json.number(r.best_share);
  json.key("second_index");
  r.second ? json.number(r.second_index) : json.null();
  json.key("second_share");
  json.number(r.second_share);
  json.key("certainty");
  json.number(r.certainty);
  json.end_object();
}

// Only the second creature takes the flip key; write_verdict passes false for the first.
void write_creature(JsonWriter& json, const VerdictCreature& c, bool with_flip) {
  json.begin_object();
  json.key("index");
  json.number(c.index);
  for (auto [name, text] : {std::pair{"caption", &c.caption}, {"percent", &c.percent}, {"name", &c.name},
                            {"description", &c.description}, {"image", &c.image}}) {
    json.key(name);
    json.text(*text);
  }
  if (with_flip) {
    json.key("flip");
    json.boolean(c.flip);
  }
  json.end_object();
}

void write_verdict(JsonWriter& json, const Verdict& v) {
  json.key("verdict");
  // With no result the whole verdict is null, and heading and picture are not written.
  if (!v.has_result) return json.null();
  json.begin_object();
  json.key("heading");
  json.text(v.heading);
  json.key("first");
  write_creature(json, v.first, false);
  json.key("second");
  if (v.second) write_creature(json, *v.second, true);
  else json.null();
  json.end_object();
}

template <typename Each>
void write_array(JsonWriter& json, const char* name, int count, Each each) {
  json.key(name);
  json.begin_array();
  for (int i = 0; i < count; ++i) each(i);
  json.end_array();
}

// Every creature in ranked order, and every chosen answer with the winner's
// lead without it, the most decisive first.
void write_explanation(JsonWriter& json, const Session& s, const VerdictRun& run, const Explanation& e) {
  // The fixed array assumes scores.count never exceeds kMaxCreatures.
  const KnowledgeBase& kb = *s.kb;
  RankedCreature ranked[kMaxCreatures];
  rank_all(run.scores, ranked);
  write_array(json, "whole_ranking", run.scores.count, [&](int i) {
    json.begin_object();
    json.key("index");
    json.number(ranked[i].index);
    json.key("key");
    json.text(kb.creatures[ranked[i].index].key);
    json.key("score");
    json.number(ranked[i].score);
    json.key("share");
    json.number(ranked[i].share);
    json.key("place");
    json.number(ranked[i].place);
    json.end_object();
  });
  const Tie tie = find_tie(run.scores, run.ranking);
  json.key("tie");
  // Place 0 means no shared place; readable_output treats 1 and 2 as a shared first or second
  // place.
  if (tie.place == 0) {
    json.null();
  } else {
    json.begin_object();
    json.key("place");
    json.number(tie.place);
    write_array(json, "creatures", tie.count, [&](int i) { json.number(tie.creatures[i]); });
    json.end_object();
  }
  json.key("lead");
  e.has_result ? json.number(e.lead) : json.null();
  // Entries come most decisive first, so the first `decisive` of them get the flag.
  const int decisive = decisive_count(e, e.count);
  write_array(json, "answers_by_weight", e.count, [&](int i) {
    const AnswerWeight& w = e.answers[i];
    const QuestionEntry& entry = s.q->question_table[w.row];
    // Finds the answer id's position in its row and adds 1, giving the same number --answers
    // takes.
    const int number = int(std::find(entry.answer_ids, entry.answer_ids + entry.answer_count, w.answer) -
                           entry.answer_ids) + 1;
    json.begin_object();
    json.key("row");
    json.number(w.row + 1);
    json.key("answer");
    json.number(number);
    json.key("lead_without");
    json.number(w.lead_without);
    json.key("winner_without");
    // A negative index, no winner without this answer, is written as null.
    w.best_without >= 0 ? json.number(w.best_without) : json.null();
    json.key("decisive");
    json.boolean(i < decisive);
    json.end_object();
  });
}

std::string json_output(const Session& s, const VerdictRun& run, const Explanation& explanation) {
  std::string out;
  JsonWriter json(out);
  const Settings& settings = s.config.settings;
  const KnowledgeBase& kb = *s.kb;
  json.begin_object();
  json.key("variant_index");
  json.number(settings.variant_index);
  for (auto [name, on] : {std::pair{"range_scaled_profile", settings.range_scaled_profile},
                          {"signed_sum_scoring", settings.signed_sum_scoring},
                          {"calculator_scoring", settings.calculator_scoring}}) {
    json.key(name);
    json.boolean(on);
  }
  json.key("question_count");
  json.number(s.q->question_count);
  write_array(json, "creatures", kb.creature_count, [&](int c) { json.text(kb.creatures[c].key); });
  write_array(json, "properties", kb.property_count, [&](int i) { json.text(kb.properties[i].name); });
  write_array(json, "range_low", kb.property_count, [&](int i) { json.number(s.q->range_low[i]); });
  write_array(json, "range_high", kb.property_count, [&](int i) { json.number(s.q->range_high[i]); });
  write_array(json, "profile", kb.property_count, [&](int i) {
    // Properties whose profile holds kUndefined are written as null instead of the marker value.
    kb.profile[i] == kUndefined ? json.null() : json.number(kb.profile[i]);
  });
  write_array(json, "scores", run.scores.count, [&](int c) { json.number(run.scores.values[c]); });
  write_ranking(json, run.ranking);
  write_verdict(json, run.verdict);
  write_explanation(json, s, run, explanation);
  json.end_object();
  return out;
}

// text with every line after the first indented by four blanks.
std::string indented(const std::string& text) {
  std::string out;
  // Every newline gets four blanks after it, so multi-line descriptions keep the indent of their
  // first line.
  for (char c : text) out += c == '\n' ? std::string("\n    ") : std::string(1, c);
  return out;
}

std::string readable_creature(const VerdictCreature& c, const char* description_label) {
  std::string out = readable_text(c.caption) + " (" + c.percent + ")\n";
  out += std::string("  ") + description_label + ":\n    " + indented(readable_text(c.description)) + "\n";
  out += "  picture: " + (c.image.empty() ? std::string("(none)") : cp1251_to_utf8(c.image));
  out += c.flip ? " (mirrored)\n" : "\n";
  return out;
}

std::string readable_output(const KnowledgeBase& kb, const VerdictRun& run) {
  const Verdict& v = run.verdict;
  // With no result, only the heading and its picture are shown; no creature, tie or second place.
  if (!v.has_result) return readable_text(v.heading) + "\n  picture: " + v.picture + "\n";
  std::string out = readable_text(v.heading) + "\n\n" + readable_creature(v.first, "description");
  if (v.second) out += "\n" + readable_creature(*v.second, "short description");
  const Tie tie = find_tie(run.scores, run.ranking);
  if (tie.place != 0) {
    // Lists the tied creatures by name, or as empty text where a creature has none.
    out += tie.place == 1 ? "\nfirst place shared by " : "\nsecond place shared by ";
    for (int i = 0; i < tie.count; ++i)
      out += (i ? ", " : "") + readable_text(kb.creatures[tie.creatures[i]].name.or_empty());
    out += "\n";
  }
  return out;
}

}  // namespace

int run_verdict(std::span<char* const> args) {
  Options options;
  if (auto error = parse_options(args, kSpecs, options)) {
    report_error(kCommand, *error + " (see vorlix-kb verdict --help)");
    return kExitUsage;
  }
  if (options.has(kHelpOption.name)) return write_stdout(kHelp) ? kExitClean : kExitUsage;
  const std::string* answers = options.get("--answers");
  if (!answers) {
    report_error(kCommand, "--answers is required (see vorlix-kb verdict --help)");
    return kExitUsage;
  }
  Session session;
  if (!load_session(options, kCommand, session)) return kExitUsage;
  std::vector<int> ids;
  if (std::string error = parse_answers(*answers, *session.q, ids); !error.empty()) {
    report_error(kCommand, error);
    return kExitUsage;
  }
  // Rewinding first clears any earlier answers; the rows after the given list then stay unanswered
  // when the verdict is computed.
  rewind_questionnaire(*session.q, *session.kb);
  for (int row = 0; row < static_cast<int>(ids.size()); ++row) record_answer(*session.q, row, ids[row]);
  VerdictRun run = compute_verdict(*session.kb, *session.q, session.config.settings);
  std::string out;
  if (options.has(kJsonOption.name)) {
    // The explanation is computed only for --json; the text output never uses it.
    auto explanation = std::make_unique<Explanation>();
    explain_verdict(*session.kb, *session.q, session.config.settings, run, *explanation);
    out = json_output(session, run, *explanation);
  } else {
    out = readable_output(*session.kb, run);
  }
  if (!write_stdout(out)) {
    report_error(kCommand, "cannot write the output");
    return kExitUsage;
  }
  return kExitClean;
}

}  // namespace vorlix::kb

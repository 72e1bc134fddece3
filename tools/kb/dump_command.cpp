// vorlix-kb dump: the loaded tables, for an author to read.
#include <string>
#include <vector>

#include "commands.h"
#include "json_writer.h"
#include "session.h"
#include "text/convert.h"

namespace vorlix::kb {

namespace {

// Prefixes error messages and is passed to load_session.
constexpr char kCommand[] = "dump";

// Printed as is on --help, without loading anything.
constexpr char kHelp[] =
    "usage: vorlix-kb dump [--root DIR] [--variant WORD] [--json]\n"
    "\n"
    "Loads the knowledge base of a data root, as the program does, and shows its\n"
    "tables: the groups; the properties with their groups and reachable ranges;\n"
    "the creatures with their texts, values and group maxima; the question table\n"
    "with every answer's comment and effects.\n"
    "\n"
    "  --root DIR       the data root (default: the current folder)\n"
    "  --variant WORD   varno, alt_varno, selka or vesk: overrides use_calculator of\n"
    "                   the configuration\n"
    "  --json           print the tables as one JSON object\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 done, 2 usage or I/O error.\n";

// The options that parse_options is given for this command.
constexpr OptionRule kSpecs[] = {kRootOption, kVariantOption, kJsonOption, kHelpOption};

// Scans every effect each time, keeping the file order; the pointers point into q.effects and stay
// valid only as long as q does. The result is empty for an answer without effects.
std::vector<const AnswerEffect*> effects_of(const Questionnaire& q, int answer) {
  std::vector<const AnswerEffect*> found;
  for (int e = 0; e < q.effect_count; ++e)
    if (q.effects[e].answer == answer) found.push_back(&q.effects[e]);
  return found;
}

// ---------------------------------------------------------------- JSON

void json_settings(JsonWriter& json, const Settings& s) {
  // Writes key and value pairs into an object the caller has already opened; it neither opens nor
  // closes one.
  json.key("variant_index");
  json.number(s.variant_index);
  for (auto [name, on] : {std::pair{"range_scaled_profile", s.range_scaled_profile},
                          {"signed_sum_scoring", s.signed_sum_scoring},
                          {"calculator_scoring", s.calculator_scoring}, {"normalize_gnf", s.normalize_gnf},
                          {"round_stats", s.round_stats}}) {
    json.key(name);
    json.boolean(on);
  }
  json.key("undefined_delta");
  json.number(s.undefined_delta);
}

// One object per creature. The values array has one slot per property in table order, and
// group_maxima has one slot per group.
void json_creature(JsonWriter& json, const KnowledgeBase& kb, int c) {
  const Creature& creature = kb.creatures[c];
  json.begin_object();
  json.key("key");
  json.text(creature.key);
  for (auto [name, text] : {std::pair{"name", &creature.name}, {"long_description", &creature.long_description},
                            {"short_description", &creature.short_description}, {"image", &creature.image}}) {
    json.key(name);
    json.text_or_null(text->get());
  }
  json.key("flip_on_second_screen");
  json.boolean(creature.flip_on_second_screen);
  json.key("values");
  json.begin_array();
  for (int i = 0; i < kb.property_count; ++i)
    kb.values[c][i] == kUndefined ? json.null() : json.number(kb.values[c][i]);
  json.end_array();
  json.key("group_maxima");
  json.begin_array();
  for (int g = 0; g < kb.group_count; ++g) json.number(kb.group_maxima[c][g]);
  json.end_array();
  json.end_object();
}

// id is the answer's index in q.answers, the same number that effects_of matches against.
void json_answer(JsonWriter& json, const Questionnaire& q, int answer) {
  json.begin_object();
  json.key("id");
  json.number(answer);
  json.key("text");
  json.text_or_null(q.answers[answer].text.get());
  json.key("comment");
  json.text_or_null(q.answers[answer].comment.get());
  json.key("effects");
  json.begin_array();
  for (const AnswerEffect* e : effects_of(q, answer)) {
    json.begin_object();
    json.key("property");
    json.number(e->property);
    json.key("value");
    json.number(e->value);
    json.end_object();
  }
  json.end_array();
  json.end_object();
}

// Settings fields sit at the top level of the one object, next to the four arrays. The "group" of
// a property and the "property" of an effect are indexes into the groups and properties arrays.
std::string json_output(const Session& s) {
  const KnowledgeBase& kb = *s.kb;
  const Questionnaire& q = *s.q;
  std::string out;
  JsonWriter json(out);
  json.begin_object();
  json_settings(json, s.config.settings);
  json.key("groups");
  json.begin_array();
  for (int g = 0; g < kb.group_count; ++g) json.text(kb.groups[g].name);
  json.end_array();
  json.key("properties");
  json.begin_array();
  for (int i = 0; i < kb.property_count; ++i) {
    json.begin_object();
    json.key("name");
    json.text(kb.properties[i].name);
    json.key("group");
    json.number(kb.properties[i].group);
    json.key("range_low");
    // Ranges come from the questionnaire, indexed by property.
    json.number(q.range_low[i]);
    json.key("range_high");
    json.number(q.range_high[i]);
    json.end_object();
  }
  json.end_array();
  json.key("creatures");
  json.begin_array();
  for (int c = 0; c < kb.creature_count; ++c) json_creature(json, kb, c);
  json.end_array();
  json.key("questions");
  json.begin_array();
  // Walks question_count table rows and reaches each answer through answer_ids, so only answers
  // listed in the table appear.
  for (int row = 0; row < q.question_count; ++row) {
    const QuestionEntry& entry = q.question_table[row];
    json.begin_object();
    json.key("question");
    json.text(entry.question);
    json.key("answers");
    json.begin_array();
    for (int k = 0; k < entry.answer_count; ++k) json_answer(json, q, entry.answer_ids[k]);
    json.end_array();
    json.end_object();
  }
  json.end_array();
  json.end_object();
  return out;
}

// ---------------------------------------------------------------- text

std::string shown(const VString& text) {
  // Quotes present text, so an empty text shows as "" while an absent one shows as (absent).
  return text.present() ? "\"" + readable_text(text.get()) + "\"" : std::string("(absent)");
}

// Names are converted from cp1251 to UTF-8 and printed without quotes.
std::string name_of(const char* cp1251) { return cp1251_to_utf8(cp1251); }

std::string text_properties(const KnowledgeBase& kb, const Questionnaire& q) {
  std::string out = "Properties (" + std::to_string(kb.property_count) + "):\n";
  for (int i = 0; i < kb.property_count; ++i) {
    const Property& p = kb.properties[i];
    out += "  " + std::to_string(i) + "  " + name_of(p.name) + "  group " + name_of(kb.groups[p.group].name)
           + "  range " + std::to_string(q.range_low[i]) + ".." + std::to_string(q.range_high[i]) + "\n";
  }
  return out;
}

std::string text_creature(const KnowledgeBase& kb, int c) {
  const Creature& creature = kb.creatures[c];
  std::string out = "  " + std::to_string(c) + "  " + name_of(creature.key) + "\n";
  out += "     name: " + shown(creature.name) + "\n";
  out += "     long description: " + shown(creature.long_description) + "\n";
  out += "     short description: " + shown(creature.short_description) + "\n";
  out += "     image: " + shown(creature.image) + (creature.flip_on_second_screen ? " (mirrored as second)\n" : "\n");
  out += "     values:";
  // Only defined values are listed; a creature with none shows an empty "values:".
  for (int i = 0; i < kb.property_count; ++i)
    if (kb.values[c][i] != kUndefined) out += " " + name_of(kb.properties[i].name) + "=" + std::to_string(kb.values[c][i]);
  out += "\n     group maxima:";
  for (int g = 0; g < kb.group_count; ++g)
    out += " " + name_of(kb.groups[g].name) + "=" + std::to_string(kb.group_maxima[c][g]);
  return out + "\n";
}

std::string text_questions(const KnowledgeBase& kb, const Questionnaire& q) {
  std::string out = "Question table (" + std::to_string(q.question_count) + " rows):\n";
  for (int row = 0; row < q.question_count; ++row) {
    const QuestionEntry& entry = q.question_table[row];
    // Rows and answers are numbered from 1 here, while JSON ids are 0-based indexes.
    out += "  " + std::to_string(row + 1) + ". " + readable_text(entry.question) + "\n";
    for (int k = 0; k < entry.answer_count; ++k) {
      const Option& answer = q.answers[entry.answer_ids[k]];
      out += "     " + std::to_string(k + 1) + ") " + shown(answer.text) + "  comment: " + shown(answer.comment);
      for (const AnswerEffect* e : effects_of(q, entry.answer_ids[k]))
        out += "  " + name_of(kb.properties[e->property].name) + (e->value >= 0 ? "+" : "") + std::to_string(e->value);
      out += "\n";
    }
  }
  return out;
}

// The header line, then groups, properties, creatures and the question table, each section
// separated by a blank line.
std::string text_output(const Session& s) {
  const KnowledgeBase& kb = *s.kb;
  const Settings& settings = s.config.settings;
  std::string out = "Data root: " + s.root + "\n";
  out += "Variant: " + std::string(variant_name(settings)) + " (index " + std::to_string(settings.variant_index)
         + "), normalize_gnf " + (settings.normalize_gnf ? "yes" : "no") + ", round_stats "
         + (settings.round_stats ? "yes" : "no") + ", undefined_delta " + std::to_string(settings.undefined_delta)
         + "\n\n";
  out += "Groups (" + std::to_string(kb.group_count) + "):\n";
  for (int g = 0; g < kb.group_count; ++g) out += "  " + std::to_string(g) + "  " + name_of(kb.groups[g].name) + "\n";
  out += "\n" + text_properties(kb, *s.q);
  out += "\nCreatures (" + std::to_string(kb.creature_count) + "):\n";
  for (int c = 0; c < kb.creature_count; ++c) out += text_creature(kb, c);
  return out + "\n" + text_questions(kb, *s.q);
}

}  // namespace

// Options are parsed, then help is handled, then the session is loaded, formatted and written.
// Every failure returns kExitUsage, and only a complete write returns kExitClean.
int run_dump(std::span<char* const> args) {
  Options options;
  if (auto error = parse_options(args, kSpecs, options)) {
    report_error(kCommand, *error + " (see vorlix-kb dump --help)");
    return kExitUsage;
  }
  // Help is answered before any loading, so it works without a data root.
  if (options.has(kHelpOption.name)) return write_stdout(kHelp) ? kExitClean : kExitUsage;
  Session session;
  if (!load_session(options, kCommand, session)) return kExitUsage;
  std::string out = options.has(kJsonOption.name) ? json_output(session) : text_output(session);
  if (!write_stdout(out)) {
    report_error(kCommand, "cannot write the output");
    return kExitUsage;
  }
  return kExitClean;
}

}  // namespace vorlix::kb

// vorlix-kb check: the statistics file.
#include <algorithm>
#include <string>

#include "check.h"

namespace vorlix::kb {

namespace {

// The index of the group named name, or -1.
int find_group(const KnowledgeBase& kb, const char* name) {
  // The first group whose name matches under same_name wins; -1 tells record_tables that the group
  // is not in the loaded tables.
  for (int g = 0; g < kb.group_count; ++g)
    if (same_name(kb.groups[g].name, name)) return g;
  return -1;
}

// What a value means under the scoring of the test, when that is not what
// it looks like; "" when it counts as written.
std::string value_problem(const Settings& settings, std::int32_t value) {
  // The order of the tests sets which message wins: an unknown value is named as such before any
  // range test, and signed-sum scoring is tested before calculator scoring when both flags are on.
  // Under calculator scoring 5 gives "scores like an unknown value" and -2 gives "counts as level
  // 0". Under signed-sum scoring only values below -1 or above 3 are reported, such as 7 or -2.
  std::string v = "value " + std::to_string(value);
  if (value == kUndefined) return v + " marks an unknown value";
  if (settings.signed_sum_scoring && (value < -1 || value > 3))
    return v + " adds nothing to the signed-sum score: only -1, 1 and 3 count";
  if (settings.calculator_scoring && value > 3) return v + " is not a level 0 to 3: it scores like an unknown value";
  if (settings.calculator_scoring && value < 0) return v + " is not a level 0 to 3: it counts as level 0";
  return "";
}

}  // namespace

// Each case anchors its sentence at n.begin, a byte offset in the statistics file, which Findings
// turns into a line number. Only kRecord goes on to table checks.
void Checker::note(const StatisticsNote& n) {
  const SourceFile& file = findings_.file(kStatisticsFile);
  switch (n.event) {
    case StatisticsEvent::kRecord: statistics_record(n); break;
    case StatisticsEvent::kNameCut:
      // word_at cites the name as it is spelled in the file, so the sentence shows it before the
      // cut.
      findings_.add(kStatisticsFile, n.begin,
                    "name " + cited(file.word_at(n.begin)) + " is longer than 31 bytes; it is cut to its first 31");
      break;
    case StatisticsEvent::kValueRunsOn:
      findings_.add(kStatisticsFile, n.begin,
                    "value " + cited(file.word_at(n.begin)) +
                        " is not a plain number: the number at its start is taken and the rest begins the next "
                        "field, which shifts every field after it");
      break;
    case StatisticsEvent::kMalformedValue:
      findings_.add(kStatisticsFile, n.begin,
                    "value " + cited(file.word_at(n.begin)) + " of " + cited(n.key) + " " + cited(n.property) +
                        " is not a number: the reading stops here and everything after it is lost");
      break;
    case StatisticsEvent::kIncompleteRecord:
      findings_.add(kStatisticsFile, n.begin, "the file ends inside a record of four fields; the record is lost");
      break;
  }
}

// c and p are -1 when the creature or property is missing from the loaded tables. record_tables
// runs regardless so that drops get reported, while a value is checked only when both are present.
void Checker::statistics_record(const StatisticsNote& n) {
  int c = find_creature(kb_, n.key);
  int p = find_property(kb_, n.property);
  record_tables(n, c, p);
  if (c >= 0 && p >= 0) record_value(n, c, p);
}

// Drops at a capacity, and a property named with a second group.
void Checker::record_tables(const StatisticsNote& n, int c, int p) {
  // insert(...).second is true only the first time a string goes in, so each drop or group clash
  // is reported once. The "creature:", "property:" and "group of:" prefixes keep a creature and a
  // property with the same name from silencing each other.
  auto first_time = [this](std::string name) { return reported_names_.insert(std::move(name)).second; };
  if (c < 0 && first_time(std::string("creature:") + n.key))
    findings_.add(kStatisticsFile, n.begin,
                  "creature " + cited(n.key) + " is dropped: the test already has " + std::to_string(kMaxCreatures) +
                      " creatures");
  // Keeps the offset of the creature's first record; check_creature later anchors its sentences
  // there.
  if (c >= 0 && creature_record_[c] == kNowhere) creature_record_[c] = n.begin;
  if (p < 0) {
    if (!first_time(std::string("property:") + n.property)) return;
    // A property that is missing while its named group is missing too is reported as a drop of the
    // group.
    bool group_full = find_group(kb_, n.group) < 0;
    findings_.add(kStatisticsFile, n.begin,
                  group_full ? "group " + cited(n.group) + " is dropped, and property " + cited(n.property) +
                                   " with it: the test already has " + std::to_string(kMaxGroups) + " groups"
                             : "property " + cited(n.property) + " is dropped: the test already has " +
                                   std::to_string(kMaxProperties) + " properties");
    return;
  }
  // The first record of the property is kept so that a later group clash can cite its line.
  if (property_record_[p] == kNowhere) property_record_[p] = n.begin;
  int group = kb_.properties[p].group;
  // A group that is missing also gives -1, which never equals a valid group index, so it is
  // reported as a clash too.
  if (find_group(kb_, n.group) != group && first_time(std::string("group of:") + n.property))
    findings_.add(kStatisticsFile, n.begin,
                  "property " + cited(n.property) + " belongs to group " + cited(kb_.groups[group].name) +
                      " (line " + std::to_string(findings_.file(kStatisticsFile).line_of(property_record_[p])) +
                      "); the group " + cited(n.group) + " named here is ignored");
}

// A value given twice, and values the test's scoring does not take as written.
void Checker::record_value(const StatisticsNote& n, int c, int p) {
  // value_record_ is a flat table of first offsets, one per creature and property pair: c = 2 and
  // p = 5 use slot 2 * kMaxProperties + 5.
  std::size_t& first = value_record_[static_cast<std::size_t>(c) * kMaxProperties + p];
  // first is never overwritten, so every later duplicate cites the line of the first record.
  if (first != kNowhere)
    findings_.add(kStatisticsFile, n.begin,
                  "the value of " + cited(kb_.creatures[c].key) + " for " + cited(kb_.properties[p].name) +
                      " is given again (first on line " +
                      std::to_string(findings_.file(kStatisticsFile).line_of(first)) + "); this one replaces it");
  else
    first = n.begin;
  // Runs on every record, duplicates included, so each written value gets its own scoring check.
  if (std::string problem = value_problem(settings_, n.value); !problem.empty())
    findings_.add(kStatisticsFile, n.begin,
                  problem + " (" + cited(kb_.creatures[c].key) + ", " + cited(kb_.properties[p].name) + ")");
}

}  // namespace vorlix::kb

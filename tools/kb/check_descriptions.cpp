// vorlix-kb check: the creature descriptions file.
#include <string>

#include "check.h"

namespace vorlix::kb {

// Only ignored tokens are reported here; a tag that descriptions_field already reported as taken
// for a value is skipped. The first byte sorts the rest: '<' is a tag, '"' a quoted text, anything
// else a bare word.
void Checker::note(const CreatureFileNote& n) {
  switch (n.event) {
    case CreatureFileEvent::kCreature: descriptions_creature(n); break;
    case CreatureFileEvent::kField: descriptions_field(n); break;
    case CreatureFileEvent::kIgnoredToken:
      if (follows_suppressed(n.begin)) break;
      if (n.token.starts_with('<'))
        findings_.add(kDescriptionsFile, n.begin, "unknown tag " + cited(n.token) + " is ignored");
      else if (n.token.starts_with('"'))
        findings_.add(kDescriptionsFile, n.begin,
                      "text " + cited(n.token.substr(1)) + " follows no tag that takes it; it is ignored");
      else
        findings_.add(kDescriptionsFile, n.begin,
                      "word " + cited(n.token) + " follows no tag that takes it; it is ignored (a text of "
                      "several words needs quotes)");
      break;
  }
}

// creature_seen_ is set even for a missing or unknown key, so later fields without a creature are
// no longer reported as coming before the first <creature>.
void Checker::descriptions_creature(const CreatureFileNote& n) {
  creature_seen_ = true;
  std::string_view key = text_of(n.value);
  if (n.value.empty()) {
    findings_.add(kDescriptionsFile, n.begin, "<creature> at the end of the file has no key");
    return;
  }
  if (key.size() >= kNameSize)
    findings_.add(kDescriptionsFile, n.begin, "creature key " + cited(key) + " is longer than 31 bytes; it is cut");
  // An unknown key leaves creature_entry_ untouched; its fields arrive with a negative creature
  // and are not recorded.
  if (n.creature < 0) {
    findings_.add(kDescriptionsFile, n.begin,
                  "creature key " + cited(key) +
                      " names no creature of the statistics file: its fields up to the next <creature> are ignored");
    return;
  }
  creature_entry_[n.creature] = n.begin;
}

void Checker::descriptions_field(const CreatureFileNote& n) {
  std::string tag = cited(n.token);
  // After an unknown creature, its fields are not reported again: the creature's own finding
  // already says they are ignored.
  if (n.creature < 0 && !creature_seen_)
    findings_.add(kDescriptionsFile, n.begin, tag + " before the first <creature> is ignored");
  if (n.value.empty()) {
    findings_.add(kDescriptionsFile, n.begin, tag + " at the end of the file has no value; it becomes empty");
  } else if (n.value.starts_with('<')) {
    findings_.add(kDescriptionsFile, n.begin, tag + " has no value: the tag " + cited(n.value) + " after it is taken as it");
    // The tag that was taken as the value starts at n.end and would otherwise be reported again as
    // an unknown tag.
    suppressed_at_ = n.end;
  } else if (same_name(std::string(n.token).c_str(), "<flipsec>")) {
    std::string flip(text_of(n.value));
    if (!same_name(flip.c_str(), "yes") && !same_name(flip.c_str(), "no"))
      findings_.add(kDescriptionsFile, n.begin,
                    "<flipsec> " + cited(flip) + " is neither yes nor no; the picture is not mirrored");
  } else if (n.value.size() == static_cast<std::size_t>(kCreatureTokenCapacity) &&
             findings_.file(kDescriptionsFile).token_longer_than(n.begin, 1, n.value.size())) {
    findings_.add(kDescriptionsFile, n.begin,
                  "the text of " + tag + " is longer than " + std::to_string(kCreatureTokenCapacity) + " bytes; it is cut");
  }
  // A later field with the same tag overwrites the earlier position, so the last one read is kept.
  if (n.creature < 0) return;
  const std::string token(n.token);
  if (same_name(token.c_str(), "<image>")) image_field_[n.creature] = n.begin;
  if (same_name(token.c_str(), "<name>")) places_.name[n.creature] = n.begin;
  if (same_name(token.c_str(), "<longdesc>")) places_.long_description[n.creature] = n.begin;
  if (same_name(token.c_str(), "<shortdesc>")) places_.short_description[n.creature] = n.begin;
}

}  // namespace vorlix::kb

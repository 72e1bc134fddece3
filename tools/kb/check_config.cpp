// vorlix-kb check: the configuration file.
#include <string>

#include "check.h"
#include "text/ascii.h"

namespace vorlix::kb {

// Each position table is sized to its capacity and filled with kNowhere, so a note can store a
// position at any creature, property, question or answer index without growing it. value_record_
// is one flat table of kMaxCreatures times kMaxProperties cells.
Checker::Checker(Findings& findings, const Settings& settings, const KnowledgeBase& kb, const Questionnaire& q)
    : findings_(findings),
      settings_(settings),
      kb_(kb),
      q_(q),
      creature_record_(kMaxCreatures, kNowhere),
      property_record_(kMaxProperties, kNowhere),
      value_record_(static_cast<std::size_t>(kMaxCreatures) * kMaxProperties, kNowhere),
      creature_entry_(kMaxCreatures, kNowhere),
      image_field_(kMaxCreatures, kNowhere),
      question_at_(kMaxQuestions, kNowhere),
      effect_on_(kMaxProperties, kNowhere) {
  places_.answer.assign(kMaxAnswers, kNowhere);
  for (auto* field : {&places_.name, &places_.long_description, &places_.short_description})
    field->assign(kMaxCreatures, kNowhere);
}

// Whether the token read from begin on was already explained by the finding
// before it (the value after "key =", the text after an ignored "text").
bool Checker::follows_suppressed(std::size_t begin) {
  // A match clears the mark, so only the first query at that position is silenced.
  bool suppressed = begin == suppressed_at_;
  if (suppressed) suppressed_at_ = kNowhere;
  return suppressed;
}

// The mark at n.end keeps the token reported as starting there, the value taken as the next key,
// from being reported a second time as an unknown key.
void Checker::config_separator(const ConfigNote& n) {
  findings_.add(config_file_, n.begin,
                cited(n.key) + " is written with " + cited(n.value) + ": the " + cited(n.value) +
                    " is taken as its value and what follows is read as the next key; write the value right "
                    "after the key");
  suppressed_at_ = n.end;
}

// Three cases share this handler. kNotYesOrNo is a bad yes/no value. A kValueUnused on
// use_calculator, whose key is compared ignoring ASCII case, names no test. Any other kValueUnused
// is a value that is not a number.
void Checker::config_value(const ConfigNote& n) {
  std::string value = cited(text_of(n.value));
  if (n.event == ConfigEvent::kNotYesOrNo) {
    findings_.add(config_file_, n.begin, "value " + value + " of " + cited(n.key) + " is neither yes nor no; it reads as no");
  } else if (ascii_iequals(n.key, "use_calculator")) {
    findings_.add(config_file_, n.begin,
                  "use_calculator " + value + " names no test (varno, alt_varno, selka or vesk); it changes nothing");
  } else {
    findings_.add(config_file_, n.begin,
                  "value " + value + " of " + cited(n.key) + " is not a number; the setting keeps its value");
  }
}

void Checker::config_block_key(const ConfigNote& n) {
  if (follows_suppressed(n.begin)) return;
  // The key is cited without its first byte, the quote marker the reader keeps on quoted tokens.
  if (n.key.starts_with('"'))
    findings_.add(config_file_, n.begin, "key " + cited(n.key.substr(1)) + " is in quotes, which never matches inside a style block; it is skipped");
  else
    findings_.add(config_file_, n.begin, cited(n.key) + " is not a key of a style block; it is skipped");
}

// Where a style's looks and text, and the window's size, were set.
void Checker::config_place(const ConfigNote& n) {
  // After listen_to_layout, positions go to layout_places_ instead of places_. A text set is
  // paired with current_style_, the last style block read: a block "title" followed by a text set
  // adds ("title", position).
  TextPlaces& places = config_file_ == kConfigFile ? places_ : layout_places_;
  if (n.event == ConfigEvent::kStyleBlock) {
    current_style_ = text_of(n.key);
    places.style_block.emplace_back(current_style_, n.begin);
  } else if (n.event == ConfigEvent::kTextSet) {
    places.style_text.emplace_back(current_style_, n.begin);
  } else if (ascii_iequals(n.key, "window_width") || ascii_iequals(n.key, "window_height")) {
    places.window_size = n.begin;
  }
}

void Checker::note(const ConfigNote& n) {
  switch (n.event) {
    case ConfigEvent::kStyleBlock:
    case ConfigEvent::kTextSet:
    case ConfigEvent::kSettingSet: config_place(n); break;
    case ConfigEvent::kUnknownToken:
      if (!follows_suppressed(n.begin))
        findings_.add(config_file_, n.begin, cited(n.key) + " is not a configuration key; it is skipped");
      break;
    case ConfigEvent::kSeparatorValue: config_separator(n); break;
    case ConfigEvent::kValueUnused:
    case ConfigEvent::kNotYesOrNo: config_value(n); break;
    // An empty value means the key was the last token of the file.
    case ConfigEvent::kRestIgnored:
      findings_.add(config_file_, n.begin,
                    n.value.empty() ? cited(n.key) + " at the end of the file has no value"
                                    : cited(n.key) + " is followed by a bare '}': the rest of the file is ignored");
      break;
    case ConfigEvent::kNoOpeningBrace:
      findings_.add(config_file_, n.begin,
                    "style " + cited(n.key) + " is not followed by '{': " + cited(n.value) + " is taken as the brace");
      break;
    case ConfigEvent::kUnknownBlockKey: config_block_key(n); break;
    case ConfigEvent::kTextWithoutBuffer:
      findings_.add(config_file_, n.begin, "this style has no text: 'text' is ignored and the text after it is skipped");
      // The text after the ignored 'text' starts at n.end and is not reported again as an unknown
      // token.
      suppressed_at_ = n.end;
      break;
    case ConfigEvent::kBlockEnds:
      findings_.add(config_file_, n.begin,
                    cited(n.key) + " has no value before the " + (n.value.empty() ? "end of the file" : "block ends") +
                        "; it is not applied");
      break;
    case ConfigEvent::kTextFull:
      // A full buffer alone is not reported; the token in the source bytes must run past the
      // capacity.
      if (findings_.file(config_file_).token_longer_than(n.begin, 1, static_cast<std::size_t>(n.capacity))) {
        // For example, a capacity of 64 with a quoted value gives 63 usable bytes.
        int holds = n.capacity - (n.value.starts_with('"') ? 1 : 0);  // the quote marker takes a byte
        findings_.add(config_file_, n.begin,
                      "the text is longer than the " + std::to_string(holds) + " bytes its style holds: it is cut");
      }
      break;
  }
}

}  // namespace vorlix::kb

// vorlix-kb check: the questionnaire file.
#include <string>

#include "check.h"
#include "config/numbers.h"

namespace vorlix::kb {

namespace {

// The token's text, as text_of gives it, counts as a number when parse_int32 accepts it.
bool is_number(std::string_view token) { return parse_int32(std::string(text_of(token)).c_str()).has_value(); }

// Whether a value token is an integer and nothing else.
bool is_plain_integer(std::string_view token) {
  std::string_view text = text_of(token);
  // One sign is stripped before the digit test, so "-12" and "+7" pass, while "--3" keeps a '-'
  // and fails, and a lone "-" becomes empty and fails.
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A bare word that could be meant as a property name.
bool looks_like_name(std::string_view token) {
  // The first character rules out quoted text, '<' tokens and the '?' and '-' markers, and numbers
  // are excluded, so "size" looks like a name but "12" does not.
  return !token.empty() && std::string_view("\"<?-").find(token[0]) == std::string_view::npos && !is_number(token);
}

bool is_keyword(std::string_view token) { return token == "?" || token == ":" || token == "-"; }

Sentence ignored_sentence(std::string_view token) {
  // The cases are tried in order: quoted text, then a number, then a marker glued to its text.
  // "?Why" starts with '?' and is longer than one byte, so it is told as one word, while a lone
  // "?" falls through to the last case.
  if (token.starts_with('"'))
    return "text " + cited(token.substr(1)) + " stands where no question, answer or comment expects it; it is ignored";
  if (is_number(token)) return "number " + cited(token) + " follows no property; it is ignored";
  if (token.size() > 1 && (token.starts_with('?') || token.starts_with('-')))
    return cited(token) + " is one word: the marker must stand apart from the text after it; it is ignored";
  return "word " + cited(token) + " is neither a keyword nor a property; it is ignored";
}

}  // namespace

void Checker::note(const QuestionnaireNote& n) {
  // A held-back ignored token is reported first, with this note as the one after it, so its
  // finding can tell whether a number follows it.
  if (pending_ignored_) flush_ignored(&n);
  if (n.event != QuestionnaireEvent::kIgnoredToken) return questionnaire_item(n);
  if (follows_suppressed(n.begin)) return;
  // The ignored token is held rather than reported, because only the next note (or a flush with no
  // note) decides which sentence fits it.
  pending_ = n;
  pending_token_ = n.token;
  pending_ignored_ = true;
}

// Reports the ignored token held back until the note after it was known:
// a word followed by a number looks like a misspelt property.
void Checker::flush_ignored(const QuestionnaireNote* next) {
  pending_ignored_ = false;
  // The pair reads as a misspelt property only when the next note is an ignored number starting
  // where the held word ends and the held word looks like a name.
  bool number_follows = next && next->event == QuestionnaireEvent::kIgnoredToken && next->begin == pending_.end &&
                        is_number(next->token) && looks_like_name(pending_token_);
  if (!number_follows) return findings_.add(kQuestionnaireFile, pending_.begin, ignored_sentence(pending_token_));
  findings_.add(kQuestionnaireFile, pending_.begin,
                cited(pending_token_) + " is followed by a number, like a property, but no property has this name: "
                                         "it and its number are ignored");
  // Recording the number's position keeps it from getting its own "number follows no property"
  // finding.
  suppressed_at_ = next->begin;
}

// A question's or answer's text that is missing (the next token was taken
// as it) or cut at the token capacity. Returns whether it found either.
bool Checker::check_text(FileId file, const QuestionnaireNote& n, std::string_view text, int skip,
                         const std::string& what) {
  std::size_t begin = n.begin;
  // An empty text means the parser reached the end of the file where the text should be.
  if (text.empty()) {
    findings_.add(file, begin, what + " is missing: the file ends here");
    return true;
  }
  // An unquoted text that is a keyword or a known property name is taken to be the next token
  // swallowed as the text; quoted texts always pass.
  if (!text.starts_with('"') && (is_keyword(text) || find_property(kb_, std::string(text).c_str()) >= 0)) {
    findings_.add(file, begin, what + " is missing: " + cited(text) + " after it is taken as it");
    suppressed_at_ = n.end;  // what the taken token would have read is explained with it
    return true;
  }
  // Only a text that reaches the capacity can have been cut, and the file itself then tells
  // whether the token there was longer, given skip.
  if (text.size() < static_cast<std::size_t>(kQuestionnaireTokenCapacity) ||
      !findings_.file(file).token_longer_than(begin, skip, text.size()))
    return false;
  findings_.add(file, begin, what + " is longer than " + std::to_string(kQuestionnaireTokenCapacity) + " bytes; it is cut");
  return true;
}

void Checker::questionnaire_item(const QuestionnaireNote& n) {
  switch (n.event) {
    case QuestionnaireEvent::kQuestion:
      // A negative index marks a question beyond kMaxQuestions, so it gets no recorded place.
      if (n.index < 0)
        findings_.add(kQuestionnaireFile, n.begin,
                      "question dropped: the test already has " + std::to_string(kMaxQuestions) +
                          " questions; its answers join the question before it");
      else {
        question_at_[n.index] = n.begin;
        // Resizing fills any gap with kNowhere, so places_.question stays indexed by question.
        places_.question.resize(static_cast<std::size_t>(n.index) + 1, kNowhere);
        places_.question[n.index] = n.begin;
        // The flag is cleared so that an effect before this question's first answer is flagged.
        answer_since_question_ = false;
      }
      check_text(kQuestionnaireFile, n, n.text, 1, "the question's text");
      break;
    case QuestionnaireEvent::kAnswer:
      if (n.index >= 0) {
        answer_since_question_ = true;
        places_.answer[n.index] = n.begin;
      }
      else if (q_.question_store_count == 0) findings_.add(kQuestionnaireFile, n.begin, "answer before the first question is ignored");
      else findings_.add(kQuestionnaireFile, n.begin, "answer dropped: the test already has " + std::to_string(kMaxAnswers) + " answers");
      // The comment is checked only when the text had no problem, so one answer gets at most one
      // text finding.
      if (!check_text(kQuestionnaireFile, n, n.text, 1, "the answer's text"))
        check_text(kQuestionnaireFile, n, n.comment, 2, "the answer's comment");
      break;
    case QuestionnaireEvent::kEffect: questionnaire_effect(n); break;
    case QuestionnaireEvent::kEffectNotNumber:
      findings_.add(kQuestionnaireFile, n.begin,
                    "value " + cited(text_of(n.text)) + " of property " + cited(n.token) +
                        " is not a number: the effect is lost, and the value with it");
      break;
    case QuestionnaireEvent::kIgnoredToken: break;
  }
}

void Checker::questionnaire_effect(const QuestionnaireNote& n) {
  std::string effect = cited(std::string(n.token) + " " + std::string(text_of(n.text)));
  if (n.token.size() >= kNameSize)
    findings_.add(kQuestionnaireFile, n.begin, "property name " + cited(n.token) + " is longer than 31 bytes; it is cut");
  if (n.index < 0 && q_.answer_store_count == 0)
    findings_.add(kQuestionnaireFile, n.begin, "effect " + effect + " before the first answer is ignored");
  else if (n.index < 0)
    findings_.add(kQuestionnaireFile, n.begin, "effect " + effect + " dropped: the test already has " + std::to_string(kMaxEffects) + " effects");
  else if (!answer_since_question_)
    findings_.add(kQuestionnaireFile, n.begin,
                  "effect " + effect + " stands between a question and its first answer: it belongs to the last "
                                       "answer of the question before");
  // The value is checked however the effect itself fared above.
  if (!is_plain_integer(n.text))
    findings_.add(kQuestionnaireFile, n.begin,
                  "value " + cited(text_of(n.text)) + " is not a plain number: only the number at its start counts");
  // Only the first effect found on each property has its position recorded.
  if (n.index >= 0 && effect_on_[n.property] == kNowhere) effect_on_[n.property] = n.begin;
}

}  // namespace vorlix::kb

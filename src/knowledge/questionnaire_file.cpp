/*
 * Parses the questionnaire token stream into the store. The outer loop reads each top-level token
 * and passes it to Reader::act. act reads the one or two further tokens that a keyword or property
 * name takes, calls the matching add operation, and tells the observer the outcome and the item's
 * stream span. The word, the text and the comment use three separate buffers, because all of them
 * are still needed when the add operation and the note are made.
 */
#include "knowledge/questionnaire_file.h"

#include <memory>
#include <optional>

#include "config/numbers.h"
#include "config/token_reader.h"

namespace vorlix {

namespace {

constexpr int kTokenCapacity = kQuestionnaireTokenCapacity;

// The index the last add operation gave its item: count - 1 when the count
// grew from before, else -1 (the item was dropped).
int added(int before, int after) { return after > before ? after - 1 : -1; }

struct Reader {
  Questionnaire& q;
  const KnowledgeBase& kb;
  ByteStream& stream;
  QuestionnaireObserver* observer;
  std::unique_ptr<char[]> token = std::make_unique<char[]>(kTokenCapacity + 1);
  std::unique_ptr<char[]> comment = std::make_unique<char[]>(kTokenCapacity + 1);

  const char* next(char* buffer) { return read_token(buffer, stream, kTokenCapacity); }

  void tell(QuestionnaireEvent event, std::size_t begin, const char* word, const char* text, int index,
            int property = -1, const char* comment_text = "") {
    if (observer) observer->note({event, begin, stream.position(), word, text, comment_text, index, property});
  }

  // Acts on one top-level token, read from begin on.
  void act(const char* word, std::size_t begin) {
    if (word[0] == '\0') return;  // only escapes that trimmed away: nothing to act on
    if (same_name(word, "?")) {
      const char* text = next(token.get());
      int before = q.question_store_count;
      // The store gets the text after drop_marker, while the observer gets it as read, marker
      // included.
      add_question(q, drop_marker(text));
      tell(QuestionnaireEvent::kQuestion, begin, word, text, added(before, q.question_store_count));
    } else if (same_name(word, ":") || same_name(word, "-")) {
      const char* text = next(token.get());
      const char* remark = next(comment.get());
      int before = q.answer_store_count;
      add_answer(q, drop_marker(text), drop_marker(remark));
      tell(QuestionnaireEvent::kAnswer, begin, word, text, added(before, q.answer_store_count), -1, remark);
    } else if (int property = find_property(kb, word); property >= 0) {
      const char* text = next(token.get());
      std::optional<std::int32_t> value = parse_int32(drop_marker(text));
      // The value token has already been consumed, so a bad value costs only this effect and
      // reading goes on with the next token.
      if (!value) return tell(QuestionnaireEvent::kEffectNotNumber, begin, word, text, -1, property);
      int before = q.effect_count;
      add_effect(q, property, *value);
      tell(QuestionnaireEvent::kEffect, begin, word, text, added(before, q.effect_count), property);
    } else {
      tell(QuestionnaireEvent::kIgnoredToken, begin, word, "", -1);
    }
  }
};

}  // namespace

void read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, ByteStream& stream,
                             QuestionnaireObserver* observer) {
  Reader reader{q, kb, stream, observer};
  auto word = std::make_unique<char[]>(kTokenCapacity + 1);
  while (!stream.eof()) {
    // The position is taken before the top-level token, so a note's span covers the keyword and
    // its texts.
    std::size_t begin = stream.position();
    reader.act(read_token(word.get(), stream, kTokenCapacity), begin);
  }
  // Without this call, the last question's extremes would never reach the ranges, since they are
  // added only when a following question arrives.
  close_last_question(q);
}

bool read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, const std::filesystem::path& path,
                             QuestionnaireObserver* observer, std::string* why) {
  // read_text_file stops at a read error, so the stream then reports its
  // end there.
  auto bytes = read_text_file(path, why);
  // It returns before the store is touched, so an unreadable file leaves q as it was.
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_questionnaire_file(q, kb, stream, observer);
  return true;
}

}  // namespace vorlix

#include "knowledge/questionnaire_file.h"

#include <memory>
#include <optional>

#include "config/numbers.h"
#include "config/token_reader.h"

namespace vorlix {

namespace {

constexpr int kTokenCapacity = 4096;

struct Reader {
  Questionnaire& q;
  const KnowledgeBase& kb;
  ByteStream& stream;
  std::unique_ptr<char[]> token = std::make_unique<char[]>(kTokenCapacity + 1);
  std::unique_ptr<char[]> comment = std::make_unique<char[]>(kTokenCapacity + 1);

  const char* next(char* buffer) { return read_token(buffer, stream, kTokenCapacity); }

  // Acts on one top-level token.
  void act(const char* word) {
    if (word[0] == '\0') return;  // only escapes that trimmed away: nothing to act on
    if (same_name(word, "?")) {
      add_question(q, drop_marker(next(token.get())));
    } else if (same_name(word, ":") || same_name(word, "-")) {
      const char* text = drop_marker(next(token.get()));
      add_answer(q, text, drop_marker(next(comment.get())));
    } else if (int property = find_property(kb, word); property >= 0) {
      std::optional<std::int32_t> value = parse_int32(drop_marker(next(token.get())));
      if (value) add_effect(q, property, *value);
    }
  }
};

}  // namespace

void read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, ByteStream& stream) {
  Reader reader{q, kb, stream};
  auto word = std::make_unique<char[]>(kTokenCapacity + 1);
  while (!stream.eof()) reader.act(read_token(word.get(), stream, kTokenCapacity));
  close_last_question(q);
}

bool read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb,
                             const std::filesystem::path& path) {
  // read_file_bytes stops at a read error, so the stream then reports its
  // end there: a file that opens but cannot be read ends the reading at once.
  auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_questionnaire_file(q, kb, stream);
  return true;
}

}  // namespace vorlix

#include "knowledge/statistics_file.h"

#include <cstdint>
#include <optional>

#include "knowledge/int_math.h"

namespace vorlix {

namespace {

// The C locale's white space: blank, tab, line feed, vertical tab, form
// feed and carriage return.
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first byte after any white space, or ByteStream::kEnd.
int skip_space(ByteStream& stream) {
  int c = stream.get();
  while (c != ByteStream::kEnd && is_space(c)) c = stream.get();
  return c;
}

// Reads a word (a run of bytes other than white space), keeping its first 31
// bytes. False at the end of the stream.
bool read_word(ByteStream& stream, char (&field)[kNameSize]) {
  int c = skip_space(stream);
  if (c == ByteStream::kEnd) return false;
  int size = 0;
  for (; c != ByteStream::kEnd && !is_space(c); c = stream.get())
    if (size < kNameSize - 1) field[size++] = static_cast<char>(c);
  field[size] = '\0';
  return true;
}

// Reads an optionally signed decimal integer; the byte after its digits is
// left in the stream. nullopt when no digit follows the optional sign.
std::optional<std::int32_t> read_integer(ByteStream& stream) {
  int c = skip_space(stream);
  bool negative = c == '-';
  if (c == '-' || c == '+') c = stream.get();
  if (c < '0' || c > '9') return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // beyond it the value saturates
  std::int64_t size = 0;
  for (; c >= '0' && c <= '9'; c = stream.get())
    if (size <= kLimit) size = size * 10 + (c - '0');
  if (c != ByteStream::kEnd) stream.unget();
  return saturate_int32(negative ? -size : size);
}

}  // namespace

void read_statistics_file(KnowledgeBase& kb, const Settings& settings, ByteStream& stream) {
  char key[kNameSize], group[kNameSize], property[kNameSize];
  for (;;) {
    if (!read_word(stream, key) || !read_word(stream, group) || !read_word(stream, property)) return;
    std::optional<std::int32_t> value = read_integer(stream);
    if (!value) return;
    add_statistic(kb, settings, key, group, property, *value);
  }
}

bool read_statistics_file(KnowledgeBase& kb, const Settings& settings,
                          const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_statistics_file(kb, settings, stream);
  return true;
}

}  // namespace vorlix

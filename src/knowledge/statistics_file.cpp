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

// One record being read, and the observer to tell about it.
struct RecordReader {
  ByteStream& stream;
  StatisticsObserver* observer;
  char key[kNameSize] = "", group[kNameSize] = "", property[kNameSize] = "";
  std::size_t begin = 0;  // where the record began

  void tell(StatisticsEvent event, std::size_t from, std::int32_t value = 0) {
    if (observer) observer->note({event, from, stream.position(), key, group, property, value});
  }

  // Reads a word (a run of bytes other than white space), keeping its first
  // 31 bytes. False at the end of the stream.
  bool read_word(char (&field)[kNameSize]) {
    std::size_t from = stream.position();
    int c = skip_space(stream);
    if (c == ByteStream::kEnd) return false;
    int size = 0;
    bool cut = false;
    for (; c != ByteStream::kEnd && !is_space(c); c = stream.get()) {
      if (size < kNameSize - 1) field[size++] = static_cast<char>(c);
      else cut = true;
    }
    field[size] = '\0';
    if (cut) tell(StatisticsEvent::kNameCut, from);
    return true;
  }

  // Reads an optionally signed decimal integer; the byte after its digits is
  // left in the stream. nullopt, after telling why, when no digit follows the
  // optional sign.
  std::optional<std::int32_t> read_integer() {
    std::size_t from = stream.position();
    int c = skip_space(stream);
    if (c == ByteStream::kEnd) {
      tell(StatisticsEvent::kIncompleteRecord, begin);
      return std::nullopt;
    }
    bool negative = c == '-';
    if (c == '-' || c == '+') c = stream.get();
    if (c < '0' || c > '9') {
      tell(StatisticsEvent::kMalformedValue, from);
      return std::nullopt;
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // beyond it the value saturates
    std::int64_t size = 0;
    for (; c >= '0' && c <= '9'; c = stream.get())
      if (size <= kLimit) size = size * 10 + (c - '0');
    if (c != ByteStream::kEnd) stream.unget();
    if (c != ByteStream::kEnd && !is_space(c)) tell(StatisticsEvent::kValueRunsOn, from);
    return saturate_int32(negative ? -size : size);
  }

  // Reads and stores one record. False when the reading ends.
  bool read_record(KnowledgeBase& kb, const Settings& settings) {
    begin = stream.position();
    key[0] = group[0] = property[0] = '\0';
    if (!read_word(key)) return false;
    if (!read_word(group) || !read_word(property)) {
      tell(StatisticsEvent::kIncompleteRecord, begin);
      return false;
    }
    std::optional<std::int32_t> value = read_integer();
    if (!value) return false;
    add_statistic(kb, settings, key, group, property, *value);
    tell(StatisticsEvent::kRecord, begin, *value);
    return true;
  }
};

}  // namespace

void read_statistics_file(KnowledgeBase& kb, const Settings& settings, ByteStream& stream,
                          StatisticsObserver* observer) {
  RecordReader reader{stream, observer};
  while (reader.read_record(kb, settings)) {
  }
}

bool read_statistics_file(KnowledgeBase& kb, const Settings& settings, const std::filesystem::path& path,
                          StatisticsObserver* observer, std::string* why) {
  auto bytes = read_text_file(path, why);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_statistics_file(kb, settings, stream, observer);
  return true;
}

}  // namespace vorlix

// The statistics file: records of four whitespace-separated fields
// (creature key, group name, property name, integer value) that create the
// creatures, groups and properties and fill the value matrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/byte_stream.h"
#include "config/read_observer.h"
#include "config/settings.h"
#include "knowledge/knowledge_base.h"

namespace vorlix {

// What the statistics reader reads and passes over.
enum class StatisticsEvent {
  kRecord,            // a complete record, after add_statistic (which may have dropped it)
  kNameCut,           // a field longer than 31 bytes, kept as its first 31
  kValueRunsOn,       // a value whose digits run into other bytes; those begin the next field
  kMalformedValue,    // a value that is not an integer: the reading stops here
  kIncompleteRecord,  // the stream ends inside a record, which is dropped
};

struct StatisticsNote {
  StatisticsEvent event;
  std::size_t begin;     // stream position before the record (kNameCut, kValueRunsOn: before the field)
  std::size_t end;       // stream position after the record (kNameCut, kValueRunsOn: after the field)
  const char* key;       // the fields read so far, cut to 31 bytes; "" when not read
  const char* group;
  const char* property;
  std::int32_t value;    // kRecord: the value stored
};

using StatisticsObserver = ReadObserver<StatisticsNote>;

// Reads records until the end of the stream or the first record that cannot
// be read completely (a value that is not an integer); everything after it is
// ignored. Records may span lines and a line may hold several. A value stops
// at its first non-digit, which begins the next field; a magnitude beyond
// int32 saturates. Never fails. An observer, if given, hears of every record
// and of everything passed over.
void read_statistics_file(KnowledgeBase& kb, const Settings& settings, ByteStream& stream,
                          StatisticsObserver* observer = nullptr);

// The same over a file, Windows-1251 or UTF-8 (see read_text_file). Returns
// false, changing nothing, when the file cannot be opened; then *why, when
// given, says why as read_file_bytes does.
bool read_statistics_file(KnowledgeBase& kb, const Settings& settings, const std::filesystem::path& path,
                          StatisticsObserver* observer = nullptr, std::string* why = nullptr);

}  // namespace vorlix

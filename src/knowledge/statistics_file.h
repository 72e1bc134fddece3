// The statistics file: records of four whitespace-separated fields
// (creature key, group name, property name, integer value) that create the
// creatures, groups and properties and fill the value matrix.
#pragma once

#include <filesystem>

#include "config/byte_stream.h"
#include "config/settings.h"
#include "knowledge/knowledge_base.h"

namespace vorlix {

// Reads records until the end of the stream or the first record that cannot
// be read completely (a value that is not an integer); everything after it is
// ignored. Records may span lines and a line may hold several. A value stops
// at its first non-digit, which begins the next field; a magnitude beyond
// int32 saturates. Never fails.
void read_statistics_file(KnowledgeBase& kb, const Settings& settings, ByteStream& stream);

// The same over a file. Returns false, changing nothing, when the file
// cannot be opened.
bool read_statistics_file(KnowledgeBase& kb, const Settings& settings,
                          const std::filesystem::path& path);

}  // namespace vorlix

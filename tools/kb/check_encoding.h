// vorlix-kb check: reading the data files as the program's readers take
// them, Windows-1251 or UTF-8, and what the reading changes or misreads.
#pragma once

#include <filesystem>

#include "findings.h"

namespace vorlix::kb {

// Reads the data file at path into findings' file id as the program's readers
// take it (read_text_file), and adds a finding for each line holding
// characters Windows-1251 lacks (they read as '?'), and one for a file that
// is mostly UTF-8 but read byte for byte as Windows-1251 because a line of it
// is not well-formed UTF-8. Returns false when the file cannot be read; the
// file id then holds its path and no bytes.
bool read_source(Findings& findings, FileId id, const std::filesystem::path& path);

}  // namespace vorlix::kb

/*
 * Reads each data file as the program's readers do and reports what converting it to Windows-1251
 * loses. read_source fetches the raw bytes and converts them. When the notes say the file was
 * taken as UTF-8, the characters it lost are reported line by line. Otherwise the raw bytes are
 * checked for a file that is mostly UTF-8 but spoiled by one bad line. The converted bytes are
 * stored under the file id so that later findings can be placed on lines.
 */
#include "check_encoding.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/byte_stream.h"
#include "text/convert.h"

namespace vorlix::kb {

namespace {

std::string code_point_name(char32_t cp) {
  char name[16];
  // The hex is padded to at least four digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// "'☃' (U+2603)".
std::string described(char32_t cp) {
  std::string shown;
  // Code points below 0xA0 are shown only by number.
  if (cp >= 0xA0) {  // not a control character
    append_utf8(shown, cp);
    shown = "'" + shown + "' ";
  }
  return shown + "(" + code_point_name(cp) + ")";
}

// One finding per line that lost characters, naming the first few
// different ones and counting the rest: a line may hold a million.
void report_unmapped(Findings& findings, FileId id, const std::vector<UnmappedCharacter>& unmapped) {
  constexpr std::size_t kNamed = 3;
  std::vector<char32_t> distinct;
  // Each pass takes one run of adjacent entries with the same line, so one finding per line
  // assumes the entries come grouped by line.
  for (std::size_t i = 0; i < unmapped.size();) {
    const int line = unmapped[i].line;
    std::vector<char32_t> named;
    distinct.clear();
    for (; i < unmapped.size() && unmapped[i].line == line; ++i) {
      const char32_t cp = unmapped[i].code_point;
      distinct.push_back(cp);
      if (named.size() < kNamed && std::find(named.begin(), named.end(), cp) == named.end()) named.push_back(cp);
    }
    std::sort(distinct.begin(), distinct.end());
    // named holds the first three distinct code points in the order they appear; the sorted unique
    // count minus those is the rest. For example, a line losing a, b, a, c, d, b names a, b and c
    // and adds "and 1 other".
    const std::size_t others = static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin()) - named.size();
    std::string list;
    for (std::size_t k = 0; k < named.size(); ++k) list += (k == 0 ? "" : ", ") + described(named[k]);
    if (others > 0) list += " and " + std::to_string(others) + (others == 1 ? " other" : " others");
    findings.add_at_line(id, line,
                         (named.size() == 1 && others == 0 ? "the character " + list + " is" : "the characters " + list + " are") +
                             " not in Windows-1251: read as '?'");
  }
}

// A file whose lines beyond ASCII are mostly UTF-8 but which is not UTF-8
// throughout was most likely meant as UTF-8; its first line that is not
// well-formed UTF-8 is where to look.
void report_mixed(Findings& findings, FileId id, std::string_view bytes) {
  // Lines count from 1, and only lines holding a byte of 0x80 or more are counted. With 5 UTF-8
  // lines and 1 bad one, the bad line is reported; with 1 and 1, nothing is.
  int utf8_lines = 0, other_lines = 0, first_other = 0, line = 1;
  for (std::size_t start = 0; start < bytes.size(); ++line) {
    // Without a further newline, find gives npos, which is clamped to the end of the bytes.
    std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string_view text = bytes.substr(start, end - start);
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      if (is_valid_utf8(text)) {
        ++utf8_lines;
      } else {
        if (other_lines++ == 0) first_other = line;
      }
    }
    start = end + 1;
  }
  if (other_lines > 0 && utf8_lines > other_lines)
    findings.add_at_line(id, first_other,
                         "the line is not well-formed UTF-8, so the whole file is read as Windows-1251, though " +
                             std::to_string(utf8_lines) + " other lines are UTF-8");
}

}  // namespace

bool read_source(Findings& findings, FileId id, const std::filesystem::path& path) {
  const std::string shown = path.string();
  auto bytes = read_file_bytes(path);
  // An unreadable file still gets its entry, so its path can be shown in the finding the caller
  // adds.
  if (!bytes) {
    findings.file(id) = SourceFile(shown, {});
    return false;
  }
  std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  TextFileNotes notes;
  std::vector<unsigned char> text = text_file_as_cp1251(*bytes, &notes);
  if (notes.utf8) report_unmapped(findings, id, notes.unmapped);
  else report_mixed(findings, id, raw);
  findings.file(id) = SourceFile(shown, std::move(text));
  return true;
}

}  // namespace vorlix::kb

// The findings of vorlix-kb check: sentences tied to a line of one of the
// data files, collected in any order and printed as "file:line: sentence",
// file by file in loading order, line by line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::kb {

// One data file as bytes, with what is needed to turn byte positions into
// line numbers.
class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(std::string shown_path, std::vector<unsigned char> bytes);

  const std::string& path() const { return path_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

  // The position of the first byte above 0x20 at or after pos (the start of
  // the token a reader read from pos on); the size when there is none.
  std::size_t token_start(std::size_t pos) const;
  // The 1-based line of the token that starts at or after pos.
  int line_of(std::size_t pos) const;
  // The run of bytes above 0x20 that starts at or after pos.
  std::string_view word_at(std::size_t pos) const;
  // The length of the token that read_token reads from pos after skipping
  // skip tokens, read without a capacity limit: tells whether a reader cut it.
  std::size_t full_token_length(std::size_t pos, int skip) const;

 private:
  std::string path_;
  std::vector<unsigned char> bytes_;
  std::vector<std::size_t> line_starts_;
};

// Indices of the four files in loading order.
enum FileId { kConfigFile, kStatisticsFile, kDescriptionsFile, kQuestionnaireFile, kFileCount };

class Findings {
 public:
  // A finding at the token that starts at or after pos in file; a pos of
  // size_t(-1) stands for the file as a whole.
  void add(FileId file, std::size_t pos, std::string sentence);
  // A finding at a known line (0: the file as a whole).
  void add_at_line(FileId file, int line, std::string sentence);
  // A finding about another file of the data root (a picture), as a whole;
  // these follow the four files, by path.
  void add_for_path(std::string path, std::string sentence);

  SourceFile& file(FileId id) { return files_[id]; }
  const SourceFile& file(FileId id) const { return files_[id]; }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

  // Every finding as "file:line: sentence\n", sorted by file and line.
  std::string text() const;

 private:
  struct Item {
    FileId file;  // kFileCount: the file of path
    int line;
    std::string sentence;
    std::string path;
  };
  SourceFile files_[kFileCount];
  std::vector<Item> items_;
};

// A token's text: without the leading quote marker of a quoted string.
inline std::string_view text_of(std::string_view token) {
  return token.starts_with('"') ? token.substr(1) : token;
}

// A Windows-1251 text quoted for a sentence, in UTF-8: control bytes as
// blanks, cut to about 40 bytes with "..." after a cut.
std::string cited(std::string_view cp1251);

}  // namespace vorlix::kb

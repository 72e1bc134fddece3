// The findings of vorlix-kb check: sentences tied to a line of one of the
// data files, collected in any order and printed as "file:line: sentence",
// file by file in loading order, line by line. Findings of one kind in one
// file are told in full a few times; then one more line says how many more
// there are and where they end. Memory stays bounded by the number of kinds,
// however many findings a file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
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
  // Whether the token that read_token reads from pos after skipping skip
  // tokens is longer than limit bytes: tells whether a reader cut it.
  bool token_longer_than(std::size_t pos, int skip, std::size_t limit) const;

 private:
  std::string path_;
  std::vector<unsigned char> bytes_;
  std::vector<std::size_t> line_starts_;
};

// Indices of the four files in loading order, and the portrait layout.
enum FileId { kConfigFile, kStatisticsFile, kDescriptionsFile, kQuestionnaireFile, kPortraitFile, kFileCount };

// A finding's sentence and its kind: the place in this tool's code where
// the sentence was phrased (where a string became a Sentence), so that
// sentences phrased alike are counted together without naming every kind.
struct Sentence {
  Sentence(std::string text, const char* kind_file = __builtin_FILE(), int kind_line = __builtin_LINE())
      : text(std::move(text)), kind_file(kind_file), kind_line(kind_line) {}
  Sentence(const char* text, const char* kind_file = __builtin_FILE(), int kind_line = __builtin_LINE())
      : Sentence(std::string(text), kind_file, kind_line) {}
  std::string text;
  const char* kind_file;
  int kind_line;
};

class Findings {
 public:
  // How many findings of a kind in a file are told in full before the one
  // that tells how many more there are.
  static constexpr std::size_t kShownPerKind = 5;

  // A finding at the token that starts at or after pos in file; a pos of
  // size_t(-1) stands for the file as a whole.
  void add(FileId file, std::size_t pos, Sentence sentence);
  // A finding at a known line (0: the file as a whole).
  void add_at_line(FileId file, int line, Sentence sentence);
  // A finding about another file of the data root (a picture), as a whole;
  // these follow the four files, by path, and count as one file.
  void add_for_path(std::string path, Sentence sentence);

  SourceFile& file(FileId id) { return files_[id]; }
  const SourceFile& file(FileId id) const { return files_[id]; }
  bool empty() const { return count_ == 0; }
  std::uint64_t size() const { return count_; }

  // The findings as "file:line: sentence\n", sorted by file and line: of each
  // kind in each file the first kShownPerKind, then the next one with how
  // many more follow it and where the last is; after a report that left
  // some out, a last line with the count of all.
  std::string text() const;

 private:
  struct Item {
    FileId file;  // kFileCount: the file of path
    std::string path;
    int line;
    std::uint64_t order;  // the order of adding: keeps findings of one line as raised
    std::string sentence;
    auto key() const { return std::tie(file, path, line, order); }
  };
  // The findings of one kind in one file: the first few by place, how many
  // there are and the place of the last.
  struct Group {
    std::vector<Item> first;  // at most kShownPerKind + 1, sorted by place
    std::uint64_t count = 0;
    std::string last_path;
    int last_line = 0;
  };
  using GroupKey = std::tuple<FileId, std::string_view, int>;  // file, kind's file, kind's line

  void keep(FileId file, std::string path, int line, Sentence sentence);
  std::string summary_of(const Group& group) const;

  SourceFile files_[kFileCount];
  std::map<GroupKey, Group> groups_;
  std::uint64_t count_ = 0;
};

// A token's text: without the leading quote marker of a quoted string.
inline std::string_view text_of(std::string_view token) {
  return token.starts_with('"') ? token.substr(1) : token;
}

// A Windows-1251 text quoted for a sentence, in UTF-8: control bytes as
// blanks, cut to about 40 bytes with "..." after a cut.
std::string cited(std::string_view cp1251);

}  // namespace vorlix::kb

/*
 * Turns byte offsets in loaded data files into reported sentences. SourceFile keeps a file's bytes
 * and the offset where each line starts, so an offset becomes a 1-based line or a cited word.
 * Findings files each sentence in a group keyed by file and kind, keeps only the group's earliest
 * few by place and counts the rest. text() then merges every kept sentence into place order, adds
 * a count of the unshown ones to the last shown sentence of each cut group, and closes with a
 * total when anything was cut.
 */
#include "findings.h"

#include <algorithm>
#include <climits>

#include "config/byte_stream.h"
#include "config/token_reader.h"
#include "text/convert.h"

namespace vorlix::kb {

// ---------------------------------------------------------------- SourceFile

SourceFile::SourceFile(std::string shown_path, std::vector<unsigned char> bytes)
    : path_(std::move(shown_path)), bytes_(std::move(bytes)) {
  // line_starts_ begins with 0 and gets the offset after each '\n', so "ab\ncd" gives {0, 3}.
  line_starts_.push_back(0);
  for (std::size_t i = 0; i < bytes_.size(); ++i)
    if (bytes_[i] == '\n') line_starts_.push_back(i + 1);
}

// Skips every byte up to 0x20, which covers spaces, tabs, line ends and other control bytes; the
// result can equal the size when only such bytes remain.
std::size_t SourceFile::token_start(std::size_t pos) const {
  while (pos < bytes_.size() && bytes_[pos] <= 0x20) ++pos;
  return std::min(pos, bytes_.size());
}

int SourceFile::line_of(std::size_t pos) const {
  std::size_t start = token_start(pos);
  if (start == bytes_.size() && start > 0) start = bytes_.size() - 1;  // the end belongs to the last line
  auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), start);
  return static_cast<int>(after - line_starts_.begin());
}

// The view points into bytes_ and is valid only while this SourceFile lives; it is empty at the
// end of the file.
std::string_view SourceFile::word_at(std::size_t pos) const {
  std::size_t start = token_start(pos), end = start;
  while (end < bytes_.size() && bytes_[end] > 0x20) ++end;
  return {reinterpret_cast<const char*>(bytes_.data()) + start, end - start};
}

bool SourceFile::token_longer_than(std::size_t pos, int skip, std::size_t limit) const {
  // An offset past the end, or a limit that cannot fit in an int with one added, answers false.
  if (pos > bytes_.size() || limit >= static_cast<std::size_t>(INT_MAX)) return false;
  ByteStream stream(bytes_.data() + pos, bytes_.size() - pos);
  // One byte more than the limit tells a longer token from one that fits.
  const int capacity = static_cast<int>(limit) + 1;
  std::vector<char> buffer(static_cast<std::size_t>(capacity) + 1);
  // The tokens before the one to measure are read into the same buffer and thrown away.
  for (int i = 0; i < skip; ++i) read_token(buffer.data(), stream, capacity);
  return std::char_traits<char>::length(read_token(buffer.data(), stream, capacity)) > limit;
}

// ---------------------------------------------------------------- Findings

void Findings::add(FileId file, std::size_t pos, Sentence sentence) {
  int line = pos == static_cast<std::size_t>(-1) ? 0 : files_[file].line_of(pos);
  keep(file, {}, line, std::move(sentence));
}

void Findings::add_at_line(FileId file, int line, Sentence sentence) { keep(file, {}, line, std::move(sentence)); }

// kFileCount stands in for the file id; text() prints the given path instead of a file's path.
void Findings::add_for_path(std::string path, Sentence sentence) {
  keep(kFileCount, std::move(path), 0, std::move(sentence));
}

// Counts the finding in its group and keeps it only while it is among the
// group's first kShownPerKind + 1 by place: a file full of faults costs a
// count, not a sentence each.
void Findings::keep(FileId file, std::string path, int line, Sentence sentence) {
  // Sentences of one kind in one file share a group and its count, whatever their text.
  Group& group = groups_[{file, sentence.kind_file, sentence.kind_line}];
  ++group.count;
  Item item{file, std::move(path), line, count_++, std::move(sentence.text)};
  // last_path and last_line follow the furthest place seen in the group, kept or not; summary_of
  // cites it.
  if (std::tie(item.path, item.line) >= std::tie(group.last_path, group.last_line)) {
    group.last_path = item.path;
    group.last_line = item.line;
  }
  std::vector<Item>& first = group.first;
  auto after = std::upper_bound(first.begin(), first.end(), item,
                                [](const Item& a, const Item& b) { return a.key() < b.key(); });
  // An item that sorts after every kept one is dropped when the list is already full; otherwise it
  // goes in, and the list is cut back to kShownPerKind + 1 by dropping its last item.
  if (after == first.end() && first.size() > kShownPerKind) return;
  first.insert(after, std::move(item));
  if (first.size() > kShownPerKind + 1) first.pop_back();
}

std::string Findings::summary_of(const Group& group) const {
  // Called only for groups whose count exceeds kShownPerKind + 1, as text() checks, so the
  // subtraction stays positive.
  const std::uint64_t more = group.count - (kShownPerKind + 1);
  std::string where;
  if (!group.last_path.empty()) where = ", the last " + group.last_path;
  else if (group.last_line > 0) where = ", the last on line " + std::to_string(group.last_line);
  return " (and " + std::to_string(more) + " more like it" + where + ")";
}

std::string Findings::text() const {
  struct Line {
    const Item* item;
    const Group* summarised;  // the group whose count follows the sentence
  };
  std::vector<Line> lines;
  bool left_out = false;
  for (const auto& [key, group] : groups_) {
    // In a cut group the item at index kShownPerKind, the last kept one, carries the count of the
    // rest.
    const bool summed_up = group.count > kShownPerKind + 1;
    left_out = left_out || summed_up;
    for (std::size_t i = 0; i < group.first.size(); ++i)
      lines.push_back({&group.first[i], summed_up && i == kShownPerKind ? &group : nullptr});
  }
  // Sorting across groups puts the output in place order, whatever kind each sentence is.
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.item->key() < b.item->key(); });
  std::string out;
  for (const Line& line : lines) {
    const Item& item = *line.item;
    out += item.file == kFileCount ? item.path : files_[item.file].path();
    if (item.line > 0) out += ":" + std::to_string(item.line);
    out += ": " + item.sentence + (line.summarised ? summary_of(*line.summarised) : "") + "\n";
  }
  // The total line is added only when some group was cut.
  if (left_out)
    out += std::to_string(count_) + " findings in all, " + std::to_string(lines.size()) + " of them told in full\n";
  return out;
}

std::string cited(std::string_view cp1251) {
  // Takes the first 40 bytes; cp1251 has one byte per character, so the cut never splits a
  // character. Control bytes become spaces so that the cited text cannot break the finding's line,
  // and "..." marks a cut.
  constexpr std::size_t kShown = 40;
  std::string plain(cp1251.substr(0, kShown));
  for (char& c : plain)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "'" + cp1251_to_utf8(plain) + (cp1251.size() > kShown ? "...'" : "'");
}

}  // namespace vorlix::kb

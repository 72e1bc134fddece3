#include "findings.h"

#include <algorithm>
#include <memory>

#include "config/byte_stream.h"
#include "config/token_reader.h"
#include "text/convert.h"

namespace vorlix::kb {

// ---------------------------------------------------------------- SourceFile

SourceFile::SourceFile(std::string shown_path, std::vector<unsigned char> bytes)
    : path_(std::move(shown_path)), bytes_(std::move(bytes)) {
  line_starts_.push_back(0);
  for (std::size_t i = 0; i < bytes_.size(); ++i)
    if (bytes_[i] == '\n') line_starts_.push_back(i + 1);
}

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

std::string_view SourceFile::word_at(std::size_t pos) const {
  std::size_t start = token_start(pos), end = start;
  while (end < bytes_.size() && bytes_[end] > 0x20) ++end;
  return {reinterpret_cast<const char*>(bytes_.data()) + start, end - start};
}

std::size_t SourceFile::full_token_length(std::size_t pos, int skip) const {
  if (pos > bytes_.size()) return 0;
  ByteStream stream(bytes_.data() + pos, bytes_.size() - pos);
  int capacity = static_cast<int>(std::min<std::size_t>(bytes_.size() - pos, 1 << 30));
  auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(capacity) + 1);
  for (int i = 0; i < skip; ++i) read_token(buffer.get(), stream, capacity);
  return std::char_traits<char>::length(read_token(buffer.get(), stream, capacity));
}

// ---------------------------------------------------------------- Findings

void Findings::add(FileId file, std::size_t pos, std::string sentence) {
  int line = pos == static_cast<std::size_t>(-1) ? 0 : files_[file].line_of(pos);
  items_.push_back({file, line, std::move(sentence), {}});
}

void Findings::add_at_line(FileId file, int line, std::string sentence) {
  items_.push_back({file, line, std::move(sentence), {}});
}

void Findings::add_for_path(std::string path, std::string sentence) {
  items_.push_back({kFileCount, 0, std::move(sentence), std::move(path)});
}

std::string Findings::text() const {
  std::vector<const Item*> order;
  for (const Item& item : items_) order.push_back(&item);
  std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
    if (a->file != b->file) return a->file < b->file;
    return a->path != b->path ? a->path < b->path : a->line < b->line;
  });
  std::string out;
  for (const Item* item : order) {
    out += item->file == kFileCount ? item->path : files_[item->file].path();
    if (item->line > 0) out += ":" + std::to_string(item->line);
    out += ": " + item->sentence + "\n";
  }
  return out;
}

std::string cited(std::string_view cp1251) {
  constexpr std::size_t kShown = 40;
  std::string plain(cp1251.substr(0, kShown));
  for (char& c : plain)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "'" + cp1251_to_utf8(plain) + (cp1251.size() > kShown ? "...'" : "'");
}

}  // namespace vorlix::kb

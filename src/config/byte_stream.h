// A read-only byte stream over a buffer, with the stdio behaviours the file
// readers rely on: one byte at a time, a one-byte push-back, and an
// end-of-file indicator that is set only by a read past the end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlix {

class ByteStream {
 public:
  static constexpr int kEnd = -1;

  ByteStream() = default;
  explicit ByteStream(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}
  ByteStream(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  // The next byte (0..255), or kEnd, which sets the end-of-file indicator.
  int get() {
    if (pos_ < size_) return data_[pos_++];
    eof_ = true;
    return kEnd;
  }
  // Steps back over the byte that get() returned last and clears the
  // end-of-file indicator, as a relative seek of -1 does.
  void unget() {
    if (pos_ > 0) --pos_;
    eof_ = false;
  }
  bool eof() const { return eof_; }
  std::size_t position() const { return pos_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool eof_ = false;
};

// The whole content of a file, read as raw bytes. nullopt when the file
// cannot be opened. A read error ends the content where it happened, so a
// stream over it reports the end of file there (a directory opens but reads
// nothing).
std::optional<std::vector<unsigned char>> read_file_bytes(const std::filesystem::path& path);

}  // namespace vorlix

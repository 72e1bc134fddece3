// A read-only byte stream over a buffer, with the stdio behaviours the file
// readers rely on: one byte at a time, a one-byte push-back, and an
// end-of-file indicator that is set only by a read past the end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/convert.h"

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

// The largest data files that are read. A text file (configuration or
// knowledge base) at full capacity, 512 questions, 2048 answers with their
// comments and 128 creatures with two descriptions each, stays under 20 MiB
// even at 4 KiB a text, far more than a screen shows; a picture file of the
// largest size that is decoded is far under its limit too. A file that
// never ends (a link to /dev/zero) is refused instead of filling memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{32} << 20;
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} << 20;

// The whole content of a regular file of at most max_bytes, read as raw
// bytes. nullopt when the file cannot be opened, is not a regular file (a
// directory, a FIFO, a device: never read, so never waited on) or is larger;
// then *why, when given, says which in a few words ("is a directory", "is
// larger than 33554432 bytes", "cannot be opened: No such file or
// directory", "is a symbolic link to 'x', which does not exist"). A read error ends the content where it happened, so a stream
// over it reports the end of file there.
std::optional<std::vector<unsigned char>> read_file_bytes(const std::filesystem::path& path,
                                                          std::size_t max_bytes = kMaxTextFileBytes,
                                                          std::string* why = nullptr);

// Whether nothing at all is at path: no file, and no symbolic link either
// (a link to nowhere was meant to be read). False when that cannot be told.
bool nothing_at(const std::filesystem::path& path);

// How read_text_file read a file.
struct TextFileNotes {
  bool utf8 = false;                        // read as UTF-8 and converted
  std::vector<UnmappedCharacter> unmapped;  // characters Windows-1251 lacks, now '?'
};

// The content of a configuration or knowledge base file as the readers take
// it, Windows-1251: a file that is UTF-8 (is_utf8_text) is converted, a
// byte-order mark dropped, each character Windows-1251 lacks read as '?'
// (listed in *notes when given); any other file is returned byte for byte.
// Lines stay where they are, so a line of the result is the same line of
// the file. Fails as read_file_bytes does (nullopt, *why says why; *notes
// unchanged).
std::optional<std::vector<unsigned char>> read_text_file(const std::filesystem::path& path,
                                                         std::string* why = nullptr,
                                                         TextFileNotes* notes = nullptr);

// The Windows-1251 form of a text file's bytes, as read_text_file makes it;
// *notes, when given, is replaced. Nothing fails.
std::vector<unsigned char> text_file_as_cp1251(std::vector<unsigned char> bytes, TextFileNotes* notes = nullptr);

}  // namespace vorlix

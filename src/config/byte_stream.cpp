#include "config/byte_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vorlix {

namespace {

// What a file that is not a regular file is, in a few words.
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

// Why a file could not be opened, in a few words: a symbolic link whose
// target is missing is named as such, not as a file that does not exist.
std::string open_failure(const std::filesystem::path& path, int error) {
  struct stat link {};
  if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ignored;
    return "is a symbolic link to '" + std::filesystem::read_symlink(path, ignored).string() + "', which does not exist";
  }
  return std::string("cannot be opened: ") + std::strerror(error);
}

// Closes the descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::vector<unsigned char>> read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes,
                                                          std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<std::vector<unsigned char>> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  // Said before opening, as some kinds (a socket) cannot be opened at all.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return refuse(kind_of(info.st_mode));
  // O_NONBLOCK: opening a FIFO without a writer would wait for one. The
  // file is looked at again through the opened descriptor, so what is
  // checked is what is read.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) return refuse(open_failure(path, errno));
  if (::fstat(file.fd, &info) != 0) return refuse(std::string("cannot be opened: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse(kind_of(info.st_mode));
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return refuse("is larger than " + std::to_string(max_bytes) + " bytes");

  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  unsigned char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of file or a read error: stop either way
    // A file that grows past the limit while it is read is refused too.
    if (bytes.size() + static_cast<std::size_t>(got) > max_bytes)
      return refuse("is larger than " + std::to_string(max_bytes) + " bytes");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

bool nothing_at(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

std::vector<unsigned char> text_file_as_cp1251(std::vector<unsigned char> bytes, TextFileNotes* notes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TextFileNotes local;
  TextFileNotes& out = notes ? *notes : local;
  out = TextFileNotes{};
  if (!is_utf8_text(text)) return bytes;
  out.utf8 = true;
  std::string converted = utf8_text_to_cp1251(text, &out.unmapped);
  return {converted.begin(), converted.end()};
}

std::optional<std::vector<unsigned char>> read_text_file(const std::filesystem::path& path, std::string* why,
                                                         TextFileNotes* notes) {
  auto bytes = read_file_bytes(path, kMaxTextFileBytes, why);
  if (!bytes) return std::nullopt;
  return text_file_as_cp1251(std::move(*bytes), notes);
}

}  // namespace vorlix

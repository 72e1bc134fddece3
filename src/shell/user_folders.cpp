/*
 * Finds the home, configuration and temporary folders through a GetEnv, with the passwd entry
 * behind $HOME and /tmp behind $TMPDIR, and reads small files bounded in size and type.
 * home_folder feeds config_home, and usable_folder decides whether $TMPDIR is taken.
 */
#include "shell/user_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vorlix {

namespace {

std::filesystem::path passwd_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it sets no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A failed lookup, no entry for this user, or no home in it gives an empty path.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  return found->pw_dir;
}

std::filesystem::path environment_path(const GetEnv& getenv, const char* name) {
  const char* value = getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path home_folder(const GetEnv& getenv) {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  return passwd_home();
}

std::filesystem::path config_home(const GetEnv& getenv) {
  std::filesystem::path configured = environment_path(getenv, "XDG_CONFIG_HOME");
  // An unset value is an empty path, which, like a relative one, is not absolute.
  if (configured.is_absolute()) return configured;
  const std::filesystem::path home = home_folder(getenv);
  return home.empty() ? std::filesystem::path() : home / ".config";
}

std::filesystem::path temporary_folder(const GetEnv& getenv) {
  std::filesystem::path configured = environment_path(getenv, "TMPDIR");
  return usable_folder(configured) ? configured : std::filesystem::path("/tmp");
}

bool usable_folder(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path count as not a directory instead of
  // throwing.
  return path.is_absolute() && std::filesystem::is_directory(path, error);
}

// Opened without blocking and checked on the open descriptor, so that what
// is read is what was checked.
std::optional<std::string> read_small_file(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                           bool follow_link) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_link ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && std::uintmax_t(status.st_size) <= max_bytes) {
    std::string read_in(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    bool failed = false;
    while (done < read_in.size()) {
      const ssize_t got = ::read(fd, read_in.data() + done, read_in.size() - done);
      // A read cut short by a signal is retried; 0 ends at end of file, and an error drops the
      // whole result.
      if (got < 0 && errno == EINTR) continue;
      failed = got < 0;
      if (got <= 0) break;
      done += std::size_t(got);
    }
    read_in.resize(done);  // a file that shrank while it was read gives what it held
    if (!failed) bytes = std::move(read_in);
  }
  ::close(fd);
  return bytes;
}

}  // namespace vorlix

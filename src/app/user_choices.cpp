#include "app/user_choices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace vorlix {

namespace {

// ---------------------------------------------------------------- lines

bool is_word(std::string_view text) {
  return !text.empty() && text.size() <= kMaxChoiceWord &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// A line as "<key> <value>": its first word, what follows it, and whether
// both are words (the line is well formed).
struct ChoiceLine {
  std::string_view key, value;
  bool well_formed = false;
};

ChoiceLine parse_line(std::string_view line) {
  line = trimmed(line);
  const std::size_t gap = line.find_first_of(" \t");
  if (gap == std::string_view::npos) return {line, {}, false};
  ChoiceLine parsed{line.substr(0, gap), trimmed(line.substr(gap)), false};
  parsed.well_formed = is_word(parsed.key) && is_word(parsed.value);
  return parsed;
}

// Calls `each` with every line of the text, without its '\n'.
template <typename Each>
void for_each_line(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// ---------------------------------------------------------------- files

// The folder, and the configuration folder it lies in, made when missing
// (0700, as for any folder of the user's configuration); nothing higher up.
bool make_folder(const std::filesystem::path& folder) {
  for (const std::filesystem::path& path : {folder.parent_path(), folder})
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The file's bytes, or "" when there is no file; nothing when something is
// there that is not a choices file to read (then it is not replaced).
std::optional<std::string> existing_bytes(const std::filesystem::path& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
  return read_small_file(file, kMaxChoicesBytes, false);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(std::size_t(written));
  }
  return true;
}

// Writes a new file beside `file` and renames it over it: a reader sees the
// old file or the new one, never a part, and a link at the name is replaced,
// never followed. The new file is removed when anything fails.
bool replace_file(const std::filesystem::path& file, std::string_view bytes) {
  std::string temporary = (file.parent_path() / ".choices-XXXXXX").string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::filesystem::path choices_file(const GetEnv& getenv) {
  const std::filesystem::path config = config_home(getenv);
  return config.empty() ? std::filesystem::path() : config / "vorlix" / "choices";
}

std::string recall_choice(const std::filesystem::path& file, std::string_view key) {
  if (file.empty() || !is_word(key)) return {};
  const std::optional<std::string> bytes = read_small_file(file, kMaxChoicesBytes, false);
  if (!bytes) return {};
  std::string_view found;
  for_each_line(*bytes, [&](std::string_view line) {
    const ChoiceLine parsed = parse_line(line);
    if (parsed.well_formed && parsed.key == key) found = parsed.value;
  });
  return std::string(found);
}

bool remember_choice(const std::filesystem::path& file, std::string_view key, std::string_view value) {
  if (file.empty() || !is_word(key) || !is_word(value)) return false;
  if (!make_folder(file.parent_path())) return false;
  const std::optional<std::string> old = existing_bytes(file);
  if (!old) return false;
  const std::string entry = std::string(key) + " " + std::string(value) + "\n";
  std::string updated;
  bool placed = false;
  for_each_line(*old, [&](std::string_view line) {
    if (parse_line(line).key != key) {
      updated.append(line).push_back('\n');
    } else if (!placed) {  // the key's first line gives its place; any later one goes
      updated += entry;
      placed = true;
    }
  });
  if (!placed) updated += entry;
  if (updated == *old) return true;
  if (updated.size() > kMaxChoicesBytes) return false;
  return replace_file(file, updated);
}

}  // namespace vorlix

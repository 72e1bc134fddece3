/*
 * Saves a picture of the verdict as a PNG file in the player's pictures folder. pictures_folder
 * picks the folder: the XDG_PICTURES_DIR variable, then the user-dirs.dirs entry, then ~/Pictures,
 * then home, taking the first that usable_folder accepts. picture_stem builds the file name from
 * the winner's key and the local time. save_picture checks the request, creates the first free
 * numbered name so that no file is overwritten, encodes through libpng into it, and removes the
 * file when writing fails. folder_for_people shortens a folder for display by writing the home
 * part as ~.
 */
#include "shell/saved_picture.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/convert.h"

namespace vorlix {

namespace {

// ---------------------------------------------------------------- pictures folder

constexpr std::uintmax_t kMaxUserDirsBytes = 64 * 1024;

void skip_blanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The text up to the closing quote, with backslash escapes resolved; nothing when the quote is missing.
std::optional<std::string> unquote_rest(std::string_view text) {
  std::string value;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') return value;
    // A backslash makes the next character literal, so `a\"b"` gives `a"b`; a backslash that is
    // the last character is kept as it is.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return std::nullopt;
}

// The folder of an XDG_PICTURES_DIR="..." line of user-dirs.dirs: "$HOME/..." or an absolute path;
// nothing for any other line.
std::optional<std::filesystem::path> pictures_entry(std::string_view line, const std::filesystem::path& home) {
  skip_blanks(line);
  if (!consume(line, "XDG_PICTURES_DIR")) return std::nullopt;
  skip_blanks(line);
  if (!consume(line, "=")) return std::nullopt;
  skip_blanks(line);
  if (!consume(line, "\"")) return std::nullopt;
  // Checked before unescaping: a folder really named $HOME is written as \$HOME.
  bool below_home = line.starts_with("$HOME/") || line.starts_with("$HOME\"");
  if (!below_home && !line.starts_with("/")) return std::nullopt;
  // Drops only "$HOME" and keeps the slash or the closing quote, so unquote_rest sees `/Pictures"`
  // and gives "/Pictures", or sees `"` and gives "".
  if (below_home) line.remove_prefix(5);
  std::optional<std::string> value = unquote_rest(line);
  if (!value) return std::nullopt;
  if (!below_home) return std::filesystem::path(*value);
  if (home.empty()) return std::nullopt;
  // Leading slashes are stripped because home / "/x" would give the absolute "/x" and lose home.
  // So "$HOME" or "$HOME/" gives home itself, and "$HOME//Pics" gives home/Pics.
  std::string_view rest = *value;
  while (rest.starts_with("/")) rest.remove_prefix(1);
  return rest.empty() ? home : home / rest;
}

// The last XDG_PICTURES_DIR entry of user-dirs.dirs; empty when there is none.
std::filesystem::path user_dirs_pictures(const GetEnv& getenv, const std::filesystem::path& home) {
  std::filesystem::path config = config_home(getenv);
  if (config.empty()) return {};
  std::optional<std::string> text = read_small_file(config / "user-dirs.dirs", kMaxUserDirsBytes);
  if (!text) return {};
  std::filesystem::path found;
  std::string_view rest = *text;
  while (!rest.empty()) {
    // When the last line has no newline, end is npos: substr then takes the rest, and the whole
    // rest is removed. A later matching line replaces an earlier one.
    std::size_t end = rest.find('\n');
    if (auto entry = pictures_entry(rest.substr(0, end), home)) found = *entry;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return found;
}

// ---------------------------------------------------------------- file name

constexpr std::size_t kKeyBytes = 64;

// The key as a harmless piece of a UTF-8 file name.
std::string file_name_key(const char* key) {
  // A null or empty key gives "none", so the stem always has a key part.
  if (!key || !*key) return "none";
  // At most kKeyBytes bytes are read, even when the key is longer or has no terminator in that
  // range.
  std::string bytes(key, strnlen(key, kKeyBytes));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A slash or backslash would add a folder to the path, and a leading dot would make the name
    // hidden. Bytes from 0x80 up are left as they are for the conversion from Windows-1251.
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F || (i == 0 && c == '.')) bytes[i] = '_';
  }
  return cp1251_to_utf8(bytes);
}

std::string local_timestamp(std::time_t when) {
  std::tm local{};
  char text[64];
  // When the time cannot be converted or formatted, the stem still gets a timestamp of the same
  // shape.
  if (!localtime_r(&when, &local) || std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
    return "00000000-000000";
  return text;
}

// ---------------------------------------------------------------- PNG encoding
//
// libpng reports errors by longjmp to the setjmp in encode_png. Only plain C
// data lives in the frames it jumps over: no destructor is ever skipped.

struct PngSink {
  // The stream the PNG goes to. write_png_file opens it and closes it.
  std::FILE* file;
  int error_number;  // errno of a failed write or allocation, else 0
  char message[160];  // libpng's message when it fails
};

// libpng requires that its error handler does not return. The message is copied first, because the
// jump leaves libpng's frames.
void on_png_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// errno is cleared first, so a short write that sets no errno is reported as EIO and not as a
// stale code.
void write_to_file(png_structp png, png_bytep data, std::size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, sink->file) == length) return;
  sink->error_number = errno != 0 ? errno : EIO;
  png_error(png, "cannot write the file");
}

void flush_file(png_structp png) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (std::fflush(sink->file) == 0) return;
  sink->error_number = errno != 0 ? errno : EIO;
  png_error(png, "cannot write the file");
}

void write_image(png_structp png, png_infop info, int width, int height, const unsigned char* rgba) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows carry a fourth byte a pixel, which is dropped
  // Four bytes a pixel: a row 800 pixels wide takes 3200 bytes.
  std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<std::size_t>(y) * stride);
  png_write_end(png, info);
}

// Encodes the pixels into sink.file; false with sink's error_number or message on failure.
bool encode_png(PngSink& sink, int width, int height, const unsigned char* rgba) {
  // The handlers are set at creation, so every later libpng failure ends at the setjmp below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // When png is null, info is null too. Either failed creation is reported as ENOMEM.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    sink.error_number = ENOMEM;
    return false;
  }
  // setjmp returns nonzero when on_png_error jumps back. The structures are freed, and sink then
  // holds the message or the error number.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // The own write and flush functions record errno in sink before libpng reports the failure.
  png_set_write_fn(png, &sink, write_to_file, flush_file);
  write_image(png, info, width, height, rgba);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---------------------------------------------------------------- saving

constexpr int kMaxNumber = 999;

struct CreatedFile {
  int fd = -1;
  int error_number = 0;
  std::filesystem::path path;
};

std::filesystem::path numbered_name(const std::filesystem::path& folder, const std::string& stem, int number) {
  // Number 1 has no suffix: "x.png", then "x-2.png" and on.
  return folder / (number == 1 ? stem + ".png" : stem + "-" + std::to_string(number) + ".png");
}

// Creates the first free name of <stem>.png, <stem>-2.png ... <stem>-999.png; fd -1 and error_number on failure
// (EEXIST when every name is taken).
CreatedFile create_exclusively(const std::filesystem::path& folder, const std::string& stem) {
  CreatedFile created;
  for (int number = 1; number <= kMaxNumber; ++number) {
    created.path = numbered_name(folder, stem, number);
    // O_EXCL makes open fail with EEXIST when the name exists, so an existing file is never
    // overwritten and the loop tries the next number.
    created.fd = ::open(created.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (created.fd >= 0) return created;
    created.error_number = errno;
    // Any other error (no permission, no space) ends the search at once.
    if (created.error_number != EEXIST) return created;
  }
  // After kMaxNumber names are all taken, fd is -1 and error_number is EEXIST.
  return created;
}

SavedPicture failure(int error_number, std::string reason) {
  SavedPicture result;
  result.error_number = error_number;
  result.reason = std::move(reason);
  return result;
}

SavedPicture os_failure(int error_number) {
  return failure(error_number, std::error_code(error_number, std::generic_category()).message());
}

// Why the request cannot be saved, or "" when it can.
std::string request_problem(const std::filesystem::path& folder, const std::string& stem, int width, int height,
                            const unsigned char* rgba) {
  if (!rgba || width <= 0 || height <= 0) return "there is no picture to save";
  if (folder.empty()) return "there is no folder to save in";
  // The two-character view includes the NUL. A plain "/\0" would stop at the NUL and search only
  // for '/'.
  if (stem.empty() || stem.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return "'" + stem + "' is not a file name";
  return {};
}

// Writes the PNG through fd, which it closes; error_number and reason set on failure.
SavedPicture write_png_file(int fd, int width, int height, const unsigned char* rgba) {
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    int error_number = errno;
    ::close(fd);
    return os_failure(error_number);
  }
  PngSink sink{file, 0, {}};
  bool encoded = encode_png(sink, width, height, rgba);
  // fclose runs even after a failed encoding, to release the descriptor. Its result counts because
  // it writes the bytes still buffered.
  int close_error = std::fclose(file) == 0 ? 0 : (errno != 0 ? errno : EIO);  // writes the last buffered bytes
  // A write error comes first, then the encoder's own message, then an error that only closing
  // found.
  if (!encoded && sink.error_number != 0) return os_failure(sink.error_number);
  if (!encoded) return failure(0, std::string("the PNG encoder failed: ") + sink.message);
  if (close_error != 0) return os_failure(close_error);
  SavedPicture written;
  written.ok = true;
  return written;
}

}  // namespace

std::filesystem::path pictures_folder(const GetEnv& getenv) {
  std::filesystem::path home = home_folder(getenv);
  std::filesystem::path home_pictures = home.empty() ? std::filesystem::path() : home / "Pictures";
  const char* named = getenv("XDG_PICTURES_DIR");
  const std::filesystem::path configured = named ? std::filesystem::path(named) : std::filesystem::path();
  for (const std::filesystem::path& candidate : {configured, user_dirs_pictures(getenv, home), home_pictures, home})
    if (usable_folder(candidate)) return candidate;
  return {};
}

std::string folder_for_people(const std::filesystem::path& folder, const GetEnv& getenv) {
  const std::string home = home_folder(getenv).lexically_normal().string();
  std::string path = folder.lexically_normal().string();
  // The trailing slash is dropped, except on "/", so "/home/u/" compares equal to home.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  // With no home, or home at the root, there is nothing to shorten.
  if (home.empty() || home == "/") return path;
  const std::string_view h = home.back() == '/' ? std::string_view(home).substr(0, home.size() - 1) : home;
  if (path == h) return "~";
  // The character after the prefix must be a slash: with home /home/u, /home/u/Pictures becomes
  // ~/Pictures, while /home/u2 stays as it is.
  if (path.size() > h.size() && path.starts_with(h) && path[h.size()] == '/') path.replace(0, h.size(), "~");
  return path;
}

std::string picture_stem(const char* creature_key, std::time_t when) {
  // Gives for example "vorlix-<key>-<timestamp>". save_picture adds the number and ".png".
  return "vorlix-" + file_name_key(creature_key) + "-" + local_timestamp(when);
}

SavedPicture save_picture(const std::filesystem::path& folder, const std::string& stem, int width, int height,
                          const unsigned char* rgba) {
  std::string problem = request_problem(folder, stem, width, height, rgba);
  if (!problem.empty()) return failure(0, problem);
  CreatedFile created = create_exclusively(folder, stem);
  if (created.fd < 0 && created.error_number == EEXIST)
    return failure(EEXIST, "every name from " + stem + ".png to " + stem + "-" + std::to_string(kMaxNumber) +
                               ".png is taken");
  if (created.fd < 0) return os_failure(created.error_number);
  SavedPicture result = write_png_file(created.fd, width, height, rgba);
  if (!result.ok) {
    ::unlink(created.path.c_str());
    return result;
  }
  // The path is set only on success. A failed result carries none.
  result.path = created.path;
  return result;
}

}  // namespace vorlix

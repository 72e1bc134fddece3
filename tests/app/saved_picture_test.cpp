// Saving a picture of the window: where it goes, what it is called, and that
// the file is a faithful PNG that never replaces anything.
#include "shell/saved_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../toolkit/fixtures.h"
#include "app/desktop_platform.h"
#include "text/convert.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace vorlix::literals;
using testing::FileSizeLimit;
using testing::file_bytes;
using testing::TempDir;
using testing::write_bytes;

// Replaces every "{T}" with the temporary folder's path, so a case written as "{T}/home" with a
// temporary folder /tmp/x becomes "/tmp/x/home".
std::string with_temp(std::string text, const std::filesystem::path& temp) {
  for (std::size_t at; (at = text.find("{T}")) != std::string::npos;) text.replace(at, 3, temp.string());
  return text;
}

// Creates the parent folders first, so a case can name a file several levels below the temporary
// folder; binary mode writes the text byte for byte.
void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Lists only the folder's direct entries, sorted, so a comparison with an expected vector does not
// depend on the order the directory returns them in.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Width x height RGBA pixels that differ from each other in every channel.
std::vector<unsigned char> test_pixels(int width, int height) {
  // Filled from a fixed seed, so every run and every call with the same size yields the same
  // bytes.
  std::vector<unsigned char> rgba;
  std::uint32_t state = 12345;
  for (int i = 0; i < width * height * 4; ++i) {
    // One step of a linear congruential generator; the byte taken is bits 16 to 23 of the state,
    // which vary more from step to step than the low bits do.
    state = state * 1103515245u + 12345u;
    rgba.push_back(static_cast<unsigned char>(state >> 16));
  }
  return rgba;
}

// The file's own pixel format is kept apart from the decoded pixels, which are always converted to
// 8-bit RGB, so a test can check both what was stored and what it shows.
struct DecodedPng {
  bool ok = false;
  png_uint_32 width = 0, height = 0, format = 0;
  std::vector<unsigned char> rgb;
};

DecodedPng read_png(const std::filesystem::path& path) {
  DecodedPng decoded;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // If the header cannot be read, the result keeps ok false and an empty rgb vector.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return decoded;
  // The format from the header is saved before it is overwritten by the format libpng is asked to
  // convert to.
  decoded.format = image.format;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE reads the format just set, so the buffer holds width * height * 3 bytes.
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use the packed row width; no background colour and no colormap
  // are needed for RGB output.
  decoded.ok = png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
  decoded.width = image.width;
  decoded.height = image.height;
  png_image_free(&image);
  return decoded;
}

// Drops every byte at an index of 3 mod 4, turning RGBA into what an RGB PNG of the same pixels
// decodes to: 8 bytes of two pixels give 6.
std::vector<unsigned char> without_alpha(const std::vector<unsigned char>& rgba) {
  std::vector<unsigned char> rgb;
  for (std::size_t i = 0; i < rgba.size(); ++i)
    if (i % 4 != 3) rgb.push_back(rgba[i]);
  return rgb;
}

// ---------------------------------------------------------------- pictures folder

TEST(PicturesFolder, FollowsTheEnvironmentThenUserDirsThenHome) {
  // The same header comes before each case's lines, so the parser has to skip comment lines and
  // keys other than the pictures one.
  const std::string user_dirs_header =
      "# This file is written by xdg-user-dirs-update\n"
      "# Format is XDG_xxx_DIR=\"$HOME/yyy\", where yyy is a shell-escaped\n"
      "# homedir-relative path, or XDG_xxx_DIR=\"/yyy\", where /yyy is an\n"
      "# absolute path. No other format is supported.\n"
      "#\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;  // {T} stands for the temporary folder
    std::vector<std::string> folders;                // created below it
    std::string user_dirs_file;                      // below it; empty for none
    std::string user_dirs_lines;
    std::string expected;  // empty for no folder
  } cases[] = {
      {"environment names an existing folder",
       {{"XDG_PICTURES_DIR", "{T}/shots"}, {"HOME", "{T}/home"}}, {"shots", "home/Pictures"}, "", "", "{T}/shots"},
      {"environment names a missing folder",
       {{"XDG_PICTURES_DIR", "{T}/gone"}, {"HOME", "{T}/home"}}, {"home/Pictures"}, "", "", "{T}/home/Pictures"},
      {"environment gives a relative path",
       {{"XDG_PICTURES_DIR", "."}, {"HOME", "{T}/home"}}, {"home"}, "", "", "{T}/home"},
      {"user-dirs.dirs in XDG_CONFIG_HOME",
       {{"HOME", "{T}/home"}, {"XDG_CONFIG_HOME", "{T}/cfg"}}, {"home/Bilder", "home/Pictures"},
       "cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       "{T}/home/Bilder"},
      {"user-dirs.dirs in ~/.config",
       {{"HOME", "{T}/home"}}, {"home/Bilder", "home/Pictures"}, "home/.config/user-dirs.dirs",
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "{T}/home/Bilder"},
      {"user-dirs.dirs with an absolute path and an escaped quote",
       {{"HOME", "{T}/home"}}, {"Fotos \"neu\"", "home/Pictures"}, "home/.config/user-dirs.dirs",
       "  XDG_PICTURES_DIR = \"{T}/Fotos \\\"neu\\\"\"\n", "{T}/Fotos \"neu\""},
      {"user-dirs.dirs: the last entry counts",
       {{"HOME", "{T}/home"}}, {"home/Bilder", "home/Fotos"}, "home/.config/user-dirs.dirs",
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "{T}/home/Fotos"},
      {"user-dirs.dirs: $HOME/ is the home folder",
       {{"HOME", "{T}/home"}}, {"home/Pictures"}, "home/.config/user-dirs.dirs",
       "XDG_PICTURES_DIR=\"$HOME/\"\n", "{T}/home"},
      {"user-dirs.dirs names a missing folder",
       {{"HOME", "{T}/home"}}, {"home/Pictures"}, "home/.config/user-dirs.dirs",
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "{T}/home/Pictures"},
      {"user-dirs.dirs with a relative path",
       {{"HOME", "{T}/home"}}, {"home/Pictures", "home/Bilder"}, "home/.config/user-dirs.dirs",
       "XDG_PICTURES_DIR=\"Bilder\"\n", "{T}/home/Pictures"},
      {"a relative XDG_CONFIG_HOME is ignored",
       {{"HOME", "{T}/home"}, {"XDG_CONFIG_HOME", "cfg"}}, {"home/Bilder", "home/Pictures"},
       "home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "{T}/home/Bilder"},
      {"~/Pictures", {{"HOME", "{T}/home"}}, {"home/Pictures"}, "", "", "{T}/home/Pictures"},
      {"only the home folder", {{"HOME", "{T}/home"}}, {"home"}, "", "", "{T}/home"},
      {"a home folder that does not exist", {{"HOME", "{T}/nobody"}}, {}, "", "", ""},
  };
  // Each case gets a fresh temporary folder, so folders and files made for one case cannot change
  // the next one's answer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    for (const std::string& folder : c.folders) std::filesystem::create_directories(temp.path() / folder);
    if (!c.user_dirs_file.empty())
      write_text(temp.path() / c.user_dirs_file, user_dirs_header + with_temp(c.user_dirs_lines, temp.path()));
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : c.environment) environment[name] = with_temp(value, temp.path());
    // The fake returns null for names the case does not set; its pointers point into the local
    // map, which lives until the end of the case.
    GetEnv fake = [&](const char* name) -> const char* {
      auto it = environment.find(name);
      return it == environment.end() ? nullptr : it->second.c_str();
    };
    std::filesystem::path expected;
    // An empty expectation stays a default-constructed, empty path, which is what pictures_folder
    // is expected to return when no folder is found.
    if (!c.expected.empty()) expected = with_temp(c.expected, temp.path());
    EXPECT_EQ(pictures_folder(fake), expected);
  }
}

// TMPDIR is used only when it is an absolute path to an existing folder; unset, empty, relative,
// missing and non-folder values all fall back to /tmp.
TEST(TemporaryFolder, IsTmpdirWhenThatIsAFolder) {
  TempDir temp;
  std::filesystem::create_directory(temp.path() / "tmp");
  write_text(temp.path() / "file", "x");
  const struct {
    const char* name;
    const char* tmpdir;  // {T} stands for the temporary folder; null: unset
    std::string expected;
  } cases[] = {
      {"a folder", "{T}/tmp", "{T}/tmp"},
      {"unset", nullptr, "/tmp"},
      {"empty", "", "/tmp"},
      {"relative", "tmp", "/tmp"},
      {"missing", "{T}/missing", "/tmp"},
      {"a file", "{T}/file", "/tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expanded value is kept in a local string so the pointer the fake returns stays valid
    // while temporary_folder runs.
    const std::string tmpdir = c.tmpdir ? with_temp(c.tmpdir, temp.path()) : "";
    GetEnv fake = [&](const char* name) -> const char* {
      // Unset and empty are separate cases: an unset TMPDIR gives null, while a case with "" gets
      // a pointer to an empty string.
      return c.tmpdir && std::string_view(name) == "TMPDIR" ? tmpdir.c_str() : nullptr;
    };
    EXPECT_EQ(temporary_folder(fake), std::filesystem::path(with_temp(c.expected, temp.path())));
  }
}

// ---------------------------------------------------------------- file name

// Sets TZ for the life of the object.
class TimeZone {
 public:
  // tzset is called after each change so the local-time functions pick up the new zone.
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Restores the saved zone, or removes TZ if there was none before, and calls tzset again so
  // later tests see the process's own zone.
  ~TimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Copying is disabled so two objects never restore the same saved zone twice.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  // Empty when TZ was unset, which is different from TZ being set to an empty string.
  std::optional<std::string> saved_;
};

TEST(FolderForPeople, WritesTheHomeFolderAsATilde) {
  // The folders are made up below a temporary one; nothing is created.
  TempDir scratch;
  // Only path strings are built, so folder_for_people has to work on the paths themselves, not on
  // folders that exist.
  const std::string t = scratch.path().string();
  const std::string ann = t + "/ann";
  // The inner lambda holds its own copy of the home string, so the pointer it returns stays valid
  // after home_is returns.
  const auto home_is = [](const std::string& home) {
    return [home](const char* name) -> const char* {
      return std::string_view(name) == "HOME" ? home.c_str() : nullptr;
    };
  };
  const struct {
    std::string home;
    std::string folder;
    std::string shown;
  } cases[] = {
      {ann, ann + "/Изображения", "~/Изображения"},
      {ann, ann, "~"},
      {ann + "/", ann + "/Pictures/", "~/Pictures"},
      {ann, ann + "/./Pictures", "~/Pictures"},
      {ann, t + "/annex/Pictures", t + "/annex/Pictures"},
      {ann, t + "/elsewhere/pictures", t + "/elsewhere/pictures"},
      {"/", t + "/elsewhere/pictures", t + "/elsewhere/pictures"},
  };
  // The cases require that "/./" and trailing slashes are normalised, that home is matched by
  // whole path components ("ann" is not a folder above "annex"), and that a home of "/" shortens
  // nothing.
  for (const auto& c : cases) EXPECT_EQ(folder_for_people(c.folder, home_is(c.home)), c.shown) << c.folder;
}

TEST(PictureStem, NamesTheCreatureAndTheLocalTime) {
  // One hundred characters, so the stem has to cut the key to the 64 characters shown in the
  // expected name.
  const std::string long_key(100, 'k');
  struct Case {
    const char* key;
    std::time_t when;
    const char* zone;
    std::string expected;
  } cases[] = {
      {"bear", 0, "UTC", "vorlix-bear-19700101-000000"},
      {"bear", 1700000000, "UTC", "vorlix-bear-20231114-221320"},
      {"bear", 0, "MSK-3", "vorlix-bear-19700101-030000"},
      {nullptr, 0, "UTC", "vorlix-none-19700101-000000"},
      {"", 0, "UTC", "vorlix-none-19700101-000000"},
      {"a/b\\c", 0, "UTC", "vorlix-a_b_c-19700101-000000"},
      {"..", 0, "UTC", "vorlix-_.-19700101-000000"},
      {"tab\there\x7F", 0, "UTC", "vorlix-tab_here_-19700101-000000"},
      {"Медведь-шатун"_cp1251, 0, "UTC", "vorlix-Медведь-шатун-19700101-000000"},
      {long_key.c_str(), 0, "UTC", "vorlix-" + std::string(64, 'k') + "-19700101-000000"},
      {"bear", std::numeric_limits<std::time_t>::max(), "UTC", "vorlix-bear-00000000-000000"},
  };
  // Time 0 in UTC is 1970-01-01 00:00:00; "MSK-3" in POSIX TZ notation is three hours east of UTC,
  // so the same instant reads 03:00:00. A null or empty key gives "none", and a time too large to
  // convert gives all zeros.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The zone is set for this case only and restored when the object is destroyed at the end of
    // the iteration.
    TimeZone zone(c.zone);
    EXPECT_EQ(picture_stem(c.key, c.when), c.expected);
  }
}

// ---------------------------------------------------------------- saving

TEST(SavePicture, WritesAnRgbPngOfThePixels) {
  TempDir temp;
  const int width = 7, height = 5;
  std::vector<unsigned char> rgba = test_pixels(width, height);
  // The RGBA buffer is passed as a bare pointer, so save_picture takes its size from width and
  // height: 7 * 5 * 4 bytes here.
  SavedPicture saved = save_picture(temp.path(), "vorlix-bear", width, height, rgba.data());
  ASSERT_TRUE(saved.ok) << saved.reason;
  EXPECT_EQ(saved.path, temp.path() / "vorlix-bear.png");
  EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"vorlix-bear.png"});

  DecodedPng png = read_png(saved.path);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, png_uint_32{width});
  EXPECT_EQ(png.height, png_uint_32{height});
  // The alpha flag must be clear and the colour flag set: a three-channel colour PNG, not grey and
  // not RGBA.
  EXPECT_EQ(png.format & PNG_FORMAT_FLAG_ALPHA, 0u);
  EXPECT_NE(png.format & PNG_FORMAT_FLAG_COLOR, 0u);
  // Matching the input with its alpha bytes removed shows that alpha is dropped, not blended into
  // the colours.
  EXPECT_EQ(png.rgb, without_alpha(rgba));

  // umask cannot be read without being set, so it is set to 0 and put straight back; with a mask
  // of 022 the file must be 0644, with 077 it must be 0600.
  mode_t mask = umask(0);
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(saved.path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0644u & ~mask);
}

// The second save, under the same stem, must go to "shot-2.png" and leave the first file's bytes
// unchanged.
TEST(SavePicture, NumbersTheNameInsteadOfReplacingAFile) {
  TempDir temp;
  std::vector<unsigned char> first = test_pixels(4, 4), second = test_pixels(3, 2);
  SavedPicture one = save_picture(temp.path(), "shot", 4, 4, first.data());
  ASSERT_TRUE(one.ok) << one.reason;
  std::vector<unsigned char> first_file = file_bytes(one.path);

  SavedPicture two = save_picture(temp.path(), "shot", 3, 2, second.data());
  ASSERT_TRUE(two.ok) << two.reason;
  EXPECT_EQ(one.path, temp.path() / "shot.png");
  EXPECT_EQ(two.path, temp.path() / "shot-2.png");
  EXPECT_EQ(file_bytes(one.path), first_file);
  EXPECT_EQ(read_png(two.path).rgb, without_alpha(second));
}

TEST(SavePicture, PassesOverFilesAndLinksOfTheName) {
  TempDir temp;
  write_bytes(temp.path() / "shot.png", {'k', 'e', 'e', 'p'});
  // A dangling link takes the name "shot-2.png" as much as a file would; the save must pass over
  // it without following it and creating "target".
  std::filesystem::create_symlink(temp.path() / "target", temp.path() / "shot-2.png");
  std::vector<unsigned char> rgba = test_pixels(2, 2);
  SavedPicture saved = save_picture(temp.path(), "shot", 2, 2, rgba.data());
  ASSERT_TRUE(saved.ok) << saved.reason;
  EXPECT_EQ(saved.path, temp.path() / "shot-3.png");
  EXPECT_EQ(file_bytes(temp.path() / "shot.png"), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "target"));
}

// With shot.png and shot-2.png through shot-999.png all present, the search ends at 999 with
// EEXIST and a reason that names the last name tried.
TEST(SavePicture, GivesUpWhenEveryNumberIsTaken) {
  TempDir temp;
  write_bytes(temp.path() / "shot.png", {});
  for (int n = 2; n <= 999; ++n) write_bytes(temp.path() / ("shot-" + std::to_string(n) + ".png"), {});
  std::vector<unsigned char> rgba = test_pixels(2, 2);
  SavedPicture saved = save_picture(temp.path(), "shot", 2, 2, rgba.data());
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.error_number, EEXIST);
  EXPECT_NE(saved.reason.find("shot-999.png"), std::string::npos) << saved.reason;
  // 999 entries and all of them still empty: nothing was added and nothing overwritten.
  EXPECT_EQ(names_in(temp.path()).size(), 999u);
  for (const std::string& name : names_in(temp.path())) EXPECT_EQ(std::filesystem::file_size(temp.path() / name), 0u);
}

TEST(SavePicture, RefusesWhatItCannotWriteAndLeavesNothing) {
  TempDir temp;
  write_bytes(temp.path() / "plain-file", {'x'});
  std::vector<unsigned char> rgba = test_pixels(2, 2);
  struct Case {
    const char* name;
    std::filesystem::path folder;
    std::string stem;
    int width, height;
    const unsigned char* pixels;
    // 0 where the save refuses after checking its arguments, before any system call fails, so
    // there is no errno to report.
    int error_number;
  } cases[] = {
      {"folder is a file", temp.path() / "plain-file", "shot", 2, 2, rgba.data(), ENOTDIR},
      {"folder is missing", temp.path() / "missing", "shot", 2, 2, rgba.data(), ENOENT},
      {"no folder", "", "shot", 2, 2, rgba.data(), 0},
      {"stem leads elsewhere", temp.path(), "../shot", 2, 2, rgba.data(), 0},
      {"empty stem", temp.path(), "", 2, 2, rgba.data(), 0},
      {"no pixels", temp.path(), "shot", 2, 2, nullptr, 0},
      {"no width", temp.path(), "shot", 0, 2, rgba.data(), 0},
      {"negative height", temp.path(), "shot", 2, -1, rgba.data(), 0},
  };
  // The parent folder and the working directory are checked too, since "../shot" or an empty
  // folder could otherwise put "shot.png" there.
  std::filesystem::path parent_listing = temp.path().parent_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedPicture saved = save_picture(c.folder, c.stem, c.width, c.height, c.pixels);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error_number, c.error_number);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_EQ(names_in(temp.path()), std::vector<std::string>{"plain-file"});
    EXPECT_FALSE(std::filesystem::exists(parent_listing / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
  }
}

TEST(SavePicture, ReportsAFolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  TempDir temp;
  // 0555 keeps reading and listing but removes writing.
  std::filesystem::permissions(temp.path(), std::filesystem::perms(0555));
  std::vector<unsigned char> rgba = test_pixels(2, 2);
  SavedPicture saved = save_picture(temp.path(), "shot", 2, 2, rgba.data());
  // Write permission is given back straight after the call, before any check, so the temporary
  // folder can still be removed.
  std::filesystem::permissions(temp.path(), std::filesystem::perms(0755));
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.error_number, EACCES);
  EXPECT_FALSE(saved.reason.empty());
  EXPECT_TRUE(names_in(temp.path()).empty());
}

TEST(SavePicture, RemovesTheFileWhenTheEncoderFails) {
  TempDir temp;
  // Wider than libpng accepts by default: it fails once the file is created.
  const int width = 1'000'001;
  // One row of zero bytes; the width is widened to size_t before multiplying by 4.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * 4);
  SavedPicture saved = save_picture(temp.path(), "wide", width, 1, rgba.data());
  EXPECT_FALSE(saved.ok);
  // An encoder refusal carries no errno, so the reason has to say that PNG encoding failed.
  EXPECT_EQ(saved.error_number, 0);
  EXPECT_NE(saved.reason.find("PNG"), std::string::npos) << saved.reason;
  EXPECT_TRUE(names_in(temp.path()).empty());
}

TEST(SavePicture, RemovesThePartlyWrittenFileWhenAWriteFails) {
  TempDir temp;
  std::vector<unsigned char> rgba = test_pixels(128, 128);  // noise: a PNG of tens of kilobytes
  SavedPicture saved;
  {
    // The limit holds only inside this block, so the later checks and the removal of the temporary
    // folder run without it.
    FileSizeLimit limit(1000);
    saved = save_picture(temp.path(), "big", 128, 128, rgba.data());
  }
  EXPECT_FALSE(saved.ok);
  // EFBIG is the errno a write gets once a file would pass the process's size limit; after the
  // failure, not even a partial file may remain.
  EXPECT_EQ(saved.error_number, EFBIG);
  EXPECT_FALSE(saved.reason.empty());
  EXPECT_TRUE(names_in(temp.path()).empty());
}

// ---------------------------------------------------------------- where Ctrl+S puts the picture

std::size_t files_below(const std::filesystem::path& folder) {
  // Only regular files are counted, recursively, so folders made for a case do not count; this
  // shows how many files a delivery added.
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    count += entry.is_regular_file() ? 1 : 0;
  return count;
}

// The pictures folder first, then the home folder, then the temporary one:
// the first that takes the file gets it, and the caption bar says where and
// that the usual folder refused; only when all refuse is it a failure, with
// the first folder's reason.
TEST(DeliverPicture, TriesThePicturesThenTheHomeThenTheTemporaryFolder) {
  // Sixty characters, enough to make a refused folder's path too long for the narrow caption bars
  // below.
  const std::string deep(60, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> folders, files;  // made below the temporary folder {T}
    std::string pictures;                     // where Ctrl+S saves first; empty: the user's pictures folder
    std::map<std::string, std::string> environment;
    std::string landed;  // the folder that takes the file; empty for none
    std::string note;    // UTF-8; {F} stands for the file's name
    bool narrow = false;  // the caption bar is just wide enough for the note
    bool needs_permissions = false;
  } cases[] = {
      {"the pictures folder takes it", {"home/Pictures", "tmp"}, {}, "",
       {{"HOME", "{T}/home"}, {"TMPDIR", "{T}/tmp"}}, "{T}/home/Pictures", "Картинка сохранена: ~/Pictures/{F}"},
      {"the pictures folder is a file: the home folder", {"home", "tmp"}, {"home/Pictures"}, "{T}/home/Pictures",
       {{"HOME", "{T}/home"}, {"TMPDIR", "{T}/tmp"}}, "{T}/home", "Картинка сохранена не в ~/Pictures, а в ~/{F}"},
      {"a folder that takes no file: the home folder", {"home", "tmp"}, {}, "/proc",
       {{"HOME", "{T}/home"}, {"TMPDIR", "{T}/tmp"}}, "{T}/home", "Картинка сохранена не в /proc, а в ~/{F}"},
      {"the pictures folder is the home folder: the temporary folder", {"tmp"}, {"home"}, "{T}/home",
       {{"HOME", "{T}/home"}, {"TMPDIR", "{T}/tmp"}}, "{T}/tmp", "Картинка сохранена не в ~, а в {T}/tmp/{F}"},
      {"no pictures folder, no home: the temporary folder", {"tmp"}, {}, "{T}/gone",
       {{"HOME", "{T}/nobody"}, {"TMPDIR", "{T}/tmp"}}, "{T}/tmp", "Картинка сохранена не в {T}/gone, а в {T}/tmp/{F}"},
      {"no home at all: the temporary folder", {"tmp"}, {}, "", {{"HOME", "{T}/nobody"}, {"TMPDIR", "{T}/tmp"}},
       "{T}/tmp", "Нет домашней папки, сохранено: {T}/tmp/{F}"},
      {"every folder refuses", {}, {"file"}, "{T}/file", {{"HOME", "{T}/nobody"}, {"TMPDIR", "/proc"}}, "",
       "Картинка не сохранена в {T}/file: это не папка"},
      {"no home, and the temporary folder refuses", {}, {}, "", {{"HOME", "{T}/nobody"}, {"TMPDIR", "/proc"}}, "",
       "Картинка не сохранена: не найдена домашняя папка"},
      {"a narrow bar: the lead loses its first word", {"home"}, {"home/Pictures"}, "{T}/home/Pictures",
       {{"HOME", "{T}/home"}}, "{T}/home", "Сохранено не в ~/Pictures, а в ~/{F}", true},
      {"a narrower bar: its second word", {"home"}, {"home/Pictures"}, "{T}/home/Pictures", {{"HOME", "{T}/home"}},
       "{T}/home", "Не в ~/Pictures, а в ~/{F}", true},
      {"narrower still: a long refused folder loses its middle", {"home", deep}, {deep + "/Pictures"},
       "{T}/" + deep + "/Pictures", {{"HOME", "{T}/home"}}, "{T}/home", "Не в …/Pictures, а в ~/{F}", true},
      {"a refused folder too long to name", {"home"}, {deep}, "{T}/" + deep, {{"HOME", "{T}/home"}}, "{T}/home",
       "Не в обычной папке, а в ~/{F}", true},
      {"no room but for the file", {"home"}, {"home/Pictures"}, "{T}/home/Pictures", {{"HOME", "{T}/home"}},
       "{T}/home", "Сохранено: ~/{F}", true},
      {"a pictures folder without write permission: the home folder", {"home/Pictures", "tmp"}, {},
       "{T}/home/Pictures", {{"HOME", "{T}/home"}, {"TMPDIR", "{T}/tmp"}}, "{T}/home",
       "Картинка сохранена не в ~/Pictures, а в ~/{F}", false, true},
  };
  const std::vector<unsigned char> rgba = test_pixels(4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlike the other cases, this one needs permission bits, and those do not bind root, so it is
    // left out there.
    if (c.needs_permissions && geteuid() == 0) continue;  // permission bits do not bind root
    TempDir temp;
    const auto at = [&temp](const std::string& text) { return with_temp(text, temp.path()); };
    for (const std::string& folder : c.folders) std::filesystem::create_directories(temp.path() / folder);
    for (const std::string& file : c.files) write_text(temp.path() / file, "x");
    // The pictures folder exists but takes no new file, so the delivery has to fall back to the
    // home folder.
    if (c.needs_permissions) std::filesystem::permissions(at(c.pictures), std::filesystem::perms(0555));
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : c.environment) environment[name] = at(value);
    // Never the real temporary folder, should the code under test go wrong.
    if (environment.emplace("TMPDIR", (temp.path() / "tmp").string()).second)
      std::filesystem::create_directory(temp.path() / "tmp");
    // Counted after every file the case makes, so the checks below see only what deliver_picture
    // wrote.
    const std::size_t files_before = files_below(temp.path());

    // The lambda holds its own copy of the environment map, so the pointers it returns stay valid
    // for as long as the platform keeps it.
    DesktopPlatform platform(false, at(c.pictures), [environment](const char* name) -> const char* {
      const auto it = environment.find(name);
      return it == environment.end() ? nullptr : it->second.c_str();
    });
    // Replaces {T} and then {F}, then converts to cp1251, the encoding note.text is compared in.
    const auto expected_for = [&](const std::filesystem::path& file) {
      std::string note = at(c.note);
      if (const std::size_t f = note.find("{F}"); f != std::string::npos) note.replace(f, 3, file.filename().string());
      return utf8_to_cp1251(note);
    };
    // The file's name is known once it is written: a narrow bar admits
    // notes up to the expected one's length, whatever the name.
    std::size_t room = std::string::npos;
    // The placeholder name has the same length as any real name, since the date and time always
    // take eight and six digits, so room is exactly the expected note's length and any longer note
    // is refused by the fits check.
    if (c.narrow) room = expected_for("vorlix-bear-00000000-000000.png").size();
    // The second argument is the fits check: deliver_picture has to shorten its note until the
    // check accepts it.
    const PictureNote note = platform.deliver_picture(VerdictPicture{rgba, 4, 3, "bear"},
                                                      [room](const std::string& text) { return text.size() <= room; });
    if (c.needs_permissions) std::filesystem::permissions(at(c.pictures), std::filesystem::perms(0755));

    // The expected text is built from the name actually returned, so the check holds whatever time
    // went into the stem; failure notes contain no {F}.
    EXPECT_EQ(note.text, expected_for(note.file));
    EXPECT_EQ(note.good, !c.landed.empty());
    if (c.landed.empty()) {
      EXPECT_TRUE(note.file.empty());
      EXPECT_EQ(files_below(temp.path()), files_before) << "nothing was written";
      continue;
    }
    EXPECT_EQ(note.file.parent_path(), std::filesystem::path(at(c.landed)));
    EXPECT_EQ(note.file.filename().string().rfind("vorlix-bear-", 0), 0u) << note.file;
    const DecodedPng png = read_png(note.file);
    EXPECT_TRUE(png.ok);
    EXPECT_EQ(png.rgb, without_alpha(rgba));
    // Exactly one more file, and in the landed folder, means the refused folders were left
    // untouched.
    EXPECT_EQ(files_below(temp.path()), files_before + 1) << "one file, and only there";
  }
}

}  // namespace
}  // namespace vorlix

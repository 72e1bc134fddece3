// The remembered choices: where the file is, what is read from it, and that
// writing it keeps every other line, replaces the file whole or not at all,
// and leaves alone what it cannot read.
#include "app/user_choices.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../toolkit/fixtures.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Sorted direct entries of the folder, so a check that nothing else was left there does not depend
// on directory order.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The returned function holds its own copy of the map, so the pointers it returns stay valid for
// as long as the function is kept.
GetEnv environment(const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

TEST(ChoicesFile, LiesInTheConfigurationFolder) {
  TempDir temp;
  const std::string t = temp.path().string();
  // An absolute XDG_CONFIG_HOME takes precedence over HOME: the file goes in its vorlix folder.
  EXPECT_EQ(choices_file(environment({{"HOME", t + "/ann"}, {"XDG_CONFIG_HOME", t + "/cfg"}})),
            fs::path(t + "/cfg/vorlix/choices"));
  EXPECT_EQ(choices_file(environment({{"HOME", t + "/ann"}, {"XDG_CONFIG_HOME", "cfg"}})),
            fs::path(t + "/ann/.config/vorlix/choices"))
      << "a relative XDG_CONFIG_HOME is ignored";
  EXPECT_EQ(choices_file(environment({{"HOME", t + "/ann"}})), fs::path(t + "/ann/.config/vorlix/choices"));
}

// ---------------------------------------------------------------- reading

TEST(RecallChoice, TakesTheLastWellFormedLineOfTheKey) {
  // One character over the longest value a choice may have.
  const std::string long_word(kMaxChoiceWord + 1, 'w');
  const struct {
    const char* name;
    std::string file;
    std::string test, window;  // what is recalled under "test" and "window"
  } cases[] = {
      {"two keys", "test selka\nwindow full:800x440\n", "selka", "full:800x440"},
      {"the last line counts", "test selka\ntest vesk\n", "vesk", ""},
      {"blanks around the words and a CR", "  test\t selka \r\n", "selka", ""},
      {"no newline at the end", "window windowed", "", "windowed"},
      {"a third word makes the line malformed", "test selka vesk\n", "", ""},
      {"a key alone", "test\nwindow\n", "", ""},
      {"a malformed line does not hide a good one", "test selka\ntest selka vesk\n", "selka", ""},
      {"garbage around", "\xFF\xFE\0junk\ntest vesk\n\n#\n"s, "vesk", ""},
      {"not ASCII", "test \xD1\x81\xD0\xB5\xD0\xBB\xD0\xBA\xD0\xB0\n", "", ""},
      {"a value too long", "test " + long_word + "\n", "", ""},
      {"the key is one word, not a prefix", "tests selka\nwindowed full\n", "", ""},
  };
  // Each case reads both keys from the same file, so one key's lines cannot change what the other
  // recalls.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const fs::path file = temp.path() / "choices";
    write_text(file, c.file);
    EXPECT_EQ(recall_choice(file, "test"), c.test);
    EXPECT_EQ(recall_choice(file, "window"), c.window);
  }
}

TEST(RecallChoice, ReadsOnlyASmallRegularFile) {
  TempDir temp;
  const fs::path good = temp.path() / "good";
  write_text(good, "test selka\n");
  ASSERT_EQ(recall_choice(good, "test"), "selka");

  const fs::path large = temp.path() / "large";
  // The first line is within the limit, but the whole file is 11 bytes over kMaxChoicesBytes, so
  // nothing from it may be read.
  write_text(large, "test selka\n" + std::string(kMaxChoicesBytes, '#'));
  const fs::path link = temp.path() / "link";
  // The link points to a readable file with the key in it, and must still be refused: only the
  // regular file itself is read.
  fs::create_symlink(good, link);
  const fs::path folder = temp.path() / "folder";
  fs::create_directory(folder);
  const fs::path fifo = temp.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& file : {large, link, folder, fifo, temp.path() / "missing", fs::path()})
    EXPECT_EQ(recall_choice(file, "test"), "") << file;  // a FIFO without a writer would hang an open that waits
  // A key that is not a single word, or that is empty, recalls nothing even from a good file.
  EXPECT_EQ(recall_choice(good, "two words"), "");
  EXPECT_EQ(recall_choice(good, ""), "");
}

// ---------------------------------------------------------------- writing

TEST(RememberChoice, ReplacesTheKeyAndKeepsEveryOtherLine) {
  const struct {
    const char* name;
    const char* before;  // null: no file
    std::string after;   // after keeping test=selka
  } cases[] = {
      {"no file", nullptr, "test selka\n"},
      {"an empty file", "", "test selka\n"},
      {"another key", "window full:800x440\n", "window full:800x440\ntest selka\n"},
      {"the key's lines become one, in the first one's place", "test vesk\nwindow full\ntest varno\n",
       "test selka\nwindow full\n"},
      {"lines it does not understand stay", "# mine\nsome words here\n\nwindow full",
       "# mine\nsome words here\n\nwindow full\ntest selka\n"},
      {"a malformed line of the key goes", "test a b c\nwindow full\n", "test selka\nwindow full\n"},
      {"a key that only begins like it stays", "tests 1\n", "tests 1\ntest selka\n"},
  };
  // The vorlix folder does not exist in the "no file" case, so remember_choice has to create it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    const fs::path file = temp.path() / "vorlix" / "choices";
    if (c.before) write_text(file, c.before);
    EXPECT_TRUE(remember_choice(file, "test", "selka"));
    EXPECT_EQ(read_text(file), c.after);
    EXPECT_EQ(recall_choice(file, "test"), "selka");
    // No temporary or backup file may be left next to the choices file.
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{"choices"}) << "nothing else is left there";
  }
}

// Both created folders must have mode 0700; a usual umask takes no bits from the owner, so the
// check does not depend on it.
TEST(RememberChoice, MakesItsFoldersForTheUserAlone) {
  TempDir temp;
  const fs::path file = choices_file(environment({{"HOME", temp.path().string()}}));
  ASSERT_EQ(file, temp.path() / ".config/vorlix/choices");
  EXPECT_TRUE(remember_choice(file, "window", "windowed:800x440"));
  EXPECT_EQ(read_text(file), "window windowed:800x440\n");
  for (const fs::path& folder : {temp.path() / ".config", temp.path() / ".config/vorlix"}) {
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
  }
}

// The file is replaced, never written in place: a reader that opened the
// old file reads it whole, and a value already kept is not written again.
TEST(RememberChoice, ReplacesTheFileWholeAndOnlyForAChange) {
  TempDir temp;
  const fs::path file = temp.path() / "vorlix" / "choices";
  const std::string before = "window full\ntest vesk\n";
  write_text(file, before);
  // Opened before the change: if the file is replaced rather than rewritten, this reader still
  // reads the old contents.
  std::ifstream reader(file, std::ios::binary);
  ASSERT_TRUE(remember_choice(file, "test", "selka"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()), before);
  EXPECT_EQ(read_text(file), "window full\ntest selka\n");

  struct stat first {}, second {};
  ASSERT_EQ(stat(file.c_str(), &first), 0);
  EXPECT_TRUE(remember_choice(file, "test", "selka"));
  ASSERT_EQ(stat(file.c_str(), &second), 0);
  // An unchanged inode shows that storing a value already kept did not replace the file.
  EXPECT_EQ(first.st_ino, second.st_ino) << "the same value was written again";
}

TEST(RememberChoice, AFailedWriteLeavesTheOldFileAndNothingElse) {
  TempDir temp;
  const fs::path file = temp.path() / "vorlix" / "choices";
  const std::string before = "window windowed:800x440\n";
  write_text(file, before);
  bool kept = true;
  {
    // The new contents, "window windowed:800x440\ntest selka\n", are far over 8 bytes, so writing
    // the replacement fails and the old file has to stay in place.
    FileSizeLimit limit(8);
    kept = remember_choice(file, "test", "selka");
  }
  EXPECT_FALSE(kept);
  EXPECT_EQ(read_text(file), before);
  EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{"choices"});
}

// What it cannot read it does not replace; where it cannot write it writes
// nothing; words that are not words are not kept.
TEST(RememberChoice, RefusesAndLeavesEverythingAsItWas) {
  TempDir temp;
  const fs::path t = temp.path();
  const std::string long_word(kMaxChoiceWord + 1, 'w');
  write_text(t / "target", "test vesk\n");
  // One byte over the limit, so the file cannot be read and must not be replaced.
  write_text(t / "large/vorlix/choices", std::string(kMaxChoicesBytes + 1, '#'));
  // kMaxChoicesBytes − 3 bytes; adding "test selka\n" (11 bytes) would give kMaxChoicesBytes + 8,
  // over the limit.
  write_text(t / "full/vorlix/choices", std::string(kMaxChoicesBytes - 4, '#') + "\n");
  fs::create_directories(t / "linked/vorlix");
  // The link's target must still read "test vesk\n" afterwards, so the link is neither followed
  // nor replaced.
  fs::create_symlink(t / "target", t / "linked/vorlix/choices");
  fs::create_directories(t / "folder/vorlix/choices");
  write_text(t / "plain-file", "x");
  const struct {
    const char* name;
    fs::path file;
    std::string key, value;
  } cases[] = {
      {"a key of two words", t / "ok/vorlix/choices", "two words", "1"},
      {"an empty key", t / "ok/vorlix/choices", "", "1"},
      {"a value with a newline", t / "ok/vorlix/choices", "test", "a\nwindow b"},
      {"a value not in ASCII", t / "ok/vorlix/choices", "test", "\xD1\x81"},
      {"a value too long", t / "ok/vorlix/choices", "test", long_word},
      {"no file", fs::path(), "test", "selka"},
      {"a file too large to read", t / "large/vorlix/choices", "test", "selka"},
      {"a file that would grow too large", t / "full/vorlix/choices", "test", "selka"},
      {"a link", t / "linked/vorlix/choices", "test", "selka"},
      {"a folder of that name", t / "folder/vorlix/choices", "test", "selka"},
      {"the configuration folder is a file", t / "plain-file/vorlix/choices", "test", "selka"},
      {"no home", t / "missing-home/.config/vorlix/choices", "test", "selka"},
      {"a folder that takes no file", "/proc/vorlix/choices", "test", "selka"},
  };
  // Records every entry below the temporary folder, a link by its target, a regular file by its
  // contents and anything else as "folder", so a new folder, a leftover file or a changed file
  // shows up as a difference.
  const auto snapshot = [&t] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(t))
      files[entry.path().string()] = entry.is_symlink()          ? "link " + fs::read_symlink(entry.path()).string()
                                     : entry.is_regular_file() ? read_text(entry.path())
                                                               : "folder";
    return files;
  };
  const std::map<std::string, std::string> before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(remember_choice(c.file, c.key, c.value));
    // Compared after each case, so even the "no home" case must not create the missing home
    // folder.
    EXPECT_EQ(snapshot(), before);
  }
}

}  // namespace
}  // namespace vorlix

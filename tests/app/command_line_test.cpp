// The program's command line: options, their values and errors, and the
// help and version texts.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "../toolkit/fixtures.h"

namespace vorlix {
namespace {

using testing::TempDir;

// Runs the parser over "vorlix" followed by args, with {T} standing for the temporary folder.
ParsedCommandLine parse(const std::vector<std::string>& args, const std::filesystem::path& temp) {
  // argv[0] is "vorlix"; each arg is a copy, so replacing {T} until none is left does not touch
  // the caller's list.
  std::vector<std::string> words{"vorlix"};
  for (std::string arg : args) {
    for (std::size_t at; (at = arg.find("{T}")) != std::string::npos;) arg.replace(at, 3, temp.string());
    words.push_back(arg);
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  // A null ends argv as in main, while argc counts only the words.
  argv.push_back(nullptr);
  return parse_command_line(static_cast<int>(words.size()), argv.data());
}

std::string describe(const std::vector<std::string>& args) {
  std::string text;
  // Brackets show each argument's bounds, so an empty one is visible in the trace.
  for (const std::string& arg : args) text += "[" + arg + "] ";
  return text;
}

TEST(CommandLine, ReadsOptionsOrNamesTheError) {
  TempDir temp;
  // root has intf_gfx and is a data root; bare has none; file is an ordinary file, not a folder.
  std::filesystem::create_directories(temp.path() / "root" / "intf_gfx");
  std::filesystem::create_directories(temp.path() / "bare");
  std::ofstream(temp.path() / "file") << "not a folder";

  // The cases show that the last --test wins, a test word is read in lower case, a bad --data
  // fails even when a good one follows, and after "--" every word is an argument.
  struct Case {
    std::vector<std::string> args;
    std::string error;  // a part of the expected error; empty when the line is valid
    std::optional<std::string> test;
    std::optional<std::string> data_root;  // {T} for the temporary folder
    bool exit_after_first_frame = false;
    bool help = false;
    bool version = false;
  } cases[] = {
      {{}, "", {}, {}},
      {{"--test", "varno"}, "", "varno", {}},
      {{"--test", "alt_varno"}, "", "alt_varno", {}},
      {{"--test", "selka"}, "", "selka", {}},
      {{"--test", "vesk"}, "", "vesk", {}},
      {{"--test=selka"}, "", "selka", {}},
      {{"--test", "VESK"}, "", "vesk", {}},
      {{"--test", "varno", "--test=selka"}, "", "selka", {}},
      {{"--test", "karno"}, "'karno' is not a test", {}, {}},
      {{"--test"}, "--test needs a value", {}, {}},
      {{"--test="}, "--test needs a value", {}, {}},
      {{"--test", "--help"}, "'--help' is not a test", {}, {}},
      {{"--data", "{T}/root"}, "", {}, "{T}/root"},
      {{"--data={T}/root", "--exit-after-first-frame"}, "", {}, "{T}/root", true},
      {{"--data", "{T}/bare", "--data", "{T}/root"}, "'{T}/bare' has no intf_gfx/ folder: not a data root", {}, {}},
      {{"--data", "{T}/bare"}, "'{T}/bare' has no intf_gfx/ folder: not a data root", {}, {}},
      {{"--data", "{T}/missing"}, "'{T}/missing' does not exist", {}, {}},
      {{"--data", "{T}/file"}, "'{T}/file' is not a folder", {}, {}},
      {{"--data", "{T}/file/below"}, "'{T}/file/below' does not exist", {}, {}},
      {{"--data", "{T}/" + std::string(5000, 'd')}, "cannot be looked at: File name too long", {}, {}},
      {{"--data"}, "--data needs a value", {}, {}},
      {{"--exit-after-first-frame"}, "", {}, {}, true},
      {{"--exit-after-first-frame=yes"}, "--exit-after-first-frame takes no value", {}, {}},
      {{"-h"}, "", {}, {}, false, true},
      {{"--help"}, "", {}, {}, false, true},
      {{"--version"}, "", {}, {}, false, false, true},
      {{"--fullscreen"}, "unknown option '--fullscreen'", {}, {}},
      {{"--fullscreen=1"}, "unknown option '--fullscreen'", {}, {}},
      {{"-v"}, "unknown option '-v'", {}, {}},
      {{"selka"}, "unexpected argument 'selka'", {}, {}},
      {{"--help", "extra"}, "unexpected argument 'extra'", {}, {}},
      {{"-"}, "unexpected argument '-'", {}, {}},
      {{"--"}, "", {}, {}},
      {{"--", "--help"}, "unexpected argument '--help'", {}, {}},
  };
  // An expected error is matched as a part of the parser's message, and such a case checks no
  // option.
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.args));
    ParsedCommandLine parsed = parse(c.args, temp.path());
    std::string error = c.error;
    for (std::size_t at; (at = error.find("{T}")) != std::string::npos;) error.replace(at, 3, temp.path().string());
    if (!error.empty()) {
      EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
      continue;
    }
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.test, c.test);
    std::optional<std::filesystem::path> data_root;
    // "{T}/root" is made relative to "{T}", giving "root", and joined to the temporary folder, so
    // the expected value is a path like the parser's.
    if (c.data_root) data_root = temp.path() / std::filesystem::path(*c.data_root).lexically_relative("{T}");
    EXPECT_EQ(parsed.options.data_root, data_root);
    EXPECT_EQ(parsed.options.exit_after_first_frame, c.exit_after_first_frame);
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
  }
}

TEST(CommandLine, KeepsARelativeDataFolderAsGiven) {
  TempDir temp;
  std::filesystem::create_directories(temp.path() / "data" / "intf_gfx");
  std::filesystem::path before = std::filesystem::current_path();
  // The folder is looked at from the current folder, so that is moved to the temporary one and
  // restored before checking, leaving later cases where they started.
  std::filesystem::current_path(temp.path());
  ParsedCommandLine parsed = parse({"--data", "data"}, temp.path());
  std::filesystem::current_path(before);
  EXPECT_EQ(parsed.error, "");
  // The relative path is kept, not made absolute.
  EXPECT_EQ(parsed.options.data_root, std::filesystem::path("data"));
}

TEST(CommandLine, ToleratesAnEmptyArgumentVector) {
  // No words at all, and a null argv, is not an error.
  EXPECT_EQ(parse_command_line(0, nullptr).error, "");
  const char* only_name[] = {"vorlix", nullptr};
  EXPECT_EQ(parse_command_line(1, only_name).error, "");
}

TEST(CommandLine, UsageTextMentionsEveryOptionAndKey) {
  std::string usage = usage_text();
  for (const char* part : {"vorlix [OPTION...]", "--test WORD", "varno, alt_varno, selka or vesk", "--data DIR",
                           "--exit-after-first-frame", "-h, --help", "--version", "Keys:", "Backspace", "End",
                           "PgUp", "Tab", "F1", "F11", "Escape", "Ctrl+S", "back button", "right click",
                           "Exit status"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  // back() is read only after the text is known not to be empty.
  ASSERT_FALSE(usage.empty());
  EXPECT_EQ(usage.back(), '\n');
}

// The version comes from the project() line of the top CMakeLists.txt.
TEST(CommandLine, VersionTextCarriesTheProjectVersion) {
  // Three parents up from this source file, tests/app/, is the project's top folder.
  std::filesystem::path top = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  std::ifstream in(top / "CMakeLists.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  // Captures the digits and dots after "project(vorlix VERSION ".
  ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(project\(vorlix VERSION ([0-9.]+))"))) << top;
  EXPECT_EQ(version_text(), "vorlix " + match[1].str() + "\n");
}

}  // namespace
}  // namespace vorlix

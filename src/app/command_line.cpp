/*
 * Turns the program's arguments into a CommandLine. parse_command_line walks argv after the
 * program's name and hands each argument that starts with a dash to read_option. read_option
 * splits "--name=value", looks the name up in kRules, takes a value from the same or the next
 * argument, and applies it; the test word and the data folder are checked as they are taken. The
 * walk stops at the first error, so options may be left partly filled. The three text functions
 * build what --help, a usage error and --version print.
 */
#include "app/command_line.h"

#include <span>
#include <string_view>
#include <system_error>

#include "config/config_file.h"
#include "config/settings.h"
#include "text/ascii.h"

#ifndef VORLIX_VERSION
#error "VORLIX_VERSION comes from the build (the project() line of CMakeLists.txt)"
#endif

namespace vorlix {

namespace {

constexpr const char* kUsage =
    "usage: vorlix [OPTION...]\n"
    "\n"
    "Asks the questions of a test one at a time in a borderless window over the\n"
    "screen (F11: an ordinary window) and ends with the verdict: the creature you\n"
    "are most like.\n"
    "\n"
    "  --test WORD               varno, alt_varno, selka or vesk: plays that test\n"
    "                            whatever use_calculator in config/config.txt or\n"
    "                            the test chosen on the introduction says\n"
    "  --data DIR                the data root holding config/, database/ and\n"
    "                            intf_gfx/ (default: the current folder when it holds\n"
    "                            intf_gfx/, else the data installed or built beside\n"
    "                            the program)\n"
    "  --exit-after-first-frame  quit once the first frame is shown\n"
    "  -h, --help                show this help\n"
    "  --version                 show the version\n"
    "\n"
    "Keys:\n"
    "  1-9, 0         choose an answer (0 is the tenth); on the introduction, a test\n"
    "  Enter, Space   the main button (start, next page, again)\n"
    "  Backspace      take back the last answer (on the first question: back to\n"
    "                 the introduction, or to the verdict a new run replaced); on a\n"
    "                 later page of the review, back a page\n"
    "  End            from the review straight to the verdict\n"
    "  PgUp, PgDn     turn the review's pages (the mouse wheel too)\n"
    "  Tab            from the verdict to every creature ranked, and back\n"
    "  F1             open or close the credits\n"
    "  F11            switch between the window over the whole screen and an\n"
    "                 ordinary one; the next start opens it as it was left\n"
    "  Escape         close the credits; back from the ranking to the verdict;\n"
    "                 with answers given or a verdict not saved, ask before\n"
    "                 quitting; else quit\n"
    "  Ctrl+S         save the verdict (or its ranking) as a 1280x704 PNG without\n"
    "                 the buttons in the pictures folder (when it refuses: home,\n"
    "                 then the temporary folder)\n"
    "\n"
    "Mouse: the back button or a right click takes back the last answer; drag\n"
    "the caption bar to move the ordinary window.\n"
    "\n"
    "Exit status: 0 done; 1 no display, no data root found, the interface could\n"
    "not be brought up, or the help or version could not be written; 2 usage error.\n";

enum class Option { kTest, kData, kExitAfterFirstFrame, kHelp, kVersion };

struct OptionRule {
  std::string_view name;  // with its leading dashes
  Option option;
  bool takes_value;
};

// find_rule compares whole names, so an abbreviation such as "--ver" is an unknown option. "-h"
// and "--help" are two rules for the same Option.
constexpr OptionRule kRules[] = {
    {"--test", Option::kTest, true},
    {"--data", Option::kData, true},
    {"--exit-after-first-frame", Option::kExitAfterFirstFrame, false},
    {"--help", Option::kHelp, false},
    {"-h", Option::kHelp, false},
    {"--version", Option::kVersion, false},
};

const OptionRule* find_rule(std::string_view name) {
  for (const OptionRule& rule : kRules)
    if (name == rule.name) return &rule;
  return nullptr;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A null entry in argv reads as an empty argument, which then counts as an unexpected one.
std::string_view argument(std::span<const char* const> args, std::size_t i) { return args[i] ? args[i] : ""; }

// A lone "-" is not an option; the loop reports it as an unexpected argument.
bool is_option(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// Takes a test word that the configuration's use_calculator would accept, in
// lower case; returns an error sentence, or "" when taken.
std::string take_test(std::string_view word, CommandLine& out) {
  // The word goes to apply_variant exactly as typed, on a scratch Settings so that no real
  // settings change. It is lower-cased only after it is accepted, so the stored test is always
  // lower case.
  std::string lower(word);
  Settings scratch;
  if (!apply_variant(scratch, lower.c_str()))
    return "--test " + quoted(word) + " is not a test: choose varno, alt_varno, selka or vesk";
  for (char& c : lower) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  out.test = std::move(lower);
  return {};
}

// Takes a folder holding intf_gfx/, as given; returns an error sentence, or "" when taken.
std::string take_data_root(std::string_view dir, CommandLine& out) {
  // The path is stored as given, relative or not, and is not made absolute.
  std::filesystem::path path(dir);
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  // A name too long, a folder on the way that may not be entered: the
  // system's own words, since the folder may well exist.
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
    return "--data " + quoted(dir) + " cannot be looked at: " + error.message();
  // When the path or one of its parent folders is missing, status reports not-found with no error
  // kept, so the "does not exist" sentence covers both cases.
  if (!std::filesystem::exists(status)) return "--data " + quoted(dir) + " does not exist";
  if (!std::filesystem::is_directory(status)) return "--data " + quoted(dir) + " is not a folder";
  // Any error while looking at intf_gfx/ counts as no folder.
  if (!std::filesystem::is_directory(path / "intf_gfx", error))
    return "--data " + quoted(dir) + " has no intf_gfx/ folder: not a data root";
  out.data_root = std::move(path);
  return {};
}

std::string apply_option(Option option, std::string_view value, CommandLine& out) {
  switch (option) {
    case Option::kTest: return take_test(value, out);
    case Option::kData: return take_data_root(value, out);
    case Option::kExitAfterFirstFrame: out.exit_after_first_frame = true; break;
    case Option::kHelp: out.help = true; break;
    case Option::kVersion: out.version = true; break;
  }
  return {};
}

// Reads the option at args[i], and its value from the next argument when it
// takes one (advancing i); returns an error sentence, or "" when applied.
std::string read_option(std::span<const char* const> args, std::size_t& i, CommandLine& out) {
  std::string_view arg = argument(args, i);
  // Only arguments beginning with "--" are split at '='. "--test=selka" gives the name "--test"
  // and the value "selka"; "-h=1" stays whole and is an unknown option.
  std::size_t equals = arg.substr(0, 2) == "--" ? arg.find('=') : std::string_view::npos;
  std::string_view name = arg.substr(0, equals);
  const OptionRule* rule = find_rule(name);
  if (!rule) return "unknown option " + quoted(name);
  std::string_view value;
  if (!rule->takes_value) {
    // A flag written with '=' is refused, even with nothing after the '=', as in "--help=".
    if (equals != std::string_view::npos) return std::string(name) + " takes no value";
  } else if (equals != std::string_view::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < args.size()) {
    value = argument(args, ++i);
  }
  // An empty value, whether from "--data=" or a missing last argument, is refused before take_test
  // or take_data_root runs.
  if (rule->takes_value && value.empty()) return std::string(name) + " needs a value";
  return apply_option(rule->option, value, out);
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  // With no arguments, or a null argv, the result is the default options with an empty error.
  if (!argv || argc < 2) return parsed;
  std::span<const char* const> args(argv + 1, static_cast<std::size_t>(argc - 1));
  bool options_ended = false;
  // Each applied option overwrites the one before it, so a repeated option keeps its last value;
  // the first error ends the walk.
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    std::string_view arg = argument(args, i);
    // No positional arguments are taken, so after "--" every argument is unexpected, even a second
    // "--".
    if (!options_ended && arg == "--")
      options_ended = true;
    else if (!options_ended && is_option(arg))
      parsed.error = read_option(args, i, parsed.options);
    else
      parsed.error = "unexpected argument " + quoted(arg);
  }
  return parsed;
}

std::string usage_text() { return kUsage; }

std::string usage_error_text(const std::string& error) {
  return "vorlix: " + error + "\nTry 'vorlix --help' for the options.\n";
}

std::string version_text() { return std::string("vorlix ") + VORLIX_VERSION + "\n"; }

}  // namespace vorlix

// The program's command line: which test to play, where the data is, and the
// requests answered without a window (help, version).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorlix {

struct CommandLine {
  std::optional<std::string> test;                 // "varno", "alt_varno", "selka" or "vesk"
  std::optional<std::filesystem::path> data_root;  // --data DIR
  bool exit_after_first_frame = false;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // empty when the command line is valid; else one plain sentence
};

// Reads argv[1..argc-1] ("--name value", "--name=value", flags; a repeated
// option: the last one wins; "--" ends the options). The test word is kept in
// lower case. Never fails hard: an unknown option, a missing or bad value, or a
// --data folder without intf_gfx/ gives error, and options is then incomplete.
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The usage text that --help prints, ending in a newline.
std::string usage_text();

// What a usage error prints on stderr: "vorlix: <error>" and a line that
// points at --help, so that the error stays on a small terminal's screen.
std::string usage_error_text(const std::string& error);

// "vorlix <VORLIX_VERSION>\n"
std::string version_text();

}  // namespace vorlix

// Command-line options of the vorlix-kb subcommands: "--name value",
// "--name=value" and flags.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>

namespace vorlix::kb {

struct OptionRule {
  const char* name;  // with its leading dashes, "--root"
  bool takes_value;
};

struct Options {
  std::map<std::string, std::string> values;  // by option name; a flag maps to ""

  bool has(const std::string& name) const { return values.count(name) > 0; }
  const std::string* get(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
  }
};

// Parses args against rules; a later repeat of an option wins. Returns an
// error sentence for an unknown option, a missing value, a value given to a
// flag, or an argument that is no option; out is then incomplete.
std::optional<std::string> parse_options(std::span<char* const> args, std::span<const OptionRule> rules,
                                         Options& out);

}  // namespace vorlix::kb

/*
 * Parses a subcommand's arguments left to right into Options.values. Each name, up to any '=', is
 * matched exactly against the rules, and parsing stops at the first error.
 */
#include "options.h"

#include <string_view>

namespace vorlix::kb {

namespace {

const OptionRule* find_rule(std::span<const OptionRule> rules, std::string_view name) {
  for (const OptionRule& rule : rules)
    if (name == rule.name) return &rule;
  return nullptr;
}

}  // namespace

std::optional<std::string> parse_options(std::span<char* const> args, std::span<const OptionRule> rules,
                                         Options& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Positional words and single-dash forms such as "-h" are rejected here.
    if (arg.substr(0, 2) != "--") return "unexpected argument '" + std::string(arg) + "'";
    std::size_t equals = arg.find('=');
    // Without '=' the whole argument is the name; "--root=data" gives name "--root" and value
    // "data".
    std::string_view name = arg.substr(0, equals);
    const OptionRule* rule = find_rule(rules, name);
    if (!rule) return "unknown option '" + std::string(name) + "'";
    if (!rule->takes_value) {
      if (equals != std::string_view::npos) return std::string(name) + " takes no value";
      // A flag is stored as an empty string, so has() finds it.
      out.values[std::string(name)] = "";
    } else if (equals != std::string_view::npos) {
      out.values[std::string(name)] = std::string(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      // In "--root data" the next argument is taken as the value even if it starts with "--".
      out.values[std::string(name)] = args[++i];
    } else {
      return std::string(name) + " needs a value";
    }
  }
  return std::nullopt;
}

}  // namespace vorlix::kb

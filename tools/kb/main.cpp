// vorlix-kb: the knowledge-base tool. Loads a data root with the program's
// own code and shows what the program would compute from it.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "commands.h"
#include "session.h"

namespace {

// run receives only the arguments after the command's name.
struct Command {
  const char* name;
  const char* summary;
  int (*run)(std::span<char* const> args);
};

// The order here is the order of the usage listing; main picks an entry by exact match of argv[1].
constexpr Command kCommands[] = {
    {"verdict", "run one questionnaire with given answers and show the verdict", vorlix::kb::run_verdict},
    {"dump", "show the loaded tables: groups, properties, creatures, questions", vorlix::kb::run_dump},
    {"check", "report what the readers pass over and what will look wrong", vorlix::kb::run_check},
    {"stats", "play the test with random respondents and show its balance", vorlix::kb::run_stats},
};

std::string usage() {
  std::string text =
      "usage: vorlix-kb COMMAND [OPTIONS]\n"
      "\n"
      "Loads the knowledge base of a data root as the program does.\n"
      "\n"
      "Commands:\n";
  // Names are padded to a column of width 10, so "verdict" gets three spaces before its summary.
  for (const Command& c : kCommands) text += "  " + std::string(c.name) + std::string(10 - std::strlen(c.name), ' ') + c.summary + "\n";
  text += "\nRun 'vorlix-kb COMMAND --help' for the options of a command.\n"
          "Exit status: 0 done, 1 findings (check), 2 usage or I/O error.\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vorlix::kb;
  // With no command at all, the usage goes to stderr and the exit status is 2.
  if (argc < 2) {
    std::fputs(usage().c_str(), stderr);
    return kExitUsage;
  }
  // Help that was asked for goes to stdout with status 0, or 2 when stdout cannot be written.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    return write_stdout(usage()) ? kExitClean : kExitUsage;
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(std::span<char* const>(argv + 2, argc - 2));
  std::fprintf(stderr, "vorlix-kb: unknown command '%s' (see vorlix-kb --help)\n", argv[1]);
  return kExitUsage;
}

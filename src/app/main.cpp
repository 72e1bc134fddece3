// Vorlix: reads its command line, finds its data, opens the main window and
// runs it. Exit codes: 0 done (also after --help and --version, and when a
// hang-up, interrupt or termination signal ends it), 1 no display or a failed
// bring-up, 2 a usage error.
#include <cstdio>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/data_root.h"
#include "app/main_window.h"
#include "app/stop_signals.h"

int main(int argc, char** argv) {
  vorlix::catch_stop_signals();
  const vorlix::ParsedCommandLine parsed = vorlix::parse_command_line(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorlix: %s\n\n%s", parsed.error.c_str(), vorlix::usage_text().c_str());
    return 2;
  }
  const vorlix::CommandLine& command = parsed.options;
  if (command.help) return std::fputs(vorlix::usage_text().c_str(), stdout) < 0 ? 1 : 0;
  if (command.version) return std::fputs(vorlix::version_text().c_str(), stdout) < 0 ? 1 : 0;

  vorlix::WindowOptions options;
  options.data_root = command.data_root ? *command.data_root : vorlix::find_data_root(argv[0]);
  options.test = command.test ? command.test->c_str() : nullptr;
  options.exit_after_first_frame = command.exit_after_first_frame;
  vorlix::MainWindow window(std::move(options));
  if (!window.ok()) {
    if (window.error().empty()) return 0;  // stopped by a signal while loading
    std::fprintf(stderr, "vorlix: %s\n", window.error().c_str());
    return 1;
  }
  return window.Run();
}

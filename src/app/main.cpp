// Vorlix: reads its command line, finds its data, opens the main window and
// runs it. Exit codes: 0 done (also after --help and --version, and when a
// hang-up, interrupt or termination signal ends it); 1 no display, no data
// root found, a failed bring-up, or help or version that could not be
// written; 2 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/data_root.h"
#include "app/desktop_platform.h"
#include "shell/main_window.h"
#include "shell/stop_signals.h"

namespace {

// Writes text on stdout and flushes it, so that a failed write (a full disk,
// a closed stdout) is seen here and not lost at exit. Returns the exit code:
// 0 written, 1 not (said on stderr).
int print(const std::string& text, const char* what) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int error = errno;
  std::fprintf(stderr, "vorlix: cannot write the %s: %s\n", what, error ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::catch_stop_signals();
  const vorlix::ParsedCommandLine parsed = vorlix::parse_command_line(argc, argv);
  if (!parsed.error.empty()) {
    std::fputs(vorlix::usage_error_text(parsed.error).c_str(), stderr);
    return 2;
  }
  const vorlix::CommandLine& command = parsed.options;
  if (command.help) return print(vorlix::usage_text(), "help");
  if (command.version) return print(vorlix::version_text(), "version");

  vorlix::WindowOptions options;
  if (command.data_root) {
    options.data_root = *command.data_root;
  } else {
    const vorlix::DataRootSearch search =
        vorlix::find_data_root(vorlix::current_folder(), vorlix::program_folder(argc > 0 ? argv[0] : "vorlix"));
    if (!search.found) {
      std::fprintf(stderr, "vorlix: %s\n", vorlix::no_data_root_message(search).c_str());
      return 1;
    }
    options.data_root = *search.found;
  }
  options.test = command.test ? command.test->c_str() : nullptr;
  options.exit_after_first_frame = command.exit_after_first_frame;
  // For comparing the two renderers: VORLIX_RENDERER=gles draws through the
  // browser edition's OpenGL ES 2 renderer.
  bool gles = false;
  if (const char* renderer = std::getenv("VORLIX_RENDERER"); renderer != nullptr && *renderer != 0) {
    gles = std::strcmp(renderer, "gles") == 0;
    if (!gles && std::strcmp(renderer, "gl") != 0)
      std::fprintf(stderr, "vorlix: VORLIX_RENDERER is '%s', neither 'gl' nor 'gles'; drawing with 'gl'\n", renderer);
  }
  vorlix::DesktopPlatform platform(gles);
  options.platform = &platform;
  vorlix::MainWindow window(std::move(options));
  if (!window.ok()) {
    if (window.error().empty()) return 0;  // stopped by a signal while loading
    std::fprintf(stderr, "vorlix: %s\n", window.error().c_str());
    return 1;
  }
  return window.Run();
}

// Vorlix: finds its data, opens the main window and runs it. The exit code
// is 0 in every case.
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/data_root.h"
#include "app/main_window.h"

int main(int argc, char** argv) {
  vorlix::WindowOptions options;
  options.data_root = vorlix::find_data_root(argv[0]);
  // For measurements and smoke tests: stop once the first frame is shown.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--exit-after-first-frame") == 0) options.exit_after_first_frame = true;
  vorlix::MainWindow window(std::move(options));
  if (!window.ok()) std::fprintf(stderr, "vorlix: %s\n", window.error().c_str());
  return window.Run();
}

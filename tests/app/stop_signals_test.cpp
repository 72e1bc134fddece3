// A stop signal that arrives while the program loads its data: the window is
// never opened and nothing is reported. The note of a signal lasts for the
// process, so this is the only test in its process that raises one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>

#include "app/desktop_platform.h"
#include "shell/main_window.h"
#include "shell/stop_signals.h"

namespace vorlix {
namespace {

TEST(StopSignals, OneDuringLoadingOpensNoWindow) {
  catch_stop_signals();
  ASSERT_FALSE(stop_requested());
  std::raise(SIGHUP);  // caught: the process goes on
  ASSERT_TRUE(stop_requested());
  DesktopPlatform platform;
  WindowOptions options;
  options.platform = &platform;
  options.data_root = "no-such-data-root";
  MainWindow window(options);
  EXPECT_FALSE(window.ok());
  EXPECT_EQ(window.error(), "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the video system was not started";
}

}  // namespace
}  // namespace vorlix

// A stop signal that arrives while the program loads its data: the window is
// never opened and nothing is reported; a picture decode that asks for the
// signal ends at once. The note of a signal lasts for the
// process, so this is the only test in its process that raises one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>

#include "app/desktop_platform.h"
#include "shell/main_window.h"
#include "shell/stop_signals.h"
#include "toolkit/textures.h"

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

  MainGraphic loader;
  loader.terms.stop = stop_requested;
  EXPECT_FALSE(loader.LoadJpeg(VORLIX_SHIPPED_DATA "/pictures/dragon.jpg"));
  EXPECT_EQ(loader.terms.fault, PictureFault::kStopped);
  EXPECT_EQ(loader.terms.width, 512) << "the header was read";
}

}  // namespace
}  // namespace vorlix

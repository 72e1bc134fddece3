// The real program's window under a window manager (openbox, which honours
// the request to move a window that a borderless window sends when its
// caption bar is dragged). Runs under tests/toolkit/gl/with_xvfb.sh;
// VORLIX_PROGRAM names the binary, VORLIX_SHIPPED_DATA the data folder.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "e2e_session.h"

namespace vorlix::e2e {
namespace {

// The top-left corner of the program's window on the screen; nullopt when
// xdotool finds no such window.
std::optional<std::pair<int, int>> window_position() {
  const Outcome run = run_command({"xdotool", "search", "--name", "^Vorlix$", "getwindowgeometry", "--shell"});
  std::istringstream lines(run.out);
  std::optional<int> x, y;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
  }
  if (run.status != 0 || !x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

// Whether a window manager has taken the screen (it names itself on the root window).
bool manager_running() {
  const Outcome run = run_command({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
  return run.status == 0 && run.out.find("window id") != std::string::npos;
}

// The pointer pressed on the caption bar and moved by (dx, dy) in steps,
// then released: the window follows it. A press beside the bar, on the
// background, moves nothing.
TEST(Window, DraggingTheCaptionBarMovesIt) {
  Program manager("openbox", fs::temp_directory_path(), {"--sm-disable"});
  ASSERT_TRUE(manager.started());
  for (int i = 0; i < 100 && !manager_running(); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(manager_running()) << "openbox did not take the screen";
  Session s("");
  ASSERT_TRUE(s.start());
  const std::optional<std::pair<int, int>> before = window_position();
  ASSERT_TRUE(before.has_value()) << "no window named Vorlix";

  // From client pixel (x, y) of the window at (wx, wy).
  auto drag = [&](std::pair<int, int> window, int x, int y, int dx, int dy) {
    const auto [wx, wy] = window;
    ASSERT_TRUE(xdotool({"mousemove", std::to_string(wx + x), std::to_string(wy + y), "mousedown", "1"}));
    std::this_thread::sleep_for(200ms);
    for (int step = 1; step <= 4; ++step) {
      ASSERT_TRUE(xdotool({"mousemove", std::to_string(wx + x + dx * step / 4), std::to_string(wy + y + dy * step / 4)}));
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(300ms);
  };

  // Logical (300, 16): on the caption bar, over its text; the pointer stays
  // on the screen all the way.
  Mirror& m = s.mirror();
  drag(*before, m.pixel_x(300), m.pixel_y(16), 150, 100);
  const std::optional<std::pair<int, int>> after = window_position();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->first - before->first, 150);
  EXPECT_EQ(after->second - before->second, 100);

  // Logical (300, 40): the background just below the bar.
  drag(*after, m.pixel_x(300), m.pixel_y(40), -100, -50);
  EXPECT_EQ(window_position(), after) << "a drag on the background moved the window";
}

}  // namespace
}  // namespace vorlix::e2e

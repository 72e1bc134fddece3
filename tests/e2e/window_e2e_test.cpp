// The real program's window under a window manager (openbox, which honours
// the request to move a window that a borderless window sends when its
// caption bar is dragged, and maximises and restores a window when asked
// through _NET_WM_STATE as a task bar asks). Runs under
// tests/toolkit/gl/with_xvfb.sh; VORLIX_PROGRAM names the binary,
// VORLIX_SHIPPED_DATA the data folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "e2e_session.h"
#include "shell/interface_rect.h"

namespace vorlix::e2e {
namespace {

// Where the program's window is on the screen and its size.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// The program's window as xdotool finds it; nullopt when there is none.
std::optional<std::pair<unsigned long, Geometry>> find_window() {
  const Outcome run = run_command({"xdotool", "search", "--name", "^Vorlix$", "getwindowgeometry", "--shell"});
  std::istringstream lines(run.out);
  std::optional<unsigned long> id;
  std::optional<int> x, y, width, height;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "WINDOW") id = std::stoul(value);
    if (name == "X") x = std::stoi(value);
    if (name == "Y") y = std::stoi(value);
    if (name == "WIDTH") width = std::stoi(value);
    if (name == "HEIGHT") height = std::stoi(value);
  }
  if (run.status != 0 || !id || !x || !y || !width || !height) return std::nullopt;
  return std::pair{*id, Geometry{*x, *y, *width, *height}};
}

std::optional<Geometry> window_geometry() {
  const auto found = find_window();
  return found ? std::optional<Geometry>(found->second) : std::nullopt;
}

// Whether the window manager draws a frame around the window: the
// _NET_FRAME_EXTENTS it sets are not all 0.
bool framed(unsigned long window) {
  const Outcome run = run_command({"xprop", "-id", std::to_string(window), "_NET_FRAME_EXTENTS"});
  const std::size_t equals = run.out.find('=');
  if (run.status != 0 || equals == std::string::npos) return false;
  return run.out.find_first_of("123456789", equals) != std::string::npos;
}

// Asks the window manager to maximise the window or to let it go, as a task
// bar or a title bar's button does.
void ask_maximised(unsigned long window, bool maximised) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = maximised ? 1 : 0;  // add, remove
  event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XCloseDisplay(display);
}

// Waits (10 s at most) until the condition holds; whether it did.
bool comes_to_pass(const std::function<bool()>& condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return condition();
}

// Whether a window manager has taken the screen (it names itself on the root window).
bool manager_running() {
  const Outcome run = run_command({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
  return run.status == 0 && run.out.find("window id") != std::string::npos;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(manager_.started());
    ASSERT_TRUE(comes_to_pass(manager_running)) << "openbox did not take the screen";
  }

  // The pointer pressed at (x, y) of the screen and moved by (dx, dy) in
  // steps, then released.
  static void drag(int x, int y, int dx, int dy) {
    ASSERT_TRUE(xdotool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    std::this_thread::sleep_for(200ms);
    for (int step = 1; step <= 4; ++step) {
      ASSERT_TRUE(xdotool({"mousemove", std::to_string(x + dx * step / 4), std::to_string(y + dy * step / 4)}));
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(300ms);
  }

  Program manager_{"openbox", fs::temp_directory_path(), {"--sm-disable"}};
};

// The window over the whole area has nowhere to go but partly off the
// screen: its caption bar does not drag it.
TEST_F(Window, TheFullAreaWindowStaysPut) {
  Session s("");
  ASSERT_TRUE(s.start());
  const std::optional<Geometry> before = window_geometry();
  ASSERT_TRUE(before.has_value()) << "no window named Vorlix";
  EXPECT_EQ(*before, (Geometry{0, 0, s.shot().width, s.shot().height}));
  // Logical (300, 16): on the caption bar, over its text.
  Mirror& m = s.mirror();
  drag(before->x + m.pixel_x(300), before->y + m.pixel_y(16), 150, 100);
  EXPECT_EQ(window_geometry(), before);
}

// F11 gives an ordinary framed window of two thirds of the screen, which its
// caption bar moves; the window manager's maximise gives the full-area window
// again, its restore the ordinary one. The next start opens it as it was left.
TEST_F(Window, F11AndTheWindowManagerSwitchTheMode) {
  testing::TempDir config;
  Start how;
  how.environment = {{"XDG_CONFIG_HOME", config.path().string()}};
  Geometry ordinary;
  {
    Session s("", how);
    ASSERT_TRUE(s.start());
    const auto found = find_window();
    ASSERT_TRUE(found.has_value()) << "no window named Vorlix";
    const unsigned long id = found->first;
    const Geometry full{0, 0, s.shot().width, s.shot().height};
    EXPECT_EQ(found->second, full);
    EXPECT_FALSE(framed(id));

    // Two thirds of the screen's width in the interface's proportions.
    const Box box = s.mirror().interface_box();
    const int interface_width = box.x1 - box.x0, interface_height = box.y1 - box.y0;
    const int width = full.width * 2 / 3, height = (width * interface_height + interface_width / 2) / interface_width;
    ASSERT_TRUE(xdotool({"key", "F11"}));
    ASSERT_TRUE(comes_to_pass([&] {
      const std::optional<Geometry> now = window_geometry();
      return now && now->width == width && now->height == height && framed(id);
    })) << "F11 gave " << window_geometry().value_or(Geometry{}) << ", framed: " << framed(id);

    // Logical (300, 16) of the ordinary window: on the caption bar.
    ordinary = *window_geometry();
    const InterfaceRect r = fit_interface(ordinary.width, ordinary.height, interface_width, interface_height);
    Mirror& m = s.mirror();
    const int bar_x = r.x + (m.pixel_x(300) - box.x0) * r.width / interface_width;
    const int bar_y = r.y + (m.pixel_y(16) - box.y0) * r.height / interface_height;
    drag(ordinary.x + bar_x, ordinary.y + bar_y, 100, 80);
    const std::optional<Geometry> moved = window_geometry();
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, (Geometry{ordinary.x + 100, ordinary.y + 80, width, height})) << "from " << ordinary;
    ordinary = *moved;

    ask_maximised(id, true);
    EXPECT_TRUE(comes_to_pass([&] { return window_geometry() == full && !framed(id); }))
        << "maximised: " << window_geometry().value_or(Geometry{}) << ", framed: " << framed(id);
    drag(m.pixel_x(300), m.pixel_y(16), 150, 100);
    EXPECT_EQ(window_geometry(), full) << "the maximised window's caption bar moved it";

    ask_maximised(id, false);
    EXPECT_TRUE(comes_to_pass([&] {
      const std::optional<Geometry> now = window_geometry();
      return now && now->width == width && now->height == height && framed(id);
    })) << "restored: " << window_geometry().value_or(Geometry{}) << ", framed: " << framed(id);

    // F11 twice: over the whole screen, where its frame was, and back.
    ASSERT_TRUE(xdotool({"key", "F11"}));
    EXPECT_TRUE(comes_to_pass([&] { return window_geometry() == full && !framed(id); }))
        << "F11 gave " << window_geometry().value_or(Geometry{}) << ", framed: " << framed(id);
    ASSERT_TRUE(xdotool({"key", "F11"}));
    EXPECT_TRUE(comes_to_pass([&] {
      const std::optional<Geometry> now = window_geometry();
      return now && now->width == width && now->height == height && framed(id);
    })) << "F11 again gave " << window_geometry().value_or(Geometry{}) << ", framed: " << framed(id);

    ASSERT_TRUE(xdotool({"key", "Escape"}));
    std::string how_it_ended;
    EXPECT_EQ(s.program().wait_exit(10s, how_it_ended), std::optional<int>(0)) << how_it_ended;
  }
  std::ifstream kept(config.path() / "vorlix/choices", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
            "window windowed:" + std::to_string(ordinary.width) + "x" + std::to_string(ordinary.height) + "\n");

  Session again("", how);
  ASSERT_TRUE(again.start());
  const auto found = find_window();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->second.width, ordinary.width);
  EXPECT_EQ(found->second.height, ordinary.height);
  EXPECT_TRUE(comes_to_pass([&] { return framed(found->first); }));
}

}  // namespace
}  // namespace vorlix::e2e

// The program's main window in-process under Xvfb, with helpers to click
// its widgets by client pixel, let the timer run, and read back what is on
// the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_platform.h"
#include "fixtures.h"
#include "shell/main_window.h"

namespace vorlix::testing {

inline std::filesystem::path shipped_data() { return VORLIX_SHIPPED_DATA; }

// A data root over the shipped database (or another one), pictures and
// interface pictures, with a configuration of its own: the shipped one (or
// none) plus `extra`.
class DataRoot {
 public:
  explicit DataRoot(const std::string& extra = "", bool shipped_config = true,
                    const std::filesystem::path& database = {});
  const std::filesystem::path& path() const { return dir_.path(); }
  // Replaces a file of the root by the given bytes (the link to the shipped
  // folder becomes a copy first).
  void replace(const std::string& relative, const std::vector<unsigned char>& bytes);
  void remove(const std::string& relative);

 private:
  void own_folder(const std::string& folder);
  TempDir dir_;
};

struct Message {
  std::string title, text;
};

// The variables the desktop platform looks up (HOME, TMPDIR,
// XDG_CONFIG_HOME, ...); nothing else of the process's environment reaches it.
using Environment = std::map<std::string, std::string>;

// A window of a fixed client size whose message boxes and links are recorded.
class WindowRig {
 public:
  // Ctrl+S saves into `pictures` when given, else into the user's pictures
  // folder. `gles`: the window draws through the OpenGL ES 2 renderer.
  // `environment`: what the platform sees; empty: a home folder and a
  // temporary folder of the rig's own (home_folder(), below user_dir). A
  // width or height of 0 opens the window over the display's usable area as
  // the choices in the environment's configuration folder say.
  explicit WindowRig(const std::filesystem::path& root, int width = 1280, int height = 704,
                     int refuse_stage = -1, const std::filesystem::path& pictures = {}, bool gles = false,
                     Environment environment = {});

  MainWindow& operator*() { return *window; }
  MainWindow* operator->() { return window.get(); }

  // Paints the first frame, which brings the interface up, and lets the
  // timer settle on the introduction.
  void bring_up();
  // The same, then Enter: the first question of a run.
  void start_run();
  // Left click in the middle of the first line of a visible widget.
  void click(const wText& widget, int sdl_button = SDL_BUTTON_LEFT);
  // Ticks until no repaint or screen change is pending (bounded).
  void settle();
  // Presses a key (an SDL scancode) with the modifiers held, key_interval_ms
  // on the window's clock after the key before.
  void key(SDL_Scancode key, std::uint16_t modifiers = KMOD_NONE);
  // The client pixel whose logical position is (x, y).
  int pixel_x(double x) const;
  int pixel_y(double y) const;
  // What the window shows now, RGBA rows from the top.
  std::vector<unsigned char> screen();
  // Saves the screen as <VORLIX_SNAPSHOTS>/<name>.png when that is set.
  void snapshot(const std::string& name);

  std::vector<Message> messages;
  std::function<void()> on_message;  // runs inside the message box, after it is recorded
  std::vector<std::string> links;
  std::uint64_t now_ms = 0;  // the window's clock, moved on by each key
  std::uint64_t key_interval_ms = 1000;  // a person's pace
  TempDir user_dir;  // the home and temporary folders when no environment is given; outlives the window
  std::filesystem::path home_folder() const { return user_dir.path() / "home"; }
  std::unique_ptr<DesktopPlatform> platform;  // outlives the window
  std::unique_ptr<MainWindow> window;
};

}  // namespace vorlix::testing

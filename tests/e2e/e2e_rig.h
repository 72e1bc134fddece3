// The real program under a private X server, driven from outside: started
// as a child process from a data root of its own, clicked with xdotool,
// looked at through screenshots of the root window.
//
// Where the widgets stand comes from a mirror: the program's own interface
// and questionnaire flow, built without a window over the same data root and
// fed the same mouse events, so the click positions follow the program's
// layout rules and its configuration instead of numbers written here.
#pragma once

#include <sys/types.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "flow/flow.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "shell/interface.h"
#include "shell/interface_rect.h"
#include "toolkit/renderer.h"
#include "toolkit/ui_state.h"

namespace vorlix::e2e {

// ---------------------------------------------------------------- pictures

// A pixel rectangle, right and bottom edges excluded.
struct Box {
  int x0, y0, x1, y1;
  int area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0; }
};

// One screenshot: RGB rows from the top.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
  bool operator==(const Shot& other) const = default;
  // Pixels of the box (clipped to the shot) within `tolerance` of the colour on every channel.
  int count_near(const Box& box, Rgba color, int tolerance) const;
  // The mean absolute difference per channel between the box here and in `other`.
  double difference(const Shot& other, const Box& box) const;
  // The standard deviation of the box's brightness: near 0 for a flat area.
  double spread(const Box& box) const;
  // Saves the shot as <VORLIX_SNAPSHOTS>/<name>.png when that is set.
  void save(const std::string& name) const;
};

// ---------------------------------------------------------------- X server

// The display named by DISPLAY; screenshots of its root window.
class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool ok() const { return display_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Shot capture() const;

 private:
  Display* display_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// A screen of one colour: the empty server before a window appears.
bool flat(const Shot& shot);

// How a still screen is waited for: it must stay the same for `quiet`; it
// is captured every `poll`, for at most `timeout`.
struct StillWait {
  std::chrono::milliseconds quiet, poll, timeout;
};

// Captures the screen until it has stayed the same for wait.quiet, is not
// flat and, when unlike is given, differs from *unlike; returns it. After
// wait.timeout returns nullopt, with the last screen seen in *last_seen
// when that is given.
std::optional<Shot> wait_still(const Screen& screen, const Shot* unlike, const StillWait& wait,
                               Shot* last_seen = nullptr);

// Changes to a child's environment: a variable set to a value, or unset.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs xdotool with the arguments; false when it cannot run or fails.
bool xdotool(const std::vector<std::string>& arguments);

// What a command printed and how it ended.
struct Outcome {
  std::optional<int> status;  // the exit code; nullopt when killed or ended by a signal
  std::string out, err;
};

// Runs a command to its end (killed after `timeout`), with the environment changed as given.
Outcome run_command(const std::vector<std::string>& command, const Environment& environment = {},
                    std::chrono::milliseconds timeout = std::chrono::seconds(30));

// ---------------------------------------------------------------- the program

// The program as a child process, started in `cwd` with the arguments and
// the environment changed as given, through `wrapper` when given; killed if
// still running when the object goes.
class Program {
 public:
  Program(const std::filesystem::path& executable, const std::filesystem::path& cwd,
          const std::vector<std::string>& arguments = {}, const Environment& environment = {},
          const std::vector<std::string>& wrapper = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends the signal to the program while it runs.
  void signal(int number);
  bool running();
  // Waits for the exit; the exit code, or nullopt if it ran past the timeout
  // or ended by a signal (then `how` says which).
  std::optional<int> wait_exit(std::chrono::milliseconds timeout, std::string& how);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;  // the raw wait status once reaped
};

// ---------------------------------------------------------------- the mirror

// Draws nothing; textures get names so that every picture counts as loaded.
class NullRenderer final : public Renderer {
 public:
  void bind_texture(std::uint32_t) override {}
  void set_color(Rgba) override {}
  void draw_quad(const Vertex (&)[4]) override {}
  void set_blending(bool) override {}
  std::uint32_t create_texture(const unsigned char*, int, int, int) override { return ++last_; }
  void delete_texture(std::uint32_t) override {}

 private:
  std::uint32_t last_ = 0;
};

// The program's interface and flow without a window, over a data root and
// a client size, brought up as the program brings up its own.
class Mirror {
 public:
  // `variant`, when given, overrides the test the configuration selects.
  Mirror(const std::filesystem::path& data_root, int client_width, int client_height,
         const char* variant = nullptr);
  ~Mirror();
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  // Whether the bring-up went through (all stages and pictures).
  bool ok() const { return ok_; }

  // The program's mouse handlers, at client pixels.
  void move(int px, int py);
  void press(int px, int py);
  void release(int px, int py);
  // A key of the program, through the flow as the window hands it on; then settles.
  void key(Key key, int number = 0);
  // Waits, before a key is pressed, as long as a person would: the program
  // takes the main button's key pressed again within kRepeatGuardMs of a
  // screen change it made for one meant for the screen that is gone, and a
  // verdict reached from the review holds its main button a moment.
  void pace(Key key);
  // What the timer does until no screen change is pending.
  void settle();

  // The client pixel inside which a logical position lies.
  int pixel_x(double x) const;
  int pixel_y(double y) const;
  // Where the interface shows on the screen, in client pixels.
  Box interface_box() const;
  // A widget's box in client pixels.
  Box box(const wText& widget) const;
  // The inner picture area of a screen, in client pixels.
  Box picture_box(const wScreen& screen) const;
  // Whether any visible text widget lies under the client pixel.
  bool covered(int px, int py) const;

  const Widgets& w() const { return interface_.widgets(); }
  const Configuration& config() const { return config_; }
  const Flow& flow() const { return *flow_; }
  const Questionnaire& questionnaire() const { return *q_; }
  bool closed() const { return closed_; }

 private:
  CtlEvent event(std::int32_t kind, int px, int py) const;
  ORVCTL_Base* input_target();
  void wait_out_hold();

  NullRenderer renderer_;
  UiState ui_;
  Configuration config_;
  std::unique_ptr<KnowledgeBase> kb_;
  std::unique_ptr<Questionnaire> q_;
  std::unique_ptr<UiHost> host_;
  Interface interface_;
  std::unique_ptr<Flow> flow_;
  InterfaceRect rect_;
  std::chrono::steady_clock::time_point last_main_key_{};
  bool ok_ = false;
  bool closed_ = false;
};

}  // namespace vorlix::e2e

// The program's cost of one frame, beside the yardstick's frame of 3000
// textured quads: the introduction, the first question and a verdict, at
// 1280x800 and 1920x1080, with Mesa's software renderer.
//
// Each size gets a private Xvfb server of that size, started here; the
// window covers it, as the program's window covers the display. In every
// run the yardstick draws 50 frames in that server first (its median ms per
// frame), then 50 of the program's frames are timed as the yardstick times
// its own: from the frame's first GL call to after the swap and glFinish.
// Back to back, both see the same load from the rest of the machine. Each
// run reports its median frame and its ratio to the yardstick's (target: at
// most 0.8); with repetitions, take the median of the ratios. Each frame is
// measured through the desktop's OpenGL 1.1 renderer and, labelled "/gles",
// through the browser edition's OpenGL ES 2 renderer in an ES 2 context.
// Last, the read-back of the backdrop's coarse level that colours the bars,
// through each renderer.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_platform.h"
#include "shell/main_window.h"
#include "toolkit/gl_renderer.h"
#include "toolkit/gles_renderer.h"
#include "toolkit/textures.h"

namespace {

using namespace vorlix;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 800}, {1920, 1080}};

enum class Screen { kIntroduction, kQuestion, kVerdict };

// ---------------------------------------------------------------- child processes

// Runs a command to its end with stdout captured; nullopt if it fails.
std::optional<std::string> output_of(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr) text += chunk.data();
  return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

// A private Xvfb server of one size; DISPLAY points at it while it lives.
class Xvfb {
 public:
  explicit Xvfb(Size size) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server goes with the benchmark, also when a signal ends it.
      if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
      close(fds[0]);
      const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
      const std::string fd = std::to_string(fds[1]);
      std::freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);  // written once it accepts clients
    close(fds[0]);
    if (got <= 0) return;
    char display[24];
    std::snprintf(display, sizeof display, ":%d", std::atoi(number));
    setenv("DISPLAY", display, 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ok_ = true;
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

// The yardstick's median ms per frame of 3000 quads on the current display.
// A new server now and then refuses the first client for a moment: a failed
// run is tried again.
std::optional<double> yardstick_frame_ms() {
  const std::string command = std::string(VORLIX_YARDSTICK) + " --data " + VORLIX_DATA +
                              " --frames 50 --quads 3000 2>/dev/null";
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::optional<std::string> out = output_of(command);
    double ms = 0;
    if (out && std::sscanf(out->c_str(), "frame_median_ms=%lf", &ms) == 1) return ms;
    if (out) std::fprintf(stderr, "DEBUG %s\n", out->c_str()); else std::fprintf(stderr, "DEBUG fail\n");
    usleep(200000);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- the program

// The program's window over one Xvfb server, driven through its handlers.
class Stage {
 public:
  Stage(Size size, bool gles) : size_(size), gles_(gles), xvfb_(size) {
    if (xvfb_.ok()) open();
  }

  // Why the stage cannot be measured, or null.
  const char* error() const {
    if (!xvfb_.ok()) return "Xvfb did not start";
    if (!window_ || !window_->interface_built()) return "the program's window did not come up";
    return nullptr;
  }
  Size size() const { return size_; }
  bool gles() const { return gles_; }
  MainWindow& window() { return *window_; }

  // Brings the window to the screen asked for; false if it cannot.
  bool show(Screen screen) {
    if (screen < shown_) open();
    if (screen >= Screen::kQuestion && shown_ == Screen::kIntroduction) click(*window_->widgets().main_button);
    if (screen == Screen::kVerdict)
      for (int i = 0; i < 1000 && window_->flow()->current_state != kVerdictState; ++i)
        click(window_->flow()->current_state == kReviewState ? *window_->widgets().main_button
                                                             : *window_->widgets().answer_buttons[0]);
    shown_ = screen;
    const int state = window_->flow()->current_state;
    return screen == Screen::kIntroduction ? state == kIntroductionState
           : screen == Screen::kQuestion   ? state == 0
                                           : state == kVerdictState;
  }

 private:
  void open() {
    window_.reset();
    WindowOptions options;
    options.data_root = VORLIX_DATA;
    options.start_timer = false;
    options.show_message = [](const char*, const char*) {};
    options.open_link = [](const char*) {};
    options.platform = &platform_;
    window_ = std::make_unique<MainWindow>(options);
    if (window_->ok()) window_->Paint();
    shown_ = Screen::kIntroduction;
  }

  // A left click in the middle of a widget's first line, then the ticks that
  // rebuild and repaint the screen.
  void click(const wText& widget) {
    const InterfaceRect& r = window_->interface_rect();
    const int x = r.x + int((widget.x + 5) / r.scale_x) + 1;
    const int y = r.y + int((widget.y + 5) / r.scale_y) + 1;
    window_->MouseDown(SDL_BUTTON_LEFT, 0, x, y);
    window_->MouseUp(SDL_BUTTON_LEFT, 0, x, y);
    for (int i = 0; i < 20; ++i) window_->TimerTick();
  }

  Size size_;
  bool gles_;
  Xvfb xvfb_;
  DesktopPlatform platform_{gles_};
  std::unique_ptr<MainWindow> window_;
  Screen shown_ = Screen::kIntroduction;
};

// One stage at a time: the benchmarks of a size and renderer run one after
// the other.
Stage& stage_for(Size size, bool gles) {
  static std::unique_ptr<Stage> stage;
  if (!stage || stage->size().width != size.width || stage->size().height != size.height || stage->gles() != gles) {
    stage.reset();
    stage = std::make_unique<Stage>(size, gles);
  }
  return *stage;
}

// ---------------------------------------------------------------- benchmark

void frame(benchmark::State& state, Size size, Screen screen, bool gles) {
  Stage& stage = stage_for(size, gles);
  if (const char* error = stage.error()) return state.SkipWithError(error);
  if (!stage.show(screen)) return state.SkipWithError("the screen could not be reached");
  // The yardstick right before, in the same server: both see the same load.
  const std::optional<double> yardstick_ms = yardstick_frame_ms();
  if (!yardstick_ms) return state.SkipWithError("the yardstick gave no frame figure");
  MainWindow& window = stage.window();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Paint();
    glFinish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000.0);
  }
  std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["yardstick_ms"] = *yardstick_ms;
  state.counters["ratio"] = median / *yardstick_ms;
}

// What the bars beside the interface cost once per backdrop: the backdrop's
// level of about 16 texels a side read back, through a renderer of the
// stage's kind in its context (the desktop's glGetTexImage of that level;
// ES reads level 0 through a framebuffer and halves it on the CPU).
void bar_colours(benchmark::State& state, bool gles) {
  Stage& stage = stage_for(kSizes[0], gles);
  if (const char* error = stage.error()) return state.SkipWithError(error);
  std::unique_ptr<FrameRenderer> renderer;
  if (gles)
    renderer = std::make_unique<GlesRenderer>();
  else
    renderer = std::make_unique<GlRenderer>();
  MainGraphic loader;
  gTexture24 backdrop{&loader, *renderer};
  if (!backdrop.Load(std::string(VORLIX_DATA) + "/intf_gfx/backgr.jpg"))
    return state.SkipWithError("the backdrop did not load");
  for (auto _ : state) {
    int width = 0, height = 0;
    benchmark::DoNotOptimize(renderer->read_texture_level(backdrop.texture, 16, width, height));
  }
}

void register_frames() {
  const std::pair<const char*, Screen> screens[] = {
      {"introduction", Screen::kIntroduction}, {"question", Screen::kQuestion}, {"verdict", Screen::kVerdict}};
  for (bool gles : {false, true})
    for (Size size : kSizes)
      for (const auto& [name, screen] : screens) {
        const std::string label = "frame/" + std::to_string(size.width) + "x" + std::to_string(size.height) + "/" +
                                  name + (gles ? "/gles" : "");
        benchmark::RegisterBenchmark(label.c_str(), frame, size, screen, gles)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50);
      }
  for (bool gles : {false, true})
    benchmark::RegisterBenchmark(gles ? "bar_colours/gles" : "bar_colours", bar_colours, gles)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  register_frames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

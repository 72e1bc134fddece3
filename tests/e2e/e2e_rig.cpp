/*
 * Helpers for end-to-end tests of the desktop program under an X server. Screen grabs the root
 * window into a Shot, an RGB picture that can be compared and measured over boxes. spawn starts
 * the child processes that run_command, xdotool and Program wait on or kill. Mirror runs the same
 * configuration, interface and flow code in-process at a given client size. It converts widget
 * positions to screen pixels of the fitted interface rectangle, and it paces presses and keys
 * around the verdict hold the way the program does.
 */
#include "e2e_rig.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "gl/png_writer.h"
#include "knowledge/loading.h"
#include "shell/main_window.h"

extern char** environ;

namespace vorlix::e2e {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- pictures

namespace {

// Clamps a box to the picture so the loops over it never index outside. A box wholly outside ends
// with x1 < x0 or y1 < y0, and its loops run no times.
Box clipped(const Box& box, int width, int height) {
  return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width), std::min(box.y1, height)};
}

// Plain mean of the three channels, 0 to 255, used as a pixel's grey value.
int brightness(const unsigned char* p) { return (p[0] + p[1] + p[2]) / 3; }

}  // namespace

// Counts pixels whose every channel is within tolerance of color; alpha is ignored. With tolerance
// 10, a pixel (250, 250, 245) counts as (255, 255, 255).
int Shot::count_near(const Box& box, Rgba color, int tolerance) const {
  const Box b = clipped(box, width, height);
  int count = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const unsigned char* p = at(x, y);
      // Each comparison chain is a bool, adding 1 or 0 to the count.
      count += std::abs(p[0] - color.r) <= tolerance && std::abs(p[1] - color.g) <= tolerance &&
               std::abs(p[2] - color.b) <= tolerance;
    }
  return count;
}

// Mean absolute channel difference over the box clipped to both pictures, from 0 to 255, and 0 for
// an empty box. For a 2x1 box where one pixel differs by 30 in one channel, the result is 30 / 6 =
// 5.
double Shot::difference(const Shot& other, const Box& box) const {
  const Box b = clipped(clipped(box, width, height), other.width, other.height);
  if (b.area() == 0) return 0;
  double sum = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(at(x, y)[c] - other.at(x, y)[c]);
  return sum / (3.0 * b.area());
}

// Standard deviation of brightness over the clipped box, computed as the mean of squares minus the
// squared mean. For brightnesses 0 and 10 that is sqrt(50 - 25) = 5. The max with 0 keeps a tiny
// negative from rounding out of sqrt.
double Shot::spread(const Box& box) const {
  const Box b = clipped(box, width, height);
  if (b.area() == 0) return 0;
  double sum = 0, squares = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const double v = brightness(at(x, y));
      sum += v;
      squares += v * v;
    }
  const double mean = sum / b.area();
  return std::sqrt(std::max(0.0, squares / b.area() - mean * mean));
}

// Writes the shot as an opaque RGBA PNG named name.png in the folder given by VORLIX_SNAPSHOTS.
// Nothing is written when that variable is unset or the shot has no width, as after a capture
// without a display.
void Shot::save(const std::string& name) const {
  const char* folder = std::getenv("VORLIX_SNAPSHOTS");
  if (folder == nullptr || width == 0) return;
  std::vector<unsigned char> rgba(std::size_t(width) * height * 4);
  for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
    for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = rgb[i * 3 + c];
    rgba[i * 4 + 3] = 255;
  }
  testing::write_png(fs::path(folder) / (name + ".png"), width, height, rgba);
}

// ---------------------------------------------------------------- X server

Screen::Screen() {
  // XOpenDisplay(nullptr) uses the DISPLAY environment variable. When it fails, display_ stays
  // null and capture returns an empty Shot.
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  width_ = DisplayWidth(display_, DefaultScreen(display_));
  height_ = DisplayHeight(display_, DefaultScreen(display_));
}

Screen::~Screen() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

namespace {

// The position of a channel mask's lowest bit and its width, for XGetPixel values.
struct Channel {
  // Number of zero bits below the mask's lowest set bit.
  int shift = 0;
  // The mask shifted down, which is the channel's largest value, or 0 for a channel with no bits.
  unsigned long max = 0;
};

// For mask 0xF800, shift becomes 11 and max 0x1F. A zero mask returns at once, since the shifting
// loop would never find a set bit.
Channel channel(unsigned long mask) {
  Channel c;
  if (mask == 0) return c;
  while (!(mask & 1)) mask >>= 1, ++c.shift;
  c.max = mask;
  return c;
}

// Scales a channel to 0..255. With max 0x1F, a field of 0x10 gives 16 * 255 / 31 = 131, and a
// channel with max 0 reads as 0.
unsigned char scaled(unsigned long pixel, const Channel& c) {
  return c.max == 0 ? 0 : static_cast<unsigned char>(((pixel >> c.shift) & c.max) * 255 / c.max);
}

}  // namespace

// Grabs the whole root window as one XImage and converts it to packed RGB. Rows are stepped by
// bytes_per_line because they may be padded. If the display is missing or the grab fails, the
// default Shot comes back.
Shot Screen::capture() const {
  Shot shot;
  if (display_ == nullptr) return shot;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, unsigned(width_), unsigned(height_),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  const Channel r = channel(image->red_mask), g = channel(image->green_mask), b = channel(image->blue_mask);
  shot.width = width_;
  shot.height = height_;
  shot.rgb.resize(std::size_t(width_) * height_ * 3);
  unsigned char* out = shot.rgb.data();
  // The usual 24-bit server keeps 32-bit pixels, blue in the low byte.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(image->data) + std::size_t(y) * image->bytes_per_line;
    for (int x = 0; x < width_; ++x, out += 3) {
      // In the direct layout, bytes 0 to 2 of a pixel hold blue, green and red, so they are copied
      // in reverse order without calling XGetPixel.
      if (direct) {
        out[0] = row[x * 4 + 2], out[1] = row[x * 4 + 1], out[2] = row[x * 4];
        continue;
      }
      const unsigned long pixel = XGetPixel(image, x, y);
      out[0] = scaled(pixel, r), out[1] = scaled(pixel, g), out[2] = scaled(pixel, b);
    }
  }
  XDestroyImage(image);
  return shot;
}

namespace {

// Starts a program found on PATH (or by its path) with the arguments, in
// `cwd` when given, with the environment changed and its output sent to the
// files given; the child's pid, or -1.
pid_t spawn(const std::vector<std::string>& command, const fs::path& cwd = {}, const Environment& environment = {},
            const fs::path& out = {}, const fs::path& err = {}) {
  // The argument array is built before fork so the child only has to exec. It points into
  // command's strings and ends with the null execvp needs.
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // fork returns the child's pid to the parent, or -1 on failure, and either is returned as is.
  // Only the child goes on past this line.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Every failure in the child ends it with _exit(127), which skips the atexit handlers and stdio
  // buffers it inherited from the test process.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
  // The program's leaks are the soak test's business: at exit SDL leaves
  // blocks of system libraries that are unloaded before a leak report.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // An entry without a value removes that variable from the child's environment instead of setting
  // it.
  for (const auto& [name, value] : environment) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  // Sends stdout (fd 1) and stderr (fd 2) to the given files, truncating them. Each opened
  // descriptor is closed once it has been duplicated.
  for (auto [file, fd] : {std::pair{&out, 1}, {&err, 2}}) {
    if (file->empty()) continue;
    const int opened = open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
    close(opened);
  }
  // execvp searches PATH when argv[0] has no slash and returns only on failure.
  execvp(argv[0], argv.data());
  _exit(127);
}

// Returns the whole file as a string. A file that cannot be opened gives an empty string.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A picture whose brightness spread is under 1 counts as a single colour. An empty shot also
// counts as flat, because spread gives 0 for it.
bool flat(const Shot& shot) { return shot.spread({0, 0, shot.width, shot.height}) < 1.0; }

// Captures every wait.poll and returns the picture once it has stayed identical for at least
// wait.quiet, is not flat, and differs from unlike when unlike is given. At the deadline it
// returns nullopt and stores the last capture in last_seen if asked.
std::optional<Shot> wait_still(const Screen& screen, const Shot* unlike, const StillWait& wait, Shot* last_seen) {
  const auto deadline = std::chrono::steady_clock::now() + wait.timeout;
  Shot last = screen.capture();
  auto quiet_since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(wait.poll);
    Shot now = screen.capture();
    // Any change restarts the quiet period, so the picture must hold still for the whole of
    // wait.quiet.
    if (!(now == last)) {
      last = std::move(now);
      quiet_since = std::chrono::steady_clock::now();
    } else if ((!unlike || !(last == *unlike)) && std::chrono::steady_clock::now() - quiet_since >= wait.quiet &&
               !flat(last)) {
      return last;
    }
  }
  if (last_seen) *last_seen = std::move(last);
  return std::nullopt;
}

// Runs xdotool with the arguments and waits for it. The result is true only on a normal exit with
// status 0.
bool xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(command);
  if (pid < 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a command under a timeout with its output sent to files in a fresh temporary folder. The
// files are read back into the outcome and the folder is removed.
Outcome run_command(const std::vector<std::string>& command, const Environment& environment,
                    std::chrono::milliseconds timeout) {
  char folder[] = "/tmp/vorlix-run-XXXXXX";
  Outcome outcome;
  if (mkdtemp(folder) == nullptr) return outcome;
  const fs::path out = fs::path(folder) / "out", err = fs::path(folder) / "err";
  const pid_t pid = spawn(command, {}, environment, out, err);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  bool reaped = false;
  // Polls without blocking every 20 ms. reaped records whether the child was collected before the
  // deadline.
  while (pid > 0 && !(reaped = waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A child still running at the deadline is killed and then reaped so no zombie is left. Its
  // status, like that of a child ended by a signal, keeps the outcome's default.
  if (pid > 0 && !reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (reaped && WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  }
  outcome.out = read_text(out);
  outcome.err = read_text(err);
  fs::remove_all(folder);
  return outcome;
}

// ---------------------------------------------------------------- the program

Program::Program(const fs::path& executable, const fs::path& cwd, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::vector<std::string>& wrapper) {
  // The wrapper's words come first and the executable becomes one of its arguments, so the program
  // can run under another tool.
  std::vector<std::string> command = wrapper;
  command.push_back(executable.string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  pid_ = spawn(command, cwd, environment);
}

// A program that running() has not yet seen end is killed and reaped. One whose status is already
// stored was reaped before and is left alone.
Program::~Program() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

void Program::signal(int number) {
  if (running()) kill(pid_, number);
}

// Checks without blocking and keeps the wait status once collected, so later calls answer from
// status_ and never wait on the pid again.
bool Program::running() {
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

// Polls running() every 20 ms until the program exits or the timeout passes. A normal exit returns
// its code. Otherwise the result is nullopt, with how set to, for example, "still running after
// 500 ms" or the number of the signal that ended it.
std::optional<int> Program::wait_exit(std::chrono::milliseconds timeout, std::string& how) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!status_) {
    how = "still running after " + std::to_string(timeout.count()) + " ms";
    return std::nullopt;
  }
  if (WIFSIGNALED(*status_)) {
    how = "ended by signal " + std::to_string(WTERMSIG(*status_));
    return std::nullopt;
  }
  return WEXITSTATUS(*status_);
}

// ---------------------------------------------------------------- the mirror

Mirror::Mirror(const fs::path& data_root, int client_width, int client_height, const char* variant)
    : kb_(std::make_unique<KnowledgeBase>()), q_(std::make_unique<Questionnaire>()) {
  // Loads the configuration, knowledge base and questionnaire for the given variant, as the
  // program would.
  load_knowledge(data_root, config_, *kb_, *q_, variant);
  // As the program: a client clearly taller than wide takes the data root's
  // portrait layout where it has one.
  if (wants_portrait(client_width, client_height)) {
    Configuration portrait;
    LoadReport report;
    // The portrait layout is loaded into a separate Configuration and copied over config_ only
    // when loading succeeds. Its report is not looked at.
    if (load_portrait_layout(data_root, config_, portrait, report)) config_.copy_from(portrait);
  }
  const Settings& s = config_.settings;
  // The host takes the logical window size from the settings, which may have just come from the
  // portrait layout, so it must be built after the copy above.
  host_ = std::make_unique<UiHost>(UiHost{renderer_, ui_, s.window_width, s.window_height});
  // rect_ places the logical interface inside the client in pixels. Every coordinate conversion
  // below goes through it.
  rect_ = fit_interface(client_width, client_height, s.window_width, s.window_height);
  // If the interface does not reach all bring-up stages or its images fail to load, the
  // constructor returns before building a flow or setting ok_.
  if (interface_.create(*host_) < kBringUpStages || !interface_.load_images(data_root)) return;
  interface_.configure(config_);
  // The host's callbacks, in order: one marks the mirror closed, one ignores its text, and one
  // applies a chosen variant and reloads the test. The last succeeds only when the reloaded
  // questionnaire has questions.
  FlowHost flow_host{[this] { closed_ = true; }, [](const char*) {},
                     [this, data_root](const char* word) {
                       if (!apply_variant(config_.settings, word)) return false;
                       LoadReport report;
                       load_test(data_root, config_.settings, *kb_, *q_, report);
                       return q_->question_count > 0;
                     }};
  flow_ = std::make_unique<Flow>(config_, *kb_, *q_, ui_, interface_.widgets(), data_root, std::move(flow_host));
  // The active flow is a global setting that the destructor clears again, so it does not point at
  // this mirror's flow after destruction.
  set_active_flow(flow_.get());
  // As the desktop program: the data root's tests on offer, the keys known from the start.
  offer_tests(*flow_, list_tests(data_root, config_.settings));
  flow_->answer_numbers_shown = true;
  build_screen(*flow_);
  // ok_ is set only after the first screen has been built.
  ok_ = true;
}

Mirror::~Mirror() { set_active_flow(nullptr); }

// Maps client pixels to logical coordinates through rect_. The event's last field is 0 for a move
// and 1 for a press or release.
CtlEvent Mirror::event(std::int32_t kind, int px, int py) const {
  const LogicalPoint p = to_logical(rect_, config_.settings.window_width, config_.settings.window_height, px, py);
  return CtlEvent{kind, p.x, p.y, 0, kind == CtlEvent::kMove ? 0 : 1};
}

// The UI's pointer position is updated before the move is dispatched to the input target.
void Mirror::move(int px, int py) {
  const CtlEvent e = event(CtlEvent::kMove, px, py);
  ui_.pointer_x = e.x;
  ui_.pointer_y = e.y;
  input_target()->HandleEvent(e, false);
}

// A press first waits out any verdict hold; a release does not.
void Mirror::press(int px, int py) {
  wait_out_hold();
  input_target()->HandleEvent(event(CtlEvent::kPress, px, py), false);
}

// A verdict reached from the review holds its main button a moment: the
// program counts that down with its timer, the mirror once the time has passed.
void Mirror::wait_out_hold() {
  if (!verdict_state(flow_->current_state) || flow_->verdict_hold <= 0) return;
  // Sleeps 50 ms per count of the hold plus 200 ms, so a hold of 4 sleeps 400 ms, then ticks the
  // flow until the hold is used up.
  std::this_thread::sleep_for(std::chrono::milliseconds(50 * flow_->verdict_hold + 200));
  while (flow_->verdict_hold > 0) tick(*flow_);
}
void Mirror::release(int px, int py) { input_target()->HandleEvent(event(CtlEvent::kRelease, px, py), false); }

// As in the program: the overlay shown takes the pointer's events.
ORVCTL_Base* Mirror::input_target() {
  ORVCTL_Base* overlay = interface_.shown_overlay();
  return overlay ? overlay : w().basement;
}

// Keys go straight to the flow, and settle then rebuilds the screen for any state change the key
// caused.
void Mirror::key(Key key, int number) {
  press_key(*flow_, key, number);
  settle();
}

// Only the main key is paced. It waits out a verdict hold, then until kRepeatGuardMs plus 100 ms
// have passed since the previous main key. The time is recorded after the wait, so the next gap is
// measured from when this key went through.
void Mirror::pace(Key key) {
  if (key != Key::kMain) return;
  wait_out_hold();
  const auto due = last_main_key_ + std::chrono::milliseconds(kRepeatGuardMs + 100);
  std::this_thread::sleep_until(due);
  last_main_key_ = std::chrono::steady_clock::now();
}

// Rebuilds the screen until the flow's current state reaches its target, at most 16 times, so a
// state that never settles cannot loop forever.
void Mirror::settle() {
  for (int i = 0; i < 16 && flow_->target_state != flow_->current_state; ++i) build_screen(*flow_);
}

// Logical to screen pixels: divide by the scale, round up, then add the interface's offset. With
// scale_x 2 and rect_.x 10, x 5 gives 10 + ceil(2.5) = 13.
int Mirror::pixel_x(double x) const { return rect_.x + int(std::ceil(x / rect_.scale_x)); }
int Mirror::pixel_y(double y) const { return rect_.y + int(std::ceil(y / rect_.scale_y)); }

Box Mirror::interface_box() const { return {rect_.x, rect_.y, rect_.x + rect_.width, rect_.y + rect_.height}; }

// The right and bottom edges go through the same rounding, so a box can be a pixel wider than the
// text's width divided by the scale.
Box Mirror::box(const wText& t) const {
  return {pixel_x(t.x), pixel_y(t.y), pixel_x(t.x + t.width), pixel_y(t.y + t.height)};
}

// Only the inside of a screen widget: its border is taken off each side.
Box Mirror::picture_box(const wScreen& s) const {
  return {pixel_x(s.x + s.border), pixel_y(s.y + s.border), pixel_x(s.x + s.width - s.border),
          pixel_y(s.y + s.height - s.border)};
}

// True when the client pixel falls on a visible text among the intro, buttons, headings, captions,
// comments, answer buttons, credits entries and review rows. No other widget is tested.
bool Mirror::covered(int px, int py) const {
  const CtlEvent e = event(CtlEvent::kMove, px, py);
  std::vector<const wText*> texts{w().intro_text,    w().credits_button, w().credits_heading, w().exit_button,
                                  w().main_button,   w().verdict_heading, w().first_caption,  w().first_comment,
                                  w().second_caption, w().second_comment};
  for (const wText* t : w().answer_buttons) texts.push_back(t);
  for (const wText* t : w().credits_entries) texts.push_back(t);
  for (const ReviewRow& r : w().review) texts.insert(texts.end(), {r.question, r.answer, r.comment});
  for (const wText* t : texts)
    if (t->visible && t->HitTest(e.x, e.y)) return true;
  return false;
}

}  // namespace vorlix::e2e

/*
 * Gives the app tests a data folder and a window they fully control. DataRoot links the shipped
 * interface pictures, pictures and a database into a temporary folder and writes a configuration
 * of its own; replacing or removing a file first turns the link of its top folder into a copy, so
 * the shipped data is never written. WindowRig hands the desktop platform only the variables it is
 * given, records message boxes and links instead of showing them, and runs the window on a clock
 * the tests move. Helpers turn logical interface units into client pixels, and screen() reads the
 * shown frame back from the X server.
 */
#include "app_rig.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gl/gl_driver.h"
#include "gl/png_writer.h"

namespace vorlix::testing {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- data root

DataRoot::DataRoot(const std::string& extra, bool shipped_config, const fs::path& database) {
  // Links, not copies: a root costs nothing until own_folder copies a folder that is about to
  // change.
  for (const char* folder : {"intf_gfx", "pictures"})
    fs::create_directory_symlink(shipped_data() / folder, dir_.path() / folder);
  // An empty database path means the shipped database.
  fs::create_directory_symlink(database.empty() ? shipped_data() / "database" : database, dir_.path() / "database");
  fs::create_directory(dir_.path() / "config");
  std::ofstream config(dir_.path() / "config/config.txt", std::ios::binary);
  if (shipped_config) {
    std::ifstream shipped(shipped_data() / "config/config.txt", std::ios::binary);
    config << shipped.rdbuf();
  }
  // The extra text starts on a line of its own even when the shipped file has no final newline.
  config << "\n" << extra << "\n";
}

void DataRoot::own_folder(const std::string& folder) {
  const fs::path link = dir_.path() / folder;
  // Only a folder that is still a link is copied, so a second change in the same folder keeps the
  // first one.
  if (!fs::is_symlink(link)) return;
  fs::remove(link);
  fs::copy(shipped_data() / folder, link, fs::copy_options::recursive);
}

void DataRoot::replace(const std::string& relative, const std::vector<unsigned char>& bytes) {
  // The first part of the path, e.g. "intf_gfx" of "intf_gfx/font.bmp", is owned before writing,
  // so the file behind the link stays as shipped.
  own_folder(fs::path(relative).begin()->string());
  write_bytes(dir_.path() / relative, bytes);
}

void DataRoot::remove(const std::string& relative) {
  own_folder(fs::path(relative).begin()->string());
  fs::remove(dir_.path() / relative);
}

// ---------------------------------------------------------------- window

WindowRig::WindowRig(const fs::path& root, int width, int height, int refuse_stage, const fs::path& pictures,
                     bool gles, Environment environment) {
  // With no environment given, only HOME and TMPDIR are set, both to folders under user_dir.
  if (environment.empty()) {
    fs::create_directory(home_folder());
    fs::create_directory(user_dir.path() / "tmp");
    environment = {{"HOME", home_folder().string()}, {"TMPDIR", (user_dir.path() / "tmp").string()}};
  }
  // The map is shared with the lookup so it outlives this parameter; the returned c_str pointers
  // stay valid as long as the platform holds the lookup.
  auto variables = std::make_shared<const Environment>(std::move(environment));
  platform = std::make_unique<DesktopPlatform>(gles, pictures, [variables](const char* name) -> const char* {
    const auto it = variables->find(name);
    return it == variables->end() ? nullptr : it->second.c_str();
  });
  WindowOptions options;
  options.platform = platform.get();
  options.data_root = root;
  options.client_width = width;
  options.client_height = height;
  options.start_timer = false;
  options.refuse_stage = refuse_stage;
  // The box is recorded before on_message runs, so the hook already finds it in messages.
  options.show_message = [this](const char* title, const char* text) {
    messages.push_back({title, text});
    if (on_message) on_message();
  };
  options.open_link = [this](const char* link) { links.push_back(link); };
  // The window's time is now_ms alone, which key() moves on.
  options.clock = [this] { return now_ms; };
  window = std::make_unique<MainWindow>(options);
  EXPECT_TRUE(window->ok()) << window->error() << " (run through with_xvfb.sh)";
  hold_gl_driver();
}

int WindowRig::pixel_x(double x) const {
  const InterfaceRect& r = window->interface_rect();
  // Logical units over units per pixel, rounded up, plus the interface's offset: with scale_x
  // 640/1030, x 320 gives pixel r.x + 515.
  return r.x + int(std::ceil(x / r.scale_x));
}
int WindowRig::pixel_y(double y) const {
  const InterfaceRect& r = window->interface_rect();
  return r.y + int(std::ceil(y / r.scale_y));
}

void WindowRig::click(const wText& widget, int sdl_button) {
  ASSERT_TRUE(widget.visible) << "a hidden widget cannot be clicked";
  // 2.5 units in from the corner lands inside the first line rather than on its edge; the move
  // comes first so the window's pointer is already there when the button goes down.
  const int px = pixel_x(widget.x + 2.5), py = pixel_y(widget.y + 2.5);
  window->MouseMove(0, px, py);
  window->MouseDown(sdl_button, 0, px, py);
  window->MouseUp(sdl_button, 0, px, py);
}

void WindowRig::bring_up() {
  window->Paint();
  ASSERT_TRUE(window->interface_built());
  settle();
}

void WindowRig::start_run() {
  bring_up();
  key(SDL_SCANCODE_RETURN);
  settle();
  ASSERT_EQ(window->flow()->current_state, 0);
}

void WindowRig::settle() {
  // At most 100 ticks; a missing flow counts as nothing pending.
  for (int i = 0; i < 100; ++i) {
    const Flow* flow = window->flow();
    const bool pending = flow && flow->target_state != flow->current_state;
    if (window->ui().repaint_countdown == 0 && !pending) return;
    window->TimerTick();
  }
  ADD_FAILURE() << "the timer never settled";
}

void WindowRig::key(SDL_Scancode key, std::uint16_t modifiers) {
  // The clock moves before the key, so each key is key_interval_ms after the one before.
  now_ms += key_interval_ms;
  window->KeyDown(key, modifiers);
}

// Read from the X server, as any screenshot would be.
std::vector<unsigned char> WindowRig::screen() {
  const int w = window->client_width(), h = window->client_height();
  std::vector<unsigned char> rgba(std::size_t(w) * h * 4, 0);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Outside X11, or when the read fails, the all-black buffer is returned.
  if (!SDL_GetWindowWMInfo(window->window(), &info) || info.subsystem != SDL_SYSWM_X11) return rgba;
  Display* display = info.info.x11.display;
  // Flushes the drawing still queued so the read sees the latest frame.
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (image == nullptr) return rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* out = &rgba[(std::size_t(y) * w + x) * 4];
      // Red is taken from bits 16 to 23, green 8 to 15, blue 0 to 7; alpha is always 255.
      out[0] = (pixel >> 16) & 0xFF, out[1] = (pixel >> 8) & 0xFF, out[2] = pixel & 0xFF, out[3] = 255;
    }
  XDestroyImage(image);
  return rgba;
}

void WindowRig::snapshot(const std::string& name) {
  const char* folder = std::getenv("VORLIX_SNAPSHOTS");
  // Without VORLIX_SNAPSHOTS nothing is written.
  if (folder == nullptr) return;
  write_png(fs::path(folder) / (name + ".png"), window->client_width(), window->client_height(), screen());
}

}  // namespace vorlix::testing

// vorlix-yardstick: the least work any program of Vorlix's kind must do at
// start-up and per frame, as a measure for the program's own figures.
//
//   vorlix-yardstick --data DIR [--frames N] [--quads Q] [--idle SECONDS]
//
// Start-up: SDL video, a borderless window over the display's usable area,
// an OpenGL compatibility context, the six interface pictures decoded and
// uploaded with mipmaps, one frame drawn and swapped; then exit 0.
// --frames N: afterwards N frames of Q textured quads (default 3000); prints
//   the median milliseconds per frame.
// --idle SECONDS: afterwards wait on window events with a 50 ms timer that
//   draws nothing, as an idle program does.
// Exit status: 0 done, 1 a window, context or picture failed, 2 bad usage.
#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pictures.h"
#include "scene.h"

namespace {

using namespace yardstick;

struct Options {
  std::string data;
  int frames = 0;
  int quads = 3000;
  double idle_seconds = 0;
};

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0;
  int height = 0;
};

int fail(const std::string& what) {
  std::fprintf(stderr, "vorlix-yardstick: %s\n", what.c_str());
  return 1;
}

// ---------------------------------------------------------------- options

bool parse_count(std::string_view text, int limit, int& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && value >= 0 && value <= limit;
}

bool parse_seconds(const std::string& text, double& value) {
  char* stop = nullptr;
  value = std::strtod(text.c_str(), &stop);
  return !text.empty() && *stop == '\0' && value >= 0 && value <= 86400;
}

// Reads the command line into `options`; false on anything it does not know.
bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[i + 1];
    bool ok = true;
    if (flag == "--data")
      options.data = value;
    else if (flag == "--frames")
      ok = parse_count(value, 1000000, options.frames);
    else if (flag == "--quads")
      ok = parse_count(value, 10000000, options.quads);
    else if (flag == "--idle")
      ok = parse_seconds(value, options.idle_seconds);
    else
      ok = false;
    if (!ok) return false;
  }
  return !options.data.empty();
}

// ---------------------------------------------------------------- window

// Opens the window and makes its context current; false with SDL's reason.
bool open_window(Window& w, std::string& error) {
  SDL_Rect usable{};
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  for (SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(bits, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // everything is drawn at one depth
  w.window = SDL_CreateWindow("vorlix-yardstick", usable.x, usable.y, usable.w, usable.h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  if (w.window != nullptr) w.context = SDL_GL_CreateContext(w.window);
  if (w.context == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_GetDrawableSize(w.window, &w.width, &w.height);
  return true;
}

void close_window(Window& w) {
  if (w.context != nullptr) SDL_GL_DeleteContext(w.context);
  if (w.window != nullptr) SDL_DestroyWindow(w.window);
  SDL_Quit();
}

// ---------------------------------------------------------------- pictures

struct PictureFile {
  const char* path;
  bool bmp;
  unsigned Textures::*slot;
};

// The six loads of the program's start-up, in its order.
constexpr PictureFile kPictureFiles[] = {
    {"intf_gfx/font.bmp", true, &Textures::font},
    {"intf_gfx/wincapt.jpg", false, &Textures::caption},
    {"intf_gfx/screen.jpg", false, &Textures::frame},
    {"intf_gfx/backgr.jpg", false, &Textures::background},
    {"intf_gfx/terminal.jpg", false, &Textures::picture_a},
    {"intf_gfx/terminal.jpg", false, &Textures::picture_b},
};

// Decodes and uploads the six pictures; each pixel buffer is freed once its
// texture exists. Returns false with the file and reason in `error`.
bool load_pictures(const std::string& data, Textures& textures, std::string& error) {
  for (const PictureFile& file : kPictureFiles) {
    const std::string path = data + "/" + file.path;
    Picture picture;
    std::string reason;
    const bool decoded = file.bmp ? decode_bmp8(path, picture, reason)
                                  : decode_jpeg(path, picture, reason);
    if (decoded && (textures.*file.slot = upload_texture(picture)) == 0)
      reason = "the mipmap builder failed";
    if (!decoded || textures.*file.slot == 0) {
      error = path + ": " + reason;
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- frames

void show(const Window& w) {
  SDL_GL_SwapWindow(w.window);
  glFinish();  // the frame is on the screen, not only queued
}

// Draws `count` frames of `quads` quads and returns the median milliseconds.
double median_frame_ms(const Window& w, const Textures& textures, int count, int quads) {
  SDL_GL_SetSwapInterval(0);  // measure drawing, not the display's refresh
  std::vector<double> ms(std::size_t(count), 0.0);
  for (double& frame : ms) {
    const auto start = std::chrono::steady_clock::now();
    draw_quad_frame(textures, quads, w.width, w.height);
    show(w);
    const auto stop = std::chrono::steady_clock::now();
    frame = std::chrono::duration<double, std::milli>(stop - start).count();
  }
  std::nth_element(ms.begin(), ms.begin() + count / 2, ms.end());
  return ms[std::size_t(count / 2)];
}

Uint32 post_tick(Uint32 interval, void*) {
  SDL_Event tick{};
  tick.type = SDL_USEREVENT;
  SDL_PushEvent(&tick);
  return interval;
}

// Waits on events for `seconds` with a 50 ms timer whose ticks find nothing
// to do; the window system's paint requests redraw the interface.
void idle(const Window& w, const Textures& textures, double seconds) {
  const SDL_TimerID timer = SDL_AddTimer(50, post_tick, nullptr);
  const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
  SDL_Event event;
  while (SDL_GetTicks64() < end && SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      draw_interface_frame(textures, w.width, w.height);
      show(w);
    }
  }
  SDL_RemoveTimer(timer);
}

// Everything after the window exists; returns the exit status.
int run(const Options& options, const Window& w) {
  set_up_gl(w.width, w.height);
  Textures textures;
  std::string error;
  if (!load_pictures(options.data, textures, error)) return fail(error);
  SDL_PumpEvents();
  draw_interface_frame(textures, w.width, w.height);
  show(w);
  if (options.frames > 0) {
    const double ms = median_frame_ms(w, textures, options.frames, options.quads);
    std::printf("frame_median_ms=%.3f frames=%d quads=%d size=%dx%d\n", ms, options.frames,
                options.quads, w.width, w.height);
  }
  if (options.idle_seconds > 0) idle(w, textures, options.idle_seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: vorlix-yardstick --data DIR [--frames N] [--quads Q] [--idle SECONDS]\n");
    return 2;
  }
  Window window;
  std::string error;
  const int status = open_window(window, error) ? run(options, window) : fail(error);
  close_window(window);
  return status;
}

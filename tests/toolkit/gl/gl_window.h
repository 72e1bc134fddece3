// A real window with an OpenGL compatibility context, or an OpenGL ES 2 one,
// for the GL tests (SDL2; under Xvfb the renderer is Mesa's llvmpipe), and
// pixel read-back. Several windows may be open at once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"

struct SDL_Window;

namespace vorlix::testing {

enum class GlApi { kCompatibility, kEs2 };

class GlWindow {
 public:
  // Opens a borderless width x height window with a double-buffered context
  // of that API and makes it current. ok() tells whether that worked;
  // error() says why.
  GlWindow(int width, int height, GlApi api = GlApi::kCompatibility);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Makes its context current again, after another window's.
  void make_current();
  // Clears the back buffer to an opaque colour.
  void clear(Rgba color);
  // Reads the back buffer after finishing all drawing: RGBA rows from the top.
  std::vector<unsigned char> read_back();
  // The description of the OpenGL implementation, for messages.
  std::string renderer_name() const;

 private:
  int width_, height_;
  GlApi api_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

// A read-back with access by pixel, and a way to look at it.
struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  Rgba at(int x, int y) const {
    const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Saves the picture as <VORLIX_SNAPSHOTS>/<name>.png when that variable is set.
  void save_if_asked(const std::string& name) const;
};

// Whether every channel of a is within tolerance of b (alpha ignored).
bool near(Rgba a, Rgba b, int tolerance);

}  // namespace vorlix::testing

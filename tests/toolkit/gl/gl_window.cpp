/*
 * Implements the test window and its read-back helpers. The constructor brings up SDL's video,
 * sets the context attributes, creates the window and then the context, and finally pins the GL
 * driver. Any failure stores a message in error_ and returns early, leaving context_ null so that
 * ok() is false. The file-scope counter is raised before anything can fail, so every destructor
 * lowers it, and SDL quits only when the last window closes. read_back turns GL's bottom-up rows
 * into the top-down order that Pixels::at indexes.
 */
#include "gl/gl_window.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "gl/gl_driver.h"
#include "gl/png_writer.h"

namespace vorlix::testing {

namespace {

int open_windows = 0;  // SDL's video goes with the last of them

}  // namespace

GlWindow::GlWindow(int width, int height, GlApi api) : width_(width), height_(height), api_(api) {
  ++open_windows;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL_Init: ") + SDL_GetError() + " (run the GL tests through with_xvfb.sh)";
    return;
  }
  // SDL's GL attributes are global, so an ES window opened earlier would otherwise leave its
  // profile and version on a later compatibility window.
  SDL_GL_ResetAttributes();
  if (api == GlApi::kEs2) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  for (SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(bits, 8);
  window_ = SDL_CreateWindow("toolkit GL tests", 0, 0, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
  if (window_ == nullptr) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return;
  }
  // The driver is loaded only once a context exists, so it cannot be held any earlier.
  hold_gl_driver();
}

GlWindow::~GlWindow() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // SDL_Quit shuts down every subsystem, so it waits until no window is left.
  if (--open_windows == 0) SDL_Quit();
}

void GlWindow::make_current() {
  if (context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
}

void GlWindow::clear(Rgba c) {
  glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<unsigned char> GlWindow::read_back() {
  glFinish();
  if (api_ == GlApi::kCompatibility) glReadBuffer(GL_BACK);  // ES reads the back buffer, and only it
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<unsigned char> bottom_up(std::size_t(width_) * height_ * 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<unsigned char> top_down(bottom_up.size());
  const std::size_t row = std::size_t(width_) * 4;
  // GL counts rows from the bottom. With a height of 352, row 0 of the result is GL's row 351.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&top_down[y * row], &bottom_up[(height_ - 1 - y) * row], row);
  return top_down;
}

std::string GlWindow::renderer_name() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "unknown";
}

void Pixels::save_if_asked(const std::string& name) const {
  const char* folder = std::getenv("VORLIX_SNAPSHOTS");
  if (folder != nullptr) write_png(std::filesystem::path(folder) / (name + ".png"), width, height, rgba);
}

// The channels are promoted to int, so differences can be negative before abs. With a tolerance of
// 8, 247 against 255 passes and 246 fails.
bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace vorlix::testing

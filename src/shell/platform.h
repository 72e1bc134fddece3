// What the main window needs from the system it runs on. The desktop
// edition (src/app) and the browser edition (src/web) each implement it in
// one small class; the window, its frames, input and timer are the same.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/frame_renderer.h"

namespace vorlix {

// What the caption bar says after a picture of the verdict was handed to
// the player (Windows-1251), and whether that went well.
struct PictureNote {
  std::string text;
  bool good = false;
  std::filesystem::path file;  // the file written, when one was
};

// A picture of the verdict: RGBA rows from the top.
struct VerdictPicture {
  const std::vector<unsigned char>& rgba;
  int width = 0, height = 0;
  const char* creature_key = nullptr;  // the winner's key; null when there is no result
};

// Whether a note fits in one line of the caption bar.
using NoteFits = std::function<bool(const std::string& note)>;

// How the window opens: where, how large, and its SDL_WINDOW_* flags beside
// SDL_WINDOW_OPENGL.
struct WindowPlacement {
  SDL_Rect rect{};
  std::uint32_t flags = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Starts SDL with its video. False when no window can be shown, with why
  // in `error` (English); SDL_Quit is then the caller's.
  virtual bool start_video(std::string& error) = 0;
  // How the window opens over `area` (the usable display area, or the size
  // the caller gave) for an interface of units.x by units.y units.
  // `as_left`: in the mode and size the player left it in last time; false
  // (a size was given) opens it over the whole area.
  virtual WindowPlacement opening_window(const SDL_Rect& area, SDL_Point units, bool as_left) = 0;
  // The window exists: whatever the system shows with it (its icon).
  virtual void window_opened(SDL_Window* window) = 0;
  // A key the system's side takes for the window itself (F11 on the
  // desktop); true when it took it, and the interface does not see it.
  virtual bool window_key(SDL_Window*, SDL_Scancode, std::uint16_t /*modifiers*/, const SDL_Rect& /*area*/) {
    return false;
  }
  // An SDL window event of the window; `area` as for opening_window.
  virtual void window_event(SDL_Window*, const SDL_WindowEvent&, const SDL_Rect& /*area*/) {}
  // Whether dragging the caption bar moves the window now.
  virtual bool caption_moves_window() const { return false; }
  // The window is about to close.
  virtual void window_closing() {}
  // What the player chose in an earlier run under `key` ("test", "window"), or
  // empty when nothing was kept or it cannot be read. Never fails.
  virtual std::string recall(const char* key) = 0;
  // Keeps `value` under `key` for later runs; a failure to keep it is silent
  // (the choice still holds for this run). Never fails.
  virtual void remember(const char* key, const std::string& value) = 0;
  // Whether the context must be OpenGL ES 2 rather than a compatibility one.
  virtual bool es_context() const = 0;
  // The renderer that draws in that context.
  virtual std::unique_ptr<FrameRenderer> make_renderer() const = 0;
  // Hands the verdict's picture to the player (a file, a download) and
  // says how that went. Never throws; a failure is a note that is not good.
  virtual PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) = 0;
  // Whether the player is taken to have a keyboard from the start: the
  // answers then show their number keys and the hints name keys at once;
  // otherwise from the first key pressed.
  virtual bool keyboard_first() const { return true; }
};

}  // namespace vorlix

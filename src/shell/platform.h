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

class Platform {
 public:
  virtual ~Platform() = default;

  // Starts SDL with its video. False when no window can be shown, with why
  // in `error` (English); SDL_Quit is then the caller's.
  virtual bool start_video(std::string& error) = 0;
  // SDL_WINDOW_* flags of the window beside SDL_WINDOW_OPENGL.
  virtual std::uint32_t window_flags() const = 0;
  // The window exists: whatever the system shows with it (its icon).
  virtual void window_opened(SDL_Window* window) = 0;
  // Whether the context must be OpenGL ES 2 rather than a compatibility one.
  virtual bool es_context() const = 0;
  // The renderer that draws in that context.
  virtual std::unique_ptr<FrameRenderer> make_renderer() const = 0;
  // Hands the verdict's picture to the player (a file, a download) and
  // says how that went. Never throws; a failure is a note that is not good.
  virtual PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) = 0;
};

}  // namespace vorlix

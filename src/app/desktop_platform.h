// The desktop edition's side of the main window: SDL over X11 or Wayland, a
// window with the application icon and class that is either borderless over
// the usable display area or an ordinary resizable one (F11, the window
// manager's maximise and restore switch; window_mode.h), the OpenGL 1.1
// renderer (or, to compare them, the ES 2 one), a saved verdict written into
// the user's pictures folder or, when that refuses it, the home or the
// temporary folder, and the player's choices kept in a small file of the
// user's configuration (user_choices.h).
#pragma once

#include <filesystem>

#include "app/window_mode.h"
#include "shell/platform.h"
#include "shell/user_folders.h"

namespace vorlix {

class DesktopPlatform : public Platform {
 public:
  // `gles`: draw through the browser edition's OpenGL ES 2 renderer in an
  // ES 2 context. `pictures`: where Ctrl+S saves first; empty: the user's
  // pictures folder. `getenv`: the environment that names the user's
  // folders (home, configuration, temporary files).
  explicit DesktopPlatform(bool gles = false, std::filesystem::path pictures = {}, GetEnv getenv = process_getenv)
      : gles_(gles), pictures_(std::move(pictures)), getenv_(std::move(getenv)) {}

  bool start_video(std::string& error) override;
  WindowPlacement opening_window(const SDL_Rect& area, SDL_Point units, bool as_left) override;
  void window_opened(SDL_Window* window) override;
  bool window_key(SDL_Window* window, SDL_Scancode key, std::uint16_t modifiers, const SDL_Rect& area) override;
  void window_event(SDL_Window* window, const SDL_WindowEvent& event, const SDL_Rect& area) override;
  bool caption_moves_window() const override { return tracker_.choice().mode == WindowMode::kWindowed; }
  void window_closing() override;
  bool es_context() const override { return gles_; }
  std::unique_ptr<FrameRenderer> make_renderer() const override;
  PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) override;
  std::string recall(const char* key) override;
  void remember(const char* key, const std::string& value) override;

 private:
  void Apply(SDL_Window* window, WindowChange change, const SDL_Rect& area);
  void KeepWindowChoice();
  void KeepFullAreaInPlace(SDL_Window* window, const SDL_Rect& area);

  bool gles_;
  std::filesystem::path pictures_;
  GetEnv getenv_;
  WindowModeTracker tracker_;
  SDL_Point units_{1, 1};  // the interface's proportions
  WindowChoice kept_;       // the window's choice as the choices file holds it
  int placings_left_ = 0;   // corrections of the full-area window's place still allowed
};

}  // namespace vorlix

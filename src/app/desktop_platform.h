// The desktop edition's side of the main window: SDL over X11 or Wayland, a
// borderless window with the application icon and class, the OpenGL 1.1
// renderer (or, to compare them, the ES 2 one), and a saved verdict written
// into the user's pictures folder.
#pragma once

#include <filesystem>

#include "shell/platform.h"

namespace vorlix {

class DesktopPlatform : public Platform {
 public:
  // `gles`: draw through the browser edition's OpenGL ES 2 renderer in an
  // ES 2 context. `pictures`: where Ctrl+S saves; empty: the user's
  // pictures folder.
  explicit DesktopPlatform(bool gles = false, std::filesystem::path pictures = {})
      : gles_(gles), pictures_(std::move(pictures)) {}

  bool start_video(std::string& error) override;
  std::uint32_t window_flags() const override { return SDL_WINDOW_BORDERLESS; }
  void window_opened(SDL_Window* window) override;
  bool es_context() const override { return gles_; }
  std::unique_ptr<FrameRenderer> make_renderer() const override;
  PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) override;

 private:
  bool gles_;
  std::filesystem::path pictures_;
};

}  // namespace vorlix

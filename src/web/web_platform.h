// The browser edition's side of the main window: SDL's Emscripten video on
// the page's canvas, sized to the browser window at the device's pixel
// density, the OpenGL ES 2 renderer over WebGL 1, and a saved verdict
// handed to the browser as a download.
#pragma once

#include "shell/platform.h"

namespace vorlix {

class WebPlatform : public Platform {
 public:
  bool start_video(std::string& error) override;
  std::uint32_t window_flags() const override { return SDL_WINDOW_ALLOW_HIGHDPI; }
  void window_opened(SDL_Window*) override {}
  bool es_context() const override { return true; }
  std::unique_ptr<FrameRenderer> make_renderer() const override;
  PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) override;
};

// The size of the browser window in CSS pixels (the canvas fills it).
SDL_Point page_size();

}  // namespace vorlix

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
  // The canvas as the page sized it; the browser has its own full screen.
  WindowPlacement opening_window(const SDL_Rect& area, SDL_Point, bool) override {
    return {area, SDL_WINDOW_ALLOW_HIGHDPI};
  }
  void window_opened(SDL_Window*) override {}
  // Choices are kept in the browser's local storage for the page; the test
  // chosen also goes into the address, so that a reload or a link plays it.
  std::string recall(const char* key) override;
  void remember(const char* key, const std::string& value) override;
  // A phone or tablet has no keys: they are named once the player uses one.
  bool keyboard_first() const override { return false; }
  bool es_context() const override { return true; }
  std::unique_ptr<FrameRenderer> make_renderer() const override;
  PictureNote deliver_picture(const VerdictPicture& picture, const NoteFits& fits) override;
};

// The size of the browser window in CSS pixels (the canvas fills it).
SDL_Point page_size();

}  // namespace vorlix

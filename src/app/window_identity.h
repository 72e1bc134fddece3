// What ties the program's window to its desktop entry: the window class (the
// X11 WM_CLASS and the Wayland app_id) that a dock or a task bar matches
// with the entry's name and StartupWMClass, and the application icon, built
// into the program so that it needs nothing from the data root (an author's
// data root has no icon).
#pragma once

#include <SDL.h>

#include <vector>

namespace vorlix {

// The desktop entry's id, which the window class repeats.
inline constexpr const char* kAppId = "org.vorlix.Vorlix";

// SDL takes the window class from the variable SDL_VIDEO_X11_WMCLASS (the
// Wayland driver too) when its video driver starts. While this object
// lives, the variable names kAppId, unless the user set it already; make it
// around SDL_Init. Afterwards it is gone again, so that the programs started
// later (a link's handler) do not inherit it.
class WindowClassNaming {
 public:
  WindowClassNaming();
  ~WindowClassNaming();
  WindowClassNaming(const WindowClassNaming&) = delete;
  WindowClassNaming& operator=(const WindowClassNaming&) = delete;

 private:
  bool set_ = false;
};

// The application icon, RGBA rows from the top.
struct IconPicture {
  int width = 0, height = 0;  // 0 when the built-in icon could not be decoded
  std::vector<unsigned char> rgba;
};

// The application icon built into the program (dist/icons/128.png).
IconPicture application_icon();

// Gives the window the application icon; nothing when that cannot be done.
void set_application_icon(SDL_Window* window);

}  // namespace vorlix

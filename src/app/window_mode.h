// The desktop window's two modes and what moves it between them, decided
// without a window: the full-area window (borderless, filling the usable
// display area, as the interface was designed) and an ordinary decorated,
// resizable window whose size is remembered between runs. F11 switches; the
// window manager's maximise of the ordinary window switches to the full
// area, its restore back.
#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// A rectangle of the screen, in the window system's units.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

enum class WindowMode { kFullArea, kWindowed };

// What is kept of the window between runs: the mode it was left in, and the
// ordinary window's size (0 x 0 while it has had none).
struct WindowChoice {
  WindowMode mode = WindowMode::kFullArea;
  int width = 0, height = 0;
  bool operator==(const WindowChoice&) const = default;
};

// A kept ordinary size must lie within these, each side.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// The choice as kept under "window": "full" or "windowed", then ":<width>x<height>" when the size is known.
std::string window_choice_text(const WindowChoice& choice);
// The choice a kept value names. Anything but "full" or "windowed" first gives the default choice (the full
// area, no size); a size that is not two decimal numbers within the limits above is dropped, the mode kept.
WindowChoice parse_window_choice(std::string_view text);

// Where the ordinary window goes within the usable area: the kept size, each side no larger than the area's;
// without one, the largest size in the interface's proportions (units_wide:units_high) within two thirds of the
// area. Centred in the area. An empty area gives the area itself.
ScreenRect windowed_rect(const WindowChoice& choice, const ScreenRect& area, int units_wide, int units_high);

// What happened to the window: F11, or what the window manager did, as SDL
// reports it.
enum class WindowSignal { kToggle, kMaximized, kRestored, kMinimized, kSizeChanged };

// What must be done to the window.
enum class WindowChange {
  kNone,
  kToFullArea,             // borderless, fixed, over the usable area
  kToWindowed,             // decorated, resizable, at windowed_rect
  kUnmaximizeToWindowed,   // the same, once the window manager has let go of its maximised window
  kDropBorders,            // the window manager maximised it: it keeps the area, without its frame
};

// Follows the window through its signals and says what to do at each.
// SDL reports its own doing too (a restore after a switch, the size just
// set): such signals find the tracker in the mode they ask for already and
// change nothing.
class WindowModeTracker {
 public:
  explicit WindowModeTracker(WindowChoice start = {})
      : choice_(start), earlier_width_(start.width), earlier_height_(start.height) {}

  // `width` and `height` are those of kSizeChanged: the window's size now.
  WindowChange on(WindowSignal signal, int width = 0, int height = 0);

  const WindowChoice& choice() const { return choice_; }
  // Whether the window manager holds the window maximised.
  bool maximized() const { return maximized_; }

 private:
  WindowChoice choice_;
  // The ordinary size before the last change: a window manager may report
  // the size of a maximise just before the maximise itself, and that size is
  // then taken back.
  int earlier_width_ = 0, earlier_height_ = 0;
  bool maximized_ = false;
  bool minimized_ = false;
};

}  // namespace vorlix

/*
 * Converts the kept window choice to and from its text, and places the ordinary window in the
 * usable area. WindowModeTracker holds the choice together with the maximised and minimised flags
 * and the ordinary size from before the last change. Each call to on() takes one signal, updates
 * that state and returns the change the caller must make to the window.
 */
#include "app/window_mode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vorlix {

namespace {

constexpr std::string_view kFullWord = "full";
constexpr std::string_view kWindowedWord = "windowed";

// A side of a kept size: a decimal number within the limits, nothing else.
bool parse_side(std::string_view text, int& side) {
  const char* end = text.data() + text.size();
  // The number must fill the whole text, so "800px" stops before 'p' and is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, side);
  return error == std::errc() && stop == end && side >= kMinWindowSide && side <= kMaxWindowSide;
}

bool usable_size(int width, int height) {
  return width >= kMinWindowSide && height >= kMinWindowSide && width <= kMaxWindowSide && height <= kMaxWindowSide;
}

}  // namespace

std::string window_choice_text(const WindowChoice& choice) {
  std::string text(choice.mode == WindowMode::kWindowed ? kWindowedWord : kFullWord);
  // A size is written only when both sides are positive: windowed at 800 x 600 gives
  // "windowed:800x600".
  if (choice.width > 0 && choice.height > 0)
    text += ":" + std::to_string(choice.width) + "x" + std::to_string(choice.height);
  return text;
}

WindowChoice parse_window_choice(std::string_view text) {
  // Without a colon, substr(0, npos) takes the whole text as the mode.
  const std::size_t colon = text.find(':');
  const std::string_view mode = text.substr(0, colon);
  WindowChoice choice;
  if (mode == kWindowedWord)
    choice.mode = WindowMode::kWindowed;
  else if (mode != kFullWord)
    return {};
  if (colon == std::string_view::npos) return choice;
  const std::string_view size = text.substr(colon + 1);
  const std::size_t cross = size.find('x');
  int width = 0, height = 0;
  // Both sides must parse or neither is kept: "windowed:800x" keeps the mode with a size of 0 x 0.
  if (cross != std::string_view::npos && parse_side(size.substr(0, cross), width) &&
      parse_side(size.substr(cross + 1), height))
    choice.width = width, choice.height = height;
  return choice;
}

ScreenRect windowed_rect(const WindowChoice& choice, const ScreenRect& area, int units_wide, int units_high) {
  if (area.width <= 0 || area.height <= 0) return area;
  int width = choice.width, height = choice.height;
  // Worked case: a 1920 x 1080 area with 800 x 600 units gives a 1280 x 720 box, a scale of
  // min(1.6, 1.2) = 1.2, and a 960 x 720 window.
  if (!usable_size(width, height)) {
    const double box_width = area.width * 2.0 / 3.0, box_height = area.height * 2.0 / 3.0;
    const double scale = units_wide > 0 && units_high > 0
                             ? std::min(box_width / units_wide, box_height / units_high)
                             : 0.0;
    width = scale > 0 ? int(std::lround(units_wide * scale)) : int(box_width);
    height = scale > 0 ? int(std::lround(units_high * scale)) : int(box_height);
  }
  // A kept size that no longer fits, for example after a smaller display, is cut to the area.
  width = std::clamp(width, 1, area.width);
  height = std::clamp(height, 1, area.height);
  // Continuing the case above: x = (1920 - 960) / 2 = 480.
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

WindowChange WindowModeTracker::on(WindowSignal signal, int width, int height) {
  const bool windowed = choice_.mode == WindowMode::kWindowed;
  switch (signal) {
    case WindowSignal::kToggle:
      if (windowed) {
        choice_.mode = WindowMode::kFullArea;
        return WindowChange::kToFullArea;
      }
      choice_.mode = WindowMode::kWindowed;
      minimized_ = false;
      // A maximised window must first be let go by the window manager, so the flag is cleared now
      // and the caller is told to unmaximise.
      if (!maximized_) return WindowChange::kToWindowed;
      maximized_ = false;
      return WindowChange::kUnmaximizeToWindowed;
    case WindowSignal::kMaximized:
      minimized_ = false;
      // Maximised already: SDL says it again when a minimised window comes back.
      if (maximized_) return WindowChange::kNone;
      maximized_ = true;
      if (!windowed) return WindowChange::kNone;  // it fills the area already
      choice_.mode = WindowMode::kFullArea;
      // The size from before the last change is restored, which undoes a maximise size reported
      // just before the maximise signal.
      choice_.width = earlier_width_, choice_.height = earlier_height_;
      return WindowChange::kDropBorders;
    case WindowSignal::kRestored:
      // Back from the task bar: the mode stays what it was.
      if (minimized_) {
        minimized_ = false;
        return WindowChange::kNone;
      }
      // SDL's own word after a switch that let go of the maximise.
      if (!maximized_) return WindowChange::kNone;
      maximized_ = false;
      // Restoring from a maximise that was taken as a switch to the full area goes back to the
      // ordinary window.
      if (windowed) return WindowChange::kNone;
      choice_.mode = WindowMode::kWindowed;
      return WindowChange::kToWindowed;
    case WindowSignal::kMinimized:
      minimized_ = true;
      return WindowChange::kNone;
    case WindowSignal::kSizeChanged:
      // Sizes are kept only for the ordinary window while it is neither maximised nor minimised. A
      // repeat of the same size is ignored, so it does not overwrite the earlier size.
      if (!windowed || maximized_ || minimized_ || (width == choice_.width && height == choice_.height))
        return WindowChange::kNone;
      earlier_width_ = choice_.width, earlier_height_ = choice_.height;
      choice_.width = width, choice_.height = height;
      return WindowChange::kNone;
  }
  return WindowChange::kNone;
}

}  // namespace vorlix

// The program-wide values the widgets share with the main window. The
// program owns the single instance; widgets hold a reference to it.
#pragma once

#include <cstdint>

#include "toolkit/renderer.h"

namespace vorlix {

struct UiState {
  std::int32_t repaint_countdown = 0;  // timer ticks that still repaint the window
  std::int32_t pointer_x = 0;          // last pointer position, logical units
  std::int32_t pointer_y = 0;
};

// Asks for a repaint: raises repaint_countdown to at least 1.
inline void request_repaint(UiState& state) {
  if (state.repaint_countdown < 1) state.repaint_countdown = 1;
}

// What the widgets need of the main window: the renderer they draw through,
// the shared state, and the window size their constructors start from.
struct UiHost {
  Renderer& renderer;
  UiState& state;
  std::int32_t window_width;
  std::int32_t window_height;
};

}  // namespace vorlix

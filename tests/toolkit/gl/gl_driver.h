// Keeps Mesa's OpenGL driver loaded for the rest of the process.
#pragma once

namespace vorlix::testing {

// Mesa loads its driver with a window's context and unloads it when SDL
// closes the display; the blocks the driver leaves would then come from an
// unknown module that no leak suppression can name. Holding the driver keeps
// its name. Call it while a context exists; later calls do nothing.
void hold_gl_driver();

}  // namespace vorlix::testing

// Hang-up, interrupt and termination end the program the way closing its
// window does: the handlers only note the signal, and the program checks the
// note between its steps (after loading, and after every event of the loop,
// which the 50 ms timer keeps coming).
#pragma once

namespace vorlix {

// Installs the handlers for SIGHUP, SIGINT and SIGTERM. Call it before
// anything else starts; SDL then keeps these handlers instead of its own.
void catch_stop_signals();

// Whether one of those signals has arrived.
bool stop_requested();

}  // namespace vorlix

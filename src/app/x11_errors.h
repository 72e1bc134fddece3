// Keeps one harmless X protocol error from ending the program.
#pragma once

namespace vorlix {

// Xlib ends the process on any protocol error unless a handler says
// otherwise. While the program waits for events, SDL answers every event it
// reads by sending a wake-up message to the window on a second connection to
// the server; the server may handle that message after the window is
// destroyed at exit, and report BadWindow. A message sent to a window that is
// gone (the wake-up, or a reply to a client that has left) has nobody to
// reach, so that error is ignored; every other error goes to the handler that
// was there before. Call before SDL starts its video: SDL chains to the
// handler it finds, and puts that handler back before it closes its
// connections at exit, which is when such an error is read. Harmless when
// SDL runs without X11.
void ignore_sends_to_gone_windows();

}  // namespace vorlix

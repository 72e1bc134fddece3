/*
 * Installs an Xlib error handler that drops BadWindow errors from X_SendEvent and passes every
 * other error to the handler it replaced.
 */
#include "app/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace vorlix {

namespace {

XErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_sends_to_gone_windows() {
  const XErrorHandler replaced = XSetErrorHandler(&on_x_error);
  // A repeated call gets on_x_error back and does not store it, so the handler never chains to
  // itself.
  if (replaced != &on_x_error) previous_handler = replaced;
}

}  // namespace vorlix

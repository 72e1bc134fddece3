#!/bin/sh
# Runs the command given as arguments under a private Xvfb server, so the
# OpenGL tests need no running X server. Xvfb picks a free display number
# itself (-displayfd), so several runs can start at once.
set -u

dir=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$dir/display" </dev/null >"$dir/log" 2>&1 &
xvfb=$!

# Xvfb writes the display number once it accepts connections.
tries=0
while ! grep -q '[0-9]' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ "$tries" -ge 200 ]; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done

# Always the X11 driver and software rendering: the same picture everywhere.
DISPLAY=":$(head -n 1 "$dir/display")" SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 "$@"
status=$?
exit "$status"

# Shared checks of an installed tree (sourced by check-install and check-deb).
# Each check prints what is wrong to stderr and counts it in $failures.
failures=0
here=$(cd "$(dirname "$0")" && pwd)
with_xvfb=$here/../toolkit/gl/with_xvfb.sh
app_id=org.vorlix.Vorlix

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_files ROOT PATH...: every path exists under ROOT.
expect_files() {
  root=$1
  shift
  for path in "$@"; do
    [ -e "$root/$path" ] || fail "missing $path"
  done
}

# expect_quiet WHAT COMMAND...: the command succeeds and prints nothing on
# stderr (the validators print warnings there).
expect_quiet() {
  what=$1
  shift
  if ! err=$("$@" 2>&1 >/dev/null); then
    fail "$what failed: $err"
  elif [ -n "$err" ]; then
    fail "$what warned: $err"
  fi
}

# Addresses reserved for examples, which no installed file may show.
placeholder_pattern='example\.(org|com|net)'

# maintainer_for [VARIABLE=VALUE...]: the maintainer that
# cmake/maintainer.cmake names with only these of its variables set; with
# none, the building account.
maintainer_for() {
  env -u DEBFULLNAME -u DEBEMAIL -u NAME -u EMAIL "$@" cmake -P "$here/../../cmake/maintainer.cmake"
}

# check_no_placeholders ROOT: no installed file, compressed or not, the
# programs included, names an example address.
check_no_placeholders() {
  found=$(find "$1" -type f | while read -r file; do
    zcat -f "$file" | grep -aEqi "$placeholder_pattern" && echo "${file#"$1"/}"
  done)
  [ -z "$found" ] || fail "placeholder addresses in: $found"
}

# check_icons SHARE: the hicolor icons are PNGs of their folder's size.
check_icons() {
  for size in 48 64 128 256 512; do
    icon=$1/icons/hicolor/${size}x$size/apps/$app_id.png
    got=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$icon" 2>&1)
    [ "$got" = "${size}x$size" ] || fail "$icon: $got, not ${size}x$size"
  done
}

# check_desktop_files SHARE: the menu entry, the metainfo and the manual
# pages pass their validators without a word.
check_desktop_files() {
  expect_quiet "desktop-file-validate" desktop-file-validate "$1/applications/$app_id.desktop"
  # appstreamcli prints its verdict on stdout; a warning or error fails it.
  if ! out=$(appstreamcli validate --no-net --explain "$1/metainfo/$app_id.metainfo.xml" 2>&1); then
    fail "appstreamcli validate: $out"
  fi
  for page in vorlix vorlix-kb; do
    expect_quiet "man $page" env MANWIDTH=80 man --warnings -l "$1/man/man6/$page.6.gz"
    MANWIDTH=80 man -l "$1/man/man6/$page.6.gz" 2>/dev/null | grep -q "^NAME" || fail "man $page shows no NAME"
  done
}

# exec_lines SHARE: the Exec lines of the menu entry, the main one first.
exec_lines() {
  sed -n 's/^Exec=//p' "$1/applications/$app_id.desktop"
}

# check_runs BIN SHARE: from an unrelated folder and with BIN first on PATH,
# every Exec line of the menu entry shows its first frame and ends with 0;
# vorlix-kb finds the installed data root clean.
check_runs() {
  bin=$1
  share=$2
  elsewhere=$(mktemp -d)
  lines=$(exec_lines "$share")
  [ "$(echo "$lines" | wc -l)" -eq 4 ] || fail "the menu entry has not 4 Exec lines: $lines"
  echo "$lines" | while read -r line; do
    # shellcheck disable=SC2086  # the Exec line is split into words as a launcher does
    # A configuration folder of its own: no choice kept by the user changes the window.
    (cd "$elsewhere" && PATH="$bin:$PATH" ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$elsewhere/config" \
      "$with_xvfb" $line --exit-after-first-frame) || { echo "FAIL: Exec=$line ended with $?" >&2; exit 1; }
  done || failures=$((failures + 1))
  for variant in varno alt_varno selka vesk; do
    out=$(cd "$elsewhere" && ASAN_OPTIONS=detect_leaks=0 "$bin/vorlix-kb" check --root "$share/vorlix" \
      --variant "$variant" 2>&1) || fail "vorlix-kb check --variant $variant: $out"
  done
  rm -rf "$elsewhere"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

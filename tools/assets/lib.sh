# Shared helpers of the picture scripts (sourced, not run).
#
# Every random texture is seeded, so a run on the same ImageMagick version
# makes the same pictures again.

set -eu

ASSETS_DIR=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$ASSETS_DIR/../.." && pwd)
OUT_DIR="$ROOT/data"
WORK="$ROOT/build/assets/work"
JPEG_QUALITY=88

# Stops with a message naming the missing command and its Debian package.
require() {
  command -v "$1" >/dev/null 2>&1 || {
    echo "$(basename "$0"): needs $1 (Debian package $2)" >&2
    exit 2
  }
}

require_imagemagick() {
  require convert imagemagick
  # A stand-in that is not ImageMagick would silently draw nothing.
  convert -version 2>/dev/null | grep -q ImageMagick || {
    echo "$(basename "$0"): 'convert' is not ImageMagick (Debian package imagemagick)" >&2
    exit 2
  }
}

# fbm SEED WIDTH HEIGHT COLS ROWS OUT: cloudy noise, five octaves from a
# COLS x ROWS grid upwards, stretched to the full 0..1 range.
fbm() {
  local seed=$1 w=$2 h=$3 c=$4 r=$5 out=$6
  local layers=() k
  for k in 1 2 4 8 16; do
    layers+=( \( -size $((c * k))x$((r * k)) xc: +noise Random -channel G -separate +channel
                 -filter Cubic -resize "${w}x${h}!" \) )
  done
  convert -seed "$seed" "${layers[@]}" -poly "0.40,1 0.25,1 0.17,1 0.11,1 0.07,1" \
    -auto-level "$out"
}

# grain SEED WIDTH HEIGHT OUT: a faint grey noise to lay over a picture with
# the overlay operator (50% grey changes nothing).
grain() {
  convert -size "$2x$3" xc:gray50 -seed "$1" +noise Gaussian -colorspace gray \
    +level 47%,53% "$4"
}

# vignette WIDTH HEIGHT EDGE OUT: white in the middle, EDGE grey in the
# corners; multiply it over a picture to darken its edges.
vignette() {
  convert -size "$1x$2" radial-gradient:white-"$3" -resize 125%x125%\! \
    -gravity center -crop "$1x$2+0+0" +repage "$4"
}

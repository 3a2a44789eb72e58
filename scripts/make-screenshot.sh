#!/usr/bin/env bash
# Makes docs/screenshots/glyphora.png, the screenshot of the AppStream
# metainfo: the real window (glyphora --offline, built in BUILD_DIR, default
# build) under Xvfb, with a drawing made by the X pointer with the pen, cut
# to the window. Run it again when the window changes; the metainfo gives
# the picture's size (bash scripts/check-package.sh checks that it matches).
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${BUILD_DIR:-build}/app/glyphora")"
source tests/app/XvfbWindow.sh
start_window --offline

# A sine wave and a frame of pen strokes, a point every few pixels.
stroke() { # x,y pairs in canvas pixels
    local first="$1"
    shift
    xdotool mousemove $((x0 + ${first%,*})) $((y0 + ${first#*,})) mousedown 1
    for point in "$@"; do
        xdotool mousemove $((x0 + ${point%,*})) $((y0 + ${point#*,}))
    done
    xdotool mouseup 1
}
wave=()
for x in $(seq 20 4 620); do
    wave+=("$x,$(awk -v x="$x" 'BEGIN { printf "%d", 160 - 100 * sin(x / 640 * 6.2832 * 2) }')")
done
stroke "${wave[@]}"
frame=()
for x in $(seq 6 4 634); do frame+=("$x,6"); done
for y in $(seq 6 4 314); do frame+=("634,$y"); done
for x in $(seq 634 -4 6); do frame+=("$x,314"); done
for y in $(seq 314 -4 6); do frame+=("6,$y"); done
stroke "${frame[@]}"
xdotool mousemove 0 0
sleep 0.5
import -window "$window" -frame "$work/window.png"
convert "$work/window.png" -strip -define png:exclude-chunks=date,time docs/screenshots/glyphora.png
identify -format '%wx%h\n' docs/screenshots/glyphora.png

#!/usr/bin/env bash
# The Pages tab's reach in the real window under Xvfb, with the X pointer and
# keyboard, on a module map that glyphora-cli recorded against a
# glyphora-module-sim of its own (the window itself starts --offline): the
# thumbnails in view at once are counted on the screen, the selection that
# End, Home, Page Down and Go to page make is found by its frame's colour,
# and Export pages… and File > Export page… write, through the file dialog,
# the very files glyphora-cli writes.
# Usage: PagesReachUnderXvfb.sh PATH/TO/glyphora PATH/TO/glyphora-cli
#        PATH/TO/glyphora-module-sim. Exits 77 (skipped) when Xvfb, xdotool or
# ImageMagick is missing.
set -euo pipefail
program="$1"
cli="$2"
sim="$3"
source "$(dirname "$0")/XvfbWindow.sh"
export XDG_DATA_HOME="$work/data"
module=reach

fail() {
    echo "FAIL: $*"
    echo "-- the window's output:"; tail -n 20 "$work/app.log"
    exit 1
}

# Pages 100 to 102 hold white pictures, burned at the virtual module's
# fastest pace (a pseudo-terminal's line only).
convert -size 128x64 xc:white -type TrueColor "BMP3:$work/white.bmp"
"$sim" --speed-up 1000 >"$work/sim.out" 2>&1 &
sim_pid=$!
trap '[ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true; cleanup' EXIT
sim_started() { [ -s "$work/sim.out" ]; }
wait_until sim_started || fail "glyphora-module-sim printed no device"
GLYPHORA_LINE_SPEED_UP=1000 "$cli" burn 100 "$work/white.bmp" "$work/white.bmp" "$work/white.bmp" \
    --port "$(head -n 1 "$work/sim.out")" --module "$module" >"$work/burn.out" 2>&1 ||
    fail "glyphora-cli burn: $(cat "$work/burn.out")"
kill "$sim_pid"
sim_pid=""

start_window --offline --module "$module"
xdotool mousemove $((x0 + 65)) $((y0 - 30)) click 1 # the Pages tab
pages_shown() { ! screen_pixel_is $((x0 + 100)) $((y0 + 40)) "255,255,255"; }
wait_until pages_shown || fail "the Pages tab did not show"

selection="47,127,216"
unknown="110,115,120"
dark="16,20,24"
lit="232,244,255"
# The boxes (WxH+X+Y) of the areas of the colours given, in a screenshot,
# 4-connected area of them one box. Reads the whole list, as
# find_canvas does.
boxes() { # file colour...
    local args=()
    for colour in "${@:2}"; do args+=(-fill black -opaque "rgb($colour)"); done
    convert "$1" -fill white -opaque black "${args[@]}" -fill white +opaque black \
        -define connected-components:verbose=true -connected-components 4 null: |
        awk '$NF == "gray(0)" || $NF == "srgb(0,0,0)" { print $2 }'
}
shot() { import -window root "$work/shot.png"; }

echo "== 64 pages and more in view"
shot
# An unknown page is hatched in two colours; each thumbnail is one area of them.
thumbs="$(boxes "$work/shot.png" "$unknown" "$dark" | grep -c '^64x32+' || true)"
echo "whole thumbnails of 64 x 32 in view: $thumbs"
[ "$thumbs" -ge 64 ] || fail "only $thumbs whole thumbnails in view"
first="$(boxes "$work/shot.png" "$unknown" "$dark" | grep '^64x32+' | sort -t+ -k3,3n -k2,2n | head -n 1)"
first_x=$(($(echo "$first" | cut -d+ -f2) + 32))
first_y=$(($(echo "$first" | cut -d+ -f3) + 16))

# The selection's frame round one small thumbnail, as WxH+X+Y.
frame_now() { shot; boxes "$work/shot.png" "$selection" | grep '^68x36+' | head -n 1; }
frame_x() { echo "$1" | cut -d+ -f2; }
frame_y() { echo "$1" | cut -d+ -f3; }
grid_right=0
grid_bottom=0
grid_left=100000
grid_top=100000
for box in $(boxes "$work/shot.png" "$unknown" "$dark" | grep '^64x32+'); do
    x=$(echo "$box" | cut -d+ -f2)
    y=$(echo "$box" | cut -d+ -f3)
    [ "$x" -gt "$grid_right" ] && grid_right=$x
    [ "$y" -gt "$grid_bottom" ] && grid_bottom=$y
    [ "$x" -lt "$grid_left" ] && grid_left=$x
    [ "$y" -lt "$grid_top" ] && grid_top=$y
done
columns="$(boxes "$work/shot.png" "$unknown" "$dark" | grep '^64x32+' | cut -d+ -f3 | sort -n |
    uniq -c | head -n 1 | awk '{ print $1 }')"
pitch=$(((grid_right - grid_left) / (columns - 1)))
echo "$columns columns, $pitch pixels apart"
# Waits until the frame stands round the thumbnail in the column and the row
# given (first or last of those in view).
frame_at() { # left|last (page 511's column) top|bottom
    local frame x y
    frame="$(frame_now)"
    [ -n "$frame" ] || return 1
    x=$(($(frame_x "$frame") + 2))
    y=$(($(frame_y "$frame") + 2))
    case "$1" in
    left) [ $x -eq "$grid_left" ] || return 1 ;;
    last) [ $x -eq $((grid_left + 511 % columns * pitch)) ] || return 1 ;;
    esac
    case "$2" in
    top) [ $y -le "$grid_top" ] ;;
    bottom) [ $y -ge "$grid_bottom" ] ;;
    esac
}
wait_until frame_at left top || fail "page 0 is not selected at first"

echo "== End, Home, Page Down"
# The keys go to the grid as soon as the tab shows.
xdotool key End
wait_until frame_at last bottom || fail "End did not select and show page 511, the last of the last row"
xdotool key Home
wait_until frame_at left top || fail "Home did not select and show page 0"
xdotool key Next
# The first page of the next screen: the first of a row, now at the bottom.
wait_until frame_at left bottom || fail "Page Down did not go to the first page of the next screen"
xdotool key Prior
wait_until frame_at left top || fail "Page Up did not come back to page 0"

echo "== Go to page 101"
xdotool key alt+g
xdotool type 101
xdotool key Return
# Page 101's white picture, inside the frame.
frame_lit() {
    local frame
    frame="$(frame_now)"
    [ -n "$frame" ] && [ "$(pixel "$work/shot.png" $(($(frame_x "$frame") + 34)) $(($(frame_y "$frame") + 18)))" = "$lit" ]
}
wait_until frame_lit || fail "Go to page did not select page 101, a written page"

echo "== Export pages… of pages 101 and 102"
xdotool key shift+Right
xdotool key alt+x
dialog="$(wait_for_window '^Save As$')"
[ -n "$dialog" ] || fail "Export pages… opened no save dialog"
focus_window "$dialog"
mkdir "$work/window" "$work/cli"
xdotool key ctrl+a
xdotool type "$work/window/two pages.h"
xdotool key Return
wait_window_gone "$dialog" "the save dialog"
written() { [ -s "$work/window/two pages.h" ]; }
wait_until written || fail "Export pages… wrote no file"
"$cli" pages export 101 102 --module "$module" -o "$work/cli/two pages.h"
cmp "$work/window/two pages.h" "$work/cli/two pages.h" ||
    fail "Export pages… wrote other bytes than glyphora-cli pages export"

echo "== Export pages… of a page that the map does not record"
focus_window "$window"
xdotool key Home
wait_until frame_at left top || fail "Home did not select page 0"
xdotool key alt+x
message="$(wait_for_window '^Glyphora$')"
[ -n "$message" ] || fail "Export pages… of an unknown page said nothing"
focus_window "$message"
xdotool key Return
wait_window_gone "$message" "the refusal"
[ "$(ls "$work/window" | wc -l)" -eq 1 ] || fail "a refused export left a file"

echo "== File > Export page… of the canvas"
focus_window "$window"
xdotool key ctrl+e
dialog="$(wait_for_window '^Save As$')"
[ -n "$dialog" ] || fail "File > Export page… opened no save dialog"
focus_window "$dialog"
xdotool key ctrl+a
xdotool type "$work/window/canvas.bin"
xdotool key Return
wait_window_gone "$dialog" "the save dialog"
canvas_written() { [ -s "$work/window/canvas.bin" ]; }
wait_until canvas_written || fail "File > Export page… wrote no file"
# It says so, naming the file.
message="$(wait_for_window '^Glyphora$')"
[ -n "$message" ] || fail "File > Export page… said nothing of the file written"
focus_window "$message"
xdotool key Return
wait_window_gone "$message" "the word of the export"
# The fresh canvas is white all over, the picture glyphora-cli converts.
"$cli" convert "$work/white.bmp" -o "$work/cli/canvas.bin"
cmp "$work/window/canvas.bin" "$work/cli/canvas.bin" ||
    fail "File > Export page… wrote other bytes than glyphora-cli convert"

echo "== The zoom"
focus_window "$window"
xdotool mousemove "$first_x" "$first_y" click 1
xdotool key ctrl+plus
medium() { shot; boxes "$work/shot.png" "$unknown" "$dark" | grep -q '^128x64+'; }
wait_until medium || fail "Ctrl+plus did not make the thumbnails 128 x 64"
xdotool key ctrl+minus
small() { shot; [ "$(boxes "$work/shot.png" "$unknown" "$dark" | grep -c '^64x32+' || true)" -ge 64 ]; }
wait_until small || fail "Ctrl+minus did not bring the small thumbnails back"
echo "PASS"

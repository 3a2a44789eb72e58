#!/usr/bin/env bash
# Burn pictures… in the real window under Xvfb, with the X pointer and
# keyboard, on a glyphora-module-sim of its own. The last OK of Import picture
# left a mirror (Flip: Horizontal): the import's settings come first, and
# their preview of the first file by name shows the mirrored picture by the
# threshold rule (luminance above 200 lit); Flip back to None (Alt+P, Up) and
# Invert (Alt+I) change it at once; Return goes on to the summary, whose Back
# (Alt+B) shows the settings again as they were left; Return and Return start
# the run, and the module receives every picture with those settings, byte
# for byte, computed here from ImageMagick's pixels.
# Usage: BurnPicturesUnderXvfb.sh PATH/TO/glyphora PATH/TO/glyphora-module-sim.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
program="$1"
sim="$2"
source "$(dirname "$0")/XvfbWindow.sh"
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/glyphora"
printf '[import]\ndither=none\nflip=h\n' >"$XDG_CONFIG_HOME/glyphora/glyphora.conf"

sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; cleanup' EXIT
"$sim" --received "$work/received.bin" >"$work/sim.out" 2>&1 &
sim_pid=$!
sim_started() { [ -s "$work/sim.out" ]; }
wait_until sim_started || true
device="$(head -n 1 "$work/sim.out")"
[ -n "$device" ] || { echo "FAIL: glyphora-module-sim printed no device"; exit 1; }
start_window --port "$device" --module xvfb
fail() {
    echo "FAIL: $*"
    echo "-- the window's output:"; tail -n 20 "$work/app.log"
    exit 1
}
hex_of() { od -An -v -tx1 "$@" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
lit="232,244,255"

# Two 128 x 64 pictures of random colours, and their bits by the rule alone:
# a pixel is lit when 0.299 R + 0.587 G + 0.114 B is above 200.
mkdir "$work/pictures"
for k in 1 2; do
    convert -size 128x64 xc: -seed "$k" +noise Random -depth 8 "$work/pictures/p$k.png"
    convert "$work/pictures/p$k.png" -depth 8 rgb:- | od -An -v -tu1 |
        awk '{ for (i = 1; i <= NF; ++i) v[n++] = $i }
             END { for (p = 0; p < n / 3; ++p)
                       printf "%d", (0.299 * v[3 * p] + 0.587 * v[3 * p + 1] + 0.114 * v[3 * p + 2] > 200) }' \
        >"$work/p$k.bits"
done
mirrored() { fold -w 128 | rev | tr -d '\n'; }
# The page's 1024 bytes of 128 x 64 bits: pixel (x, y) is bit y mod 8 of
# byte 128 * (y / 8) + x.
page_of_bits() {
    fold -w1 | awk '{ b[n++] = $1 }
        END { for (i = 0; i < 1024; ++i) { v = 0
                  for (k = 0; k < 8; ++k) if (b[(8 * int(i / 128) + k) * 128 + i % 128] == 1) v += 2 ^ k
                  printf "%c", v } }'
}

# The Pages tab (beside the Editor tab, above the canvas), page 0 selected.
xdotool mousemove $((x0 + 65)) $((y0 - 30)) click 1
wait_until screen_pixel_is_not $((x0 + 100)) $((y0 + 40)) "255,255,255" || fail "no Pages tab"
focus_window "$window"
xdotool key alt+p
files="$(wait_for_window '^Open$')"
[ -n "$files" ] || fail "Burn pictures… opened no file dialog"
focus_window "$files"
xdotool type "$work/pictures/"
xdotool key Return
xdotool type '"p2.png" "p1.png"'
xdotool key Return

echo "== The import's settings first, with the first file's preview"
settings="$(wait_for_window '^Burn pictures$')"
[ -n "$settings" ] || fail "Burn pictures… did not show the import's settings"
find_preview "$settings"
wait_bits "$px" "$py" 3 "$lit" "$(mirrored <"$work/p1.bits")" "p1.png's preview, mirrored as left"
focus_window "$settings"
xdotool key alt+p Up
wait_bits "$px" "$py" 3 "$lit" "$(cat "$work/p1.bits")" "the preview with Flip: None"
xdotool key alt+i
wait_bits "$px" "$py" 3 "$lit" "$(inverted <"$work/p1.bits")" "the preview with Invert"
xdotool key Return
wait_window_gone "$settings" "the settings, after Return,"

echo "== The summary, and Back"
summary="$(wait_for_window '^Burn pictures$')"
[ -n "$summary" ] || fail "no summary of the run"
focus_window "$summary"
xdotool key alt+b
wait_window_gone "$summary" "the summary, after Back,"
settings="$(wait_for_window '^Burn pictures$')"
[ -n "$settings" ] || fail "Back showed no window"
find_preview "$settings"
wait_bits "$px" "$py" 3 "$lit" "$(inverted <"$work/p1.bits")" "the settings as they were left"
[ "$(stat -c %s "$work/received.bin")" = 1 ] || fail "something was sent before Start"

echo "== Start: every picture with those settings"
focus_window "$settings"
xdotool key Return
wait_window_gone "$settings" "the settings, after Return the second time,"
summary="$(wait_for_window '^Burn pictures$')"
[ -n "$summary" ] && [ "$summary" != "$settings" ] || fail "no summary the second time"
focus_window "$summary"
xdotool key Return
{
    printf '\xee'
    for k in 1 2; do
        printf "\\x08\\x00\\x0$((k - 1))\\x05\\x00\\x0$((k - 1))"
        inverted <"$work/p$k.bits" | page_of_bits
    done
} >"$work/expected.bin"
received_all() { [ "$(hex_of "$work/received.bin")" = "$(hex_of "$work/expected.bin")" ]; }
wait_until received_all ||
    fail "the module did not receive p1 and p2 inverted into pages 0 and 1 ($(stat -c %s "$work/received.bin") bytes)"
echo "Burn pictures… shows the import's settings with the first file's preview, its summary and Back, and burns every picture with those settings."

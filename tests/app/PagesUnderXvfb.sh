#!/usr/bin/env bash
# The Pages tab in the real window under Xvfb, with the X pointer, on a
# glyphora-module-sim of its own: Burn the canvas here, Load into editor as
# one step of the history, Display, Burn pictures… through the file dialog,
# its settings and summary, Play and Stop, Erase. The frames the module received are checked byte for
# byte, the thumbnails on the screen, and the module map by glyphora-cli pages.
# Usage: PagesUnderXvfb.sh PATH/TO/glyphora PATH/TO/glyphora-cli
#        PATH/TO/glyphora-module-sim. Exits 77 (skipped) when Xvfb, xdotool or
# ImageMagick is missing, or the Tahoma font by which the buttons' places
# follow.
set -euo pipefail
program="$1"
cli="$2"
sim="$3"
if [ ! -f /usr/share/wine/fonts/tahoma.ttf ]; then
    echo "SKIP: no Tahoma font; the buttons lie elsewhere with another"
    exit 77
fi
source "$(dirname "$0")/XvfbWindow.sh"
export XDG_DATA_HOME="$work/data"
module=xvfb

sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; cleanup' EXIT
"$sim" --received "$work/received.bin" --screen "$work/screen.bmp" >"$work/sim.out" 2>&1 &
sim_pid=$!
sim_started() { [ -s "$work/sim.out" ]; }
wait_until sim_started || true
device="$(head -n 1 "$work/sim.out")"
[ -n "$device" ] || { echo "FAIL: glyphora-module-sim printed no device"; exit 1; }
start_window --port "$device" --module "$module" --trace "$work/line.trace"

lit="232,244,255"
dark="16,20,24"
black="0,0,0"
white="255,255,255"
fail() {
    echo "FAIL: $*"
    echo "-- the window's output:"; tail -n 20 "$work/app.log"
    echo "-- the virtual module's output:"; tail -n 20 "$work/sim.out"
    echo "-- the module's last received bytes: $(tail -c 24 "$work/received.bin" | hex_of)"
    exit 1
}
hex_of() { od -An -v -tx1 "$@" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
# The places of the sheet's tabs and the Pages tab's parts, from the canvas's.
# Cell (20, 8) of the canvas stays white here; on the Pages tab page 0's
# thumbnail lies there, never white.
editor_tab() {
    xdotool mousemove $((x0 + 12)) $((y0 - 30)) click 1
    wait_pixel $((x0 + 100)) $((y0 + 40)) "$white" "the editor's tab, its canvas"
}
pages_tab() {
    xdotool mousemove $((x0 + 65)) $((y0 - 30)) click 1
    wait_until screen_pixel_is_not $((x0 + 100)) $((y0 + 40)) "$white" ||
        fail "the Pages tab did not show"
}
# Page n's thumbnail (four a row, 128 x 64 at 134 x 81) and a module pixel in it.
thumb_x() { echo $((x0 + 4 + 134 * ($1 % 4) + $2)); }
thumb_y() { echo $((y0 - 2 + 81 * ($1 / 4) + $2)); }
click_page() { xdotool mousemove "$(thumb_x "$1" 64)" "$(thumb_y "$1" 32)" click 1; }
thumb_pixel() { # page x y colour what: the thumbnail shows the module pixel so
    wait_pixel "$(thumb_x "$1" "$2")" "$(thumb_y "$1" "$3")" "$4" "$5"
}
# Whether the module's screen file shows the picture file.
screen_shows() {
    [ "$(convert "$work/screen.bmp" -depth 8 gray:- | od -An -v -tu1 | tr -s ' \n' ' ')" = \
        "$(convert "$1" -depth 8 gray:- | od -An -v -tu1 | tr -s ' \n' ' ')" ]
}
button() { # Load, Display, Canvas, Erase, Pictures, Play, Stop
    local y
    case "$1" in
    Load) y=0 ;; Display) y=25 ;; Canvas) y=50 ;; Erase) y=75 ;; Pictures) y=100 ;;
    Play) y=202 ;; Stop) y=202 ;;
    esac
    local x=$((x0 + 678))
    [ "$1" = Play ] && x=$((x0 + 635))
    [ "$1" = Stop ] && x=$((x0 + 721))
    xdotool mousemove "$x" $((y0 + y)) click 1
}
# Waits up to 90 s until glyphora-cli pages lists the line.
wait_listed() {
    for _ in $(seq 900); do
        if "$cli" pages --module "$module" 2>/dev/null | awk '{ print $1, $2 }' | grep -qx "$1"; then
            return 0
        fi
        sleep 0.1
    done
    fail "the module map never listed '$1'"
}
# The command bytes the module received since the count of bytes given.
received_since() { tail -c +$(($1 + 1)) "$work/received.bin"; }
# Whether the module has received exactly the bytes whose hex is $1 since the
# log held $2 bytes; the log follows the line within 0.1 s, later on a loaded
# machine, so it is given 30 s to catch up.
received_now_is() { [ "$(received_since "$2" | hex_of)" = "$1" ]; }
received_is() { wait_until received_now_is "$@"; }
received_size() { stat -c %s "$work/received.bin"; }
received_more_than() { [ "$(received_size)" -gt "$1" ]; }
page_bytes() { printf '%b' "$(printf '\\x%02x\\x%02x' $(($1 / 256)) $(($1 % 256)))"; }

# Pictures made by ImageMagick: the stroke that is painted below, and two
# frames with a black band each.
convert -size 128x64 xc:white -fill black -draw "rectangle 2,10 40,10" -type TrueColor \
    "BMP3:$work/stroke.bmp"
mkdir "$work/frames"
for k in 0 1; do
    convert -size 128x64 xc:white -fill black -draw "rectangle $((k * 40)),0 $((k * 40 + 9)),63" \
        -type TrueColor "BMP3:$work/frames/frame$k.bmp"
done
for name in stroke frames/frame0 frames/frame1; do
    "$cli" convert "$work/$name.bmp" -o "$work/$name.bin"
done

# A stroke along row 10 from column 2 to 40, with the continuous pen (B):
# on a busy machine the toolkit hands on only the latest of the pointer's
# moves, and the pen would leave the cells between them out.
xdotool key b
xdotool mousemove $((x0 + 12)) $((y0 + 52)) mousedown 1
for dx in $(seq 12 5 202); do
    xdotool mousemove $((x0 + dx)) $((y0 + 52))
done
end_stroke

echo "== Burn the canvas here"
pages_tab
# The thumbnails at one module pixel a screen pixel (the tab starts at the
# small zoom): Alt+Z, then the next size. Where the small zoom has page 1's
# hatched thumbnail, the medium zoom has the room between pages 0 and 1.
xdotool key alt+z Down
gap_shown() {
    local colour
    colour="$(screen_pixel $((x0 + 135)) $((y0 + 18)))"
    [ "$colour" != "110,115,120" ] && [ "$colour" != "$dark" ]
}
wait_until gap_shown || fail "the Zoom box did not make the thumbnails 128 x 64"
import -window root "$work/shot.png"
# A page of a fresh map is unknown: hatched, neither lit nor dark all over.
hatch="$(for dx in 0 1 2 3 4 5; do pixel "$work/shot.png" "$(thumb_x 2 $((100 + dx)))" "$(thumb_y 2 40)"; echo; done |
    sort -u | wc -l)"
[ "$hatch" -gt 1 ] || fail "page 2 of a fresh map is not shown hatched as unknown"
start=$(stat -c %s "$work/received.bin")
click_page 2
button Canvas
wait_listed "2 written"
thumb_pixel 2 2 10 "$dark" "page 2's thumbnail, pixel (2, 10)"
thumb_pixel 2 40 10 "$dark" "page 2's thumbnail, pixel (40, 10)"
thumb_pixel 2 2 11 "$lit" "page 2's thumbnail, pixel (2, 11)"
thumb_pixel 2 100 10 "$lit" "page 2's thumbnail, pixel (100, 10)"
{
    printf '\x08'; page_bytes 2; printf '\x05'; page_bytes 2
    cat "$work/stroke.bin"
} >"$work/expected.bin"
received_is "$(hex_of "$work/expected.bin")" "$start" ||
    fail "the module did not receive the erase and the write of page 2 with the canvas"

echo "== Load into editor, one step of the history"
editor_tab
xdotool mousemove $((x0 + 187)) $((y0 + 346)) click 1 # CLEAR
wait_pixel $((x0 + 12)) $((y0 + 52)) "$white" "the cleared canvas"
pages_tab
click_page 2
button Load
wait_pixel $((x0 + 12)) $((y0 + 52)) "$black" "the loaded page, cell (2, 10)"
wait_pixel $((x0 + 202)) $((y0 + 52)) "$black" "the loaded page, cell (40, 10)"
wait_pixel $((x0 + 12)) $((y0 + 57)) "$white" "the loaded page, cell (2, 11)"
xdotool key ctrl+z
wait_pixel $((x0 + 12)) $((y0 + 52)) "$white" "Ctrl+Z takes the whole load back"
xdotool key ctrl+z
wait_pixel $((x0 + 12)) $((y0 + 52)) "$black" "the next Ctrl+Z takes CLEAR back"

echo "== Display"
pages_tab
start=$(received_size)
click_page 2
button Display
received_is "06 00 02" "$start" || fail "Display did not send Display of page 2"
wait_until screen_shows "$work/stroke.bmp" || fail "the module's screen does not show page 2"

echo "== Burn pictures… into pages 5 and 6"
start=$(received_size)
click_page 5
button Pictures
dialog="$(wait_for_window '^Open$')"
[ -n "$dialog" ] || fail "Burn pictures… opened no file dialog"
focus_window "$dialog"
# The folder first, then the names in it.
xdotool type "$work/frames/"
xdotool key Return
xdotool type '"frame1.bmp" "frame0.bmp"'
xdotool key Return
# The import's settings for every picture, then what the run will do: Next
# and Start, the default buttons.
settings="$(wait_for_window '^Burn pictures$')"
[ -n "$settings" ] || fail "Burn pictures… did not show the import's settings"
focus_window "$settings"
xdotool key Return
wait_window_gone "$settings" "the import's settings, after Return,"
summary="$(wait_for_window '^Burn pictures$')"
[ -n "$summary" ] || fail "Burn pictures… showed no summary of the run"
focus_window "$summary"
xdotool key Return
wait_listed "6 written"
{
    for k in 0 1; do
        printf '\x08'; page_bytes $((5 + k)); printf '\x05'; page_bytes $((5 + k))
        cat "$work/frames/frame$k.bin"
    done
} >"$work/expected.bin"
received_is "$(hex_of "$work/expected.bin")" "$start" ||
    fail "the module did not receive frame0 into page 5 and frame1 into page 6"
thumb_pixel 5 5 30 "$dark" "page 5's thumbnail, frame 0's band"
thumb_pixel 5 45 30 "$lit" "page 5's thumbnail beside the band"
thumb_pixel 6 45 30 "$dark" "page 6's thumbnail, frame 1's band"

echo "== Play pages 5 to 6 at 5 frames a second, once"
start=$(received_size)
click_page 5
xdotool keydown shift
click_page 6
xdotool keyup shift
xdotool mousemove $((x0 + 670)) $((y0 + 152)) click --repeat 3 1 # the frames-a-second box
xdotool key ctrl+a
xdotool type 5
xdotool mousemove $((x0 + 603)) $((y0 + 178)) click 1 # Loop off
button Play
received_is "06 00 05 06 00 06" "$start" ||
    fail "Play did not display page 5 and then page 6: $(received_since "$start" | hex_of)"
wait_until screen_shows "$work/frames/frame1.bmp" ||
    fail "after Play the module's screen does not show page 6"

echo "== Play in a loop, and Stop"
# The play settings take clicks again once the play has ended: the Loop box,
# unticked, is white then (grey while a play runs).
wait_pixel $((x0 + 603)) $((y0 + 178)) "$white" "the Loop box, usable once the play has ended"
xdotool mousemove $((x0 + 603)) $((y0 + 178)) click 1 # Loop on
wait_until screen_pixel_is_not $((x0 + 603)) $((y0 + 178)) "$white" || fail "Loop did not tick"
start=$(received_size)
button Play
wait_until received_more_than $((start + 9)) || fail "the loop did not show four frames"
button Stop
# Stopped after the frame in progress: the log stays as it is from then on,
# over more than three of the frames' 200 ms.
still() {
    local before
    before=$(received_size)
    sleep 0.7 # the time over which nothing comes, not a wait for a state
    [ "$(received_size)" = "$before" ]
}
wait_until still || fail "the loop went on after Stop"

echo "== Erase page 2"
start=$(received_size)
click_page 2
button Erase
question="$(wait_for_window '^glyphora$')"
[ -n "$question" ] || fail "Erase did not ask"
focus_window "$question"
xdotool key Return # Yes to the question
wait_listed "2 erased"
received_is "08 00 02" "$start" || fail "Erase did not send the erase of page 2"
thumb_pixel 2 2 10 "$dark" "the erased page 2 is shown dark"
thumb_pixel 2 100 40 "$dark" "the erased page 2 is shown dark"

listed="$("$cli" pages --module "$module" | tail -n +2 | awk '{ print $1, $2, ($2 == "written" ? $3 : "") }' |
    sed 's/ $//' | paste -sd '|')"
[ "$listed" = "2 erased|5 written frame0.bmp|6 written frame1.bmp" ] ||
    fail "glyphora-cli pages lists '$listed'"

echo "== The trace of the line (--trace) holds every byte the module received"
traced_sent() {
    awk 'NR > 1 && $2 == ">" { for (i = 3; i <= NF; ++i) printf "%s%s", (n++ ? " " : ""), tolower($i) }' \
        "$work/line.trace"
}
trace_is_received() { [ "$(traced_sent)" = "$(hex_of "$work/received.bin")" ]; }
wait_until trace_is_received || fail "the trace's sent bytes are not the module's received bytes"
head -n 2 "$work/line.trace" | tail -n 1 | grep -q "= open $device\$" || fail "the trace does not begin with the open"

echo "The Pages tab burns the canvas and pictures, loads a page as one step, displays, plays, stops and erases."

#!/usr/bin/env bash
# The editing tools in the real window under Xvfb, with the X pointer and
# keyboard: each tool draws what it says, Ctrl+Z and Ctrl+Y walk the history,
# the grid shows on the screen, a refused OPEN keeps the drawing, closing
# after a change asks first; after a new start the keys work before any
# click, the menus open by their mnemonics, Ctrl+O, Ctrl+S and Ctrl+Q.
# Usage: EditingUnderXvfb.sh PATH/TO/glyphora. Exits 77 (skipped) when Xvfb,
# xdotool, ImageMagick or Python is missing.
set -euo pipefail
program="$1"
if ! command -v python3 >/dev/null; then
    echo "SKIP: python3 is not installed"
    exit 77
fi
source "$(dirname "$0")/XvfbWindow.sh"
start_window --simulate

black="0,0,0"
white="255,255,255"
at() { # column row -> the screen point in the middle of the cell
    echo $((x0 + 5 * $1 + 2)) $((y0 + 5 * $2 + 2))
}
shot() {
    import -window root "$work/shot.png"
}
expect_cell() { # column row colour what: the screen shows the cell so
    wait_pixel $((x0 + 5 * $1 + 2)) $((y0 + 5 * $2 + 2)) "$3" "$4"
}
# A drag through a cell on the way: the pointer stays there until the
# screen shows the cell given (column row colour), so that the tool has
# seen the way before the drag goes on.
drag() { # from-column from-row to-column to-row [through-column through-row shown-column shown-row colour]
    xdotool mousemove $(at "$1" "$2") mousedown 1
    if [ $# -ge 6 ]; then
        xdotool mousemove $(at "$5" "$6")
        expect_cell "$7" "$8" "$9" "the drag on its way"
    fi
    xdotool mousemove $(at "$3" "$4")
    end_stroke
}
key() { xdotool key "$@"; }
focus_main() { focus_window "$window"; }
# As a desktop's window manager asks a window to close (its close button).
ask_to_close() {
    python3 - "$1" <<'PYTHON'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, int(sys.argv[1]), 0, 0, ctypes.byref(event))
x.XFlush(display)
PYTHON
}

# The pen, the default tool: one cell per pointer event, a jump leaves a gap.
xdotool mousemove $(at 1 1) click 1
drag 2 55 40 55
expect_cell 1 1 "$black" "pen click"
expect_cell 2 55 "$black" "pen stroke start"
expect_cell 40 55 "$black" "pen stroke end"
expect_cell 21 55 "$white" "the pen leaves the jump unpainted"

# The continuous pen joins the jump with a line of cells.
key b
drag 2 50 40 50
expect_cell 21 50 "$black" "continuous pen across the jump"
expect_cell 40 50 "$black" "continuous pen end"

# A line, shown while it is dragged: 38 across and 10 down, (21, 35) on it.
key l
xdotool mousemove $(at 2 30) mousedown 1
xdotool mousemove $(at 30 31)
expect_cell 30 31 "$black" "the line while it is dragged"
xdotool mousemove $(at 40 40)
end_stroke
expect_cell 2 30 "$black" "line start"
expect_cell 21 35 "$black" "line middle"
expect_cell 40 40 "$black" "line end"
expect_cell 30 31 "$white" "the earlier drag's line is gone"

# A rectangle, then the fill inside it.
key r
drag 60 30 50 20 70 40 70 35 "$black"
expect_cell 50 20 "$black" "rectangle corner"
expect_cell 55 30 "$black" "rectangle bottom edge"
expect_cell 55 25 "$white" "inside the rectangle"
expect_cell 65 35 "$white" "where the drag went on the way"
key f
xdotool mousemove $(at 55 25) click 1
expect_cell 55 25 "$black" "filled inside"
expect_cell 45 25 "$white" "outside the fill"

# The history: Ctrl+Z twice takes back the fill and the rectangle; Ctrl+Y
# and Ctrl+Shift+Z do them again.
key ctrl+z
expect_cell 55 25 "$white" "fill taken back"
expect_cell 50 20 "$black" "rectangle still there"
key ctrl+z
expect_cell 50 20 "$white" "rectangle taken back"
expect_cell 40 40 "$black" "line still there"
key ctrl+y
key ctrl+shift+z
expect_cell 50 20 "$black" "rectangle again"
expect_cell 55 25 "$black" "fill again"

# A filled rectangle (Shift+R).
key shift+r
drag 70 5 75 8
expect_cell 72 6 "$black" "inside the filled rectangle"
expect_cell 76 6 "$white" "beside the filled rectangle"

# Text: the dialog shows it in place; Return places it.
dark_in() { # left top width height -> number of dark screen pixels there
    convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -threshold 50% -negate \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
text_box="$((x0 + 5 * 80)) $((y0 + 5 * 40)) 200 100"
key t
xdotool mousemove $(at 80 40) click 1
text_window="$(wait_for_window '^Text$')"
[ -n "$text_window" ] || { echo "FAIL: the Text tool's dialog did not open"; exit 1; }
focus_window "$text_window"
xdotool type "Hi"
# The whole text shows: the count of its dark pixels, above 100, stays the
# same over three screenshots.
text_settled() {
    shot
    local now
    now="$(dark_in $text_box)"
    if [ "$now" -gt 100 ] && [ "$now" = "$shown" ]; then
        same=$((same + 1))
    else
        same=0
    fi
    shown="$now"
    [ "$same" -ge 2 ]
}
shown=""
same=0
wait_until text_settled || { echo "FAIL: the text is not shown in place (${shown:-0} pixels)"; exit 1; }
xdotool key Return
wait_window_gone "$text_window" "the Text tool's dialog"
focus_main
placed_as_shown() { shot; [ "$(dark_in $text_box)" = "$shown" ]; }
wait_until placed_as_shown ||
    { echo "FAIL: the placed text ($(dark_in $text_box)) is not the shown one ($shown)"; exit 1; }
key ctrl+z
text_gone() { shot; [ "$(dark_in $text_box)" = 0 ]; }
wait_until text_gone || { echo "FAIL: Ctrl+Z did not take the text back"; exit 1; }
key ctrl+y

# The grid lies on the screen between the cells (on each cell's first pixel).
key ctrl+g
wait_pixel $((x0 + 500)) $((y0 + 102)) "150,150,150" "a grid line"
wait_pixel $((x0 + 502)) $((y0 + 102)) "$white" "beside the grid line"
key ctrl+g
wait_pixel $((x0 + 500)) $((y0 + 102)) "$white" "no grid"

# Ctrl+arrow keys shift the picture by one cell, round the edges.
key ctrl+Left
expect_cell 0 1 "$black" "shifted left"
expect_cell 127 55 "$white" "nothing in the last column of row 55"
key ctrl+Left ctrl+Left
expect_cell 127 55 "$black" "the pen stroke's first cell came round"
key ctrl+Right ctrl+Right ctrl+Right
expect_cell 1 1 "$black" "shifted back"

# The other transforms from the Edit menu, by its mnemonics: the pen's click
# at (1, 1) goes to the mirrored cell, and back again.
menu_item() { # menu letter, item letter
    key "alt+$1"
    key "$2"
}
menu_item e h
expect_cell 126 1 "$black" "flipped horizontally"
expect_cell 1 1 "$white" "flipped horizontally: the cell left"
menu_item e h
menu_item e v
expect_cell 1 62 "$black" "flipped vertically"
menu_item e v
menu_item e 1
expect_cell 126 62 "$black" "rotated by 180 degrees"
menu_item e 1
expect_cell 1 1 "$black" "rotated back"

canvas_now() {
    import -window root "$1"
    convert "$1" -crop "640x320+$x0+$y0" +repage "$1"
}

# In the open dialog: the file that is not a picture; its message is shown
# and closed.
refuse_file() {
    local dialog
    dialog="$(wait_for_window '^Open$')"
    [ -n "$dialog" ] || { echo "FAIL: no file dialog opened"; exit 1; }
    focus_window "$dialog"
    xdotool type "$work/pictures/notes.bmp"
    xdotool key Return
    local message
    message="$(wait_for_window '^glyphora$')"
    [ -n "$message" ] || { echo "FAIL: no message for the refused file"; exit 1; }
    focus_window "$message"
    xdotool key Return
    wait_window_gone "$message" "the message for the refused file"
    wait_window_gone "$dialog" "the file dialog"
    focus_main
}

# A refused OPEN keeps the drawing. The button's place follows from the
# page's dialog units with Tahoma at 8 points; without it, Ctrl+O.
mkdir "$work/pictures"
printf 'not a picture\n' >"$work/pictures/notes.bmp"
canvas_now "$work/before-open.png"
if [ -f /usr/share/wine/fonts/tahoma.ttf ]; then
    xdotool mousemove $((x0 + 30)) $((y0 + 346)) click 1 # OPEN
else
    xdotool key ctrl+o
fi
refuse_file
# Once the main window has painted where the dialogs were.
canvas_unchanged() {
    canvas_now "$work/after-open.png"
    changed="$(compare -metric AE "$work/before-open.png" "$work/after-open.png" null: 2>&1 || true)"
    [ "$changed" = 0 ]
}
wait_until canvas_unchanged || { echo "FAIL: the refused OPEN changed $changed pixels"; exit 1; }

expect_closed() { # what failed: the program ends within 5 s
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        echo "FAIL: $1"
        exit 1
    fi
    app_pid=""
}

# Closing with changes asks; Esc (Cancel) keeps the window; Return is Save,
# which asks for the file and closes once it is written.
ask_to_close "$window"
question="$(wait_for_window '^glyphora$')"
[ -n "$question" ] || { echo "FAIL: closing after a change did not ask"; exit 1; }
focus_window "$question"
xdotool key Escape # Cancel
wait_window_gone "$question" "the question"
kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: Cancel closed the window all the same"; exit 1; }
ask_to_close "$window"
question="$(wait_for_window '^glyphora$')"
[ -n "$question" ] || { echo "FAIL: the second close did not ask"; exit 1; }
focus_window "$question"
xdotool key Return # Save
save_dialog="$(wait_for_window '^Save As$')"
[ -n "$save_dialog" ] || { echo "FAIL: Save at the close question asked for no file"; exit 1; }
focus_window "$save_dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$work/pictures/closing.bmp"
xdotool key Return
expect_closed "Save at the close question did not close the window"
[ "$(stat -c %s "$work/pictures/closing.bmp" 2>/dev/null)" = 24630 ] ||
    { echo "FAIL: Save at the close question wrote no picture"; exit 1; }

# A second start: the keys work before anything is clicked (the page has the
# keyboard), the menus open by their mnemonics, and the File menu's keys
# save, open and quit; the save dialog opens in the folder of the first
# run's OPEN.
start_window --simulate
key f
xdotool mousemove $(at 10 10) click 1
expect_cell 100 50 "$black" "F pressed at start chose Fill: the whole canvas"
menu_item e i # Invert
expect_cell 100 50 "$white" "Alt+E, I inverted the picture"
key ctrl+z
key ctrl+s
save_dialog="$(wait_for_window '^Save As$')"
[ -n "$save_dialog" ] || { echo "FAIL: Ctrl+S opened no file dialog"; exit 1; }
focus_window "$save_dialog"
xdotool key Return # the proposed name, in the folder last used
saved() { [ "$(stat -c %s "$work/pictures/OLED_img001.bmp" 2>/dev/null)" = 24630 ]; }
wait_until saved || true
size="$(stat -c %s "$work/pictures/OLED_img001.bmp" 2>/dev/null || echo none)"
[ "$size" = 24630 ] || { echo "FAIL: Ctrl+S did not save OLED_img001.bmp in the folder last used ($size)"; exit 1; }
expect_pixel "$work/pictures/OLED_img001.bmp" 0 0 "$black" "the saved picture"
wait_window_gone "$save_dialog" "the save dialog"
focus_main
key ctrl+o
refuse_file
expect_cell 100 50 "$black" "the drawing after the refused Ctrl+O"
key ctrl+q # saved: no question
expect_closed "Ctrl+Q after saving did not close the window"
echo "Every tool drew what it says, the history walked back and forth, closing asked; the keys work from the start."

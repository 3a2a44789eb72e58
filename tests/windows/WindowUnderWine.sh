# Sourced by scripts/test-windows.sh, with its Wine prefix, check, hex_of,
# start_module and stop_module: glyphora.exe of the folder "$folder" in Xvfb
# under Wine. With nothing behind COM5 it says so at start-up and ends after
# OK; with the virtual module behind COM5 its window maps with its caption and
# the white 640 x 320 canvas, a stroke of the X pointer paints cells, Burn
# image sends the module the erase and write frames of the page on the screen
# (read back from a screenshot), Ctrl+Z takes the stroke back, and closing
# ends the program. Everything
# waits for a state (a window, a pixel, a byte count, the end of a process).

echo "== glyphora.exe in Xvfb under Wine"
source tests/support/XvfbDisplay.sh
start_xvfb
# Wine's desktop process, started with the prefix's server, draws windows on
# the display it had then: a server of its own for the display.
restart_wine_server() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p 2>>"$work/wine.log"
}
restart_wine_server
# The end of the display and of the server that drew on it (PortUnderWine.sh
# calls it).
stop_display() {
    unset DISPLAY
    restart_wine_server
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

window_pid=""
start_program() { # arguments of glyphora.exe
    wine "$folder/glyphora.exe" "$@" >"$work/window.out" 2>"$work/window.err" &
    window_pid=$!
}
ended_within() { # seconds; whether the program ended within them (its exit status in $ended_status)
    ended_status=""
    for _ in $(seq $(($1 * 10))); do
        if ! kill -0 "$window_pid" 2>/dev/null; then
            ended_status=0
            wait "$window_pid" || ended_status=$?
            window_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}
end_program() { # what is left of a program that failed a check
    if [ -n "$window_pid" ]; then
        kill "$window_pid" 2>/dev/null || true
        wait "$window_pid" 2>/dev/null || true
        window_pid=""
    fi
}
# Checks that the program ends within 30 s, with status 0; ends it otherwise.
check_ended() { # what ends it
    if ended_within 30; then
        check "$1 ends the program" "0" "$ended_status"
    else
        check "$1 ends the program" "ended" "still running"
        end_program
    fi
}
# Gives the window the keyboard (no window manager does), then the keys.
keys_to() { # window keys...
    local window="$1"
    shift
    for _ in $(seq 100); do
        xdotool windowfocus "$window" 2>/dev/null || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        sleep 0.1
    done
    xdotool key "$@"
}
# The cells of the canvas in a screenshot as the module's page image: each
# cell's middle pixel, a light one lit.
canvas_page() { # screenshot x0 y0
    convert "$1" -crop "640x320+$2+$3" +repage -sample 128x64 -colorspace gray -depth 8 gray:- |
        od -An -v -tu1 | awk '
        { for (i = 1; i <= NF; ++i) { lit[n % 128, int(n / 128)] = $i >= 128; ++n } }
        END {
            for (band = 0; band < 8; ++band)
                for (x = 0; x < 128; ++x) {
                    b = 0
                    for (bit = 7; bit >= 0; --bit) b = b * 2 + lit[x, band * 8 + bit]
                    printf "%02x ", b
                }
        }' | sed 's/ $//'
}
cell_is_black() { # screenshot x y
    [ "$(convert "$1" -format "%[fx:int(255*p{$2,$3}.r)]" info:)" = 0 ]
}

echo "-- nothing behind COM5"
rm -f "$WINEPREFIX/dosdevices/com5"
start_program
message="$(wait_for_window '^glyphora$' 60)"
check "a message box opens at start-up" "yes" "$([ -n "$message" ] && echo yes)"
check "it tells that COM5 could not be opened" "glyphora: Open Com port failed." \
    "$(head -n 1 "$work/window.err" | cut -c1-31)"
if [ -n "$message" ]; then
    keys_to "$message" Return
fi
check_ended "OK"

echo "-- the virtual module behind COM5"
start_module
start_program
window="$(wait_for_window '^Glyphora V1\.0$' 60)"
check "the window maps with its caption" "yes" "$([ -n "$window" ] && echo yes)"
canvas=""
for _ in $(seq 100); do
    import -window root "$work/start.png"
    canvas="$(find_canvas "$work/start.png")"
    [ -n "$canvas" ] && break
    sleep 0.3
done
check "it shows its white 640 x 320 canvas" "yes" "$([ -n "$canvas" ] && echo yes)"
if [ -n "$canvas" ]; then
    x0="$(echo "$canvas" | cut -d+ -f2)"
    y0="$(echo "$canvas" | cut -d+ -f3)"
    # The start-up probe has arrived before the window showed.
    before=$(stat -c %s "$work/received.bin")

    # A stroke along row 10 from column 2 to 40.
    xdotool mousemove $((x0 + 12)) $((y0 + 52)) mousedown 1
    for dx in $(seq 12 5 202); do
        xdotool mousemove $((x0 + dx)) $((y0 + 52))
    done
    xdotool mouseup 1
    painted=no
    for _ in $(seq 100); do
        import -window root "$work/painted.png"
        if cell_is_black "$work/painted.png" $((x0 + 12)) $((y0 + 52)) &&
            cell_is_black "$work/painted.png" $((x0 + 202)) $((y0 + 52)); then
            painted=yes
            break
        fi
        sleep 0.2
    done
    check "the stroke of the X pointer paints its first and last cells" "yes" "$painted"
    check "the cells beside it stay white" "no" \
        "$(cell_is_black "$work/painted.png" $((x0 + 12)) $((y0 + 47)) && echo yes || echo no)"
    page="$(canvas_page "$work/painted.png" "$x0" "$y0")"

    # Burn image into page 0; its place follows from the page's dialog units
    # with Tahoma at 8 points, the font the window chooses.
    xdotool mousemove $((x0 + 708)) $((y0 + 40)) click 1
    expected="08 00 00 05 00 00 $page"
    expected_bytes=$(((${#expected} + 1) / 3))
    for _ in $(seq 300); do
        [ "$(($(stat -c %s "$work/received.bin") - before))" -ge "$expected_bytes" ] && break
        sleep 0.1
    done
    sleep 0.5 # anything after the frames would show within this
    check "Burn image sends the erase and the write of the page on the screen" "$expected" \
        "$(tail -c +$((before + 1)) "$work/received.bin" | hex_of)"

    # The stroke taken back (Ctrl+Z), the picture is as it was at the start,
    # and closing (Alt+F4) ends the program without a question. Ctrl+Z does
    # nothing until the burn has ended, and once more nothing when the
    # history is empty: it is pressed until the stroke is gone.
    undone=no
    for _ in $(seq 100); do
        keys_to "$window" ctrl+z
        import -window root "$work/undone.png"
        if ! cell_is_black "$work/undone.png" $((x0 + 12)) $((y0 + 52)) &&
            ! cell_is_black "$work/undone.png" $((x0 + 202)) $((y0 + 52)); then
            undone=yes
            break
        fi
        sleep 0.3
    done
    check "Ctrl+Z takes the stroke back" "yes" "$undone"
    keys_to "$window" alt+F4
fi
check_ended "closing"
stop_module

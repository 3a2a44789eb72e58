# Sourced by the window checks under Xvfb (tests/editor, tests/windows):
# start_xvfb starts Xvfb on a free display, with its log in "$work", and
# exports DISPLAY (the caller stops "$xvfb_pid"); find_canvas finds the white
# 640 x 320 canvas in a screenshot; wait_for_window waits for a window.

start_xvfb() {
    # Xvfb picks a free display and tells its number.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The canvas: a white area of exactly 640 x 320 pixels; prints WxH+X+Y.
# Reads the whole list (a busy screen's is long): a reader that stopped early
# would end ImageMagick with SIGPIPE, and the pipeline would fail.
find_canvas() {
    convert "$1" -fill black +opaque white -define connected-components:verbose=true \
        -connected-components 4 null: | awk '!found && $2 ~ /^640x320\+/ { print $2; found = 1 }'
}

# Prints the first visible window whose name matches, within the seconds
# given (20 by default), if any. A search fails when a window it looks at goes
# away meanwhile (a file dialog closing); it is tried again.
wait_for_window() { # name [seconds]
    local found=""
    for _ in $(seq $((${2:-20} * 5))); do
        found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}

# Sourced by the tests of the real window under Xvfb: starts Xvfb on a free
# display and the program on it ("$program" with the arguments given to
# start_window), finds the white 640 x 320 canvas on the screen (x0, y0),
# waits for the program's windows and for pixels of the screen, and reads
# pixels of screenshots. Nothing waits a fixed time: X delivers the pointer's
# and the keyboard's events in order, and what they change is waited for
# (a pixel, a window, a file). It reads the bits of a page shown on the
# screen and finds the import dialog's preview. Exits 77
# (skipped) when Xvfb, xdotool or ImageMagick is missing. Everything ends
# with the sourcing script.

for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/XvfbDisplay.sh"
start_xvfb
unset QT_QPA_PLATFORM
# Settings of the program's own, not the user's.
export XDG_CONFIG_HOME="$work/config"

start_window() { # arguments of the program; sets app_pid, window, x0, y0
    "$program" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    if ! window="$(timeout 30 xdotool search --sync --name '^Glyphora V1\.0$' | head -n1)"; then
        echo "FAIL: no window 'Glyphora V1.0'"
        cat "$work/app.log"
        exit 1
    fi
    local canvas=""
    for _ in $(seq 50); do
        import -window root "$work/start.png"
        canvas="$(find_canvas "$work/start.png")"
        [ -n "$canvas" ] && break
        sleep 0.2
    done
    [ -n "$canvas" ] || { echo "FAIL: no white 640 x 320 canvas on the screen"; exit 1; }
    x0="$(echo "$canvas" | cut -d+ -f2)"
    y0="$(echo "$canvas" | cut -d+ -f3)"
    echo "canvas at $x0,$y0"
}

# Runs the command until it succeeds, up to 30 s; false when it never did.
wait_until() {
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

screen_pixel() { # x y -> "r,g,b" of the screen now
    import -window root -crop "1x1+$1+$2" "$work/screen-pixel.png"
    pixel "$work/screen-pixel.png" 0 0
}
screen_pixel_is() { [ "$(screen_pixel "$1" "$2")" = "$3" ]; }
screen_pixel_is_not() { [ "$(screen_pixel "$1" "$2")" != "$3" ]; }
wait_pixel() { # x y colour what: the screen shows it within 30 s
    if ! wait_until screen_pixel_is "$1" "$2" "$3"; then
        echo "FAIL: $4: pixel ($1, $2) is $(screen_pixel "$1" "$2"), expected $3"
        exit 1
    fi
}

pointer_x() { xdotool getmouselocation --shell | sed -n 's/^X=//p'; }
pointer_moves_to() { xdotool mousemove "$1" "$2"; [ "$(pointer_x)" = "$1" ]; }
# Ends a stroke on the canvas: releases the button, then waits until the
# pointer leaves the canvas freely, that is until the window has ended the
# stroke and the cursor's confinement to the canvas; a click elsewhere made
# before would land inside the canvas.
end_stroke() {
    xdotool mouseup 1
    if ! wait_until pointer_moves_to $((x0 - 10)) $((y0 - 10)); then
        echo "FAIL: the cursor stayed confined to the canvas after the stroke"
        exit 1
    fi
}

# Without a window manager nobody hands the keyboard to a window that opens
# or back to the main window when a dialog closes; a desktop's manager does.
focus_window() { xdotool windowfocus --sync "$1"; }
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
wait_window_gone() { # window what
    wait_until window_gone "$1" || { echo "FAIL: $2 did not close"; exit 1; }
}

pixel() { # file x y -> "r,g,b"
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
expect_pixel() { # file x y colour what
    local got
    got="$(pixel "$1" "$2" "$3")"
    if [ "$got" != "$4" ]; then
        echo "FAIL: $5: pixel ($2, $3) is $got, expected $4"
        exit 1
    fi
}

shot() {
    import -window root "$work/shot.png"
}
# The bits of a 128 x 64 area of the last screenshot whose module pixels are
# SCALE screen pixels wide, from (X, Y); lit is the colour of a lit pixel.
bits_at() { # x y scale lit-colour
    convert "$work/shot.png" -crop "$((128 * $3))x$((64 * $3))+$1+$2" +repage -filter point \
        -resize 128x64\! -depth 8 rgb:- | od -An -v -tu1 |
        awk -v lit="$4" '{ for (i = 1; i <= NF; ++i) v[n++] = $i }
             END { split(lit, c, ","); for (p = 0; p < n / 3; ++p)
                       printf "%d", v[3 * p] == c[1] && v[3 * p + 1] == c[2] && v[3 * p + 2] == c[3] }'
}
expect_bits() { # got expected what
    if [ "$1" != "$2" ]; then
        echo "FAIL: $3: $(cmp <(echo "$1" | fold -w1) <(echo "$2" | fold -w1) | head -n1)"
        exit 1
    fi
}
inverted() { tr 01 10; }
# Waits until a screenshot shows the bits expected in the area (x y scale
# lit-colour expected what), or fails showing the first difference.
bits_shown() { shot; [ "$(bits_at "$1" "$2" "$3" "$4")" = "$5" ]; }
wait_bits() {
    wait_until bits_shown "$@" || expect_bits "$(bits_at "$1" "$2" "$3" "$4")" "$5" "$6"
}

# The preview of the import's dialog (window): its place (px, py), the box
# around the dark pixels of the dialog's right half once the dialog has
# painted its dark panel of 384 x 192 pixels; and the dialog's (dx, dy, dw,
# dh).
find_preview() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    dx="$X" dy="$Y" dw="$WIDTH" dh="$HEIGHT"
    preview_found() {
        shot
        read -r pw ph px py < <(convert "$work/shot.png" -crop "$((dw / 2))x${dh}+$((dx + dw / 2))+$dy" \
            +repage -fill white +opaque "rgb(16,20,24)" -fill black -opaque "rgb(16,20,24)" -negate -trim \
            -format "%w %h %[fx:page.x] %[fx:page.y]\n" info:)
        [ "$pw" -ge 384 ] && [ "$ph" -ge 192 ]
    }
    wait_until preview_found || { echo "FAIL: the import's dialog shows no preview"; exit 1; }
    px=$((px + dx + dw / 2)) py=$((py + dy))
    echo "preview at $px,$py"
}

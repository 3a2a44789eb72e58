#!/usr/bin/env bash
# Starts the real window under Xvfb on its virtual module, finds the white
# 640 x 320 canvas in a screenshot, paints a stroke with the X pointer and
# checks the painted cells and the cursor confinement on the screen.
# Usage: SmokeUnderXvfb.sh PATH/TO/glyphora. Exits 77 (skipped) when Xvfb,
# xdotool or ImageMagick is missing.
set -euo pipefail
program="$1"
source "$(dirname "$0")/XvfbWindow.sh"
# One whole burn at the module's own pace, as a user's window makes it: the
# other tests run the virtual module's line faster.
export GLYPHORA_LINE_SPEED_UP=1
start_window --simulate

# An ordinary main window for the window manager: neither a dialog nor modal.
type="$(xprop -id "$window" _NET_WM_WINDOW_TYPE)"
[[ "$type" == *_NET_WM_WINDOW_TYPE_NORMAL* ]] || { echo "FAIL: the window's type: $type"; exit 1; }
if xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL; then
    echo "FAIL: the main window says it is modal"
    exit 1
fi
# Fixed in size, with nothing that offers to maximise or minimise it: the
# size hints' minimum is their maximum, and the Motif hints (flags,
# functions, decorations) name neither function (maximise 0x10, minimise
# 0x08) nor button (maximise 0x40, minimise 0x20), while closing (function
# 0x20) is there.
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
minimum="$(sed -n 's/.*minimum size: //p' <<<"$hints")"
maximum="$(sed -n 's/.*maximum size: //p' <<<"$hints")"
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] ||
    { echo "FAIL: the size hints let the window change its size: $hints"; exit 1; }
read -r flags functions decorations < <(xprop -id "$window" -notype _MOTIF_WM_HINTS |
    sed 's/.*= //; s/,/ /g')
if ((!(flags & 1) || (functions & 0x18) || !(functions & 0x20) || (decorations & 0x60))); then
    echo "FAIL: the Motif hints offer more than a close box: $flags $functions $decorations"
    exit 1
fi

# The icons the window advertises to the window manager (_NET_WM_ICON, one
# width, height and ARGB pixels after another): icon 129 at 16 pixels, icon
# 128 at 32. Compared premultiplied, as the toolkit keeps pixmaps, to within
# one step a channel for its rounding.
xprop -id "$window" -notype -f _NET_WM_ICON 32c " \$0+\n" _NET_WM_ICON >"$work/icon.txt"
pictures="$(dirname "$0")/../../app/res"
for entry in "16 icon129-16.png" "32 icon128-32.png"; do
    read -r size picture <<<"$entry"
    convert "$pictures/$picture" -depth 8 rgba:- | od -An -v -tu1 >"$work/expected.txt"
    if ! awk -v size="$size" '
        function premultiplied(c, a) { return int(c * a / 255 + 0.5) }
        function near(x, y) { return x - y <= 1 && y - x <= 1 }
        NR == FNR { gsub(/[^0-9]+/, " "); for (i = 1; i <= NF; ++i) icon[n++] = $i; next }
        { for (i = 1; i <= NF; ++i) picture[m++] = $i }
        END {
            for (at = 0; at + 1 < n; at += 2 + icon[at] * icon[at + 1]) {
                if (icon[at] != size || icon[at + 1] != size) continue
                for (k = 0; k < size * size; ++k) {
                    p = icon[at + 2 + k]
                    a = int(p / 16777216); r = int(p / 65536) % 256; g = int(p / 256) % 256; b = p % 256
                    ea = picture[4 * k + 3]
                    if (!near(a, ea) || !near(premultiplied(r, a), premultiplied(picture[4 * k], ea)) ||
                        !near(premultiplied(g, a), premultiplied(picture[4 * k + 1], ea)) ||
                        !near(premultiplied(b, a), premultiplied(picture[4 * k + 2], ea))) exit 1
                }
                found = 1
            }
            exit found ? 0 : 1
        }' "$work/icon.txt" "$work/expected.txt"; then
        echo "FAIL: the window's ${size}-pixel icon is not $picture"
        exit 1
    fi
done

# A stroke along row 10 from column 2 to 40, then far out to the right.
# The stroke's first cell on the screen: the press has begun the stroke and
# its confinement.
xdotool mousemove $((x0 + 12)) $((y0 + 52)) mousedown 1
wait_pixel $((x0 + 10)) $((y0 + 50)) "0,0,0" "first cell of the stroke"
for dx in $(seq 12 5 202); do
    xdotool mousemove $((x0 + dx)) $((y0 + 52))
done
xdotool mousemove $((x0 + 900)) $((y0 + 52))
pointer_at() { [ "$(pointer_x)" = "$1" ]; }
# The move beyond the canvas is held at its right edge, and painted there.
if ! wait_until pointer_at $((x0 + 639)); then
    echo "FAIL: during the stroke the cursor went to x=$(pointer_x), not the canvas edge $((x0 + 639))"
    exit 1
fi
wait_pixel $((x0 + 635)) $((y0 + 50)) "0,0,0" "the cell at the right edge"
xdotool mouseup 1
# Once the release has ended the stroke, the pointer goes where it is moved.
moves_freely() {
    xdotool mousemove $((x0 + 900)) $((y0 + 52))
    pointer_at $((x0 + 900))
}
if ! wait_until moves_freely; then
    echo "FAIL: after the stroke the cursor stayed confined (x=$(pointer_x))"
    exit 1
fi
import -window root "$work/painted.png"

expect_pixel "$work/painted.png" $((x0 + 14)) $((y0 + 54)) "0,0,0" "first cell, far corner"
expect_pixel "$work/painted.png" $((x0 + 200)) $((y0 + 50)) "0,0,0" "last cell of the stroke"
expect_pixel "$work/painted.png" $((x0 + 10)) $((y0 + 45)) "255,255,255" "the cell above"
expect_pixel "$work/painted.png" $((x0 + 10)) $((y0 + 55)) "255,255,255" "the cell below"
expect_pixel "$work/painted.png" $((x0 + 400)) $((y0 + 200)) "255,255,255" "an untouched cell"

# Burn image into page 0, then Display: the virtual module's window shows the
# stroke dark on the lit page. The buttons' places follow from the page's
# dialog units with Tahoma at 8 points; with another font they lie elsewhere.
if [ ! -f /usr/share/wine/fonts/tahoma.ttf ]; then
    echo "The window starts, paints and confines the cursor (no Tahoma: Burn image not tried)."
    exit 0
fi
view="$(xdotool search --name '^Glyphora virtual module$' | head -n1)"
[ -n "$view" ] || { echo "FAIL: no window of the virtual module's screen"; exit 1; }
# The view belongs to the main window, so the main window's modal run does not
# block it and the desktop keeps it in front of the main window.
main_window="$(xdotool search --name '^Glyphora V1\.0$' | head -n1)"
transient_for="$(xprop -id "$view" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || echo 0)"
if [ "$((transient_for))" != "$main_window" ]; then
    echo "FAIL: the virtual module's window is transient for '$transient_for', not the main window $main_window"
    exit 1
fi

# The progress bar shows below the erase frame while the burn runs.
bar_x=$((x0 + 660))
bar_y=$((y0 + 270))
import -window root "$work/idle.png"
idle="$(pixel "$work/idle.png" $bar_x $bar_y)"
xdotool mousemove $((x0 + 708)) $((y0 + 40)) click 1 # Burn image
wait_bar() { # shown|hidden, up to 60 s
    for _ in $(seq 120); do
        import -window root "$work/burn.png"
        local now
        now="$(pixel "$work/burn.png" $bar_x $bar_y)"
        if { [ "$1" = shown ] && [ "$now" != "$idle" ]; } ||
           { [ "$1" = hidden ] && [ "$now" = "$idle" ]; }; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: the progress bar was not $1 in time"
    exit 1
}
wait_bar shown
wait_bar hidden
xdotool mousemove $((x0 + 708)) $((y0 + 66)) click 1 # Display
lit="232,244,255"
dark="16,20,24"
view_shows() { # the module's window shows the page: pixel (2, 10) dark
    import -window "$view" "$work/module.png"
    [ "$(pixel "$work/module.png" 7 31)" = "$dark" ]
}
wait_until view_shows || true
# Module pixel (x, y) at (3x + 1, 3y + 1) of the window.
expect_pixel "$work/module.png" 7 31 "$dark" "module pixel (2, 10), painted black"
expect_pixel "$work/module.png" 121 31 "$dark" "module pixel (40, 10), painted black"
expect_pixel "$work/module.png" 7 61 "$lit" "module pixel (2, 20), white"
expect_pixel "$work/module.png" 301 31 "$lit" "module pixel (100, 10), white"

echo "The window starts, paints, confines the cursor, burns and displays a page."

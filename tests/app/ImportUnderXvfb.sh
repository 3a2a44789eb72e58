#!/usr/bin/env bash
# Import picture in the real window under Xvfb, with the X pointer and
# keyboard: File > Import picture... by the pointer, a PNG made by ImageMagick
# chosen in the file dialog; the preview on the screen shows the picture's
# pixels by the threshold rule (luminance above 200 lit); Invert changes the
# preview at once (Alt+I); OK by the pointer puts exactly the previewed pixels into
# the canvas on the screen, as one step: Ctrl+Z gives back exactly the drawing
# made before with the pen, Ctrl+Y the import again; SAVE (the page's button)
# writes the imported pixels.
# Usage: ImportUnderXvfb.sh PATH/TO/glyphora. Exits 77 (skipped) when Xvfb,
# xdotool or ImageMagick is missing.
set -euo pipefail
program="$1"
source "$(dirname "$0")/XvfbWindow.sh"
start_window --offline

# A 128 x 64 picture of random colours: by the rule alone, each pixel is lit
# when 0.299 R + 0.587 G + 0.114 B is above 200.
convert -size 128x64 xc: -seed 9 +noise Random -depth 8 "$work/picture.png"
convert "$work/picture.png" -depth 8 rgb:- | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; ++i) v[n++] = $i }
         END { for (p = 0; p < n / 3; ++p)
                   printf "%d", (0.299 * v[3 * p] + 0.587 * v[3 * p + 1] + 0.114 * v[3 * p + 2] > 200) }' \
        >"$work/expected.bits"

# A pen stroke across the canvas before the import, as the screen shows it.
xdotool mousemove $((x0 + 12)) $((y0 + 52)) mousedown 1
xdotool mousemove $((x0 + 200)) $((y0 + 60))
wait_pixel $((x0 + 200)) $((y0 + 60)) "0,0,0" "the stroke on its way"
xdotool mousemove $((x0 + 400)) $((y0 + 52))
end_stroke
wait_pixel $((x0 + 400)) $((y0 + 52)) "0,0,0" "the stroke's end"
shot
drawn="$(bits_at "$x0" "$y0" 5 "255,255,255")"
case "$drawn" in
    *0*) ;;
    *) echo "FAIL: the pen stroke left no black cell"; exit 1 ;;
esac

# File > Import picture...: the File menu is the menu bar's first item.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 18)) $((Y + 8)) click 1
xdotool key i # the item's underlined letter, in the menu the click opened
file_dialog="$(wait_for_window '^Open$')"
[ -n "$file_dialog" ] || { echo "FAIL: Import picture... opened no file dialog"; exit 1; }
focus_window "$file_dialog"
xdotool type "$work/picture.png"
xdotool key Return
import_dialog="$(wait_for_window '^Import picture$')"
if [ -z "$import_dialog" ]; then
    echo "FAIL: no Import picture dialog"
    cat "$work/app.log"
    exit 1
fi

# The preview: module pixels at three times their size, lit ones light on
# the dark panel.
lit="232,244,255"
find_preview "$import_dialog"
wait_bits "$px" "$py" 3 "$lit" "$(cat "$work/expected.bits")" "the preview"

# Invert by its underlined letter.
focus_window "$import_dialog"
xdotool key alt+i
wait_bits "$px" "$py" 3 "$lit" "$(inverted <"$work/expected.bits")" "the inverted preview"

# OK by the pointer: the default button, at the dialog's bottom right left of Cancel.
ok_x=$((dx + dw - 138)) ok_y=$((dy + dh - 23))
xdotool mousemove "$ok_x" "$ok_y" click 1
wait_window_gone "$import_dialog" "the dialog, after OK at $ok_x,$ok_y,"
# The canvas: black cells are dark module pixels, white ones lit.
wait_bits "$x0" "$y0" 5 "255,255,255" "$(inverted <"$work/expected.bits")" "the canvas after OK"

# Ctrl+Z takes back the whole import, Ctrl+Y does it again. Without a window
# manager nobody hands the keyboard back to the main window when the dialog
# closes; a desktop's manager does.
focus_window "$window"
xdotool key ctrl+z
wait_bits "$x0" "$y0" 5 "255,255,255" "$drawn" "the canvas after Ctrl+Z"
xdotool key ctrl+y
wait_bits "$x0" "$y0" 5 "255,255,255" "$(inverted <"$work/expected.bits")" "the canvas after Ctrl+Y"

# SAVE (the page's button below the canvas) writes the same pixels.
xdotool mousemove $((x0 + 118)) $((y0 + 345)) click 1
save_dialog="$(wait_for_window '^Save As$')"
[ -n "$save_dialog" ] || { echo "FAIL: SAVE opened no file dialog"; exit 1; }
focus_window "$save_dialog"
xdotool type "$work/saved.bmp"
xdotool key Return
saved_whole() { [ "$(stat -c %s "$work/saved.bmp" 2>/dev/null)" = 24630 ]; }
wait_until saved_whole || { echo "FAIL: SAVE wrote no $work/saved.bmp"; exit 1; }
saved="$(convert "$work/saved.bmp" -depth 8 rgb:- | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; ++i) v[n++] = $i } END { for (p = 0; p < n / 3; ++p) printf "%d", v[3 * p] == 255 }')"
expect_bits "$saved" "$(inverted <"$work/expected.bits")" "the saved picture"
echo "Import picture shows the preview by the rules and puts exactly its pixels into the canvas, as one step that Ctrl+Z takes back."

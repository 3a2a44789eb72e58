# Sourced by scripts/test-windows.sh, with its Wine prefix, check and hex_of:
# glyphora-cli.exe import of the folder "$folder" (Qt's picture readers for
# Windows) gives the same pages as the Linux build's glyphora-cli
# "$linux_cli", for pictures of each format made here with ImageMagick: PNG,
# JPEG, GIF (every frame of an animation), WebP and TIFF.

echo "== glyphora-cli.exe import with Qt's picture readers, beside the Linux build's"
pictures="$work/pictures"
mkdir -p "$pictures"
# A picture with soft and hard edges: a gradient, a disc, a diagonal, text-like bars.
convert -size 200x120 gradient:white-black -rotate 90 \
    -fill white -draw "circle 60,60 60,20" -fill black -draw "line 0,0 199,119" \
    -draw "rectangle 120,20 190,30" -draw "rectangle 120,40 150,100" "$pictures/source.png"
convert "$pictures/source.png" "$pictures/picture.png"
convert "$pictures/source.png" -quality 85 "$pictures/picture.jpg"
convert "$pictures/source.png" -quality 90 "$pictures/picture.webp"
convert "$pictures/source.png" -compress lzw "$pictures/picture.tiff"
convert -delay 10 -size 128x64 xc:white -fill black -draw "rectangle 10,10 40,40" \
    \( -size 128x64 xc:white -fill black -draw "circle 64,32 64,10" \) \
    \( -size 128x64 xc:black -fill white -draw "rectangle 80,5 120,60" \) "$pictures/animation.gif"
check "the animation has three frames" "3" "$(identify "$pictures/animation.gif" | wc -l)"

# The pixels that differ between two files of pages, bit by bit.
differing_pixels() {
    cmp -l "$1" "$2" 2>/dev/null | awk '
        function octal(s, v, i) { v = 0; for (i = 1; i <= length(s); ++i) v = v * 8 + substr(s, i, 1); return v }
        { a = octal($2); b = octal($3); for (k = 0; k < 8; ++k) { n += a % 2 != b % 2; a = int(a / 2); b = int(b / 2) } }
        END { print n + 0 }'
}

for entry in "picture.png" "picture.jpg" "picture.webp" "picture.tiff" "animation.gif --frame all" \
    "picture.jpg --dither floyd-steinberg" "picture.png --fit cover --rotate 90"; do
    read -r name options <<<"$entry"
    # shellcheck disable=SC2086 # the options are words
    "$linux_cli" import "$pictures/$name" $options -o "$work/linux.bin"
    status=0
    # shellcheck disable=SC2086
    timeout 120 wine "$folder/glyphora-cli.exe" import "Z:$pictures/$name" $options \
        -o "Z:$work/windows.bin" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    check "import $entry exits 0" "0" "$status"
    check "import $entry gives as many pages as the Linux build's" "$(stat -c %s "$work/linux.bin")" \
        "$(stat -c %s "$work/windows.bin" 2>/dev/null || echo none)"
    check "import $entry: the pixels that differ from the Linux build's pages" "0" \
        "$(differing_pixels "$work/linux.bin" "$work/windows.bin")"
done

# Several pictures in one import, decoded on a pool of threads (Qt's list of
# readers made by two threads at once crashed the program).
several=(picture.png picture.jpg picture.webp picture.png)
"$linux_cli" import "${several[@]/#/$pictures/}" -o "$work/linux.bin"
status=0
timeout 120 wine "$folder/glyphora-cli.exe" import "${several[@]/#/Z:$pictures/}" \
    -o "Z:$work/windows.bin" >"$work/out.txt" 2>"$work/err.txt" || status=$?
check "import of ${several[*]} at once exits 0 with the Linux build's pages" \
    "0 $(stat -c %s "$work/linux.bin") 0" \
    "$status $(stat -c %s "$work/windows.bin" 2>/dev/null || echo none) $(differing_pixels "$work/linux.bin" "$work/windows.bin")"

# Qt's SVG module could not be fetched for Windows: the import says so.
if grep -q "qt6-svg=" "$folder/licences/Qt-sources.txt"; then
    echo "(Qt's SVG reader is part of this build: the SVG import is tested on Linux)"
else
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64"/>\n' >"$pictures/picture.svg"
    status=0
    timeout 120 wine "$folder/glyphora-cli.exe" import "Z:$pictures/picture.svg" -o "Z:$work/svg.bin" \
        >"$work/out.txt" 2>"$work/err.txt" || status=$?
    check "an SVG picture is refused, saying that this build reads no SVG" "1 yes" \
        "$status $(grep -q 'This build reads no SVG pictures' "$work/err.txt" && echo yes)"
fi

#!/usr/bin/env bash
# Measures glyphora-cli import of 100 photo-sized (1920 x 1080) PNG pictures
# in one call against ImageMagick's mogrify doing the same work: fit into
# 128 x 64 on white, Floyd-Steinberg to one bit. The pictures are made once
# by ImageMagick (ten different ones, ten copies each) in a scratch folder.
# Each side runs RUNS times (default 3); the median wall times and their
# ratio are printed.
#
# Usage: bench/measure-import.sh   (BUILD_DIR=build, RUNS=3, KEEP=1 keeps the folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
runs="${RUNS:-3}"
cli="$build/cli/glyphora-cli"
[ -x "$cli" ] || { echo "Build first: $cli is missing." >&2; exit 1; }
command -v mogrify >/dev/null || { echo "ImageMagick's mogrify is missing." >&2; exit 1; }

work="$(mktemp -d)"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/magick"
echo "Making 100 pictures of 1920 x 1080 in $work/in ..."
for seed in $(seq 0 9); do
    convert -size 480x270 -seed "$seed" plasma:fractal -blur 0x1 -resize 1920x1080\! \
        -attenuate 0.1 +noise Gaussian -depth 8 "$work/in/p${seed}-0.png"
    for copy in $(seq 1 9); do
        cp "$work/in/p${seed}-0.png" "$work/in/p${seed}-${copy}.png"
    done
done
echo "PNG files: $(du -sh "$work/in" | cut -f1) for $(ls "$work/in" | wc -l) pictures"

source bench/wall-times.sh

glyphora=()
magick=()
for _ in $(seq "$runs"); do
    glyphora+=("$(seconds "$cli" import "$work"/in/*.png --dither floyd-steinberg \
        -o "$work/pages.bin")")
    magick+=("$(seconds mogrify -path "$work/magick" -format pbm -resize 128x64 \
        -background white -gravity center -extent 128x64 -dither FloydSteinberg -monochrome \
        "$work"/in/*.png)")
done
[ "$(stat -c %s "$work/pages.bin")" -eq $((100 * 1024)) ] || { echo "wrong output size" >&2; exit 1; }
[ "$(ls "$work/magick" | wc -l)" -eq 100 ] || { echo "mogrify wrote no 100 files" >&2; exit 1; }

g="$(printf '%s\n' "${glyphora[@]}" | median)"
m="$(printf '%s\n' "${magick[@]}" | median)"
echo "glyphora-cli import: ${g} s (runs: ${glyphora[*]})"
echo "mogrify:             ${m} s (runs: ${magick[*]})"
echo "ratio mogrify / glyphora-cli: $(awk -v m="$m" -v g="$g" 'BEGIN { printf "%.2f", m / g }')"

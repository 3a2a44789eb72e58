#!/usr/bin/env bash
# Measures how fast glyphora-cli starts: --version against /bin/true, and
# convert of one 128 x 64 BMP against ImageMagick's convert doing the same
# work (the picture to one bit a pixel by luminance, written as raw bits to
# standard output: a file that -o replaces is flushed to the disk first, which
# ImageMagick does not do), with import of the same BMP and of it as a PNG
# (which loads Qt's picture readers) beside them. The commands take turns, RUNS rounds (default 300),
# each timed by the shell's clock with no process of its own; the medians,
# the differences and the ratios are printed, with the libraries each
# program loads. Targets: --version within 3 ms of /bin/true, convert at most
# 0.5 x ImageMagick's time.
#
# Usage: bench/measure-startup.sh   (BUILD_DIR=build, RUNS=300)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
runs="${RUNS:-300}"
cli="$build/cli/glyphora-cli"
[ -x "$cli" ] || { echo "Build first: $cli is missing." >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is missing." >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 128x64 xc: -seed 5 +noise Random -depth 8 -type truecolor "BMP3:$work/in.bmp"
convert "$work/in.bmp" "$work/in.png"

names=(true version convert magick import-bmp import-png)
commands=(
    "/bin/true"
    "$cli --version"
    "$cli convert $work/in.bmp"
    "convert $work/in.bmp -colorspace gray -threshold 78% -depth 1 gray:-"
    "$cli import $work/in.bmp"
    "$cli import $work/in.png"
)
for index in "${!names[@]}"; do
    : >"$work/${names[index]}.times"
done
# One round runs every command once, in turn, so that a change of the
# machine's load meets all of them alike.
for _ in $(seq "$runs"); do
    for index in "${!names[@]}"; do
        start=$EPOCHREALTIME
        ${commands[index]} >/dev/null
        end=$EPOCHREALTIME
        echo "$start $end" >>"$work/${names[index]}.times"
    done
done
median_ms() { # name
    awk '{ print ($2 - $1) * 1000 }' "$work/$1.times" | sort -n |
        awk '{ a[NR] = $1 } END { printf "%.2f", a[int((NR + 1) / 2)] }'
}
libraries() { # command...
    LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u | wc -l
}

declare -A ms
echo "median of $runs runs, milliseconds (libraries loaded):"
for index in "${!names[@]}"; do
    name="${names[index]}"
    ms[$name]="$(median_ms "$name")"
    printf '  %-11s %8s  (%s)  %s\n' "$name" "${ms[$name]}" \
        "$(libraries ${commands[index]})" "${commands[index]}"
done
awk -v v="${ms[version]}" -v t="${ms[true]}" -v c="${ms[convert]}" -v m="${ms[magick]}" 'BEGIN {
    printf "--version - /bin/true: %.2f ms (target: at most 3 ms) %s\n", v - t,
           (v - t <= 3 ? "ok" : "MISSED")
    printf "convert / ImageMagick: %.2f (target: at most 0.5) %s\n", c / m,
           (c / m <= 0.5 ? "ok" : "MISSED")
}'

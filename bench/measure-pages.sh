#!/usr/bin/env bash
# Measures the runs of pages of glyphora-cli against glyphora-module-sim
# answering at once:
#
# - a run of N burns takes N times a single burn within 1 %: nothing is added
#   between pages but the protocol's own waits. Each command connects first
#   and closes the port at the end, and the program starts and ends; `probe`
#   is that and nothing else, so a burn's own time is its wall time minus the
#   median of `probe`.
# - play at 5 frames a second starts every frame within 10 ms of its schedule
#   over 50 frames: the virtual module logs the time each Display frame's
#   first byte arrived (--frame-log), and frame k's deviation is its time
#   after the first frame minus k x 200 ms.
#
# Usage: bench/measure-pages.sh   (BUILD_DIR=build, BURNS=5 pages in the run,
#                                  FRAMES=50)
set -euo pipefail
cd "$(dirname "$0")/.."
burns="${BURNS:-5}"
frames="${FRAMES:-50}"
. bench/measured-programs.sh

work="$(mktemp -d)"
export XDG_DATA_HOME="$work/data" # the runs' module map, thrown away afterwards
trap 'stop_sim; rm -rf "$work"' EXIT
start_sim --frame-log "$work/frames.log"

# Prints the wall time in milliseconds of one run of the command.
wall_ms() {
    local start end
    start=$(date +%s.%N)
    "$cli" "$@" --port "$device" >/dev/null || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

probe=$(for _ in 1 2 3 4 5; do wall_ms probe; done | median)
single=$(for _ in 1 2 3; do wall_ms burn 100 "$picture"; done | median)
pictures=()
for _ in $(seq "$burns"); do pictures+=("$picture"); done
run=$(wall_ms burn 100 "${pictures[@]}")

: >"$work/frames.log"
loops=$(((frames + 9) / 10))
"$cli" play 0 9 --fps 5 --loop "$loops" --port "$device" >/dev/null

awk -v probe="$probe" -v single="$single" -v run="$run" -v n="$burns" 'BEGIN {
        one = single - probe; all = run - probe; ratio = all / (n * one)
        printf "probe (connect + close)        %9.1f ms (median of 5)\n", probe
        printf "one burn                       %9.1f ms (median of 3, minus probe)\n", one
        printf "a run of %d burns               %9.1f ms (minus probe)\n", n, all
        printf "run / (%d x one burn)           %9.4f  target 1 +- 0.01  %s\n", n, ratio,
            (ratio >= 0.99 && ratio <= 1.01) ? "within" : "OUTSIDE"
    }'
tr -d '\000' <"$work/frames.log" | awk -v frames="$frames" '$2 == "06" {
        if (k == 0) first = $1
        if (k < frames) {
            d = ($1 - first) * 1000 - 200 * k
            if (d < 0) d = -d
            if (d > worst) worst = d
            sum += d
        }
        k++
    }
    END {
        if (k < frames) { print "play: only " k " Display frames were logged"; exit 1 }
        printf "play, %d frames at 5 a second: worst %.2f ms, mean %.2f ms from the schedule" \
            "  target 10 ms  %s\n", frames, worst, sum / frames, worst <= 10 ? "within" : "OUTSIDE"
    }'
echo "Loading and saving the module map: bash scripts/bench.sh --benchmark_filter=Map"

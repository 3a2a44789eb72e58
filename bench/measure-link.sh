#!/usr/bin/env bash
# Measures how long the module commands of glyphora-cli take against
# glyphora-module-sim answering at once, and compares them with the line's
# limits: writing a page 1027 x 8.33 ms + 1000 ms = 9.56 s (within 2 %),
# display 125 ms and clear 110 ms (within 10 ms).
#
# Every command connects first (10 ms, open, 10 ms, the probe) and closes the
# port at the end (200 ms), and the program starts and ends. `probe` is that
# and nothing else, so each command's own time is its median wall time minus
# the median of `probe`. The write step of a burn is the burn minus an erase
# of one page (the burn's first step), measured the same way.
#
# Usage: bench/measure-link.sh   (BUILD_DIR=build, RUNS=7 per quick command,
#                                 BURNS=3 burns)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-7}"
burns="${BURNS:-3}"
. bench/measured-programs.sh

trap stop_sim EXIT
start_sim

# Prints the median wall time in milliseconds of running the command n times.
median_ms() {
    local n=$1
    shift
    local times=()
    for _ in $(seq "$n"); do
        local start end
        start=$(date +%s.%N)
        "$cli" "$@" --port "$device" >/dev/null || { echo "failed: $*" >&2; exit 1; }
        end=$(date +%s.%N)
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

probe=$(median_ms "$runs" probe)
display=$(median_ms "$runs" display 5)
clear=$(median_ms "$runs" clear)
erase=$(median_ms "$runs" erase 5 5)
burn=$(median_ms "$burns" burn 5 "$picture")

awk -v probe="$probe" -v display="$display" -v clear="$clear" -v erase="$erase" \
    -v burn="$burn" -v runs="$runs" -v burns="$burns" 'function verdict(value, low, high) {
        return (value >= low && value <= high) ? "within" : "OUTSIDE"
    }
    BEGIN {
        printf "medians of %d runs (burn: %d), wall time of the whole command:\n", runs, burns
        printf "  probe (connect + close) %8.1f ms\n", probe
        printf "  display                 %8.1f ms\n", display
        printf "  clear                   %8.1f ms\n", clear
        printf "  erase one page          %8.1f ms\n", erase
        printf "  burn                    %8.1f ms\n", burn
        d = display - probe; c = clear - probe; e = erase - probe; w = burn - erase
        printf "each command itself (minus probe; write step: burn minus erase):\n"
        printf "  display    %8.1f ms  target 125 +- 10       %s\n", d, verdict(d, 115, 135)
        printf "  clear      %8.1f ms  target 110 +- 10       %s\n", c, verdict(c, 100, 120)
        printf "  erase      %8.1f ms  about 1025\n", e
        printf "  write page %8.1f ms  target 9560 +- 2 %%    %s\n", w, verdict(w, 9368.8, 9751.2)
        printf "  burn       %8.1f ms  erase + write, about 10585\n", burn - probe
    }'

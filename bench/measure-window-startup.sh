#!/usr/bin/env bash
# Measures how fast the window comes up: the time from the program's start to
# the X server's map of its window (bench/WindowMapTimer.cpp), on Xvfb, for a
# Qt window with nothing in it (bench/TrivialWindow.cpp), `glyphora
# --offline`, `glyphora --simulate` and `glyphora --port` on
# glyphora-module-sim. The commands take turns, RUNS rounds (default 15), so
# that a change of the machine's load meets all of them alike; the medians
# are printed with the targets: a start without a module within the empty
# window's time plus 30 ms, a start on a module within it plus the
# protocol's own waits at start-up plus 30 ms. Those waits are 10 ms before
# the port opens and 10 ms after, the probe's byte on the line at 1200 baud
# (8.3 ms) and its reply wait (100 ms): 128.3 ms.
#
# WM=openbox runs the window manager on the display too (the map is then of
# its frame). BEFORE=DIR/glyphora adds the starts of another build of the
# program, side by side in the same rounds.
#
# Usage: bench/measure-window-startup.sh   (BUILD_DIR=build-bench, RUNS=15,
#                                           WM=, BEFORE=)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-bench}"
runs="${RUNS:-15}"
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_BUILD_BENCH=ON \
    -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_WINDOW=ON >/dev/null
cmake --build "$build" --parallel 6 --target glyphora glyphora-module-sim glyphora_map_timer \
    glyphora_trivial_window >/dev/null
timer="$build/bench/glyphora_map_timer"
window="$build/app/glyphora"

work="$(mktemp -d)"
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
# The program's settings and module maps of its own, at the line's own pace.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset GLYPHORA_LINE_SPEED_UP QT_QPA_PLATFORM

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start." >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
if [ -n "${WM:-}" ]; then
    "$WM" >"$work/wm.log" 2>&1 &
    pids+=($!)
    # Managed once it has taken the root window's redirection.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi

"$build/sim/glyphora-module-sim" >"$work/sim.out" &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$work/sim.out" ] && break
    sleep 0.1
done
device="$(head -n1 "$work/sim.out")"
[ -n "$device" ] || { echo "glyphora-module-sim printed no device." >&2; exit 1; }

names=(empty-window offline simulate module)
commands=(
    "trivial|$build/bench/glyphora_trivial_window"
    "main|$window --offline"
    "main|$window --simulate"
    "main|$window --port $device"
)
if [ -n "${BEFORE:-}" ]; then
    names+=(before-offline before-simulate before-module)
    commands+=("main|$BEFORE --offline" "main|$BEFORE --simulate" "main|$BEFORE --port $device")
fi
title() { [ "$1" = trivial ] && echo "Trivial Qt window" || echo "Glyphora V1.0"; }
for _ in $(seq "$runs"); do
    for index in "${!names[@]}"; do
        kind="${commands[index]%%|*}"
        # shellcheck disable=SC2086 # the command's words
        "$timer" "$(title "$kind")" ${commands[index]#*|} >>"$work/${names[index]}.ms" 2>>"$work/errors"
    done
done
median() { # name
    sort -n "$work/$1.ms" | awk '{ a[NR] = $1 } END { printf "%.1f", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

declare -A ms
echo "median of $runs runs to the window's map, milliseconds${WM:+ (window manager: $WM)}:"
for name in "${names[@]}"; do
    ms[$name]="$(median "$name")"
    printf '  %-16s %7s\n' "$name" "${ms[$name]}"
done
awk -v e="${ms[empty-window]}" -v o="${ms[offline]}" -v s="${ms[simulate]}" -v m="${ms[module]}" 'BEGIN {
    waits = 10 + 10 + 8.33 + 100
    printf "offline  - empty window:         %6.1f ms (target: at most 30) %s\n", o - e,
           (o - e <= 30 ? "ok" : "MISSED")
    printf "simulate - empty window - waits: %6.1f ms (target: at most 30) %s\n", s - e - waits,
           (s - e - waits <= 30 ? "ok" : "MISSED")
    printf "module   - empty window - waits: %6.1f ms (target: at most 30) %s\n", m - e - waits,
           (m - e - waits <= 30 ? "ok" : "MISSED")
}'

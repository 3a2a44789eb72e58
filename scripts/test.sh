#!/usr/bin/env bash
# Sets up, builds and runs every test. Extra arguments go to cmake's configure
# step (the CI uses this for the sanitizer build), BUILD_DIR picks the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel
# The tests run the virtual module's line faster than the module
# (GLYPHORA_LINE_SPEED_UP, set by CTest) and wait on states, not on the
# line's pace, so they compute: one runs on each core.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
    --timeout 600

#!/usr/bin/env bash
# Sets up, builds and runs every test. Extra arguments go to cmake's configure
# step (the CI uses this for the sanitizer build), BUILD_DIR picks the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel
# Most tests spend their time waiting on the serial line's pace (1200 baud)
# rather than computing, so three of them run on each core.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(($(nproc) * 3))" \
    --timeout 600

#!/usr/bin/env bash
# Sets up, builds and starts the Glyphora window on a virtual module, so that
# everything can be tried without hardware. Extra arguments go to the window
# (for example --port /dev/ttyUSB0 instead of the virtual module). Only the
# window program is built, with as many jobs as the machine has cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target glyphora --parallel "$(nproc)"
if [ $# -eq 0 ]; then
    set -- --simulate
fi
exec ./build/app/glyphora "$@"

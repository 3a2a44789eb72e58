#!/usr/bin/env bash
# Sets up, builds and starts Glyphora. Until the window lands it converts a
# sample picture with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
./build/cli/glyphora-cli convert tests/data/sample-128x64.bmp -o build/sample.c
echo "Wrote build/sample.c"

#!/usr/bin/env bash
# Cross-builds the Windows command-line tool, glyphora-cli.exe, with Debian's
# mingw-w64 (64-bit, POSIX threads), statically linked so that it runs alone.
# Builds the toolkit-free core and the tests that need no window and no
# pseudo-terminal of their own too, in BUILD_DIR (default build-windows).
# The last line printed is the path of glyphora-cli.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
build="${BUILD_DIR:-build-windows}"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64Toolchain.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_BUILD_WINDOW=OFF -DGLYPHORA_IMAGE_READERS=OFF \
    -DGLYPHORA_BUILD_TESTS=ON --no-warn-unused-cli >/dev/null
cmake --build "$build" --parallel "${GLYPHORA_JOBS:-$(nproc)}" >&2
realpath "$build/cli/glyphora-cli.exe"

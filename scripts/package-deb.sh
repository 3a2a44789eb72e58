#!/usr/bin/env bash
# Builds the Debian package glyphora_VERSION_amd64.deb (Release, installed
# under /usr) in BUILD_DIR (default build-package) through CPack, with the
# package dependencies that dpkg-shlibdeps finds. The last line printed is
# the package's path.
#   sudo apt install ./build-package/glyphora_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build="${BUILD_DIR:-build-package}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DGLYPHORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "${GLYPHORA_JOBS:-$(nproc)}" >&2
rm -f "$build"/glyphora_*.deb
(cd "$build" && cpack -G DEB) >&2
realpath "$build"/glyphora_*_amd64.deb

#!/usr/bin/env bash
# Builds the Debian package glyphora_VERSION_amd64.deb (Release, installed
# under /usr) in BUILD_DIR (default build-package) through CPack, with the
# package dependencies that dpkg-shlibdeps finds, built with the flags of
# dpkg-buildflags. The last line printed is
# the package's path.
#   sudo apt install ./build-package/glyphora_1.0.0_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build="${BUILD_DIR:-build-package}"
# Debian's hardening flags, all of them (bind now too): fortified functions,
# stack protector, read-only relocations. CMake takes no CPPFLAGS, so they go
# with the compiler's flags; given on each run, they replace what a build
# folder made earlier kept.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DGLYPHORA_BUILD_TESTS=OFF "-DCMAKE_CXX_FLAGS=$CPPFLAGS $CXXFLAGS" \
    "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$LDFLAGS" >/dev/null
cmake --build "$build" --parallel "${GLYPHORA_JOBS:-$(nproc)}" >&2
rm -f "$build"/glyphora_*.deb
(cd "$build" && cpack -G DEB) >&2
realpath "$build"/glyphora_*_amd64.deb

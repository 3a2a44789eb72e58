#!/usr/bin/env bash
# Cross-builds Qt 6 for 64-bit Windows from Debian's own source packages (the
# version of the host's Qt, whose moc, rcc and uic the build uses), with
# Debian's patches applied, and installs it into a cache outside the tree:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/glyphora/QT_VERSION-RECIPE_HASH/
# Core, Gui, Widgets, the Windows platform plugin, the styles and the
# image-format plugins (qtbase's, qt6-imageformats' and qt6-svg's), as DLLs;
# nothing the programs do not load (no Xml, Concurrent, Test, FreeType).
# The recipe hash covers this script's commands (not its comments), the
# compilers' version and the Debian source versions, so a changed recipe
# builds a new folder; a complete folder (its file glyphora-qt-recipe written
# last) is reused as it is. The first build takes about 8 minutes with 8 jobs,
# about 30 on 2 cores (GLYPHORA_QT_JOBS, at most 8 by default, under nice).
# Prints the prefix last.
set -euo pipefail
script="$(realpath "$0")"
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows qt-windows

# The Debian source versions that match the installed host packages.
source_version() { # binary package
    dpkg-query -W -f='${source:Version}' "$1"
}
declare -A versions=(
    [qt6-base]="$(source_version qt6-base-dev)"
    [qt6-imageformats]="$(source_version qt6-image-formats-plugins)"
    [qt6-svg]="$(source_version libqt6svg6)"
)
qt_version="${versions[qt6-base]%%+*}"
qt_version="${qt_version%%-*}"
recipe="$(
    grep -v -e '^\s*#' -e '^\s*$' "$script"
    for p in qt6-base qt6-imageformats qt6-svg; do echo "$p=${versions[$p]}"; done
    dpkg-query -W g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
)"
recipe_hash="$(printf '%s' "$recipe" | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/glyphora"
prefix="$cache/$qt_version-$recipe_hash"
marker="$prefix/glyphora-qt-recipe"
mkdir -p "$cache"

# One build at a time: a second caller waits for the first and reuses its Qt.
exec 9>"$cache/.lock"
flock 9
if [ -f "$marker" ]; then
    echo "Qt $qt_version for Windows: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

# deb-src entries for the Debian suites this machine already uses, when it has none.
if ! apt-get indextargets 'Created-By: Sources' | grep -q .; then
    list=/etc/apt/sources.list.d/glyphora-deb-src.list
    apt-get indextargets --format '$(ORIGIN) $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk '$1 == "Debian" { print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]", $2, $3, $4 }' |
        sort -u >"$list.new"
    [ -s "$list.new" ] || { echo "build-qt-windows.sh: no Debian suite in the apt sources" >&2; exit 1; }
    echo "Adding deb-src entries for the suites in use ($list):" >&2
    cat "$list.new" >&2
    mv "$list.new" "$list"
    apt-get update -qq
fi

echo "Building Qt $qt_version for Windows into $prefix (about 8 minutes with 8 jobs, 30 on 2 cores)." >&2
start=$(date +%s)
# What an interrupted build left, of this recipe or another.
for d in "$cache"/*/; do
    [ -f "$d/glyphora-qt-recipe" ] || rm -rf "$d"
done
work="$cache/build-$qt_version-$recipe_hash"
rm -rf "$work"
mkdir -p "$work/src" "$prefix/lib/cmake/glyphora"
# Qt's own toolchain file, kept beside it: qt-cmake chains it for the modules.
# The compiler's runtime stays in its DLLs (libstdc++, libgcc, winpthread),
# shared by Qt and the programs built with it.
qt_toolchain="$prefix/lib/cmake/glyphora/MingwQtToolchain.cmake"
cat >"$qt_toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# apt-get source unpacks with dpkg-source, which applies debian/patches.
fetch() { # source package; the number of tries
    local tries="$2"
    for try in $(seq "$tries"); do
        (cd "$work/src" && apt-get source -qq -o APT::Sandbox::User=root "$1=${versions[$1]}" >&2) && return 0
        echo "apt-get source $1 failed (try $try of $tries)" >&2
        sleep $((try * 5))
    done
    return 1
}
fetch qt6-base 3
fetch qt6-imageformats 3
svg=1
fetch qt6-svg 3 || svg=0
for d in "$work"/src/*/debian/patches/series; do
    echo "Debian patches applied in $(basename "$(dirname "$(dirname "$(dirname "$d")")")"):" >&2
    grep -v '^#' "$d" | sed '/^$/d; s/^/  /' >&2
done

jobs="${GLYPHORA_QT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
base_src="$(echo "$work"/src/qt6-base-[0-9]*)"
nice cmake -S "$base_src" -B "$work/qtbase" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_freetype=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF >"$work/qtbase-configure.log" 2>&1 ||
    { tail -n 40 "$work/qtbase-configure.log" >&2; exit 1; }
nice cmake --build "$work/qtbase" --parallel "$jobs" >"$work/qtbase-build.log" 2>&1 ||
    { grep -B2 -A12 -m3 'error' "$work/qtbase-build.log" >&2; exit 1; }
cmake --install "$work/qtbase" >/dev/null

# The other modules with the cross Qt's own CMake wrapper.
modules=(qt6-imageformats)
[ "$svg" -eq 1 ] && modules+=(qt6-svg)
for m in "${modules[@]}"; do
    src="$(echo "$work/src/$m"-[0-9]*)"
    name="$m"
    nice "$prefix/bin/qt-cmake" -S "$src" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_jasper=OFF -DFEATURE_mng=OFF \
        -DFEATURE_system_tiff=OFF -DFEATURE_system_webp=OFF >"$work/$name-configure.log" 2>&1 ||
        { tail -n 40 "$work/$name-configure.log" >&2; exit 1; }
    nice cmake --build "$work/$name" --parallel "$jobs" >"$work/$name-build.log" 2>&1 ||
        { grep -B2 -A12 -m3 'error' "$work/$name-build.log" >&2; exit 1; }
    cmake --install "$work/$name" >/dev/null
done

# The Debian copyright files and the sources' licence texts, for the LGPL's terms.
mkdir -p "$prefix/share/glyphora-qt-licences"
for src in "$work"/src/*/; do
    name="$(basename "$src")"
    cp "$src/debian/copyright" "$prefix/share/glyphora-qt-licences/$name.copyright"
done
cp "$base_src/LICENSES/LGPL-3.0-only.txt" "$base_src/LICENSES/GPL-3.0-only.txt" \
    "$prefix/share/glyphora-qt-licences/"
# The source packages themselves, which the Windows packages ship beside them.
mkdir -p "$prefix/share/glyphora-qt-sources"
find "$work/src" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' \) \
    -exec cp {} "$prefix/share/glyphora-qt-sources/" \;
for p in qt6-base qt6-imageformats; do echo "$p=${versions[$p]}"; done >"$prefix/share/glyphora-qt-sources.txt"
if [ "$svg" -eq 1 ]; then
    echo "qt6-svg=${versions[qt6-svg]}" >>"$prefix/share/glyphora-qt-sources.txt"
else
    echo "(qt6-svg could not be fetched: this Qt reads no SVG pictures)" >>"$prefix/share/glyphora-qt-sources.txt"
fi

rm -rf "$work"
printf '%s\n' "$recipe" >"$marker"
echo "Qt $qt_version for Windows built in $(($(date +%s) - start)) s." >&2
echo "$prefix"

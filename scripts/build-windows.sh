#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64 (64-bit, POSIX
# threads).
#
#   build-windows.sh             glyphora.exe (the window) and glyphora-cli.exe
#                                with Qt's picture readers, against the Windows
#                                Qt of scripts/build-qt-windows.sh (built once
#                                into a cache): Release, stripped, each with its
#                                version information, icons and manifest. The
#                                folder BUILD_DIR/Glyphora (default
#                                build-windows-qt) gets them with everything
#                                they need beside them: the Qt DLLs, the
#                                platforms, styles and imageformats plugins, the
#                                compiler's runtime DLLs and the licence texts.
#   build-windows.sh --bmp-only  glyphora-cli.exe without any Qt (24-bit BMP
#                                only), linked statically so that it runs alone,
#                                with the tests that need no window and no
#                                pseudo-terminal of their own, in BUILD_DIR
#                                (default build-windows).
#
# The last line printed is the path of glyphora-cli.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
jobs="${GLYPHORA_JOBS:-6}"
# The program's licence text, shipped with it.
project_licence=LICENSE
toolchain=(-G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64Toolchain.cmake --no-warn-unused-cli)

if [ "${1:-}" == "--bmp-only" ]; then
    build="${BUILD_DIR:-build-windows}"
    cmake -S . -B "$build" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGLYPHORA_BUILD_WINDOW=OFF -DGLYPHORA_IMAGE_READERS=OFF -DGLYPHORA_BUILD_TESTS=ON >/dev/null
    cmake --build "$build" --parallel "$jobs" >&2
    realpath "$build/cli/glyphora-cli.exe"
    exit 0
fi
[ $# -eq 0 ] || { echo "usage: build-windows.sh [--bmp-only]" >&2; exit 2; }

qt="$(bash scripts/build-qt-windows.sh | tail -n 1)"
build="${BUILD_DIR:-build-windows-qt}"
start=$(date +%s)
cmake -S . -B "$build" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_MINGW_STATIC=OFF \
    -DGLYPHORA_QT_PREFIX="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DGLYPHORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target glyphora glyphora-cli >&2

# The folder: the programs and every DLL they load that is not the system's,
# found from their import tables, all stripped (the compiler's libstdc++ DLL
# is 24 MB with its symbols, 2 MB without).
folder="$build/Glyphora"
rm -rf "$folder"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats" "$folder/licences"
strip=x86_64-w64-mingw32-strip
for program in app/glyphora cli/glyphora-cli; do
    $strip -o "$folder/$(basename "$program").exe" "$build/$program.exe"
done
# Libraries of the build that the programs load at run time, if any.
find "$build" -path "$folder" -prune -o -name '*.dll' -print | while read -r library; do
    $strip --strip-unneeded -o "$folder/$(basename "$library")" "$library"
done
for plugin in "$qt/plugins/platforms/qwindows.dll" "$qt"/plugins/styles/*.dll \
    "$qt"/plugins/imageformats/*.dll; do
    $strip --strip-unneeded -o "$folder/$(basename "$(dirname "$plugin")")/$(basename "$plugin")" "$plugin"
done
library_dirs=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
    /usr/x86_64-w64-mingw32/lib)
deploy_imports() { # a program or library in the folder
    local name found dir
    for name in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$folder/$name" ] && continue
        found=""
        for dir in "${library_dirs[@]}"; do
            [ -f "$dir/$name" ] && found="$dir/$name" && break
        done
        [ -n "$found" ] || continue # a DLL of the system
        $strip --strip-unneeded -o "$folder/$name" "$found"
        deploy_imports "$folder/$name"
    done
}
while read -r file; do
    deploy_imports "$file"
done < <(find "$folder" -name '*.exe' -o -name '*.dll')

# The licences: the program's, and Qt's with the offer of its sources.
version="$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
cp "$project_licence" "$folder/licences/LICENSE.txt"
cp "$qt"/share/glyphora-qt-licences/* "$folder/licences/"
{
    echo "Glyphora for Windows ships Qt $(basename "$qt" | cut -d- -f1) as DLLs (Qt6*.dll and the plugin"
    echo "folders), built unchanged from Debian's source packages with Debian's patches:"
    sed 's/^/  /' "$qt/share/glyphora-qt-sources.txt"
    echo
    echo "Qt is used under the GNU Lesser General Public License version 3 (LGPL-3.0-only.txt,"
    echo "with GPL-3.0-only.txt that it builds on; the .copyright files list every part's"
    echo "licence). Glyphora loads these DLLs at run time: you may replace them with your"
    echo "own build of the same Qt version."
    echo
    echo "The complete source code of this Qt is those Debian source packages. It is"
    echo "published beside Glyphora's zip and installer, from the same place, as"
    echo "Glyphora-$version-qt-sources.tar (each package's .dsc, original tarball and"
    echo "Debian changes); on Debian 12, apt-get source NAME=VERSION fetches it too. The"
    echo "script that built it is scripts/build-qt-windows.sh in Glyphora's sources."
} >"$folder/licences/Qt-sources.txt"
echo "The programs built and their folder made in $(($(date +%s) - start)) s: $(du -sh "$folder" | cut -f1)." >&2
realpath "$folder/glyphora-cli.exe"

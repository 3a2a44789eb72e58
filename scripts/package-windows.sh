#!/usr/bin/env bash
# Packs the Windows folder of scripts/build-windows.sh (built first) into a
# zip and an NSIS installer (64-bit; app/res/windows/installer.nsi) in
# OUT_DIR (default BUILD_DIR/package, BUILD_DIR default build-windows-qt),
# with the Debian source packages of the Qt it ships beside them, as the
# LGPL's offer of Qt's sources says. Prints the installer's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows-package
build="${BUILD_DIR:-build-windows-qt}"
folder="$(dirname "$(BUILD_DIR="$build" bash scripts/build-windows.sh | tail -n 1)")"
version="$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
out="${OUT_DIR:-$build/package}"
mkdir -p "$out"
out="$(realpath "$out")"

zip="$out/Glyphora-$version-windows-x64.zip"
rm -f "$zip"
(cd "$(dirname "$folder")" && zip -q -r -X "$zip" "$(basename "$folder")")

# The folder's files for the installer: where each goes, and what the
# uninstaller removes (files, then the folders from the deepest).
files="$out/installer-files.nsh"
in_instdir() { # ./a/b -> $INSTDIR\a\b
    printf '$INSTDIR%s' "${1#.}" | tr / '\\'
}
{
    echo '!ifdef INSTALL_FILES'
    (cd "$folder" && find . -type d | sort) | while read -r dir; do
        echo "SetOutPath \"$(in_instdir "$dir")\""
        find "$folder/$dir" -maxdepth 1 -type f | sort | sed 's/.*/File "&"/'
    done
    echo '!else'
    (cd "$folder" && find . -type f | sort) | while read -r file; do
        echo "Delete \"$(in_instdir "$file")\""
    done
    (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        echo "RMDir \"$(in_instdir "$dir")\""
    done
    echo '!endif'
} >"$files"

installer="$out/Glyphora-$version-setup-x64.exe"
copyright="$(sed -n 's/^GLYPHORA_COPYRIGHT:STRING=//p' "$build/CMakeCache.txt")"
makensis -V2 -DVERSION="$version" -DFOLDER="$folder" -DOUTFILE="$installer" \
    -DLICENCE="$folder/licences/LICENSE.txt" -DICON="$(realpath "$build/app/glyphora-resources/icon128.ico")" \
    -DCOPYRIGHT="$copyright" -DSIZE_KB="$(du -sk "$folder" | cut -f1)" -DFILES="$files" \
    app/res/windows/installer.nsi >&2

# Qt's sources, as shipped: the Debian source packages it was built from.
qt="$(bash scripts/build-qt-windows.sh | tail -n 1)"
sources="$out/Glyphora-$version-qt-sources.tar"
# shellcheck disable=SC2046 # each package's files by a pattern
(cd "$qt/share/glyphora-qt-sources" &&
    tar -cf "$sources" $(sed -n 's/=.*/_*/p' "$qt/share/glyphora-qt-sources.txt"))
echo "The folder $(du -sh "$folder" | cut -f1), the zip $(du -h "$zip" | cut -f1)," \
    "the installer $(du -h "$installer" | cut -f1), Qt's sources $(du -h "$sources" | cut -f1)." >&2
echo "$installer"

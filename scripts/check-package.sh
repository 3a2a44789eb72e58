#!/usr/bin/env bash
# Installs the Debian package given (default: builds it with package-deb.sh)
# with apt on this machine, tries the installed files and removes the package
# again: glyphora-cli --version, a convert and an import, the manual pages,
# the desktop entry (desktop-file-validate) and the AppStream metainfo
# (appstreamcli).
# Needs root or sudo; a glyphora installed before is removed afterwards too.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-$(bash scripts/package-deb.sh | tail -n 1)}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
work="$(mktemp -d)"
cleanup() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq glyphora >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "== installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$(realpath "$deb")" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }

fail() { echo "FAILED: $*"; exit 1; }
[ "$(command -v glyphora-cli)" = /usr/bin/glyphora-cli ] || fail "glyphora-cli is not /usr/bin/glyphora-cli"
version="$(dpkg-query -W -f='${Version}' glyphora)"
[ "$(glyphora-cli --version)" = "glyphora-cli $version" ] || fail "glyphora-cli --version"
glyphora-cli convert tests/data/sample-128x64.bmp -o "$work/sample.bin"
cmp "$work/sample.bin" tests/data/sample-128x64.bin || fail "the installed convert"
# import through the installed picture readers: the same page from a PNG and
# a lossless WebP of the picture, and an SVG, which needs the SVG plugin.
for format in png webp; do
    convert tests/data/sample-128x64.bmp -define webp:lossless=true "$work/sample.$format"
    glyphora-cli import "$work/sample.$format" -o "$work/imported.bin"
    cmp "$work/imported.bin" tests/data/sample-128x64.bin || fail "the installed import of $format"
done
glyphora-cli import tests/data/import/quadrants.svg -o "$work/svg.bin" || fail "the installed import of svg"
for program in glyphora glyphora-cli glyphora-module-sim; do
    [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program"
    [ -f "/usr/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
done
# Every option that a program's --help shows is in its manual page too.
for program in glyphora glyphora-cli glyphora-module-sim; do
    manual="$(zcat "/usr/share/man/man1/$program.1.gz" | sed 's/\\-/-/g')"
    for option in $(QT_QPA_PLATFORM=offscreen "$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$manual" || fail "the manual page of $program lacks $option"
    done
done
[ -f /usr/share/bash-completion/completions/glyphora-cli ] || fail "no bash completion"
for size in 16 24 32 48 256; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/glyphora.png" ] || fail "no $size px icon"
done
desktop-file-validate /usr/share/applications/glyphora.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.glyphora.Glyphora.metainfo.xml
glyphora --version >/dev/null || fail "glyphora --version"
echo "== removing the package"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq glyphora >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; exit 1; }
[ ! -e /usr/bin/glyphora-cli ] || fail "glyphora-cli stayed after the removal"
echo "The package installs, works and removes."

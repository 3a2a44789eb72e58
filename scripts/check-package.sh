#!/usr/bin/env bash
# Installs the Debian package given (default: builds it with package-deb.sh)
# with apt on this machine, tries the installed files and removes the package
# again: lintian on the package (any error or warning, or a hardening tag,
# fails), glyphora-cli --version, a convert and an import, the manual pages,
# the licence and the changelog, the desktop entry (desktop-file-validate)
# and the AppStream metainfo (appstreamcli, pedantic), whose screenshot is
# the one in docs/screenshots.
# Needs root or sudo; a glyphora installed before is removed afterwards too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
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

echo "== lintian on $(basename "$deb")"
# Every tag down to the pedantic ones is shown; errors and warnings fail, and
# so does a hardening tag (an information only, but the flags of
# dpkg-buildflags leave none).
lintian_status=0
lintian --info --display-info --pedantic --tag-display-limit 0 --fail-on error,warning "$deb" \
    >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || { echo "FAILED: lintian"; exit 1; }
if grep -q ' hardening-' "$work/lintian.log"; then
    echo "FAILED: lintian finds programs without the hardening flags"
    exit 1
fi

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
[ -f /usr/share/doc/glyphora/copyright ] || fail "no copyright file"
grep -q '^License: Expat' /usr/share/doc/glyphora/copyright || fail "the copyright file names no licence"
zcat /usr/share/doc/glyphora/changelog.gz | head -n 1 | grep -q "^glyphora ($version)" ||
    fail "the changelog does not begin with version $version"
desktop-file-validate /usr/share/applications/glyphora.desktop
metainfo=/usr/share/metainfo/io.github.glyphora.glyphora.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo"
# The screenshot that the metainfo names is the one in the tree, of its size.
size="$(identify -format '%wx%h' docs/screenshots/glyphora.png)"
grep -q "width=\"${size%x*}\" height=\"${size#*x}\">[^<]*/docs/screenshots/glyphora.png<" "$metainfo" ||
    fail "the metainfo's screenshot is not docs/screenshots/glyphora.png of $size pixels"
glyphora --version >/dev/null || fail "glyphora --version"
echo "== removing the package"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq glyphora >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; exit 1; }
[ ! -e /usr/bin/glyphora-cli ] || fail "glyphora-cli stayed after the removal"
echo "The package installs, works and removes."

#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Runs apt-get only when something is missing, as root or through sudo.
# Extra groups by name:
#   windows  the mingw-w64 cross-compiler, its zlib and GoogleTest's sources (build-windows.sh)
#   qt-windows  what getting and building Debian's Qt sources needs (build-qt-windows.sh)
#   windows-package  zip and NSIS, for the Windows zip and installer (package-windows.sh)
#   wine     Wine, to run the Windows build's tests (test-windows.sh)
#   package  the tools that build and check the Debian package (package-deb.sh,
#            check-package.sh: lintian too)
#   bench    Pillow, the peer of bench/compare-pillow.sh
#   ci       ccache, through which the CI's builds share their compiles (.ci/run)
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev libxcb1-dev fonts-wine libpng-dev
    libisal-dev
    qt6-image-formats-plugins libqt6svg6 zlib1g-dev libtomlplusplus-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils xdotool imagemagick python3 bash-completion
)
for group in "$@"; do
    case "$group" in
    windows) packages+=(g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev python3) ;;
    qt-windows) packages+=(dpkg-dev perl) ;;
    windows-package) packages+=(zip nsis) ;;
    wine) packages+=(wine wine64) ;;
    package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
    bench) packages+=(python3-pil) ;;
    ci) packages+=(ccache) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo." >&2; exit 1; }
    sudo="sudo"
fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2

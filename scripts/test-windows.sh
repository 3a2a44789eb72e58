#!/usr/bin/env bash
# Cross-builds the toolkit-free Windows command-line tool and its tests
# (scripts/build-windows.sh --bmp-only) and runs them under Wine against the
# virtual module on Linux: the module's pseudo-terminal becomes COM5 of a Wine
# prefix of our own (dosdevices/com5). Then glyphora-cli.exe runs probe, burn,
# display, clear and erase on COM5, and the frames the module received are
# checked byte for byte. Prints how long the burn took under Wine.
# Then the Windows programs with Qt, their folder and their installer
# (scripts/build-windows.sh, scripts/package-windows.sh, the Windows Qt built
# once into its cache): the import beside the Linux build's
# (tests/windows/ImportUnderWine.sh), the window in Xvfb
# (tests/windows/WindowUnderWine.sh), its port dialog and arguments
# (tests/windows/PortUnderWine.sh) and the installer
# (tests/windows/InstallerUnderWine.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows wine
build="${BUILD_DIR:-build-windows}"
cli="$(BUILD_DIR="$build" bash scripts/build-windows.sh --bmp-only | tail -n 1)"
qt_build="${QT_BUILD_DIR:-build-windows-qt}"
installer="$(BUILD_DIR="$qt_build" bash scripts/package-windows.sh | tail -n 1)"
folder="$(realpath "$qt_build/Glyphora")"
version="$(sed -n 's/^project(glyphora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

# The virtual module is a Linux program; the Linux build's import is the
# Windows build's measure. LINUX_BUILD_DIR may name a Linux build made before
# (the CI's), which keeps its configuration.
linux_build="${LINUX_BUILD_DIR:-build-windows-sim}"
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_BUILD_WINDOW=OFF \
        -DGLYPHORA_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$linux_build" --target glyphora-module-sim glyphora-cli >/dev/null
module_sim="$linux_build/sim/glyphora-module-sim"
linux_cli="$linux_build/cli/glyphora-cli"

work="$(mktemp -d)"
sim_pid=""
xvfb_pid=""
window_pid=""
stop_module() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
        sim_pid=""
    fi
}
cleanup() {
    stop_module
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A prefix of our own, made without a display and without the optional
# downloads (Mono, Gecko). The server's output (it reports to its standard
# error when a line it holds hangs up) goes to a log.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
wineserver -p 2>>"$work/wine.log"
timeout 300 wineboot -i >>"$work/wine.log" 2>&1

# Starts the virtual module with the given options; COM5 is its device.
start_module() {
    # The file goes first: the module's shell truncates it only once it runs,
    # and the wait below must not read the last module's line.
    rm -f "$work/module.out"
    "$module_sim" --received "$work/received.bin" "$@" >"$work/module.out" 2>&1 &
    sim_pid=$!
    for _ in $(seq 600); do # 30 s at most, for a loaded machine
        [ -s "$work/module.out" ] && break
        sleep 0.05
    done
    local device
    device="$(head -n 1 "$work/module.out")"
    [ -c "$device" ] || { echo "the virtual module did not start: $device" >&2; exit 1; }
    ln -sfn "$device" "$WINEPREFIX/dosdevices/com5"
}

failures=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        echo "  expected: $2"
        echo "  got:      $3"
        failures=$((failures + 1))
    fi
}
hex_of() { od -An -v -tx1 "$@" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

echo "== the Windows build's tests under Wine, the port's on COM5"
start_module --store "$work/pages.bin"
GLYPHORA_TEST_PORT=COM5 GLYPHORA_TEST_MODULE_LOG="Z:$work/received.bin" \
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300

picture="Z:$(pwd)/tests/data/sample-128x64.bmp"
cli_run() { # expected exit status, then the command's arguments
    local expected="$1"
    shift
    local status=0
    timeout 120 wine "$cli" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    check "$* exits $expected" "$expected" "$status"
}

echo "== glyphora-cli.exe convert"
cli_run 0 --version
check "--version says" "glyphora-cli $version" "$(cat "$work/out.txt")"
cli_run 0 convert "$picture"
check "the page image on standard output, byte for byte" "$(hex_of tests/data/sample-128x64.bin)" \
    "$(hex_of "$work/out.txt")"
cli_run 0 convert "$picture" -o "Z:$work/page.bin"
check "the page image in a file" "$(hex_of tests/data/sample-128x64.bin)" "$(hex_of "$work/page.bin")"
cli_run 0 convert "$picture" -o "Z:$work/page.bin" --format bmp
check "a file replaced by the black-and-white picture" "24630" "$(stat -c %s "$work/page.bin")"
cli_run 1 convert "Z:$(pwd)/tests/data/pattern-127x64.bmp"
check "a refused picture says" "Please make sure the image is 128 * 64 24-bit BMP." \
    "$(cat "$work/err.txt")"
cli_run 2 convert
# Names outside the ANSI code page, which main's argv cannot hold.
cp tests/data/sample-128x64.bmp "$work/Zeichen-é-日本.bmp"
cli_run 0 convert "Z:$work/Zeichen-é-日本.bmp" -o "Z:$work/Seite-日本.bin"
check "a picture and a page named in any script" "$(hex_of tests/data/sample-128x64.bin)" \
    "$(hex_of "$work/Seite-日本.bin")"
cli_run 1 convert "Z:$work/fehlt-日本.bmp"
check "a missing picture is named as given" "glyphora-cli: cannot read Z:$work/fehlt-日本.bmp:" \
    "$(sed -n '2s/: [^:]*$/:/p' "$work/err.txt")"

echo "== glyphora-cli.exe on COM5"
before=$(stat -c %s "$work/received.bin")
cli_run 0 probe
check "probe says" "OLED Module found." "$(cat "$work/out.txt")"
# Seconds since a start taken with $(date +%s%3N), by the shell's arithmetic.
seconds_since() {
    local ms=$(($(date +%s%3N) - $1))
    printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}
burn_start=$(date +%s%3N)
cli_run 0 burn 300 "$picture"
burn_seconds=$(seconds_since "$burn_start")
check "burn says" "Erase page Done.|The page is under writing. Please wait...|Write page Done." \
    "$(paste -sd '|' "$work/out.txt")"
cli_run 0 display 300
check "display says" "Display page Done." "$(cat "$work/out.txt")"
cli_run 0 clear
check "clear says" "Clear Screen Done." "$(cat "$work/out.txt")"
cli_run 0 erase 7 8
check "erase says" "Erase page 7 Done.|Erase page 8 Done." "$(paste -sd '|' "$work/out.txt")"
burns_start=$(date +%s%3N)
cli_run 0 burn 301 "$picture" "Z:$work/Zeichen-é-日本.bmp"
burns_seconds=$(seconds_since "$burns_start")
check "a run of burns says" "$(printf 'page %s: Erase page Done.|page %s: The page is under writing. Please wait...|page %s: Write page Done.|' 301 301 301 302 302 302)Complete: 301-302." \
    "$(paste -sd '|' "$work/out.txt")"
cli_run 0 pages
check "pages lists the module map (in %LOCALAPPDATA%)" \
    "7 erased|8 erased|300 written sample-128x64.bmp|301 written sample-128x64.bmp|302 written Zeichen-é-日本.bmp" \
    "$(tail -n +2 "$work/out.txt" | awk '{ print $1, $2 ($2 == "written" ? " " $3 : "") }' | paste -sd '|')"
cli_run 0 pages export 301 302 -o "Z:$work/Seiten-日本.bin"
check "pages export to a file named in any script" \
    "$(hex_of tests/data/sample-128x64.bin tests/data/sample-128x64.bin)" \
    "$(hex_of "$work/Seiten-日本.bin")"
cli_run 0 play 301 302 --fps 5
check "play says nothing" "" "$(cat "$work/out.txt")"
sleep 0.3 # the module's log follows within a tenth of a second
stop_module

# The probe of each command's connect, then its frames.
{
    printf '\xEE'
    printf '\xEE\x08\x01\x2C\x05\x01\x2C'
    cat tests/data/sample-128x64.bin
    printf '\xEE\x06\x01\x2C'
    printf '\xEE\xFC'
    printf '\xEE\x08\x00\x07\x08\x00\x08'
    printf '\xEE'
    for page in '\x2D' '\x2E'; do
        printf "\x08\x01$page\x05\x01$page"
        cat tests/data/sample-128x64.bin
    done
    printf '\xEE\x06\x01\x2D\x06\x01\x2E'
} >"$work/expected.bin"
tail -c +$((before + 1)) "$work/received.bin" >"$work/frames.bin"
check "the module received exactly the frames" "$(hex_of "$work/expected.bin")" \
    "$(hex_of "$work/frames.bin")"
check "the module keeps the burnt page 300" "$(hex_of tests/data/sample-128x64.bin)" \
    "$(hex_of -j $((300 * 1024)) -N 1024 "$work/pages.bin")"

echo "== a module unplugged in the middle of a burn"
start_module --hang-up-after 14
unplug_start=$(date +%s)
cli_run 1 burn 2 "$picture"
unplug_seconds=$(($(date +%s) - unplug_start))
check "the burn says" "Erase page Done.|The page is under writing. Please wait...|Write page Failed." \
    "$(paste -sd '|' "$work/out.txt")"
check "the burn ends within 30 s of its start" "yes" "$([ "$unplug_seconds" -lt 30 ] && echo yes)"
stop_module

source tests/windows/ImportUnderWine.sh
source tests/windows/WindowUnderWine.sh
source tests/windows/PortUnderWine.sh
source tests/windows/InstallerUnderWine.sh

echo "A burn under Wine took ${burn_seconds} s (the probe, the erase with its 1 s wait," \
    "1027 bytes of line time, the write's 1 s wait and the close); a run of two ${burns_seconds} s."
if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed."
    exit 1
fi
echo "All checks passed."

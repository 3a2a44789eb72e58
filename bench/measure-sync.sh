#!/usr/bin/env bash
# Measures glyphora-cli sync of an unchanged page set of PAGES pages (512:
# every page of the module), against glyphora-module-sim: the set read and
# checked, every picture imported (SIZE pictures of noise, Floyd-Steinberg),
# the module map read and compared, and nothing sent, which the virtual
# module's log of received bytes confirms. The map is written beforehand as
# a sync would leave it, from the format's description (docs/module-map.md)
# and the pages that `import` gives, since burning 512 pages takes 90 minutes.
#
# Usage: bench/measure-sync.sh   (BUILD_DIR=build, PAGES=512, SIZE=256x128, RUNS=5)
set -euo pipefail
cd "$(dirname "$0")/.."
pages="${PAGES:-512}"
size="${SIZE:-256x128}"
runs="${RUNS:-5}"
. bench/measured-programs.sh
. bench/wall-times.sh

work="$(mktemp -d)"
export XDG_DATA_HOME="$work/data"
trap 'stop_sim; rm -rf "$work"' EXIT
mkdir -p "$work/art" "$XDG_DATA_HOME/glyphora/modules"

convert -size "$size" xc: +noise Random -colorspace gray "$work/seed.png"
inputs=()
{
    echo 'module = "measured"'
    printf '\n[defaults]\ndither = "floyd-steinberg"\n'
    for i in $(seq 0 $((pages - 1))); do
        convert "$work/seed.png" -roll "+$i+$((i / 3))" "$work/art/p$i.png"
        inputs+=("$work/art/p$i.png")
        printf '\n[[page]]\nname = "p%d"\nsource = "art/p%d.png"\n' "$i" "$i"
    done
} >"$work/set.toml"
"$cli" import "${inputs[@]}" --dither floyd-steinberg -o "$work/pages.bin"

python3 - "$work/pages.bin" "$XDG_DATA_HOME/glyphora/modules/measured.pages" <<'PYTHON'
import struct, sys, zlib
pages = open(sys.argv[1], "rb").read()
records = b""
for i in range(len(pages) // 1024):
    name, entry = b"p%d.png" % i, b"p%d" % i
    records += struct.pack("<HBBqIIH", i, 2, 0, 1700000000000, 0, 0, len(name)) + name
    records += struct.pack("<B", len(entry)) + entry + pages[i * 1024:(i + 1) * 1024]
body = b"GLYPHMAP" + struct.pack("<HHI", 2, 512, len(pages) // 1024) + records
open(sys.argv[2], "wb").write(body + struct.pack("<I", zlib.crc32(body)))
PYTHON

start_sim --received "$work/received.bin"
"$cli" plan "$work/set.toml" | tail -n 1
times=()
for _ in $(seq "$runs"); do
    times+=("$(seconds "$cli" sync "$work/set.toml" --port "$device")")
done
sleep 0.2 # the module's log follows the line within a tenth of a second
received=$(stat -c %s "$work/received.bin" 2>/dev/null || echo 0)
echo "sync of an unchanged set of $pages pages ($size pictures): median $(printf '%s\n' "${times[@]}" | median) s over $runs runs; the module received $received bytes"

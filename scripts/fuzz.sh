#!/usr/bin/env bash
# Fuzzes the BMP reader, then the picture readers' structure checks and the
# import's steps, then the page set's reading: builds the libFuzzer targets with clang in build-fuzz and
# runs each for SECONDS (default 30) over a fresh copy of the seeds (the BMP
# Suite files and the test pictures; the import's test pictures; the inputs
# that found faults before, tests/data/fuzz, which the tests run too). A crashing
# input is kept as build-fuzz/crash-*; the exit status is non-zero then.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLYPHORA_BUILD_FUZZ=ON \
    -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_WINDOW=OFF >/dev/null
cmake --build build-fuzz --target bmp_fuzzer picture_fuzzer pageset_fuzzer

corpus=build-fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
suite="${GLYPHORA_BMPSUITE_DIR:-../shared/bmpsuite}"
if [ -d "$suite" ]; then
    find "$suite" -name '*.bmp' -exec cp -t "$corpus" --backup=numbered {} +
else
    echo "No BMP Suite at $suite: seeding with the test pictures only." >&2
fi
cp -t "$corpus" tests/data/*.bmp tests/data/fuzz/*
./build-fuzz/fuzz/bmp_fuzzer -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/ "$corpus"

pictures=build-fuzz/picture-corpus
rm -rf "$pictures"
mkdir -p "$pictures"
cp -t "$pictures" tests/data/import/*.{png,jpg,gif,bmp,ico,webp,pbm,pgm,ppm,xbm,xpm} tests/data/fuzz/*
./build-fuzz/fuzz/picture_fuzzer -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/ "$pictures"

sets=build-fuzz/pageset-corpus
rm -rf "$sets"
mkdir -p "$sets"
printf 'module = "bench"\n[defaults]\ndither = "atkinson"\n[[page]]\nname = "logo"\npage = 10\nsource = "a.png"\nframes = "all"\noffset = [1, 2]\n' >"$sets/set.toml"
./build-fuzz/fuzz/pageset_fuzzer -max_total_time="$seconds" -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/ "$sets"

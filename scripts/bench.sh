#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them. Extra
# arguments go to the benchmark program, e.g. --benchmark_repetitions=5.
# Targets: PackPageImageFromCanvas under 20 us, OpenPictureIntoCanvas under
# 200 us, PenEvent within 3 x CopyRaster; DecodePngIntoPage under 40 ms,
# PlaceAndDitherDecoded under 3 ms, DitherPage under 50 us for every method.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_BUILD_BENCH=ON \
    -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_WINDOW=OFF >/dev/null
cmake --build build-bench --target glyphora_bench
./build-bench/bench/glyphora_bench "$@"

#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs them. Extra
# arguments go to the benchmark programs, e.g. --benchmark_repetitions=5.
# Targets: PackPageImageFromCanvas under 20 us, OpenPictureIntoCanvas under
# 200 us, PenEvent within 3 x CopyRaster; UndoAndRedo under 2 x 50 us (one
# undo and one redo), FillTheWholeCanvas under 1 ms, ContinuousPenEvent
# within 3 x CopyRaster, TextIntoTheCells under 2 ms; DecodePngIntoPage under
# 40 ms, PlaceAndDitherDecoded under 3 ms, DitherPage under 50 us for every
# method; LoadFullMap and SaveFullMap (the module map) under 5 ms each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_BUILD_BENCH=ON \
    -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_WINDOW=ON >/dev/null
cmake --build build-bench --parallel 4 --target glyphora_bench glyphora_text_bench
./build-bench/bench/glyphora_bench "$@"
./build-bench/bench/glyphora_text_bench "$@"

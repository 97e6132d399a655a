#!/usr/bin/env bash
# Builds Vitrelle (RelWithDebInfo, in the build folder scripts/test.sh uses),
# runs every benchmark of bench/ (one program, vitrelle_bench) with JSON
# output, and writes the README's table of measured figures from it: the rows
# bench/figures.jsonc describes, between <!-- bench:begin --> and
# <!-- bench:end --> in "## Measured figures".
#
# Usage: bash scripts/bench.sh [BENCHMARK ARGS...] (e.g. --benchmark_repetitions=3:
# each figure is then the median; a --benchmark_filter leaves rows without
# their benchmark, and the table is refused). The results stay in
# $build/bench/results.json. A row whose benchmark or counter is missing from
# them fails the run, naming it, and the README is left as it was.
# Environment: VITRELLE_BUILD_DIR (default build); SDL_VIDEODRIVER (default
# dummy: the live window's benchmark runs without a display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="${VITRELLE_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRELLE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target vitrelle_bench vitrelle_bench_table

results="$build/bench/results.json"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" "$build/bench/vitrelle_bench" \
  --benchmark_out="$results" --benchmark_out_format=json "$@"
"$build/bench/table/vitrelle_bench_table" "$root/bench/figures.jsonc" "$results" "$root/README.md"

#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (VITRELLE_SANITIZE; every
# undefined behaviour is fatal) in its own build folder and runs every test
# suite there; a leak, a bad memory access or undefined behaviour fails the
# test that shows it.
#
# Usage: bash scripts/sanitize.sh [CTEST ARGS...]
# Environment: VITRELLE_SANITIZE_BUILD_DIR (default build-sanitize).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="${VITRELLE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="$(nproc)"
((jobs > 8)) && jobs=8
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRELLE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"

symbolizer="$(command -v llvm-symbolizer || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure -j"$jobs" "$@"

#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (VITRELLE_SANITIZE; every
# undefined behaviour is fatal) in its own build folder and runs every test
# suite there; a leak, a bad memory access or undefined behaviour fails the
# test that shows it (a leak: except in the live window's test, see below).
#
# Usage: bash scripts/sanitize.sh [CTEST ARGS...]
# Environment: VITRELLE_SANITIZE_BUILD_DIR (default build-sanitize);
# VITRELLE_STRESS_SCALE (default 5): the stress tests (tests/stress) run
# this percentage of their full counts, the sanitizers being some ten times
# slower.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="${VITRELLE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="$(nproc)"
((jobs > 8)) && jobs=8
# -O1 and line tables only: what the sanitizers need for exact reports with
# file and line, and a good deal faster to build than -O2 -g. The benchmarks
# are not run here, so they are not built either.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DVITRELLE_SANITIZE=ON -DVITRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

symbolizer="$(command -v llvm-symbolizer || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
# intercept_tls_get_addr=0: this compiler's sanitizer runtime takes a
# dynamic thread-local block (as `vitrelle register` makes when it loads
# libvitrelle.so) for an old glibc's block with a header whenever the block
# happens to start at one offset in its page, reads a bogus range from it,
# and the leak check's tracer then dies of a segmentation fault at exit, at
# random. Without the interception the leak check skips dynamic blocks; the
# only one here is that library's, loaded for the length of one call.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export VITRELLE_STRESS_SCALE="${VITRELLE_STRESS_SCALE:-5}"
cd "$build"
ctest --output-on-failure -j"$jobs" -E '^live_xvfb$' "$@"
# The live window under Xvfb runs without the leak check: the system libraries
# behind it (SDL2's D-Bus connection, Mesa's software renderer) keep memory to
# the end of the process, and their allocations cannot be told apart from ours
# (they have no frame pointers, and the slow unwinder deadlocks in Mesa's JIT).
# Bad accesses and undefined behaviour still fail it.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -R '^live_xvfb$' "$@"

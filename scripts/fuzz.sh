#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang (ASan and UBSan) in their
# own build folder and runs each for a bounded time on a working corpus seeded
# from fuzz/corpus/, examples/ and tests/fuzz/regressions/. Fails when a
# program finds a crash, a leak, a timeout or runs out of memory, and prints
# where the input that does it is and how to replay it.
#
# Usage: bash scripts/fuzz.sh [FUZZER...]   (default: all three)
# Environment: VITRELLE_FUZZ_SECONDS (each program's time, default 60),
# VITRELLE_FUZZ_BUILD_DIR (default build-fuzz), VITRELLE_FUZZ_ARGS (more
# libFuzzer flags, as -fork=4 -ignore_crashes=1 for a long run that collects
# every crash).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="${VITRELLE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${VITRELLE_FUZZ_SECONDS:-60}"
jobs="$(nproc)"
((jobs > 8)) && jobs=8
fuzzers=("$@")
((${#fuzzers[@]})) || fuzzers=(FormLoadFuzzer ScriptParseFuzzer ScriptRunFuzzer)

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVITRELLE_FUZZ=ON -DVITRELLE_BUILD_TESTS=OFF -DVITRELLE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${fuzzers[@]}"

symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# The seeds, dictionary and longest input of each fuzzer.
shopt -s nullglob
seeds_of() {
  local scripts=("$root"/fuzz/corpus/script/* "$root"/examples/*.play)
  case "$1" in
    FormLoadFuzzer)
      seeds=("$root"/fuzz/corpus/form/* "$root"/examples/*.vform "$root"/fuzz/ScriptRunForm.vform
             "$root"/tests/fuzz/regressions/form-load/*) ;;
    ScriptParseFuzzer) seeds=("${scripts[@]}" "$root"/tests/fuzz/regressions/script-parse/*) ;;
    ScriptRunFuzzer) seeds=("${scripts[@]}" "$root"/tests/fuzz/regressions/script-run/*) ;;
  esac
}
dict_of() { [ "$1" = FormLoadFuzzer ] && echo vitrelle-form.dict || echo play-script.dict; }
max_len_of() { [ "$1" = FormLoadFuzzer ] && echo 32768 || echo 4096; }

failed=()
for fuzzer in "${fuzzers[@]}"; do
  corpus="$build/corpus/$fuzzer"
  artifacts="$build/artifacts/$fuzzer/$(date +%Y%m%d-%H%M%S)"
  mkdir -p "$corpus" "$artifacts"
  seeds_of "$fuzzer"
  cp -t "$corpus" "${seeds[@]}"
  log="$build/$fuzzer.log"
  echo "fuzz: $fuzzer for ${seconds}s (log in $log)"
  status=0
  # A hard stop well past the fuzzer's own time, for a run that hangs.
  # shellcheck disable=SC2086  # VITRELLE_FUZZ_ARGS is a list of flags
  (cd "$build" && timeout -k 10 $((seconds + 120)) "$build/fuzz/$fuzzer" \
    -max_total_time="$seconds" -max_len="$(max_len_of "$fuzzer")" -timeout=25 -rss_limit_mb=2560 \
    -dict="$root/fuzz/$(dict_of "$fuzzer")" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    ${VITRELLE_FUZZ_ARGS:-} "$corpus") >"$log" 2>&1 || status=$?
  grep -E "^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb" "$log" |
    sed "s/^/fuzz:   /" || true
  echo "fuzz:   corpus: $(find "$corpus" -type f | wc -l) inputs"
  found=$(find "$artifacts" -type f | wc -l)
  if ((status != 0 || found > 0)); then
    if ((status == 124 || status == 137)); then
      echo "fuzz: $fuzzer did not stop within its time; killed" >&2
    fi
    echo "fuzz: $fuzzer FAILED (status $status); see $log" >&2
    grep -E "^==[0-9]+==ERROR|^SUMMARY|runtime error|==fuzz==|^artifact_prefix|Test unit written" "$log" |
      head -20 | sed "s/^/fuzz:   /" >&2 || true
    find "$artifacts" -type f -printf "fuzz:   reproducer: %p\n" >&2
    echo "fuzz:   replay with: $build/fuzz/$fuzzer REPRODUCER" >&2
    failed+=("$fuzzer")
  else
    rmdir "$artifacts"
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"

#!/usr/bin/env bash
# Sets up the machine (Debian packages), builds Vitrelle, checks the formatting
# and runs every test suite. Usage: bash scripts/test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="${VITRELLE_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

bash "$root/scripts/check-format.sh"

cd "$build"
ctest --output-on-failure -j"$jobs"

#!/usr/bin/env bash
# Sets up the machine (Debian packages), builds Vitrelle and runs its demo:
# live in a window when a display is available, else headless to demo.png.
# Usage: bash scripts/demo.sh [-o FILE.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${VITRELLE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vitrelle
exec "$build/app/vitrelle" demo "$@"

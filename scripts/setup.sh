#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Vitrelle needs.
# Idempotent: packages already present are left alone, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format jq
  libpixman-1-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libpng-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  clang-14 libclang-rt-14-dev llvm  # fuzz.sh, sanitize.sh: libFuzzer, sanitizer runtimes, symbolizer
  libsdl2-dev xvfb xdotool imagemagick xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "setup: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Vitrelle needs.
#
# Idempotent: packages already present are left alone, and apt is not touched at
# all when nothing is missing. Quiet: one line a step and the packages installed;
# apt's own output goes to a log that is printed only when a step fails.
set -euo pipefail

# One package a line, in alphabetical order, with what needs it.
packages=(
  build-essential    # g++ and make: the build, and the installed-package test
  clang-14           # scripts/fuzz.sh, scripts/sanitize.sh: libFuzzer and the sanitizers
  clang-format       # scripts/check-format.sh
  cmake              # the build, CTest, the installed-package test
  fonts-dejavu-core  # the faces the tests pin: DejaVu Sans, Sans Mono, Serif
  fonts-dejavu-extra # the oblique faces fontconfig gives italic text; the about box's condensed face
  g++-mingw-w64-x86-64-posix # tests/wine: builds the type-library reader for 64-bit Windows
  git                # scripts/check-format.sh lists the sources with git
  imagemagick        # tests/live: import, convert, compare, identify
  jq                 # tests/live: finds the controls in the form file
  libbenchmark-dev   # bench/
  libclang-rt-14-dev # scripts/fuzz.sh, scripts/sanitize.sh: the fuzzer and sanitizer runtimes
  libcli11-dev       # app/: the command line
  libfmt-dev         # every layer: messages
  libfontconfig-dev  # platform/: font matching
  libfreetype-dev    # platform/: glyphs
  libgmock-dev       # tests/
  libgtest-dev       # tests/
  libpixman-1-dev    # platform/: regions, blits, fills
  libpng-dev         # platform/: PNG
  libsdl2-dev        # app/: the live window
  llvm               # scripts/fuzz.sh, scripts/sanitize.sh: llvm-symbolizer for readable stacks
  nlohmann-json3-dev # host/: form files
  pkg-config         # the build finds libraries with it; the installed-package test
  valgrind           # tests/platform: text drawing under memcheck
  wine               # tests/wine: runs the reader, so the platform's own loader reads our files
  wine64             # tests/wine: the 64-bit Wine the reader needs (a 32-bit one prints nothing)
  x11-utils          # tests/live: xwininfo finds the window
  xdg-utils          # xdg-open: the opener the shell service starts
  xdotool            # tests/live: clicks and types into the window
  xvfb               # tests/live: the X server
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
log=$(mktemp "${TMPDIR:-/tmp}/vitrelle-setup.XXXXXX.log")

# Runs one step with its output in the log; on failure prints the log and stops.
step() {
  local what=$1
  shift
  echo "setup: $what"
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@" >>"$log" 2>&1; then
    echo "setup: failed: $*; apt's log follows" >&2
    cat "$log" >&2
    echo "setup: (the log is kept in $log)" >&2
    exit 1
  fi
}

start=$SECONDS
step "updating the package lists" apt-get update -q
step "installing ${missing[*]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
rm -f "$log"
echo "setup: installed ${#missing[@]} packages in $((SECONDS - start)) s"

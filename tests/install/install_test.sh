#!/usr/bin/env bash
# The installed package, used as a program outside the source tree uses it.
#
# Installs the build into a temporary prefix with `cmake --install`, then, in
# a temporary directory outside the tree, builds the README's C++ snippet
# twice: as a CMake project made of the README's CMakeLists.txt (which sets no
# C++ standard: the package's targets require C++20 themselves), and with the
# README's compiler command line and pkg-config. Each program must run and
# write the PNG the snippet writes. The temporary directory goes on exit.
#
# Usage: install_test.sh CMAKE CXX BUILD_DIR LIBDIR README
set -euo pipefail

cmake=$1
cxx=$2
build=$3
libdir=$4
readme=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/vitrelle-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "installed package: FAILED: $*" >&2
  exit 1
}

# Runs a step with its output in a log, shown only when the step fails.
quietly() {
  local what=$1
  shift
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; fail "$what"; }
}

# The first block of the README fenced as ```$1.
block() {
  awk -v lang="$1" '
    !inside && $0 == "```" lang { inside = 1; next }
    inside && $0 == "```" { exit }
    inside { print }' "$readme"
}

# The snippet writes form.png in the directory it runs in.
runs_and_writes_png() {
  local program=$1 dir=$2
  local status=0
  (cd "$dir" && "$program") >"$work/run.log" 2>&1 || status=$?
  ((status == 0)) || { cat "$work/run.log" >&2; fail "$program exited with $status"; }
  [[ -s $dir/form.png ]] || fail "$program wrote no form.png"
  [[ $(head -c 8 "$dir/form.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "$program wrote a form.png that is not a PNG"
}

quietly "cmake --install into $prefix" "$cmake" --install "$build" --prefix "$prefix"
[[ -f $prefix/$libdir/cmake/Vitrelle/VitrelleConfig.cmake ]] || fail "no CMake package installed"
[[ -f $prefix/$libdir/pkgconfig/vitrelle.pc ]] || fail "no pkg-config file installed"

block cpp >"$work/main.cpp"
block cmake >"$work/CMakeLists.txt"
[[ -s $work/main.cpp ]] || fail "the README has no \`\`\`cpp block"
grep -q 'find_package(Vitrelle' "$work/CMakeLists.txt" ||
  fail "the README's \`\`\`cmake block does not find_package(Vitrelle)"
! grep -q 'CMAKE_CXX_STANDARD' "$work/CMakeLists.txt" ||
  fail "the README's CMakeLists.txt sets the C++ standard; the package should"

# With CMake: find_package(Vitrelle) and vitrelle::vitrelle.
mkdir "$work/with-cmake"
cp "$work/main.cpp" "$work/CMakeLists.txt" "$work/with-cmake/"
quietly "configuring the outside project" "$cmake" -S "$work/with-cmake" -B "$work/with-cmake/build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx"
quietly "building the outside project" "$cmake" --build "$work/with-cmake/build"
program=$(find "$work/with-cmake/build" -maxdepth 1 -type f -perm -u+x | head -n 1)
[[ -n $program ]] || fail "the outside project built no program"
runs_and_writes_png "$program" "$work/with-cmake"
echo "installed package: find_package(Vitrelle) built and ran the README's snippet"

# With pkg-config, as the README's command line.
mkdir "$work/with-pkg-config"
cp "$work/main.cpp" "$work/with-pkg-config/"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
flags=$(pkg-config --cflags --libs vitrelle) || fail "pkg-config does not find vitrelle"
# shellcheck disable=SC2086  # the flags are words
(cd "$work/with-pkg-config" && quietly "compiling with pkg-config's flags" \
  "$cxx" main.cpp $flags -o hello)
runs_and_writes_png "$work/with-pkg-config/hello" "$work/with-pkg-config"
echo "installed package: pkg-config built and ran the README's snippet"

#!/usr/bin/env bash
# Runs a test program, with its arguments, under valgrind's memcheck and fails
# on any memory error memcheck reports (writes inside pixman included, which
# the sanitizers cannot see). Exits 77, which CTest reports as skipped, when
# valgrind is not installed.
set -euo pipefail
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed: skipped" >&2
  exit 77
fi
exec valgrind --quiet --error-exitcode=1 --suppressions="$(dirname "$0")/valgrind.supp" "$@"

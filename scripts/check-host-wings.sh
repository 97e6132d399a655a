#!/usr/bin/env bash
# The host's four wings, from the bottom: runtime, forms, files, controls. A
# file of a wing (host/<wing>/, and its tests in tests/host/<wing>/) includes
# headers of its own wing and of the wings beneath it only.
#
# Prints the includes between the wings of host/ as a table (from -> to:
# count) and fails, naming the file and the line, on an include of a higher
# wing, on a wing folder it does not know, and on a file lying in host/ or
# tests/host/ outside the wings. The build enforces the same order (each wing
# sees only the headers of the wings it links); this names every offender at
# once. Usage: bash scripts/check-host-wings.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

wings=(runtime forms files controls)
declare -A rank
for i in "${!wings[@]}"; do rank[${wings[$i]}]=$i; done

failed=0
fail() {
  echo "host wings: $*" >&2
  failed=1
}

for folder in host tests/host; do
  for entry in "$folder"/*; do
    name="${entry##*/}"
    if [[ -d "$entry" ]]; then
      [[ -n "${rank[$name]+x}" ]] || fail "$entry/ is not one of the wings (${wings[*]})"
    else
      fail "$entry lies outside the wings: move it into $folder/<wing>/"
    fi
  done
done

declare -A count
for folder in host tests/host; do
  for wing in "${wings[@]}"; do
    for file in "$folder/$wing"/*.h "$folder/$wing"/*.cpp; do
      [[ -e "$file" ]] || continue
      while IFS=: read -r line text; do
        to="${text#*host/}"
        to="${to%%/*}"
        if [[ -z "${rank[$to]+x}" ]]; then
          fail "$file:$line: $text names no wing"
        elif ((rank[$to] > rank[$wing])); then
          fail "$file:$line: $text reaches up from $wing to $to"
        fi
        if [[ "$folder" == host ]]; then
          count[$wing.$to]=$((${count[$wing.$to]:-0} + 1))
        fi
      done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(tests/)?host/[^"]*"' \
        "$file" | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/:/' || true)
    done
  done
done

echo "includes between the wings of host/ (from -> to: count):"
for from in "${wings[@]}"; do
  for to in "${wings[@]}"; do
    n="${count[$from.$to]:-0}"
    ((n)) || ((rank[$to] > rank[$from])) || continue
    printf '  %-8s -> %-8s %4d\n' "$from" "$to" "$n"
  done
done
if ((failed)); then
  echo "host wings: an include goes against the order ${wings[*]}" >&2
  exit 1
fi
echo "host wings: no include against the order"

#!/usr/bin/env bash
# Times brontel-cli to-bin of list and string texts of 16 and 256 MiB against cat of the same
# text to /dev/null, the floor, with the text in the page cache, and prints each one's peak
# memory (GNU time).
#   bench/compare-to-bin.sh [path/to/brontel-cli]        (RUNS=5 alternating runs of each pair)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"
echo "$(nproc) processors"

for mib in 16 256; do
  # The list form takes about 5.1 characters a byte, the string form about 4.06.
  for form in list string; do
    per=$([ "$form" = list ] && echo 5125 || echo 4063)
    bytes=$((mib * 1048576 * 1000 / per))
    head -c "$bytes" /dev/urandom >"$work/in.bin"
    "$cli" to-c "$work/in.bin" --table-form "$form" -o "$work/$form.c"
    cmp <("$cli" to-bin "$work/$form.c") "$work/in.bin"
    # In the page cache from here, and written out: no writeback runs beside the timed runs.
    sync "$work/$form.c"
    cat "$work/$form.c" >/dev/null
    text=$(($(stat -c %s "$work/$form.c") / 1048576))
    pair "to-bin $form, $text MiB" 1.25 "'$cli' to-bin '$work/$form.c' >/dev/null" \
      "cat '$work/$form.c' >/dev/null"
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f "  peak memory: %M KiB" "$cli" to-bin "$work/$form.c" >/dev/null
    fi
  done
done
exit "$pair_missed"

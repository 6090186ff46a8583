#!/usr/bin/env bash
# Times brontel-cli on 100 MB of random data against the floor of each path, the cost of moving
# the same bytes: cat of the very text to-c writes or to-bin reads, to /dev/null, or to a new
# file followed by sync on it. Then the peers, and a batch of 500 small files in one call.
#   bench/compare-cli.sh [path/to/brontel-cli]        (RUNS=5 alternating runs of each pair)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xxd >/dev/null || { echo "needs xxd (apt-get install xxd)" >&2; exit 2; }
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"

head -c 100000000 /dev/urandom >"$work/in.bin"
"$cli" to-c "$work/in.bin" -o "$work/list.c"
"$cli" to-c "$work/in.bin" --table-form string -o "$work/string.c"
cmp <("$cli" to-bin "$work/list.c") "$work/in.bin"
cmp <("$cli" to-bin "$work/string.c") "$work/in.bin"
echo "round trips of list and string: identical; $(nproc) processors"

pair "to-c list > /dev/null" 1.5 "'$cli' to-c '$work/in.bin' >/dev/null" \
  "cat '$work/list.c' >/dev/null"
pair "to-c string > /dev/null" 1.5 "'$cli' to-c '$work/in.bin' --table-form string >/dev/null" \
  "cat '$work/string.c' >/dev/null"
pair "to-c list -o file (synced)" 1.25 "'$cli' to-c '$work/in.bin' -o '$work/new.c'" \
  "cat '$work/list.c' >'$work/new.c' && sync '$work/new.c'" "rm -f '$work/new.c'"
pair "to-bin of list text" 1.25 "'$cli' to-bin '$work/list.c' >/dev/null" \
  "cat '$work/list.c' >/dev/null"
pair "to-bin of string text" 1.25 "'$cli' to-bin '$work/string.c' >/dev/null" \
  "cat '$work/string.c' >/dev/null"

# The peer, as a ratio the other way round: xxd -i's time over to-c's.
pair "xxd -i over to-c, inverted" 0.02 "'$cli' to-c '$work/in.bin' >/dev/null" \
  "xxd -i '$work/in.bin' >/dev/null"

# A build step converting many small assets: one call with -d against one call per file.
mkdir "$work/assets" "$work/one" "$work/each"
for i in $(seq -w 1 500); do head -c 10000 /dev/urandom >"$work/assets/a$i.bin"; done
pair "500 x 10 KB: -d over 500 calls" 0.33 "'$cli' to-c '$work'/assets/*.bin -d '$work/one'" \
  "for f in '$work'/assets/*.bin; do n=\$(basename \"\$f\" .bin);
   '$cli' to-c \"\$f\" --name \"\$n\" -o '$work/each/'\"\$n\".c || exit 1; done"
diff -r "$work/one" "$work/each" >/dev/null && echo "batch and single calls: identical files"
exit $pair_missed

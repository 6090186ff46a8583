#!/usr/bin/env bash
# Times brontel-cli beside plain tools on the same 100 MB random file, best of RUNS runs.
#   bench/compare-cli.sh [path/to/brontel-cli]
set -euo pipefail
cli=${1:-build/bench/cli/brontel-cli}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xxd >/dev/null || { echo "needs xxd (apt-get install xxd)" >&2; exit 2; }

head -c 100000000 /dev/urandom >"$work/in.bin"

# shellcheck source=best-of.sh
source "$(dirname "$0")/best-of.sh"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

xxd_ms=$(best "xxd -i '$work/in.bin' >/dev/null")
toc_null_ms=$(best "'$cli' to-c '$work/in.bin' >/dev/null")
toc_file_ms=$(best "'$cli' to-c '$work/in.bin' -o '$work/out.c'")
size=$(stat -c %s "$work/out.c")
plain_ms=$(best "head -c $size /dev/zero >'$work/zero'")
tobin_ms=$(best "'$cli' to-bin '$work/out.c' >/dev/null")
tr_ms=$(best "tr -d x <'$work/out.c' >/dev/null")
cmp <("$cli" to-bin "$work/out.c") "$work/in.bin" && echo "round trip: identical"

# A build step converting many small assets: one call with -d against one call per file.
mkdir "$work/assets" "$work/one" "$work/each"
for i in $(seq -w 1 500); do head -c 10000 /dev/urandom >"$work/assets/a$i.bin"; done
batch_ms=$(best "'$cli' to-c '$work'/assets/*.bin -d '$work/one'")
single_ms=$(best "for f in '$work'/assets/*.bin; do n=\$(basename \"\$f\" .bin);
  '$cli' to-c \"\$f\" --name \"\$n\" -o '$work/each/'\"\$n\".c || exit 1; done")
diff -r "$work/one" "$work/each" >/dev/null && echo "batch and single calls: identical files"

printf '%-40s %8s ms\n' "xxd -i > /dev/null" "$xxd_ms" \
  "brontel-cli to-c > /dev/null" "$toc_null_ms" \
  "brontel-cli to-c -o file ($size bytes)" "$toc_file_ms" \
  "head -c $size /dev/zero > file" "$plain_ms" \
  "brontel-cli to-bin > /dev/null" "$tobin_ms" \
  "tr -d x > /dev/null" "$tr_ms" \
  "to-c 500 x 10 KB, one call with -d" "$batch_ms" \
  "to-c 500 x 10 KB, 500 calls" "$single_ms"
# Prints a figure beside its aim, and says plainly when the aim is missed.
missed=0
aim() {
  local label=$1 value=$2 op=$3 target=$4
  if awk -v v="$value" -v t="$target" -v op="$op" \
      'BEGIN { exit !((op == ">=" && v >= t) || (op == "<=" && v <= t)) }'; then
    printf '%-36s %sx (aim %s %s): met\n' "$label" "$value" "$op" "$target"
  else
    printf '%-36s %sx (aim %s %s): MISSED\n' "$label" "$value" "$op" "$target"
    missed=1
  fi
}
aim "to-c speed-up over xxd -i:" "$(ratio "$xxd_ms" "$toc_null_ms")" ">=" 60
aim "to-c -o cost over a plain write:" "$(ratio "$toc_file_ms" "$plain_ms")" "<=" 1.3
aim "to-bin cost over tr -d x:" "$(ratio "$tobin_ms" "$tr_ms")" "<=" 1
aim "one -d call over 500 calls:" "$(ratio "$batch_ms" "$single_ms")" "<=" 0.33
exit $missed

#!/usr/bin/env bash
# Times the compiler on brontel-cli's output in each table form, with the compilers on the
# machine, beside a bare .incbin assembled alone (the floor). Prints seconds and peak memory.
#   bench/compare-compile.sh [path/to/brontel-cli]
# SIZES (MB, default "1 8 32"), CFLAGS (default -O2), RUNS (best of, default 3) and ONLY (one
# compiler's name, such as clang-19) change the run.
set -euo pipefail
cli=${1:-build/bench/cli/brontel-cli}
here=$(cd "$(dirname "$0")/.." && pwd)
sizes=${SIZES:-1 8 32}
cflags=${CFLAGS:--O2}
[ -x /usr/bin/time ] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, compile command, forms it takes
compilers=(
  "gcc|gcc -std=c17|list string incbin"
  "arm-none-eabi-gcc|arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -std=c17|list string incbin"
  "clang-19|clang-19 -std=c23|list string incbin embed"
)

# Prints "seconds peak-MB" for one command, the best of RUNS runs, or "- -" when it fails.
measure() {
  local best="" peak=0
  for _ in $(seq "${RUNS:-3}"); do
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { echo "- -"; return; }
    local t
    t=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    peak=$(cat "$work/time")
  done
  echo "$best $((peak / 1024))"
}

printf '%-18s %5s %-7s %9s %9s\n' compiler MB form seconds "peak MB"
for mb in $sizes; do
  asset=$work/asset-$mb.bmp
  head -c $((mb * 1000000)) /dev/urandom >"$asset"
  for entry in "${compilers[@]}"; do
    IFS='|' read -r name command forms <<<"$entry"
    [ -z "${ONLY:-}" ] || [ "$ONLY" = "$name" ] || continue
    program=${command%% *}
    read -r -a run <<<"$command"  # the compiler and its flags, as words
    read -r -a flags <<<"$cflags"
    command -v "$program" >/dev/null || { echo "$name: not installed, skipped"; continue; }
    printf '.incbin "%s"\n' "$asset" >"$work/floor.s"
    read -r s m <<<"$(measure "${run[@]}" "${flags[@]}" -c "$work/floor.s" -o "$work/floor.o")"
    printf '%-18s %5s %-7s %9s %9s\n' "$name" "$mb" floor "$s" "$m"
    for form in $forms; do
      "$cli" to-c "$asset" --name asset --include-prefix "" --table-form "$form" -o "$work/a.c"
      read -r s m <<<"$(measure "${run[@]}" "${flags[@]}" -I"$here/examples/firmware/lib" -c "$work/a.c" \
        -o "$work/a.o")"
      printf '%-18s %5s %-7s %9s %9s\n' "$name" "$mb" "$form" "$s" "$m"
    done
  done
done

#!/usr/bin/env bash
# Times to-c --table-form incbin and embed of a 1 GiB asset in the page cache beside a plain
# cat of it: both forms read every byte for the size and the digest, and write about 1 KB.
#   bench/compare-digest.sh [path/to/brontel-cli]
set -euo pipefail
cli=${1:-build/bench/cli/brontel-cli}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c 1073741824 /dev/urandom >"$work/asset.bin"
cat "$work/asset.bin" >/dev/null

# shellcheck source=best-of.sh
source "$(dirname "$0")/best-of.sh"

cat_ms=$(best "cat '$work/asset.bin' >/dev/null")
incbin_ms=$(best "'$cli' to-c '$work/asset.bin' --table-form incbin >/dev/null")
embed_ms=$(best "'$cli' to-c '$work/asset.bin' --table-form embed >/dev/null")
printf '%-44s %6s ms\n' "cat asset > /dev/null (1 GiB)" "$cat_ms" \
  "brontel-cli to-c --table-form incbin" "$incbin_ms" \
  "brontel-cli to-c --table-form embed" "$embed_ms"
missed=0
for form in incbin embed; do
  ms=$([ $form = incbin ] && echo "$incbin_ms" || echo "$embed_ms")
  if [ "$ms" -le 300 ]; then
    echo "$form: $ms ms per GiB (aim <= 300 ms): met"
  else
    echo "$form: $ms ms per GiB (aim <= 300 ms): MISSED"
    missed=1
  fi
done
exit $missed

#!/usr/bin/env bash
# Times to-c --table-form incbin and embed of a 1 GiB asset in the page cache against the floor,
# xxhsum -H3 of the same file: both forms read every byte for the size and the XXH3 digest, and
# write about 1 KB.
#   bench/compare-digest.sh [path/to/brontel-cli]      (RUNS=5 alternating runs of each pair)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v xxhsum >/dev/null || { echo "needs xxhsum (apt-get install xxhash)" >&2; exit 2; }
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"

head -c 1073741824 /dev/urandom >"$work/asset.bin"
cat "$work/asset.bin" >/dev/null
for form in incbin embed; do
  pair "to-c --table-form $form" 1.15 "'$cli' to-c '$work/asset.bin' --table-form $form >/dev/null" \
    "xxhsum -H3 '$work/asset.bin' >/dev/null 2>&1"
done
exit $pair_missed

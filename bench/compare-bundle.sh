#!/usr/bin/env bash
# A firmware's asset folder at scale: 1,000 files of 4 KiB. Times bundle beside -d with the same
# files, arm-none-eabi-gcc on the bundle's C file in each form beside the -d files, and
# brontel_add_asset_bundle with Ninja (configure, full build, no-op rebuild) beside the same
# assets through an add_custom_command of xxd -i, the peer. Each pair runs alternately.
#   bench/compare-bundle.sh [path/to/brontel-cli]   (FILES, default 1000; RUNS, default 5)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
here=$(cd "$(dirname "$0")/.." && pwd)
files=${FILES:-1000}
command -v xxd >/dev/null || { echo "needs xxd (apt-get install xxd)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"
# shellcheck source=cmake-pairs.sh
source "$(dirname "$0")/cmake-pairs.sh"
lib=$here/examples/firmware/lib
prefix=$work/stage
cmake --install "$(dirname "$(dirname "$cli")")" --prefix "$prefix" >/dev/null
mkdir -p "$work/assets" "$work/each"
for i in $(seq -w 1 "$files"); do head -c 4096 /dev/urandom >"$work/assets/a$i.bmp"; done
echo "$files assets of 4 KiB, $(nproc) processors"

pair "bundle over -d" 1.25 \
  "'$cli' bundle '$work/assets' -o '$work/ui.c' --include-prefix ''" \
  "'$cli' to-c '$work'/assets/*.bmp -d '$work/each' --include-prefix ''"

arm=(arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -O2 -I"$lib" -c)
if command -v arm-none-eabi-gcc >/dev/null; then
  for form in list string incbin; do
    "$cli" bundle "$work/assets" -o "$work/ui.c" --include-prefix '' --table-form "$form"
    "$cli" to-c "$work"/assets/*.bmp -d "$work/each" --include-prefix '' --table-form "$form"
    pair "arm-none-eabi-gcc, $form" 1.25 "cd '$work' && ${arm[*]} ui.c -o ui.o" \
      "cd '$work/each' && ${arm[*]} *.c"
  done
fi

# The same program, once with the bundle and once with xxd -i's files.
mkdir -p "$work/bundle"
cat >"$work/bundle/main.c" <<'C'
#include "assets.h"
int main(void) { return assets_COUNT == 0; }
C
xxd_project "$work/xxd" "$work/assets"
for form in list incbin; do
  cat >"$work/bundle/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(bundle C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
target_include_directories(app PRIVATE $lib)
brontel_add_asset_bundle(app $work/assets INCLUDE_PREFIX "" TABLE_FORM $form)
CMAKE
  cmake_pairs ", $form" "$work" bundle "$prefix"
done
[ "$pair_missed" = 0 ] || echo "an aim was missed"

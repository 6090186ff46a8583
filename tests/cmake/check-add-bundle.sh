#!/usr/bin/env bash
# A folder of assets in four builds: brontel_add_asset_bundle with the Ninja and the Makefiles
# generators (the list form in its 8 C files), and a hand-written Makefile and build.ninja that
# read bundle's --depfile. Each must pick up an added, a changed (same size) and a removed asset
# in the next build, with no new configure, and CHECK must pass after every link.
#   check-add-bundle.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/stage" >/dev/null
package=$work/stage/lib/cmake/Brontel
cli=$work/stage/bin/brontel-cli
lib=$here/examples/firmware/lib

# Prints every asset of the index: its path, size and CRC-32, and whether the bytes hold it.
cat >"$work/main.c" <<'C'
#include <stdio.h>
#include "ui.h"
#include "zlib_crc32.h"
int main(void) {
  for (size_t i = 0; i < ui_COUNT; ++i) {
    const BrontelAsset *a = &ui_Index[i];
    printf("%s %u %08x%s\n", a->path, (unsigned)a->size, (unsigned)a->crc32,
           zlib_crc32(a->data, a->size) == a->crc32 && ui_find(a->path) == a ? "" : " BAD");
  }
  return 0;
}
C

# What the program must print for the folder ui: sorted by the paths' bytes.
expected() {
  (cd "$1" && find . -type f ! -name '.*' | sed 's|^\./||' | LC_ALL=C sort) | while read -r path; do
    printf '%s %s %s\n' "$path" "$(stat -c %s "$1/$path")" \
      "$(gzip -c "$1/$path" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')"
  done
}

# Builds with "$@", runs the program and compares with the folder.
build_and_compare() {
  local what=$1 program=$2 folder=$3
  shift 3
  "$@" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
  if ! diff <("$program") <(expected "$folder") >"$work/diff.log"; then
    echo "$what: the program does not list the folder:"
    cat "$work/diff.log"
    exit 1
  fi
}

# Adds, changes and removes an asset, building after each.
scenario() {
  local what=$1 program=$2 folder=$3
  shift 3
  build_and_compare "$what, first build" "$program" "$folder" "$@"
  head -c 123 /dev/urandom >"$folder/img/new one.wav"
  build_and_compare "$what, an added asset" "$program" "$folder" "$@"
  head -c 300 /dev/urandom >"$folder/logo.bmp.tmp" && cat "$folder/logo.bmp.tmp" >"$folder/logo.bmp"
  rm "$folder/logo.bmp.tmp"
  build_and_compare "$what, a changed asset" "$program" "$folder" "$@"
  rm "$folder/img/snd-1.wav"
  build_and_compare "$what, a removed asset" "$program" "$folder" "$@"
}

make_assets() {
  rm -rf "$1"
  mkdir -p "$1/img"
  head -c 300 /dev/urandom >"$1/logo.bmp"
  head -c 70 /dev/urandom >"$1/img/snd-1.wav"
  echo keep >"$1/.gitkeep"
}

for generator in Ninja "Unix Makefiles"; do
  for form in list incbin; do
    src=$work/src
    rm -rf "$src" "$work/build"
    mkdir -p "$src"
    cp "$work/main.c" "$src/main.c"
    make_assets "$src/ui"
    cat >"$src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(bundled C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
target_include_directories(app PRIVATE $lib $here/tests/support)
brontel_add_asset_bundle(app ui INCLUDE_PREFIX "" TABLE_FORM $form CHECK)
CMAKE
    cmake -S "$src" -B "$work/build" -G "$generator" -DBrontel_DIR="$package" >/dev/null
    scenario "CMake, $generator, $form" "$work/build/app" "$src/ui" cmake --build "$work/build"
    grep -q "ui/img/new one.wav: ui_img_new_one_Table in .* bytes: ok" "$work/build.log" ||
      { echo "CMake, $generator: CHECK did not run after the link"; cat "$work/build.log"; exit 1; }
    # The list form's text is compiled in 8 C files side by side, incbin's in one.
    parts=$(find "$work/build/brontel/app/bundle_ui" -name 'ui*.c' | wc -l)
    [ "$parts" = "$([ $form = list ] && echo 8 || echo 1)" ] ||
      { echo "CMake, $generator, $form: $parts C files"; exit 1; }
  done
done
echo "brontel_add_asset_bundle: Ninja and Makefiles follow an added, a changed and a removed asset"

hand=$work/hand
rm -rf "$hand"
mkdir -p "$hand"
cp "$work/main.c" "$hand/main.c"
make_assets "$hand/ui"
cat >"$hand/Makefile" <<MAKE
app: main.c ui.c ui.h
	cc -std=c99 -Wall -Wextra -pedantic -Werror -I$lib -I$here/tests/support -o \$@ main.c ui.c
ui.c ui.h:
	$cli bundle ui -o ui.c --include-prefix "" --depfile ui.d
-include ui.d
MAKE
scenario "Make" "$hand/app" "$hand/ui" make -C "$hand"
rm -f "$hand"/ui.[cdh] "$hand/app"
make_assets "$hand/ui"
cat >"$hand/build.ninja" <<NINJA
rule bundle
  command = $cli bundle ui -o ui.c --include-prefix "" --depfile ui.d
  depfile = ui.d
  deps = gcc
rule link
  command = cc -std=c99 -Wall -Wextra -pedantic -Werror -I$lib -I$here/tests/support -o \$out main.c ui.c
build ui.c ui.h: bundle
build app: link main.c ui.c ui.h
NINJA
scenario "Ninja" "$hand/app" "$hand/ui" ninja -C "$hand"
echo "Make and Ninja follow an added, a changed and a removed asset through bundle's depfile"

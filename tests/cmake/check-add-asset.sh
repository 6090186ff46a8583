#!/usr/bin/env bash
# Uses brontel_add_asset as real projects do: equal file names in two folders, odd characters in
# paths, a call from a subfolder for a target made elsewhere, and the errors that must stop the
# configure and name what the user wrote.
#   check-add-asset.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/stage" >/dev/null
package=$work/stage/lib/cmake/Brontel
src=$work/src
mkdir -p "$src/a" "$src/b" "$src/sub dir"
head -c 100 /dev/urandom >"$src/a/pic.bmp"
head -c 200 /dev/urandom >"$src/b/pic.bmp"
head -c 50 /dev/urandom >"$src/sub dir/Bild #1 äöü.wav"
head -c 70 /dev/urandom >"$src/sub dir/icon.bmp"
cat >"$src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layouts C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
target_include_directories(app PRIVATE $here/examples/firmware/lib)
brontel_add_asset(app a/pic.bmp NAME picA HEADER INCLUDE_PREFIX "")
brontel_add_asset(app b/pic.bmp NAME picB HEADER INCLUDE_PREFIX "" TABLE_FORM incbin)
add_subdirectory("sub dir")
include(\${CMAKE_SOURCE_DIR}/extra.cmake OPTIONAL)
CMAKE
cat >"$src/sub dir/CMakeLists.txt" <<'CMAKE'
brontel_add_asset(app "Bild #1 äöü.wav" NAME bild HEADER INCLUDE_PREFIX "" TABLE_FORM fastest)
brontel_add_asset(app icon.bmp HEADER INCLUDE_PREFIX "")
CMAKE
cat >"$src/main.c" <<'C'
#include <stdio.h>
#include "bild.h"
#include "icon.h"
#include "picA.h"
#include "picB.h"
int main(void) {
  fwrite(picA.table, 1, picA.size, stdout);
  fwrite(picB.table, 1, picB.size, stdout);
  fwrite(bild.table, 1, bild.size, stdout);
  fwrite(icon.table, 1, icon_SIZE, stdout);
  return 0;
}
C
expected() { cat "$src/a/pic.bmp" "$src/b/pic.bmp" "$src/sub dir/Bild #1 äöü.wav" "$src/sub dir/icon.bmp"; }
cmake -S "$src" -B "$work/build" -G Ninja -DBrontel_DIR="$package" >/dev/null
cmake --build "$work/build" >/dev/null
cmp <("$work/build/app") <(expected)
head -c 50 /dev/urandom >"$src/sub dir/Bild #1 äöü.wav"  # same size, read by the compiler
cmake --build "$work/build" >/dev/null
cmp <("$work/build/app") <(expected)
echo "layouts: equal names, odd characters and a subfolder build and follow a change"

# A C++-only project, and asset names that begin with "-".
cxx=$work/cxx
mkdir -p "$cxx"
head -c 300 /dev/urandom >"$cxx/-logo.bmp"
head -c 40 /dev/urandom >"$cxx/-h.bmp"
cat >"$cxx/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(cxxonly CXX)
find_package(Brontel REQUIRED)
add_executable(app main.cpp)
target_include_directories(app PRIVATE $here/examples/firmware/lib)
brontel_add_asset(app -logo.bmp NAME logo HEADER INCLUDE_PREFIX "" TABLE_FORM fastest)
brontel_add_asset(app -h.bmp INCLUDE_PREFIX "")
CMAKE
cat >"$cxx/main.cpp" <<'CXX'
#include <cstdio>
#include "logo.h"
extern "C" QK_Picture _h;  // the list form without HEADER, declared by hand
int main() {
  std::fwrite(logo.table, 1, logo.size, stdout);
  std::fwrite(_h.table, 1, _h.size, stdout);
  return 0;
}
CXX
cmake -S "$cxx" -B "$work/cxx-build" -G Ninja -DBrontel_DIR="$package" >/dev/null
cmake --build "$work/cxx-build" >/dev/null
cmp <("$work/cxx-build/app") <(cat "$cxx/-logo.bmp" "$cxx/-h.bmp")
echo "C++ only: list and fastest link, and names that begin with - are no options"

# CHECK: the linked program holds the asset, or the build fails with the asset's line, also
# when the link dropped the table.
checked=$work/checked
mkdir -p "$checked"
head -c 500 /dev/urandom >"$checked/kept.bmp"
head -c 600 /dev/urandom >"$checked/dropped.bmp"
cat >"$checked/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(checked C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
target_include_directories(app PRIVATE $here/examples/firmware/lib)
target_compile_options(app PRIVATE -ffunction-sections -fdata-sections)
target_link_options(app PRIVATE -Wl,--gc-sections)
brontel_add_asset(app kept.bmp HEADER INCLUDE_PREFIX "" CHECK)
include(\${CMAKE_SOURCE_DIR}/extra.cmake OPTIONAL)
CMAKE
cat >"$checked/main.c" <<'C'
#include "kept.h"
int main(void) { return kept.table[0] == 0 && kept.size == 1; }
C
cmake -S "$checked" -B "$work/checked-build" -G Ninja -DBrontel_DIR="$package" >/dev/null
out=$(cmake --build "$work/checked-build")
grep -q "Checking that app holds kept.bmp intact" <<<"$out"
grep -q "kept.bmp: kept_Table in .rodata at 0x[0-9A-F]*, 500 bytes: ok" <<<"$out"
echo 'brontel_add_asset(app dropped.bmp INCLUDE_PREFIX "" CHECK)' >"$checked/extra.cmake"
cmake -S "$checked" -B "$work/checked-build" >/dev/null
if out=$(cmake --build "$work/checked-build" 2>&1); then
  echo "CHECK passed a table that the link dropped"; exit 1
fi
grep -q "dropped.bmp: dropped_Table: not linked" <<<"$out" || { echo "$out"; exit 1; }
echo "CHECK: a linked asset passes, and one that the link dropped fails the build"

# The package's own list of forms, which an in-tree build needs before the CLI exists, is the
# CLI's.
cli=$work/stage/bin/brontel-cli
# shellcheck disable=SC2016  # the CMake variable, read as it stands
package_forms=$(sed -n 's/.*NOT ${out} MATCHES "^(\([a-z|]*\))\$").*/\1/p' "$here/cmake/BrontelAddAsset.cmake")
cli_forms=$({ "$cli" to-c x --table-form '?' 2>&1 || true; } | sed -n "s/.*: use \(.*\)$/\1/p" | sed 's/, \| or /|/g')
if [ -z "$package_forms" ] || [ "$package_forms" != "$cli_forms" ]; then
  echo "the package's forms '$package_forms' are not the CLI's '$cli_forms'"
  exit 1
fi
# The in-tree fallback names a table as the CLI does.
# shellcheck disable=SC2016  # CMake's own variables
printf '%s\n' 'string(MAKE_C_IDENTIFIER "${STEM}" n)' 'message("${n}")' >"$work/name.cmake"
for stem in snd-1 2logo "a b" "Bild #1 äöü" x.y _ok Ünïcode 9; do
  touch "$work/$stem.bmp"
  fallback=$(cmake -DSTEM="$stem" -P "$work/name.cmake" 2>&1)
  asked=$("$cli" name -- "$work/$stem.bmp")
  [ "$fallback" = "$asked" ] || { echo "'$stem': MAKE_C_IDENTIFIER gives '$fallback', the CLI '$asked'"; exit 1; }
done
echo "the package's forms and naming agree with the CLI"

# Each line: what extra.cmake says, and what the configure error must say.
: >"$src/int.bmp"
fails=0
while IFS='|' read -r call message; do
  printf '%s\n' "$call" >"$src/extra.cmake"
  if out=$(cmake -S "$src" -B "$work/bad" -G Ninja -DBrontel_DIR="$package" 2>&1); then
    echo "configured, but should not: $call"; fails=1
  elif ! tr -s '\n ' '  ' <<<"$out" | grep -qF -- "$message"; then
    echo "$call: the error does not say: $message"; echo "$out"; fails=1
  fi
  rm -rf "$work/bad"
done <<'CASES'
brontel_add_asset(app missing.bmp)|asset 'missing.bmp' not found
brontel_add_asset(app a/pic.bmp NAME int)|invalid NAME 'int'
brontel_add_asset(app a/pic.bmp NAME class HEADER)|invalid NAME 'class'
brontel_add_asset(app int.bmp)|'int.bmp' gives no usable array name ('int'); rename the file or give NAME
brontel_add_asset(app "a;b.bmp")|holds a ';'
brontel_add_asset(app a/pic.bmp NAME p TABLE_FORM quick)|TABLE_FORM must be list, string, incbin, embed or fastest
brontel_add_asset(app a/pic.bmp NAME stdint HEADER)|the header 'stdint.h' would shadow <stdint.h> on the include path; give brontel_add_asset another NAME
CASES
exit $fails

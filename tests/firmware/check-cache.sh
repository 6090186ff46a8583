#!/usr/bin/env bash
# Builds a CMake project under ccache, changes the asset in place at the same size, builds again
# and checks that the result holds the new bytes: embed with clang-19 on the host, and incbin
# with arm-none-eabi-gcc for a Cortex-M4.
#   check-cache.sh PREFIX     (where Brontel is installed: PREFIX/bin/brontel-cli)
set -euo pipefail
prefix=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package=$(dirname "$(find "$prefix" -name BrontelConfig.cmake | head -n 1)")
export CCACHE_DIR=$work/ccache
mkdir -p "$work/host" "$work/arm"

head -c 4096 /dev/urandom >"$work/host/asset.bmp"
cat >"$work/host/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(cached C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
set_target_properties(app PROPERTIES C_STANDARD 23)
target_include_directories(app PRIVATE $here/examples/firmware/lib)
brontel_add_asset(app asset.bmp HEADER INCLUDE_PREFIX "" TABLE_FORM embed)
CMAKE
cat >"$work/host/main.c" <<'C'
#include <stdio.h>
#include "asset.h"
int main(void) { return fwrite(asset.table, 1, asset.size, stdout) == asset.size ? 0 : 1; }
C
cmake -S "$work/host" -B "$work/host-build" -G Ninja -DCMAKE_C_COMPILER=clang-19 \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DBrontel_DIR="$package" >/dev/null
cmake --build "$work/host-build" >/dev/null
cmp <("$work/host-build/app") "$work/host/asset.bmp"
head -c 4096 /dev/urandom >"$work/host/asset.bmp"
cmake --build "$work/host-build" >/dev/null
cmp <("$work/host-build/app") "$work/host/asset.bmp"
echo "ccache, embed with clang-19: a same-size change reaches the program"

cp -r "$here/examples/firmware/." "$work/arm/"
cmake -S "$work/arm" -B "$work/arm-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/arm/arm-none-eabi.cmake" -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DBrontel_DIR="$package" >/dev/null
for _ in 1 2; do
  cmake --build "$work/arm-build" >/dev/null
  arm-none-eabi-objcopy -O binary -j .ExtFlash "$work/arm-build/firmware.elf" "$work/flash.bin"
  cmp "$work/flash.bin" "$work/arm/assets/logo.bmp"
  size=$(stat -c %s "$work/arm/assets/logo.bmp")
  head -c "$size" /dev/urandom >"$work/arm/assets/logo.bmp"
done
echo "ccache, incbin with arm-none-eabi-gcc: a same-size change reaches the flash image"

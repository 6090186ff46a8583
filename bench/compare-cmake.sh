#!/usr/bin/env bash
# brontel_add_asset for 1,000 assets of 4 KiB beside the same assets through an
# add_custom_command of xxd -i, the peer, with Ninja: configure, a full build and a no-op
# rebuild, each pair run alternately.
#   bench/compare-cmake.sh [path/to/brontel-cli]   (FILES, default 1000; RUNS, default 5)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
here=$(cd "$(dirname "$0")/.." && pwd)
files=${FILES:-1000}
command -v xxd >/dev/null || { echo "needs xxd (apt-get install xxd)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"
prefix=$work/stage
cmake --install "$(dirname "$(dirname "$cli")")" --prefix "$prefix" >/dev/null
mkdir -p "$work/assets" "$work/brontel" "$work/xxd"
for i in $(seq -w 1 "$files"); do head -c 4096 /dev/urandom >"$work/assets/a$i.bmp"; done
echo "$files assets of 4 KiB, $(nproc) processors"
echo 'int main(void) { return 0; }' >"$work/brontel/main.c"
cp "$work/brontel/main.c" "$work/xxd/main.c"
cat >"$work/brontel/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(assets C)
find_package(Brontel REQUIRED)
add_executable(app main.c)
target_include_directories(app PRIVATE $here/examples/firmware/lib)
file(GLOB assets $work/assets/*.bmp)
foreach(asset IN LISTS assets)
  brontel_add_asset(app \${asset} INCLUDE_PREFIX "")
endforeach()
CMAKE
cat >"$work/xxd/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(xxd C)
file(GLOB assets $work/assets/*.bmp)
foreach(asset IN LISTS assets)
  cmake_path(GET asset STEM stem)
  add_custom_command(OUTPUT \${stem}.c COMMAND xxd -i \${asset} \${stem}.c DEPENDS \${asset})
  list(APPEND sources \${CMAKE_CURRENT_BINARY_DIR}/\${stem}.c)
endforeach()
add_executable(app main.c \${sources})
CMAKE
# The command line that configures the project in folder $1.
configure() {
  local package=""
  [ "$1" = brontel ] && package="-DBrontel_DIR='$prefix/lib/cmake/Brontel'"
  echo "cmake -S '$work/$1' -B '$work/$1-build' -G Ninja $package >/dev/null"
}
pair "CMake configure" 1.5 "$(configure brontel)" "$(configure xxd)" \
  "rm -rf '$work/brontel-build' '$work/xxd-build'"
sh -c "$(configure brontel) && $(configure xxd)"
pair "CMake full build" 1.3 "cmake --build '$work/brontel-build' >/dev/null" \
  "cmake --build '$work/xxd-build' >/dev/null" \
  "cmake --build '$work/brontel-build' --target clean >/dev/null && cmake --build '$work/xxd-build' --target clean >/dev/null"
pair "CMake no-op rebuild" 1.3 "cmake --build '$work/brontel-build' >/dev/null" \
  "cmake --build '$work/xxd-build' >/dev/null"
[ "$pair_missed" = 0 ] || echo "an aim was missed"

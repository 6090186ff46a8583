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
# shellcheck source=cmake-pairs.sh
source "$(dirname "$0")/cmake-pairs.sh"
prefix=$work/stage
cmake --install "$(dirname "$(dirname "$cli")")" --prefix "$prefix" >/dev/null
mkdir -p "$work/assets" "$work/brontel"
for i in $(seq -w 1 "$files"); do head -c 4096 /dev/urandom >"$work/assets/a$i.bmp"; done
echo "$files assets of 4 KiB, $(nproc) processors"
echo 'int main(void) { return 0; }' >"$work/brontel/main.c"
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
xxd_project "$work/xxd" "$work/assets"
cmake_pairs "" "$work" brontel "$prefix"
[ "$pair_missed" = 0 ] || echo "an aim was missed"

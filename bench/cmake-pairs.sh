# shellcheck shell=bash
# Sourced by the CMake benches, after pairs.sh. xxd_project DIR ASSETS writes the peer's project:
# every .bmp of ASSETS through an add_custom_command of xxd -i. cmake_pairs LABEL WORK OURS
# PREFIX times the project in WORK/OURS (which finds Brontel in PREFIX) beside WORK/xxd, with
# Ninja: configure, a full build and a no-op rebuild, each against its aim.

xxd_project() {
  mkdir -p "$1"
  echo 'int main(void) { return 0; }' >"$1/main.c"
  cat >"$1/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(xxd C)
file(GLOB assets $2/*.bmp)
foreach(asset IN LISTS assets)
  cmake_path(GET asset STEM stem)
  add_custom_command(OUTPUT \${stem}.c COMMAND xxd -i \${asset} \${stem}.c DEPENDS \${asset})
  list(APPEND sources \${CMAKE_CURRENT_BINARY_DIR}/\${stem}.c)
endforeach()
add_executable(app main.c \${sources})
CMAKE
}

cmake_pairs() {
  local label=$1 work=$2 ours=$3 prefix=$4
  local configure_ours="cmake -S '$work/$ours' -B '$work/$ours-build' -G Ninja -DBrontel_DIR='$prefix/lib/cmake/Brontel' >/dev/null"
  local configure_xxd="cmake -S '$work/xxd' -B '$work/xxd-build' -G Ninja >/dev/null"
  pair "CMake configure$label" 1.5 "$configure_ours" "$configure_xxd" \
    "rm -rf '$work/$ours-build' '$work/xxd-build'"
  sh -c "$configure_ours && $configure_xxd"
  pair "CMake full build$label" 1.3 "cmake --build '$work/$ours-build' >/dev/null" \
    "cmake --build '$work/xxd-build' >/dev/null" \
    "cmake --build '$work/$ours-build' --target clean >/dev/null && cmake --build '$work/xxd-build' --target clean >/dev/null"
  # Each full build's preparation cleans both: the last one leaves one of them to build.
  sh -c "cmake --build '$work/$ours-build' >/dev/null && cmake --build '$work/xxd-build' >/dev/null"
  pair "CMake no-op rebuild$label" 1.3 "cmake --build '$work/$ours-build' >/dev/null" \
    "cmake --build '$work/xxd-build' >/dev/null"
}

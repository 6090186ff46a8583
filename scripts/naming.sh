#!/usr/bin/env bash
# Fails when a free function breaks the naming rule of .clang-tidy: lowerCamelCase, apart from
# the design's procedures and the names a standard or a library asks for.
#   naming.sh BUILD_DIR      (a configured build: BUILD_DIR/compile_commands.json)
# Every C++ file that this platform's build compiles is read, the tests and benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: naming.sh BUILD_DIR}
[ -f "$build/compile_commands.json" ] || { echo "naming: $build is not configured" >&2; exit 2; }
mapfile -t files < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and "/build/" not in path[len(root) - 1:]:
        print(path[len(root):])
' "$build/compile_commands.json" | sort -u)
found=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet \
    --header-filter="^$PWD/(bench|cli|engine|tests|ui)/" 2>/dev/null |
  grep 'warning:' | sort -u || true)
if [ -n "$found" ]; then
  echo "$found"
  exit 1
fi
echo "naming: ${#files[@]} files follow the rule"

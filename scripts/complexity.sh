#!/usr/bin/env bash
# Reports the functions of engine/, cli/ and ui/ with the highest cognitive complexity, as
# clang-tidy's readability-function-cognitive-complexity counts it, and every one above 25, the
# most we aim for. It fails nothing: the report is for the reader.
#   complexity.sh BUILD_DIR [WINDOWS_BUILD_DIR]   (configured builds with compile_commands.json)
# The second, a MinGW build, adds the files that only Windows compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: complexity.sh BUILD_DIR [WINDOWS_BUILD_DIR]}
windows=${2:-}
top=${TOP:-10}
limit=25

# The files of engine/, cli/ and ui/ that a build's compile commands name.
files_of() {
  python3 -c '
import json, os, sys
root = os.getcwd() + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))[len(root):]
    if path.split("/")[0] in ("engine", "cli", "ui") and (len(sys.argv) < 3 or sys.argv[2] in path):
        print(path)
' "$@" | sort -u
}

# "SCORE FILE:LINE NAME" of every function above 10 in the files on standard input.
scores() {
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$1" --quiet "${@:2}" \
    --checks='-*,readability-function-cognitive-complexity' \
    --config='{CheckOptions: [{key: readability-function-cognitive-complexity.Threshold, value: 10}]}' \
    2>/dev/null |
    sed -nE "s|^$PWD/([^:]+):([0-9]+):[0-9]+: warning: function '([^']+)' has cognitive complexity of ([0-9]+).*|\4 \1:\2 \3|p"
}

report=$(mktemp)
trap 'rm -f "$report"' EXIT
files_of "$build/compile_commands.json" | scores "$build" >>"$report"
if [ -n "$windows" ] && [ -f "$windows/compile_commands.json" ]; then
  # clang reads the MinGW headers with its target named, and the C++ library's beside them.
  cxx=$(find /usr/lib/gcc/x86_64-w64-mingw32 -maxdepth 3 -path '*/include/c++' | sort | tail -n 1)
  { files_of "$windows/compile_commands.json" /windows/
    files_of "$windows/compile_commands.json" /win32/; } |
    scores "$windows" --extra-arg=--target=x86_64-w64-mingw32 \
      --extra-arg=-isystem"$cxx" --extra-arg=-isystem"$cxx/x86_64-w64-mingw32" >>"$report"
fi
sort -u "$report" | sort -rn -k1,1 >"$report.sorted"
mv "$report.sorted" "$report"
echo "complexity: the $top most complex functions (cognitive complexity, aim: at most $limit)"
head -n "$top" "$report" | sed 's/^/  /'
over=$(awk -v limit="$limit" '$1 > limit' "$report" | wc -l)
echo "complexity: $over above $limit"

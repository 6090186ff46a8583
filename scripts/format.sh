#!/usr/bin/env bash
# Formats every C++ source file of the project; with --check, fails on any difference instead.
# The files are git's where this is a checkout with git at hand, else every .cpp and .h below
# the project's folders, so that a copy without git is checked as well.
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find bench cli engine tests ui -name '*.cpp' -o -name '*.h' | sort)
fi
if ((${#files[@]} == 0)); then
  echo "format: no C++ files found" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi

#!/usr/bin/env bash
# Checks the bash completion of brontel-cli for commands, options and file names.
#   check-completion.sh COMPLETION_SCRIPT
set -euo pipefail
source "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/assets"
touch "$work/assets/logo.bmp" "$work/assets/logo.c"
cd "$work"

# Prints what completing the last word of "$@" offers, sorted, on one line.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _brontel_cli 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}
expect() {
  local want=$1
  shift
  local got
  got=$(offers "$@")
  [ "$got" = "$want" ] || { echo "completing '$*': got '$got', want '$want'"; exit 1; }
}
expect "to-bin to-c" brontel-cli to
expect "--header --help" brontel-cli to-c x --he
expect "--help" brontel-cli to-bin x --he
expect "--section --source-name" brontel-cli to-c x --s
expect "assets/logo.bmp assets/logo.c" brontel-cli to-c assets/lo
expect "assets/logo.bmp assets/logo.c" brontel-cli to-bin x -o assets/
expect "assets" brontel-cli to-c x -d as
expect "16" brontel-cli to-c x --align 16
echo "bash completion of brontel-cli works"

#!/usr/bin/env bash
# Checks the bash completion of brontel-cli for commands, options and file names, and that it
# offers every command, option and table form that --help lists.
#   check-completion.sh COMPLETION_SCRIPT BRONTEL_CLI
set -euo pipefail
# The script is written by the build; it must pass shellcheck as the hand-written scripts do.
if command -v shellcheck >/dev/null; then
  shellcheck -s bash "$1"
elif [ -n "${CI:-}" ]; then
  echo "shellcheck is missing"
  exit 1
fi
# shellcheck source=/dev/null  # the completion script under test
source "$1"
help=$("$2" --help)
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
expect "--table-form" brontel-cli to-c x --table
expect "incbin" brontel-cli to-c x --table-form inc
expect "--cmake" brontel-cli name x --c
expect "name" brontel-cli na
expect "check" brontel-cli ch
expect "bundle" brontel-cli bu
expect "--binary-symbols" brontel-cli bundle x --bi
expect "--base" brontel-cli check x --ba
expect "assets/logo.bmp assets/logo.c" brontel-cli check x --elf assets/

# Everything --help names: each command, each option of the command it belongs to (from its
# "Usage" lines and from the "to-c:" that begins an option's text), and each form.
while read -r command; do
  grep -qw -- "$command" <<<"$(offers brontel-cli "")" ||
    { echo "completion lacks the command $command"; exit 1; }
done < <(sed -n 's/^ *\(Usage:\|or:\) *brontel-cli \([a-z-]*\).*/\2/p' <<<"$help")
while read -r option; do
  [ "$option" = --version ] && continue
  found=no
  for command in to-c to-bin name check bundle; do
    grep -qw -- "$option" <<<"$(offers brontel-cli "$command" x "--")" && found=yes
  done
  [ $found = yes ] || { echo "completion lacks the option $option"; exit 1; }
done < <(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
forms=$(sed -n '/--table-form FORM/,/--asset-path/p' <<<"$help")
for form in list string incbin embed; do
  grep -qw "$form" <<<"$forms" || { echo "--help lacks the form $form"; exit 1; }
  grep -qw "$form" <<<"$(offers brontel-cli to-c x --table-form "")" ||
    { echo "completion lacks the form $form"; exit 1; }
done
echo "bash completion of brontel-cli works and offers what --help lists"

#!/usr/bin/env bash
# Runs brontel-cli.exe under wine as a Windows user would: names that are not ASCII, the DOS
# devices, several writers at once, and the exit statuses.
#   check-cli.sh BUILD_DIR      (a MinGW build: BUILD_DIR/cli/brontel-cli.exe)
set -euo pipefail
exe=$(realpath "$1/cli/brontel-cli.exe")
export WINEDEBUG=-all WINEPREFIX="${WINEPREFIX:-$(realpath "$1")/wineprefix}" LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { printf 'Z:%s' "${1//\//\\}"; }
cli() { /usr/lib/wine/wine64 "$exe" "$@"; }
fails=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fails=1; fi
}

head -c 3000 /dev/urandom >"$work/Bild_äöü.bmp"
cli to-c "$(win "$work/Bild_äöü.bmp")" -o "$(win "$work/出力.c")"
check "a non-ASCII input and output" grep -q "// Source-File : bild_äöü.bmp" "$work/出力.c"
cli to-bin "$(win "$work/出力.c")" -o "$(win "$work/zurück.bmp")"
check "to-bin gives the bytes back" cmp -s "$work/zurück.bmp" "$work/Bild_äöü.bmp"

quiet() { "$@" >/dev/null; }
status() { set +e; cli "$@" >/dev/null 2>&1; echo $?; set -e; }
for device in NUL nul.txt; do
  check "-o $device is written in place" quiet cli to-c "$(win "$work/Bild_äöü.bmp")" -o "$device"
done
check "no file named after a device" test ! -e "$work/nul.txt"
check "-o NUL --header is refused" test "$(status to-c "$(win "$work/Bild_äöü.bmp")" -o NUL --header)" -eq 2
mkdir "$work/batch"
cp "$work/Bild_äöü.bmp" "$work/nul.bmp"
check "a batch that would write nul.c is refused" \
  test "$(status to-c "$(win "$work/nul.bmp")" -d "$(win "$work/batch")")" -eq 2
check "and writes nothing" test -z "$(ls -A "$work/batch")"

head -c 2000000 /dev/urandom >"$work/big.bin"
pids=()
for i in $(seq 10); do
  cli to-c "$(win "$work/big.bin")" -o "$(win "$work/same.c")" 2>"$work/err$i" &
  pids+=($!)
done
ok=0
for pid in "${pids[@]}"; do wait "$pid" && ok=$((ok + 1)); done
check "10 writers of one output all succeed ($ok of 10)" test "$ok" -eq 10
cli to-bin "$(win "$work/same.c")" -o "$(win "$work/same.bin")"
check "and leave one complete file" cmp -s "$work/same.bin" "$work/big.bin"
check "and no temporary file" test "$(ls -A "$work" | grep -c '^\.brontel-')" -eq 0

check "a usage error exits with 2" test "$(status to-c)" -eq 2
check "a missing input exits with 1" test "$(status to-c "$(win "$work/fehlt.bmp")")" -eq 1
check "an output that is its input exits with 2" \
  test "$(status to-c "$(win "$work/big.bin")" -o "$(win "$work/big.bin")")" -eq 2
echo "$([ $fails = 0 ] && echo passed || echo failed): brontel-cli.exe under wine"
exit $fails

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

# A link as output keeps its meaning: the file at its end is replaced there, and the link stays,
# so that a build reading the file it names gets the new table.
echo old >"$work/target.c"
ln -s target.c "$work/lnk.c"
cli to-c "$(win "$work/Bild_äöü.bmp")" -o "$(win "$work/lnk.c")"
check "a link as output stays a link" test -L "$work/lnk.c"
check "and the file at its end gets the C text" grep -q "// Source-File : bild_äöü.bmp" "$work/target.c"

# A bundle names its assets by their paths with "/" and in lower case, whatever the separators
# Windows gives, and reads back the same bytes.
mkdir -p "$work/assets/Img" "$work/assets/.git"
cp "$work/Bild_äöü.bmp" "$work/assets/Img/Bild_äöü.bmp"
head -c 50 /dev/urandom >"$work/assets/a b.wav"
echo hidden >"$work/assets/.git/config"
cli bundle "$(win "$work/assets")" -o "$(win "$work/ui.c")" --include-prefix ""
check "a bundle's index names the paths with /" grep -qF \
  '{"Img/Bild_\303\244\303\266\303\274.bmp", ui_Img_Bild________Table' "$work/ui.c"
check "and its Source-File line in lower case" grep -q "// Source-File : img/bild_äöü.bmp" "$work/ui.c"
check "and leaves out dot names" test "$(grep -c 'Source-File' "$work/ui.c")" -eq 2
cli to-bin "$(win "$work/ui.c")" -o "$(win "$work/ui.bin")"
check "and reads back the bytes, sorted by path" \
  cmp -s "$work/ui.bin" <(cat "$work/Bild_äöü.bmp" "$work/assets/a b.wav")

# shellcheck disable=SC2317  # called through check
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
missing=$(win "$work/missing.bmp")
check "a missing input gives the system's own reason" \
  test "$(cli to-c "$missing" 2>&1 >/dev/null | tr -d '\r' || true)" = \
  "brontel-cli: cannot open '$missing': File not found."
# The window without a desktop to open on ends at once with status 1 instead of waiting for
# messages that never come.
window_status() {
  set +e
  DISPLAY='' timeout 30 /usr/lib/wine/wine64 "$(dirname "$exe")/../brontel.exe"
  echo $?
  set -e
}
check "the window without a desktop ends with 1" test "$(window_status)" -eq 1

# incbin on COFF: a MinGW program reads the asset's bytes back from its table. The assembler
# runs on Linux here, so the table names the asset relative to its include path.
lib=$(cd "$(dirname "$0")/../../.." && pwd)/examples/firmware/lib
head -c 5000 /dev/urandom >"$work/asset.bmp"
cli to-c "$(win "$work/asset.bmp")" --name asset --header --include-prefix "" --table-form incbin \
  --align 16 --asset-path asset.bmp -o "$(win "$work/asset.c")"
cat >"$work/main.c" <<'C'
#include <stdio.h>
#include "asset.h"
/* Standard output would be text mode on Windows: the bytes go to a binary file. */
int main(int argc, char** argv) {
  FILE* out = argc > 1 ? fopen(argv[1], "wb") : NULL;
  return out && fwrite(asset.table, 1, asset.size, out) == asset.size && fclose(out) == 0 ? 0 : 1;
}
C
x86_64-w64-mingw32-gcc-posix -Wall -Wextra -pedantic -Werror -I"$lib" -I"$work" -Wa,-I"$work" \
  -static "$work/main.c" "$work/asset.c" -o "$work/asset.exe"
/usr/lib/wine/wine64 "$work/asset.exe" "$(win "$work/asset.out")"
check "incbin on COFF: the program reads the asset's bytes" cmp -s "$work/asset.out" "$work/asset.bmp"

# check on the firmware example's images, linked by the Arm toolchain: an ELF, a HEX and the
# QSPI flash's raw image, a changed asset, and a table the image does not hold.
fw=$work/fw
cp -r "$lib/.." "$fw"
cli to-c "$(win "$fw/assets/logo.bmp")" --name logo --header --include-prefix "" \
  --section .ExtFlash --align 32 -o "$(win "$fw/logo.c")"
arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -O2 -I"$fw/lib" -I"$fw" -nostartfiles -specs=nosys.specs \
  -T"$fw/cortex-m4.ld" "$fw/main.c" "$fw/logo.c" -o "$fw/fw.elf"
arm-none-eabi-objcopy -O ihex "$fw/fw.elf" "$fw/fw.hex"
arm-none-eabi-objcopy -O binary -j .ExtFlash "$fw/fw.elf" "$fw/qspi.bin"
arm-none-eabi-objcopy -O binary -R .ExtFlash "$fw/fw.elf" "$fw/internal.bin"
logo=$(win "$fw/assets/logo.bmp")
# shellcheck disable=SC2317  # called through check
says() {
  local want=$1
  shift
  { cli check "$@" 2>&1 || true; } | tr -d '\r' | grep -q -- "$want"
}
check "check of the ELF" says ': ok$' "$(win "$fw/fw.elf")" "$logo"
check "check of the HEX" says ': ok$' "$(win "$fw/fw.hex")" "$logo" --elf "$(win "$fw/fw.elf")"
check "check of the QSPI image" says ': ok$' "$(win "$fw/qspi.bin")" "$logo" \
  --elf "$(win "$fw/fw.elf")" --base 0x90000000
check "check of the internal flash" says "does not hold 0x90000000" "$(win "$fw/internal.bin")" \
  "$logo" --elf "$(win "$fw/fw.elf")"
check "the listing of the ELF" says '^.ExtFlash: 1 table' "$(win "$fw/fw.elf")"
printf 'changed' | dd of="$fw/assets/logo.bmp" bs=1 seek=10 conv=notrunc status=none
check "a changed asset" says "the bytes differ from offset 10" "$(win "$fw/fw.elf")" "$logo"
check "which exits with 1" test "$(status check "$(win "$fw/fw.elf")" "$logo")" -eq 1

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
check "and no temporary file" test "$(find "$work" -maxdepth 1 -name '.brontel-*' | wc -l)" -eq 0

check "a usage error exits with 2" test "$(status to-c)" -eq 2
check "a missing input exits with 1" test "$(status to-c "$(win "$work/fehlt.bmp")")" -eq 1
check "an output that is its input exits with 2" \
  test "$(status to-c "$(win "$work/big.bin")" -o "$(win "$work/big.bin")")" -eq 2
echo "$([ $fails = 0 ] && echo passed || echo failed): brontel-cli.exe under wine"
exit $fails

#!/usr/bin/env bash
# check --gdb against QEMU's netduinoplus2 (a Cortex-M4) halted at reset by -S, as a debug probe's
# GDB server would serve it: ok for list, string and incbin; a changed asset gives its first
# differing offset; an asset linked at 0x90000000, which QEMU does not map, the read refusal;
# and afterwards QEMU is still halted (its firmware would end it) and answers gdb-multiarch.
#   check-gdb.sh CLI...   (brontel-cli's absolute path, or wine64 and brontel-cli.exe's)
set -euo pipefail
run_cli=("$@")
here=$(cd "$(dirname "$0")/../.." && pwd)
src=$here/tests/firmware/qemu
work=$(mktemp -d)
qemu_pid=""
stop_qemu() { [ -z "$qemu_pid" ] || kill "$qemu_pid" 2>/dev/null || true; qemu_pid=""; }
trap 'stop_qemu; rm -rf "$work"' EXIT
cd "$work"
cflags=(-mcpu=cortex-m4 -mthumb -O2 -Wall -Wextra -pedantic -Werror -ffreestanding
  -I"$here/examples/firmware/lib" -I"$work" -I"$src" -I"$here/tests/support")
head -c 70001 /dev/urandom >logo.bmp
# The internal flash's map with a QSPI flash at 0x90000000, which QEMU's board does not have.
sed 's|RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 128K|&\n  QSPI (r)   : ORIGIN = 0x90000000, LENGTH = 16M|; s|\.AssetFlash : { KEEP(\*(\.AssetFlash)) } > FLASH|&\n  .QspiFlash : { KEEP(*(.QspiFlash)) } > QSPI|' \
  "$src/netduinoplus2.ld" >qspi.ld

# Starts QEMU halted with its GDB server on a free port of this machine, and waits for it.
start_qemu() {
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 20000))
    qemu-system-arm -M netduinoplus2 -nographic -monitor none -serial none \
      -semihosting-config enable=on,target=native -kernel "$1" -S -gdb "tcp:127.0.0.1:$port" \
      >qemu.log 2>&1 &
    qemu_pid=$!
    for _ in $(seq 50); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
      kill -0 "$qemu_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_qemu
  done
  echo "QEMU did not start its GDB server"; cat qemu.log; exit 1
}
expect() {
  local what=$1 want=$2 got=$3
  [[ $got == *"$want"* ]] || { echo "check --gdb, $what: '$got', want '$want'"; exit 1; }
}

for form in list string incbin; do
  # The assembler finds the asset beside it: a CLI under wine would name it by a Windows path.
  asset_path=()
  [ "$form" = incbin ] && asset_path=(--asset-path logo.bmp)
  "${run_cli[@]}" to-c logo.bmp --name logo --header --include-prefix "" --table-form "$form" \
    --section .AssetFlash "${asset_path[@]}" -o logo.c
  arm-none-eabi-gcc "${cflags[@]}" -nostartfiles -specs=nosys.specs -T"$src/netduinoplus2.ld" \
    "$src/report.c" "$src/main.c" logo.c -o fw.elf
  start_qemu fw.elf
  expect "$form" ": ok" "$("${run_cli[@]}" check --gdb "127.0.0.1:$port" --elf fw.elf logo.bmp)"
  cp logo.bmp changed.bmp
  printf 'x' | dd of=changed.bmp bs=1 seek=4000 conv=notrunc status=none
  set +e
  got=$("${run_cli[@]}" check --gdb "127.0.0.1:$port" --elf fw.elf changed.bmp --name logo)
  status=$?
  set -e
  [ "$status" -eq 1 ] || { echo "check --gdb, $form: a changed asset exits with $status"; exit 1; }
  expect "$form, a changed asset" "the bytes differ from offset 4000 on" "$got"
  kill -0 "$qemu_pid" || { echo "QEMU ended: the check let the firmware run"; exit 1; }
  # shellcheck disable=SC2016  # $pc and $1 are gdb's
  pc=$(timeout 30 gdb-multiarch -nx -batch -ex "target remote 127.0.0.1:$port" -ex 'p/x $pc' \
    fw.elf 2>/dev/null | sed -n 's/^\$1 = //p')
  entry=$(arm-none-eabi-readelf -h fw.elf | awk '/Entry point/ { print $4 }')
  [ "$((pc))" -eq "$((entry & ~1))" ] ||
    { echo "check --gdb, $form: the target is at $pc, not halted at $entry"; exit 1; }
  stop_qemu
done
echo "check --gdb on QEMU: list, string and incbin hold, a changed byte is found, the target stays halted"

"${run_cli[@]}" to-c logo.bmp --name qspi --header --include-prefix "" --section .QspiFlash -o qspi.c
sed 's|#include "logo.h"|#include "qspi.h"|; s|logo|qspi|g' "$src/main.c" >main.c
arm-none-eabi-gcc "${cflags[@]}" -nostartfiles -specs=nosys.specs -Tqspi.ld "$src/report.c" \
  main.c qspi.c -o qspi.elf
start_qemu qspi.elf
set +e
got=$("${run_cli[@]}" check --gdb "127.0.0.1:$port" --elf qspi.elf logo.bmp --name qspi)
set -e
expect "an unmapped QSPI flash" \
  "the target does not let 0x90000000 to 0x90011170 be read: is the QSPI flash memory-mapped?" \
  "$got"
stop_qemu
echo "check --gdb on QEMU: a table where the target maps no memory is a refused read"

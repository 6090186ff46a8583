#!/usr/bin/env bash
# Runs small firmwares on QEMU's netduinoplus2 (an STM32F405, a Cortex-M4) for every table form
# that arm-none-eabi-gcc takes, each reporting over semihosting what it reads from flash:
# - one asset with --section and --align: its CRC-32 through the descriptor, which must be the
#   host's and the header's logo_CRC32, and the same firmware with one byte of the table changed
#   in its image, which must report the mismatch;
# - a bundle: every asset of the index against its crc32, and ui_find of every path;
# - code written for objcopy -I binary's symbols, linked once with objcopy's object and once with
#   Brontel's --binary-symbols, which must read the same bytes.
#   check-qemu.sh PREFIX     (where Brontel is installed: PREFIX/bin/brontel-cli)
set -euo pipefail
cli=$(realpath "$1")/bin/brontel-cli
here=$(cd "$(dirname "$0")/../.." && pwd)
src=$here/tests/firmware/qemu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cflags=(-mcpu=cortex-m4 -mthumb -O2 -Wall -Wextra -pedantic -Werror -ffreestanding
  -I"$here/examples/firmware/lib" -I"$work" -I"$src" -I"$here/tests/support")
head -c 70001 /dev/urandom >logo.bmp
# The CRC-32 that gzip keeps in its last eight bytes, as the firmware prints it.
crc=$(gzip -c logo.bmp | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')

# What firmware.elf reports on the emulated board.
emulate() {
  local said
  said=$(timeout 60 qemu-system-arm -M netduinoplus2 -nographic -monitor none -serial none \
    -semihosting-config enable=on,target=native -kernel firmware.elf 2>&1 >/dev/null)
  printf '%s' "$said"
}
# Links the firmware from "$@" and prints what it reports.
run() {
  arm-none-eabi-gcc "${cflags[@]}" -nostartfiles -specs=nosys.specs -T"$src/netduinoplus2.ld" \
    "$src/report.c" "$@" -o firmware.elf
  emulate
}
expect() {
  local what=$1 want=$2 got=$3
  [ "$got" = "$want" ] || { echo "QEMU, $what: the firmware says '$got', the host '$want'"; exit 1; }
}
# Changes the byte at OFFSET of the table SYMBOL in the ELF file, where the image holds it.
change_byte() {
  local symbol=$1 offset=$2 address index size vma fileoff at="" byte
  address=$((0x$(arm-none-eabi-nm firmware.elf | awk -v s="$symbol" '$3 == s { print $1 }')))
  # The section that holds the address: its address and its offset in the file.
  while read -r index _ size vma _ fileoff _; do
    [[ $index =~ ^[0-9]+$ ]] || continue
    if ((0x$vma <= address && address < 0x$vma + 0x$size)); then
      at=$((0x$fileoff + address - 0x$vma + offset))
    fi
  done < <(arm-none-eabi-objdump -h firmware.elf)
  byte=$(od -An -tu1 -j "$at" -N 1 firmware.elf | tr -d ' ')
  printf '%b' "\\$(printf '%03o' $((255 - byte)))" |
    dd of=firmware.elf bs=1 seek="$at" conv=notrunc status=none
}

size=$(printf '%08x' 70001)
for form in list string incbin; do
  "$cli" to-c logo.bmp --name logo --header --include-prefix "" --table-form "$form" \
    --section .AssetFlash --align 32 -o logo.c
  expect "$form" "crc $crc size $size matches 00000001 aligned 00000001 start 00000001" \
    "$(run "$src/main.c" logo.c)"
  change_byte logo_Table 1000
  got=$(emulate)
  [[ $got == *" matches 00000000 "* ]] ||
    { echo "QEMU, $form: a changed byte in flash went unseen: '$got'"; exit 1; }
done
echo "QEMU netduinoplus2: list, string and incbin give the asset's CRC-32, the header's, and see a changed byte"

mkdir -p assets/img/deep .hidden
cp logo.bmp assets/logo.bmp
head -c 300 /dev/urandom >assets/img/snd-1.wav
head -c 4096 /dev/urandom >"assets/img/deep/a b#1.mp3"
echo hidden >assets/.gitkeep
for form in list string incbin; do
  "$cli" bundle assets -o ui.c --include-prefix "" --table-form "$form"
  expect "bundle, $form" "assets 00000003 hold 00000003 missing 00000001" "$(run "$src/bundle.c" ui.c)"
done
echo "QEMU netduinoplus2: a bundle's index holds every asset, its CRC-32 and its path, in each form"

arm-none-eabi-objcopy -I binary -O elf32-littlearm -B arm \
  --rename-section .data=.rodata,alloc,load,readonly,data,contents logo.bmp logo-objcopy.o
want=$(run "$src/objcopy.c" logo-objcopy.o)
expect "objcopy's object" "crc $crc size $size span $size" "$want"
for form in list string incbin; do
  "$cli" to-c logo.bmp --name logo --include-prefix "" --table-form "$form" --binary-symbols \
    -o logo.c
  expect "--binary-symbols, $form" "$want" "$(run "$src/objcopy.c" logo.c)"
done
echo "QEMU netduinoplus2: code for objcopy's _binary_ symbols reads the same bytes from Brontel's C"

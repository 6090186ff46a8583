#!/usr/bin/env bash
# Runs a small firmware on QEMU's netduinoplus2 (an STM32F405, a Cortex-M4) for every table form
# that arm-none-eabi-gcc takes, with --section and --align: it reports the CRC-32 of the asset
# read through its descriptor over semihosting, which must be the host's.
#   check-qemu.sh PREFIX     (where Brontel is installed: PREFIX/bin/brontel-cli)
set -euo pipefail
cli=$(realpath "$1")/bin/brontel-cli
here=$(cd "$(dirname "$0")/../.." && pwd)
src=$here/tests/firmware/qemu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cflags=(-mcpu=cortex-m4 -mthumb -O2 -Wall -Wextra -pedantic -Werror -ffreestanding
  -I"$here/examples/firmware/lib" -I"$work")
head -c 70001 /dev/urandom >"$work/logo.bmp"
# The CRC-32 that gzip keeps in its last eight bytes, as the firmware prints it.
crc=$(gzip -c "$work/logo.bmp" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')
want="crc $crc size $(printf '%08x' 70001) aligned 1 start 1"
for form in list string incbin; do
  "$cli" to-c "$work/logo.bmp" --name logo --header --include-prefix "" --table-form "$form" \
    --section .AssetFlash --align 32 -o "$work/logo.c"
  arm-none-eabi-gcc "${cflags[@]}" -nostartfiles -nostdlib -T"$src/netduinoplus2.ld" \
    "$src/main.c" "$work/logo.c" -o "$work/firmware.elf"
  got=$(timeout 60 qemu-system-arm -M netduinoplus2 -nographic -monitor none -serial none \
    -semihosting-config enable=on,target=native -kernel "$work/firmware.elf" 2>&1 >/dev/null)
  if [ "$got" != "$want" ]; then
    echo "QEMU, $form: the firmware says '$got', the host '$want'"
    exit 1
  fi
done
echo "QEMU netduinoplus2: list, string and incbin give the asset's CRC-32 through the descriptor"

#!/usr/bin/env bash
# check --gdb against QEMU's GDB server beside gdb-multiarch reading the same memory with
# "dump binary memory" over the same kind of connection, each a whole process, alternately: a
# table of 70,001 bytes and one of 1,000,000 in the internal flash of QEMU's netduinoplus2.
#   bench/compare-gdb.sh [path/to/brontel-cli]     (RUNS, default 5)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in qemu-system-arm gdb-multiarch arm-none-eabi-gcc; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
work=$(mktemp -d)
qemu=""
trap '[ -z "$qemu" ] || kill "$qemu" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"
cd "$work"
# A firmware that only loops: gdb-multiarch detaches at its end, and QEMU then runs it.
cat >main.c <<'C'
#include <stdint.h>
#include "logo.h"
volatile uint32_t sink;
int main(void) {
  sink = logo.table[0];
  for (;;) {
  }
}
extern uint32_t _estack;
void Reset_Handler(void) { main(); }
__attribute__((section(".isr_vector"), used)) const uintptr_t vectors[] = {
    (uintptr_t)&_estack, (uintptr_t)Reset_Handler};
C
port=$((20000 + RANDOM % 20000))
for size in 70001 1000000; do
  head -c "$size" /dev/urandom >logo.bmp
  "$cli" to-c logo.bmp --name logo --header --include-prefix "" --section .AssetFlash -o logo.c
  arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -O2 -I"$here/examples/firmware/lib" -I. \
    -nostartfiles -specs=nosys.specs -T"$here/tests/firmware/qemu/netduinoplus2.ld" main.c logo.c \
    -o fw.elf
  qemu-system-arm -M netduinoplus2 -nographic -monitor none -serial none -kernel fw.elf -S \
    -gdb "tcp:127.0.0.1:$port" >/dev/null 2>&1 &
  qemu=$!
  sleep 1
  address=0x$(arm-none-eabi-nm fw.elf | awk '$3 == "logo_Table" { print $1 }')
  pair "check --gdb, $size bytes" 3 \
    "'$cli' check --gdb 127.0.0.1:$port --elf fw.elf logo.bmp >/dev/null" \
    "gdb-multiarch -nx -batch -ex 'target remote 127.0.0.1:$port' -ex 'dump binary memory dump.bin $address $((address + size))' >/dev/null 2>&1"
  cmp dump.bin logo.bmp
  kill "$qemu"
  wait "$qemu" 2>/dev/null || true
  qemu=""
  port=$((port + 1))
done
[ "$pair_missed" = 0 ] || echo "an aim was missed"

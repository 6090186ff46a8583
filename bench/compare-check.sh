#!/usr/bin/env bash
# check beside the cost of reading the same bytes, alternately, for a table of 8, 64 and 256 MiB
# linked into a static program: the ELF and a raw image (objcopy -O binary) beside cmp of the
# table's bytes at their offset, and beside objcopy -O binary -j of the table's section; Intel
# HEX and S-record (objcopy -O ihex, -O srec) beside cat of their text. Then the peak memory of
# each form at the largest size, as written and as read back from the disk.
#   bench/compare-check.sh [path/to/brontel-cli] [SIZES_MIB...]     (RUNS, default 5)
set -euo pipefail
cli=$(realpath "${1:-build/bench/cli/brontel-cli}")
shift || true
sizes=("${@:-8 64 256}")
read -ra sizes <<<"${sizes[*]}"
here=$(cd "$(dirname "$0")/.." && pwd)
for tool in gcc objcopy readelf cmp /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=pairs.sh
source "$(dirname "$0")/pairs.sh"
cd "$work"
echo 'int main(void) { return 0; }' >main.c
for mib in "${sizes[@]}"; do
  head -c $((mib << 20)) /dev/urandom >logo.bmp
  # The assembler reads the asset: the quickest way to link a table of this size.
  "$cli" to-c logo.bmp --name logo --include-prefix "" --table-form incbin --section .assets \
    -o logo.c
  gcc -O2 -static -nostdlib -Wl,-e,main -I"$here/examples/firmware/lib" main.c logo.c -o fw.elf
  objcopy -O binary fw.elf fw.bin
  objcopy -O ihex fw.elf fw.hex
  objcopy -O srec fw.elf fw.srec
  # Where the table's bytes are in the ELF and in the raw image.
  value=$(readelf -sW fw.elf | awk '$8 == "logo_Table" { print $2 }')
  read -r section_address section_offset < <(readelf -SW fw.elf |
    sed -n 's/.*\] \.assets  *[A-Z]*  *\([0-9a-f]*\) \([0-9a-f]*\) .*/\1 \2/p')
  elf_offset=$((16#$section_offset + 16#$value - 16#$section_address))
  # A raw image starts at the lowest address of a section that holds file bytes.
  lowest=$(readelf -SW fw.elf | sed -n 's/^ *\[ *[0-9]*\] //p' |
    awk '$2 != "NOBITS" && $2 != "NULL" && $7 ~ /A/ { print $3 }' | sort | head -n 1)
  raw_offset=$((16#$value - 16#$lowest))
  pair "check ELF, $mib MiB" 1.3 "'$cli' check fw.elf logo.bmp >/dev/null" \
    "cmp -i $elf_offset:0 -n $((mib << 20)) fw.elf logo.bmp"
  pair "check raw, $mib MiB" 1.3 "'$cli' check fw.bin --elf fw.elf logo.bmp >/dev/null" \
    "cmp -i $raw_offset:0 -n $((mib << 20)) fw.bin logo.bmp"
  pair "check ELF vs objcopy -j, $mib MiB" 1.3 "'$cli' check fw.elf logo.bmp >/dev/null" \
    "objcopy -O binary -j .assets fw.elf section.bin"
  pair "check HEX, $mib MiB" 4 "'$cli' check fw.hex --elf fw.elf logo.bmp >/dev/null" \
    "cat fw.hex >/dev/null"
  pair "check S-record, $mib MiB" 4 "'$cli' check fw.srec --elf fw.elf logo.bmp >/dev/null" \
    "cat fw.srec >/dev/null"
done
mib=${sizes[-1]}
# The peak as the tools wrote the files, and once more as read back from the disk: the page
# cache then holds them in large blocks, which a read maps whole.
peak() {
  local form=$1 state=$2 kib
  # shellcheck disable=SC2086  # the form is the image and its options
  kib=$(/usr/bin/time -f %M "$cli" check $form logo.bmp 2>&1 >/dev/null | tail -n 1)
  printf 'peak memory, check %-22s %4d MiB table, %-16s %7.1f MiB\n' "$form" "$mib" "$state:" \
    "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
}
forms=("fw.elf" "fw.bin --elf fw.elf" "fw.hex --elf fw.elf" "fw.srec --elf fw.elf")
for form in "${forms[@]}"; do peak "$form" "as written"; done
sync fw.elf fw.bin fw.hex fw.srec logo.bmp
for file in fw.elf fw.bin fw.hex fw.srec logo.bmp; do dd if="$file" iflag=nocache count=0 status=none; done
for form in "${forms[@]}"; do peak "$form" "read from disk"; done
[ "$pair_missed" = 0 ] || echo "an aim was missed"

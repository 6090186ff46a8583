#!/usr/bin/env bash
# Builds the README's firmware examples for a Cortex-M4 against an installed Brontel, and checks
# that the flash image holds the picture's bytes.
#   check-examples.sh PREFIX     (where Brontel is installed: PREFIX/bin/brontel-cli)
set -euo pipefail
prefix=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$prefix/bin:$PATH"
package=$(dirname "$(find "$prefix" -name BrontelConfig.cmake | head -n 1)")
cp -r "$here/examples/firmware" "$work/src"
src=$work/src

# Extracts the QSPI flash image and compares it with the picture, and checks the alignment;
# brontel-cli check says the same of the ELF and of each image made from it.
check_flash() {
  local elf=$1 asset=$2
  arm-none-eabi-objcopy -O binary -j .ExtFlash "$elf" "$work/ext.bin"
  cmp "$work/ext.bin" "$asset"
  arm-none-eabi-objcopy -O ihex "$elf" "$work/fw.hex"
  arm-none-eabi-objcopy -O srec "$elf" "$work/fw.srec"
  brontel-cli check "$elf" "$asset" --name logo | grep -q ': ok$'
  brontel-cli check "$work/fw.hex" "$asset" --name logo --elf "$elf" | grep -q ': ok$'
  brontel-cli check "$work/fw.srec" "$asset" --name logo --elf "$elf" | grep -q ': ok$'
  brontel-cli check "$work/ext.bin" "$asset" --name logo --elf "$elf" --base 0x90000000 |
    grep -q ': ok$'
  local address
  address=$(arm-none-eabi-nm "$elf" | awk '$3 == "logo_Table" { print $1 }')
  [ $((0x$address % 32)) -eq 0 ] && [ $((0x$address)) -ge $((0x90000000)) ]
}

# CMake, cross-compiled, with the package found through Brontel_DIR.
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/arm-none-eabi.cmake" \
  -DBrontel_DIR="$package" >/dev/null
out=$(cmake --build "$work/build")
grep -q 'assets/logo.bmp: logo_Table in .ExtFlash at 0x90000000, [0-9]* bytes: ok' <<<"$out" ||
  { echo "$out"; exit 1; }
check_flash "$work/build/firmware.elf" "$src/assets/logo.bmp"
grep -q '^BRONTEL_TABLE_FORM_[0-9a-f]*:INTERNAL=incbin$' "$work/build/CMakeCache.txt"
# A changed asset is linked in, also when its size stays the same: the compiler reads it itself.
size=$(stat -c %s "$src/assets/logo.bmp")
head -c "$size" /dev/urandom >"$work/same-size.bmp"
cat "$work/same-size.bmp" >"$src/assets/logo.bmp"
cmake --build "$work/build" >/dev/null
check_flash "$work/build/firmware.elf" "$src/assets/logo.bmp"
head -c 5000 /dev/urandom >"$src/assets/logo.bmp"
cmake --build "$work/build" >/dev/null
check_flash "$work/build/firmware.elf" "$src/assets/logo.bmp"
echo "CMake example (fastest: incbin): builds, and flash holds the asset after each change"

# The bundle of the assets folder, with its CRC-32 checked by the firmware before use.
cmake -S "$src/bundle" -B "$work/bundle" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/arm-none-eabi.cmake" \
  -DBrontel_DIR="$package" >/dev/null
out=$(cmake --build "$work/bundle")
grep -q 'assets/logo.bmp: ui_logo_Table in .ExtFlash at 0x90000000, [0-9]* bytes: ok' <<<"$out" ||
  { echo "$out"; exit 1; }
arm-none-eabi-objcopy -O ihex "$work/bundle/bundle.elf" "$work/bundle.hex"
brontel-cli check "$work/bundle.hex" --elf "$work/bundle/bundle.elf" --bundle "$src/assets" \
  --name ui | grep -q ': ok$'
head -c 90 /dev/urandom >"$src/assets/second.bmp"
out=$(cmake --build "$work/bundle")
grep -q 'assets/second.bmp: ui_second_Table in .ExtFlash at 0x9[0-9A-F]*, 90 bytes: ok' <<<"$out" ||
  { echo "$out"; exit 1; }
rm "$src/assets/second.bmp"
echo "Bundle example: builds, checks every asset after the link, and takes an added one"

# Make, with the pattern rule.
make -s -C "$src" >/dev/null
arm-none-eabi-nm "$src/firmware.elf" | grep -q ' logo_Table$'
cmp <(brontel-cli to-bin "$src/logo.c") "$src/assets/logo.bmp"
make -s -C "$src" check | grep -q ': ok$'
# A stale image, as a cache that does not know Brontel may leave one: check finds the change.
printf 'changed' | dd of="$src/assets/logo.bmp" bs=1 seek=100 conv=notrunc status=none
if brontel-cli check "$src/firmware.elf" "$src/assets/logo.bmp" --name logo >"$work/check.log"; then
  echo "check passed a changed asset"; exit 1
fi
grep -q 'the bytes differ from offset 100' "$work/check.log"
make -s -C "$src" check | grep -q ': ok$'  # make converts and links again first
make -s -C "$src" clean
echo "Make example: builds, make check passes, and check finds a stale image"

# STM32CubeIDE runs its pre-build step in the build configuration's folder.
mkdir -p "$src/Core/Src" "$src/Debug"
(cd "$src/Debug" && brontel-cli to-c ../assets/logo.bmp --name logo --header --include-prefix "" -o ../Core/Src/logo.c)
arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -Wall -Werror -I"$src/lib" -c "$src/Core/Src/logo.c" \
  -o "$work/logo.o"
echo "IDE pre-build step: builds"

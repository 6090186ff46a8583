#!/usr/bin/env bash
# Checks an installed Brontel under PREFIX: its files are there and its brontel-cli converts both
# ways.   check-installed.sh PREFIX
set -euo pipefail
prefix=$1
for f in bin/brontel bin/brontel-cli; do
  [ -x "$prefix/$f" ] || { echo "not installed as a program: $f"; exit 1; }
done
for f in share/applications/example.brontel.Brontel.desktop \
         share/metainfo/example.brontel.Brontel.metainfo.xml \
         share/icons/hicolor/32x32/apps/brontel.png share/icons/hicolor/256x256/apps/brontel.png \
         share/man/man1/brontel.1.gz share/man/man1/brontel-cli.1.gz \
         share/bash-completion/completions/brontel-cli share/doc/brontel/copyright \
         share/doc/brontel/changelog.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -n "$(find "$prefix" -name BrontelConfig.cmake)" ] || { echo "no CMake package"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for asset in sound.wav:QK_WAV logo.bmp:QK_Picture; do
  name=${asset%%:*}
  printf 'AB\x00\xff' >"$work/$name"
  "$prefix/bin/brontel-cli" to-c "$work/$name" -o "$work/$name.c"
  grep -q '^0x41,0x42,0x00,0xFF,' "$work/$name.c"
  grep -q "^${asset##*:} File1 = {" "$work/$name.c"
  "$prefix/bin/brontel-cli" to-bin "$work/$name.c" -o "$work/back"
  cmp "$work/$name" "$work/back"
done
echo "installed brontel-cli under $prefix converts correctly"

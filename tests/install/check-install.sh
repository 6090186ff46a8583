#!/usr/bin/env bash
# Installs the build into a staging prefix and converts a file with the installed brontel-cli.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

for f in bin/brontel bin/brontel-cli share/applications/brontel.desktop \
         share/icons/hicolor/32x32/apps/brontel.png share/icons/hicolor/256x256/apps/brontel.png; do
  [ -e "$stage/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done

printf 'AB\x00\xff' >"$stage/sound.wav"
"$stage/usr/bin/brontel-cli" to-c "$stage/sound.wav" -o "$stage/sound.c"
grep -q '^0x41,0x42,0x00,0xFF,' "$stage/sound.c"
grep -q '^QK_WAV File1 = {' "$stage/sound.c"
"$stage/usr/bin/brontel-cli" to-bin "$stage/sound.c" -o "$stage/back.wav"
cmp "$stage/sound.wav" "$stage/back.wav"
echo "installed brontel-cli converts correctly"

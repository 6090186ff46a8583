#!/usr/bin/env bash
# Installs the build into a staging prefix, checks what was installed there, and that the
# install manifest takes it all away again.
#   check-install.sh BUILD_DIR
set -euo pipefail
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$1" --prefix "$stage/usr" >/dev/null
bash "$(dirname "$0")/check-installed.sh" "$stage/usr"
# Debian's lintian override is the package's alone.
if [ -n "$(find "$stage" -path '*lintian*')" ]; then
  echo "an install outside the package holds Debian's lintian override"
  exit 1
fi
# The README's line that takes the install away again leaves no file behind.
xargs -d '\n' rm -f <"$1/install_manifest.txt"
left=$(find "$stage" -type f | head -n 5)
[ -z "$left" ] || { echo "the manifest's removal leaves: $left"; exit 1; }

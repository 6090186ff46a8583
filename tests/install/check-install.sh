#!/usr/bin/env bash
# Installs the build into a staging prefix and checks what was installed there.
#   check-install.sh BUILD_DIR
set -euo pipefail
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$1" --prefix "$stage/usr" >/dev/null
bash "$(dirname "$0")/check-installed.sh" "$stage/usr"

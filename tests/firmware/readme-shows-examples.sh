#!/usr/bin/env bash
# The README shows the firmware examples' CMakeLists.txt files and Makefile exactly as CI builds
# them, and its 20-byte example exactly as brontel-cli writes it (CR LF shown as LF).
#   readme-shows-examples.sh BRONTEL_CLI
set -euo pipefail
cli=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# The lines of the README's Nth block (1 by default) fenced as ```KIND.
block() {
  awk -v fence="\`\`\`$1" -v want="${2:-1}" '$0 == fence { n++; on = n == want; next }
    on && /^```$/ { exit } on' "$root/README.md"
}
diff <(block cmake) "$root/examples/firmware/CMakeLists.txt"
diff <(block cmake 2) "$root/examples/firmware/bundle/CMakeLists.txt"
diff <(block make) "$root/examples/firmware/Makefile"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 0 19); do printf '%b' "\\x$(printf %02x $((i * 13)))"; done >"$work/sound.wav"
diff <(block c) <("$cli" to-c "$work/sound.wav" | sed 's/\r$//')

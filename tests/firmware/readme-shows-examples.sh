#!/usr/bin/env bash
# The README shows the firmware example's CMakeLists.txt and Makefile exactly as CI builds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
block() { awk -v fence="\`\`\`$1" '$0 == fence { on = 1; next } on && /^```$/ { exit } on' "$root/README.md"; }
diff <(block cmake) "$root/examples/firmware/CMakeLists.txt"
diff <(block make) "$root/examples/firmware/Makefile"

#!/usr/bin/env bash
# The line that quickstart.sh run prints where there is no display starts the window: it runs
# until this check ends it, instead of stopping at once for a missing xvfb-run or xauth.
#   check-run-hint.sh BRONTEL    (the window program, for the hint's build/release/brontel)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
hint=$(sed -n 's/^ *echo "  \(xvfb-run [^#]*[^ #]\) *#.*/\1/p' "$root/scripts/quickstart.sh")
[ -n "$hint" ] || { echo "quickstart.sh prints no xvfb-run line"; exit 1; }
line=${hint/build\/release\/brontel/$1}
set +e
env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 8 bash -c "$line" >"${TMPDIR:-/tmp}/run-hint.$$" 2>&1
status=$?
set -e
if [ "$status" -ne 124 ]; then
  echo "'$hint' ended with $status:"
  cat "${TMPDIR:-/tmp}/run-hint.$$"
  rm -f "${TMPDIR:-/tmp}/run-hint.$$"
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/run-hint.$$"
echo "'$hint' starts the window on a virtual display"

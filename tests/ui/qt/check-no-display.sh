#!/usr/bin/env bash
# Without X11 or Wayland the window says in one line that it needs a desktop session and what
# to take instead, and ends with status 1; the offscreen platform that the tests use still starts.
#   check-no-display.sh BRONTEL
set -euo pipefail
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || { echo "without a display: status $status, want 1"; exit 1; }
[ "$(wc -l <<<"$err")" -eq 1 ] || { echo "without a display, more than one line: $err"; exit 1; }
for words in "needs a desktop session" brontel-cli xvfb-run; do
  grep -q "$words" <<<"$err" || { echo "without a display it says: $err"; exit 1; }
done
# offscreen, chosen on purpose, is left to Qt: the window starts and runs until it is ended.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$1" >/dev/null 2>&1 ||
  status=$?
[ "$status" -eq 124 ] || { echo "offscreen: status $status, want it running until the timeout"; exit 1; }
echo "without a display the window says so in one line; offscreen still starts"

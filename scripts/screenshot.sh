#!/usr/bin/env bash
# Starts the window under Xvfb and saves a screenshot of the screen:
#   scripts/screenshot.sh BINARY OUT.png
set -euo pipefail
binary=$1
out=$2
display=:${DISPLAY_NUMBER:-77}
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display "$binary" &
app=$!
sleep "${WAIT_SECONDS:-2}"
DISPLAY=$display import -window root "$out"
kill $app 2>/dev/null || true

#!/usr/bin/env bash
# Starts the window under Xvfb and saves a screenshot of the screen:
#   scripts/screenshot.sh BINARY OUT.png
set -euo pipefail
binary=$1
out=$2
source "$(dirname "$0")/../tests/support/free-display.sh"
start_xvfb 1024x768
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
"$binary" &
app=$!
sleep "${WAIT_SECONDS:-2}"
import -window root "$out"
kill $app 2>/dev/null || true

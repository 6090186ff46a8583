#!/usr/bin/env bash
# Starts the Qt window under Xvfb at QT_SCALE_FACTOR 1.5 and 2 and checks that it lies wholly
# on a 1280 x 1024 screen, as large as the scale makes it.
#   check-scale.sh BRONTEL [SHOTS_DIR]
set -euo pipefail
brontel=$1
shots=${2:-}
source "$(dirname "$0")/../../support/free-display.sh"
start_xvfb 1280x1024
app=
trap 'kill $app $XVFB_PID 2>/dev/null || true' EXIT
for scale in 1.5 2; do
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$brontel" >/dev/null 2>&1 &
  app=$!
  id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Brontel 1\.3 ' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window at scale $scale" >&2; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ -z "$shots" ] || import -window root "$shots/qt-window-$scale.png"
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 1024 ]; then
    echo "at scale $scale the window lies at $X,$Y, ${WIDTH}x$HEIGHT: off the screen" >&2
    exit 1
  fi
  minimum=$(awk -v s="$scale" 'BEGIN { printf "%d", 580 * s - 2 }')
  [ "$WIDTH" -ge "$minimum" ] || { echo "at scale $scale the window is not scaled" >&2; exit 1; }
  echo "Qt window: at scale $scale it is ${WIDTH}x$HEIGHT at $X,$Y, on the screen"
  kill "$app"
  wait "$app" 2>/dev/null || true
done

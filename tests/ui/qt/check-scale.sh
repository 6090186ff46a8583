#!/usr/bin/env bash
# Starts the Qt window under Xvfb at QT_SCALE_FACTOR 1.5 and 2 and checks that it lies wholly
# on a 1280 x 1024 screen, as large as the scale makes it; then under openbox at 2 and 3, with
# the frame counted, or where it cannot fit, with its top-left corner on the screen.
#   check-scale.sh BRONTEL [SHOTS_DIR]
set -euo pipefail
brontel=$1
shots=${2:-}
source "$(dirname "$0")/../../support/free-display.sh"
start_xvfb 1280x1024
app=
errors=$(mktemp)
trap 'kill $app $XVFB_PID 2>/dev/null || true; rm -f "$errors"' EXIT
# Starts the window at scale $1; sets app and id, the window's X id.
start_at() {
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 "$brontel" >/dev/null 2>"$errors" &
  app=$!
  id=
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name '^Brontel 1\.3 ' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  # What the window said as it ended, so that a failure shows why.
  [ -n "$id" ] || { echo "no window at scale $1" >&2; cat "$errors" >&2; exit 1; }
  sleep 1
}
for scale in 1.5 2; do
  start_at "$scale"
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

# Under a window manager the frame counts: title bar and border lie on the screen too.
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $app $wm $XVFB_PID 2>/dev/null || true; rm -f "$errors"' EXIT
sleep 1
for scale in 2 3; do
  start_at "$scale"
  # xwininfo tells where the client lies on the screen; xdotool counts the frame twice.
  X=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  WIDTH=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')
  HEIGHT=$(xwininfo -id "$id" | sed -n 's/^ *Height: *//p')
  # left, right, top, bottom
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  frame_x=$((X - left)) frame_y=$((Y - top))
  frame_w=$((WIDTH + left + right)) frame_h=$((HEIGHT + top + bottom))
  if [ "$frame_x" -lt 0 ] || [ "$frame_y" -lt 0 ]; then
    echo "at scale $scale under openbox the frame starts off the screen at $frame_x,$frame_y" >&2
    exit 1
  fi
  if [ "$frame_w" -le 1280 ] && [ "$frame_h" -le 1024 ] &&
    { [ $((frame_x + frame_w)) -gt 1280 ] || [ $((frame_y + frame_h)) -gt 1024 ]; }; then
    echo "at scale $scale under openbox the frame ${frame_w}x$frame_h at $frame_x,$frame_y runs off the screen" >&2
    exit 1
  fi
  echo "Qt window under openbox: at scale $scale its frame is ${frame_w}x$frame_h at $frame_x,$frame_y"
  kill "$app"
  wait "$app" 2>/dev/null || true
done

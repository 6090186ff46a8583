# shellcheck shell=bash
# Sourced: starts Xvfb on a display no other X server holds, as Xvfb itself picks it, and
# exports DISPLAY. Sets XVFB_PID; the caller stops it.
#   start_xvfb 1280x1024
start_xvfb() {
  local file
  file=$(mktemp)
  Xvfb -displayfd 1 -screen 0 "$1x24" >"$file" 2>/dev/null &
  export XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$file")
  export DISPLAY
  rm -f "$file"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; return 1; }
}

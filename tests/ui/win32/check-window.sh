#!/usr/bin/env bash
# Drives the real brontel.exe under wine and Xvfb as a person would: converts a file and saves
# the C text, lists what a screen reader finds, copies the listing, turns the C text back into
# the file, opens Help and closes it with Esc; then the same by keyboard alone; then, at 96, 144
# and 192 DPI, that the lists show whole rows and Tab into the preview keeps its first bytes (the
# in-process window tests) and that the window fits the screen; and under black faces, with the
# visual style off and on, that its captions are drawn.
#   check-window.sh BUILD_DIR [SHOTS_DIR]     (BUILD_DIR of the mingw preset)
set -euo pipefail
build=$(realpath "$1")
shots=${2:-}
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$build/../wineprefix}
wine=/usr/lib/wine/wine64
# Programs started earlier without a display (the tests, the CLI check) leave a desktop process
# behind for a moment; a window started while it lives would open on no screen at all.
/usr/lib/wine/wineserver -w 2>/dev/null || true
work=$(mktemp -d /tmp/brontel-window.XXXXXX)
source "$(dirname "$0")/../../support/free-display.sh"
start_xvfb 1280x1024
xvfb=$XVFB_PID
cleanup() {
  kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
app=
trap cleanup EXIT
winpath() { echo "Z:${1//\//\\}"; }

# Waits until a window whose title matches $1 exists and prints its id.
window() {
  for _ in $(seq 1200); do  # a first start in a new prefix may take a minute
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.1
  done
  echo "no window '$1'" >&2
  shot failed.png
  return 1
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "window '$1' stayed open" >&2
  return 1
}
# Clicks the middle of a control placed at LEFT,TOP with WIDTH x HEIGHT in the client area.
click() { xdotool mousemove $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)) click 1; }
# Types a path into the open file dialog titled $1 and presses Enter until it closes. Wine takes
# about 2 s to close it; an Enter too many would press the focused button of the window.
answer() {
  window "^$1\$" >/dev/null
  settle
  xdotool type --delay 15 "$(winpath "$2")"
  for _ in 1 2 3; do
    xdotool key Return
    for _ in $(seq 40); do
      sleep 0.1
      xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    done
  done
  echo "the $1 dialog did not take $2" >&2
  return 1
}
waitfile() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return
    sleep 0.1
  done
  echo "not written: $1" >&2
  return 1
}
# Waits until the window has done what the last input started: its process has used no CPU
# for 300 ms (at most 10 s). Wine gives no other sign that a pass or a dialog has settled.
settle() {
  local last="" same=0 now
  for _ in $(seq 100); do
    now=$(awk '{ print $14 + $15 }' "/proc/$app/stat" 2>/dev/null) || return 0
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 3 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
}
# Presses KEY with the pointer, and so the keyboard, on the main window at X,Y; waits for the
# window titled TITLE and closes it with CLOSE.
press_and_close() {
  xdotool mousemove $((X + 300)) $((Y + 8))
  settle
  xdotool key "$1"
  local shown
  shown=$(window "$2")
  settle
  xdotool mousemove --window "$shown" 20 20
  xdotool key "$3"
  gone "$2"
}
shot() { [ -z "$shots" ] || ! command -v import >/dev/null || import -window root "$shots/$1"; }

head -c 3000 /dev/urandom >"$work/logo.bmp"
start() {
  $wine "$build/brontel.exe" >/dev/null 2>&1 &
  app=$!
  main=$(window '^Brontel 1\.3 ')
  settle  # until the window takes input
}
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  gone '^Brontel 1\.3 '
}
start
eval "$(xdotool getwindowgeometry --shell "$main")"
# Control places: group box plus place in it (the design's pixels at 96 dpi).
open_button=(32 304 89 33) save_button=(288 304 75 33) c_kind=(32 88 113 17)
help_button=(488 26 81 33)

# 1. A picture to C, saved, equal to what brontel-cli writes.
click "${open_button[@]}"
answer Open "$work/logo.bmp"
settle
click "${save_button[@]}"
answer "Save As" "$work/logo.c"
waitfile "$work/logo.c"
$wine "$build/cli/brontel-cli.exe" to-c "$(winpath "$work/logo.bmp")" -o "$(winpath "$work/cli.c")"
cmp "$work/logo.c" "$work/cli.c"
shot win32-window.png
echo "window: a binary file converts and saves as brontel-cli writes it"

# What a screen reader finds. Windows names a control by the static text just before it in the
# z-order, so each label comes right before its control; the help button and the progress bar
# keep their texts. wine's oleacc names no control of another process, so where it gives no
# name the z-order is the check; where it does, the names are checked too.
probe=$($wine "$build/tests/ui/brontel-accessibility-probe.exe" TForm1 | tr -d '\r')
expect_after() {  # a line of class $1 and text $2 follows the line with text $3
  awk -F'\t' -v class="$1" -v text="$2" -v label="$3" '
    found { exit !($1 == class && $2 == text) } $2 == label { found = 1 } END { exit !found }' \
    <<<"$probe" || { echo "z-order: no $1 '$2' right after '$3'"; echo "$probe"; exit 1; } >&2
}
expect_after Edit "" "Preview (100 Bytes)"
expect_after Edit "" "Name"
grep -qP '^Button\tHelp\t' <<<"$probe" || { echo "the help button has no text" >&2; exit 1; }
grep -qP '^msctls_progress32\tProgress\t' <<<"$probe" || { echo "the bar has no name" >&2; exit 1; }
if grep -qP '^Edit\t\tPreview \(100 Bytes\)$' <<<"$probe"; then
  grep -qP '^SysListView32\t\tTarget-File$' <<<"$probe" || { echo "$probe" >&2; exit 1; }
  echo "window: oleacc names every control as the description does"
else
  echo "window: wine's oleacc names no control here; the z-order gives each label's control its name"
fi

# Copying: a click on the listing, Ctrl+A and Ctrl+C put every line on the clipboard, which
# wine hands to X with LF line ends.
listing=(304 136 273 161)
click "${listing[@]}"
settle
xdotool key ctrl+a ctrl+c
settle
if [ "$(xclip -o -selection clipboard)" != "$(tr -d '\r' <"$work/cli.c")" ]; then
  echo "the clipboard does not hold the listing after Ctrl+A, Ctrl+C" >&2
  exit 1
fi
echo "window: Ctrl+A and Ctrl+C copy the listing"
# One run, as the README says: Ctrl with a click selects that line alone, as a click does.
xdotool mousemove $((X + 320)) $((Y + 142)) click 1
settle
xdotool mousemove $((X + 320)) $((Y + 190)) keydown ctrl click 1 keyup ctrl
settle
xdotool key ctrl+c
settle
if [ "$(xclip -o -selection clipboard | wc -l)" -ne 1 ]; then
  echo "Ctrl with a click added a line to the listing's selection" >&2
  exit 1
fi
echo "window: the listing selects one run; Ctrl with a click selects one line"

# 2. That C file back to the picture.
click "${c_kind[@]}"
click "${open_button[@]}"
answer Open "$work/logo.c"
settle
click "${save_button[@]}"
answer "Save As" "$work/back.bmp"
waitfile "$work/back.bmp"
cmp "$work/back.bmp" "$work/logo.bmp"
echo "window: the C file converts back to the original bytes"

# 3. Help, closed with Esc.
click "${help_button[@]}"
help=$(window '^Brontel - Help$')
settle
shot win32-help.png
# Its list shows text: some of its pixels are dark. A bevel that painted over it left it blank.
eval "$(xdotool getwindowgeometry --shell "$help" | sed 's/^/HELP_/')"
import -window root -crop "281x145+$((HELP_X + 16))+$((HELP_Y + 16))" "$work/help-list.png"
dark=$(convert "$work/help-list.png" -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:)
if ! awk -v dark="$dark" 'BEGIN { exit !(dark > 0.01) }'; then
  echo "the help list shows no text (dark share $dark)" >&2
  exit 1
fi
# A screen reader finds its list and both buttons by their texts.
help_probe=$($wine "$build/tests/ui/brontel-accessibility-probe.exe" TOKBottomDlg | tr -d '\r')
for control in $'^window\tBrontel - Help\t' $'^Button\tOK\t' $'^Button\tAbbrechen\t' $'^ListBox\t'; do
  grep -q "$control" <<<"$help_probe" || { echo "Help: no '$control'"; echo "$help_probe"; exit 1; } >&2
done
# Without a window manager the keyboard follows the pointer, so it rests on the dialog.
xdotool mousemove --window "$help" 150 100
xdotool key Escape
gone '^Brontel - Help$'
# The focus is back on Save, pressed last, not on the Help button: Space presses Save again,
# which has nothing left to save and says so in the error box.
eval "$(xdotool getwindowgeometry --shell "$main")"
press_and_close space '^Brontel$' Return
echo "window: Help opens and Esc closes it, and the focus comes back"
# F1, the platform's key for help, opens it too.
press_and_close F1 '^Brontel - Help$' Escape
echo "window: F1 opens Help"

# 4. The keyboard alone: the focus starts on the checked kind, Tab walks to Open and Convert,
# Space opens the dialog, Esc closes it and the focus comes back, Tab on to Save.
stop
rm -f "$work/keys.c"
start
eval "$(xdotool getwindowgeometry --shell "$main")"
# Without a window manager the keyboard follows the pointer: it rests on the window.
xdotool mousemove $((X + 300)) $((Y + 8))
xdotool key Tab space
window '^Open$' >/dev/null
settle
xdotool key Escape
gone '^Open$'
settle
xdotool key space
answer Open "$work/logo.bmp"
settle
xdotool key Tab Tab space
answer "Save As" "$work/keys.c"
waitfile "$work/keys.c"
cmp "$work/keys.c" "$work/cli.c"
echo "window: Tab, Space and Esc alone convert and save"

# 5. At 100 %, 150 % and 200 % the lists show whole rows and Tab into the preview keeps its
# first bytes in view (the window's own controls tell, in the test's process); at 150 % and
# 200 % the window still lies wholly on a 1280 x 1024 screen.
in_window() {  # the in-process window tests at the DPI set now
  $wine "$build/tests/ui/win32_window_tests.exe" --gtest_brief=1 | tr -d '\r' | grep -v '^Running main' ||
    { echo "the window tests fail at $1 dpi" >&2; exit 1; }
  echo "window: at $1 dpi the lists show whole rows, Tab into the preview keeps its first bytes and Tab into the listing focuses a line"
}
stop
in_window 96
for dpi in 144 192; do
  $wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
  start
  eval "$(xdotool getwindowgeometry --shell "$main")"
  shot "win32-window-$dpi.png"
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 1024 ]; then
    echo "at $dpi dpi the window lies at $X,$Y, ${WIDTH}x$HEIGHT: off the screen" >&2
    exit 1
  fi
  [ "$WIDTH" -ge $((580 * dpi / 96 - 2)) ] || { echo "at $dpi dpi the window is not scaled" >&2; exit 1; }
  echo "window: at $dpi dpi it is ${WIDTH}x$HEIGHT at $X,$Y, on the screen"
  stop
  in_window $dpi
done
$wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

# 6. A colour scheme of black faces and white button text, as Windows' high contrast sets it:
# the group captions and labels are drawn in it, with the visual style off and on. The prefix's
# own colours and theme come back afterwards.
colours='HKCU\Control Panel\Colors' themes='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
value() { $wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'; }
face=$(value "$colours" ButtonFace) text=$(value "$colours" ButtonText) active=$(value "$themes" ThemeActive)
restore() {  # key, name, value before ("" when there was none)
  if [ -n "$3" ]; then
    $wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1
  else
    $wine reg delete "$1" /v "$2" /f >/dev/null 2>&1 || true
  fi
}
restore_scheme() {
  restore "$colours" ButtonFace "$face"
  restore "$colours" ButtonText "$text"
  restore "$themes" ThemeActive "$active"
}
$wine reg add "$colours" /v ButtonFace /t REG_SZ /d "0 0 0" /f >/dev/null 2>&1
$wine reg add "$colours" /v ButtonText /t REG_SZ /d "255 255 255" /f >/dev/null 2>&1
for style in 0 1; do
  $wine reg add "$themes" /v ThemeActive /t REG_SZ /d $style /f >/dev/null 2>&1
  start
  eval "$(xdotool getwindowgeometry --shell "$main")"
  shot "win32-window-dark-style$style.png"
  import -window root -crop "70x14+$((X + 24))+$((Y + 10))" "$work/caption.png"
  light=$(convert "$work/caption.png" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)
  # The help picture keeps its light ground there, so that its black word stays readable.
  import -window root -crop "55x18+$((X + 501))+$((Y + 33))" "$work/picture.png"
  ground=$(convert "$work/picture.png" -colorspace Gray -threshold 50% -format '%[fx:mean]' info:)
  stop
  if ! awk -v light="$light" 'BEGIN { exit !(light > 0.02) }'; then
    echo "under black faces, visual style $style, the group caption is not drawn (light share $light)" >&2
    restore_scheme
    exit 1
  fi
  if ! awk -v ground="$ground" 'BEGIN { exit !(ground > 0.5) }'; then
    echo "under black faces, visual style $style, the help picture's word is black on black" >&2
    restore_scheme
    exit 1
  fi
done
restore_scheme
echo "window: under a scheme of black faces the captions are drawn in its colours, with the visual style off and on, and Help is readable"

#!/usr/bin/env bash
# Starts the Qt window under Xvfb with the accessibility bus and walks what a screen reader
# hears through AT-SPI: every control named in the window description has the role and name
# it should speak, the listing reads its lines in view, tells its selected run and hears Ctrl+A,
# and the progress bar tells its value.
#   check-accessibility.sh BRONTEL
set -euo pipefail
brontel=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${BRONTEL_A11Y_SESSION:-}" ]; then
  exec env BRONTEL_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$here/../../support/free-display.sh"
start_xvfb 1280x1024
app=
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
# The window joins the accessibility bus only where the bus answers when it starts: wait for the
# bus itself, not for a time, which a loaded machine can outlast.
for _ in $(seq 200); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
# A converted file, so that the listing has lines to read and the bar a value.
asset=$(mktemp)
log=$(mktemp)
trap 'kill $app $XVFB_PID 2>/dev/null || true; rm -f "$asset" "$log"' EXIT
printf '\x00\x0d\x1a\x27' >"$asset"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$brontel" "$asset" >"$log" 2>&1 &
app=$!
# On failure, what the window wrote says why.
/usr/bin/python3 - <<'PY' || { echo "the window wrote:"; cat "$log"; exit 1; }
import subprocess, sys, time
import pyatspi
from gi.repository import GLib

# Role and name, as the window description gives them.
expected = [
    ("frame", "Brontel 1.3 | QK | 09.2013 | "),
    ("radio button", "Hex-File (*.bmp | *.jpg | *.wav | *.mp3)"),
    ("radio button", "C-File (Ascii)"),
    ("push button", "Open and Convert"),
    ("text", "Preview (100 Bytes)"),
    ("push button", "Save"),
    ("list", "Target-File"),
    ("text", "Name"),
    ("push button", "Help"),
    ("progress bar", "Progress"),
    # The listing's lines in view, each a list item with its text.
    ("list item", "//----"),
    ("list item", "// File-Daten"),
]

def nodes(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)

for _ in range(300):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    apps = [a for a in apps if a is not None and a.name == "Brontel"]
    if apps and apps[0].childCount:
        break
    time.sleep(0.1)
else:
    sys.exit("the window is not on the accessibility bus")
def walk(expected):
    """What is missing of `expected` once the tree holds it, or after 10 s."""
    global heard
    for _ in range(50):
        heard = [(n.getRoleName(), n.name) for n in nodes(apps[0])]
        missing = [(role, name) for role, name in expected
                   if not any(r == role and n.startswith(name) for r, n in heard)]
        if not missing:
            break
        time.sleep(0.2)
    for role, name in missing:
        print(f"a screen reader does not hear [{role}] '{name}'", file=sys.stderr)
    return bool(missing)

# The file converts once the window is up: the walk is taken again until everything is there.
failed = walk(expected)
bar = next(n for n in nodes(apps[0]) if n.getRoleName() == "progress bar")
value = bar.queryValue()
if value.currentValue != value.maximumValue or value.maximumValue <= 0:
    print(f"the progress bar tells {value.currentValue} of {value.maximumValue}", file=sys.stderr)
    failed = True
# The selected run, as Qt's bridge carries a list's selection: the listing as a one-column table
# whose selected rows are the run that a click on line 1 and a Shift+click on line 3 select.
listing = next(n for n in nodes(apps[0]) if n.getRoleName() == "list" and n.name == "Target-File")
box = listing.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
table = listing.queryTable()
line = table.getAccessibleAt(0, 0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
subprocess.run(f"xdotool mousemove {box.x + 40} {box.y + line + line // 2} click 1 "
               f"mousemove {box.x + 40} {box.y + 3 * line + line // 2} keydown shift click 1 "
               "keyup shift", shell=True, check=True)
for _ in range(50):
    if table.nSelectedRows == 3:
        break
    time.sleep(0.1)
rows = list(table.getSelectedRows())
if rows != [1, 2, 3] or table.nSelectedRows != 3 or table.nColumns != 1:
    print(f"the listing tells {table.nSelectedRows} selected rows {rows} of "
          f"{table.nRows} x {table.nColumns}", file=sys.stderr)
    failed = True
elif not table.getAccessibleAt(2, 0).getState().contains(pyatspi.STATE_SELECTED):
    print("line 2 is selected but does not say so", file=sys.stderr)
    failed = True
# Ctrl+A selects every line, tells the screen reader that the selection changed, and keeps the
# current line where it was (line 3, the end of the run clicked above).
changes = []
selection_events = ("object:selection-changed", "object:state-changed:selected")
def heard_change(event):
    source = event.source
    if source is not None and "Target-File" in (source.name, source.parent and source.parent.name):
        changes.append(event.type)
        pyatspi.Registry.stop()
pyatspi.Registry.registerEventListener(heard_change, *selection_events)
GLib.timeout_add(1000, lambda: subprocess.run("xdotool key ctrl+a", shell=True) and False)
GLib.timeout_add(5000, lambda: pyatspi.Registry.stop() and False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(heard_change, *selection_events)
for _ in range(50):
    if table.nSelectedRows == table.nRows:
        break
    time.sleep(0.1)
focused = [r for r in range(table.nRows)
           if table.getAccessibleAt(r, 0).getState().contains(pyatspi.STATE_FOCUSED)]
if not changes or table.nSelectedRows != table.nRows or focused != [3]:
    print(f"after Ctrl+A the listing tells {table.nSelectedRows} of {table.nRows} rows selected, "
          f"focus on {focused}, with {len(changes)} selection events", file=sys.stderr)
    failed = True
# The help dialog, opened with F1 from the window, which takes the keyboard first.
subprocess.run("xdotool search --name '^Brontel 1' windowfocus --sync key F1", shell=True,
               check=True)
failed |= walk([
    ("dialog", "Brontel - Help"),
    ("list", "Brontel - Help"),
    ("list item", "Dieses Programm kann Hex-Files"),
    ("push button", "OK"),
    ("push button", "Abbrechen"),
])
# No name holds a line break, no frame is unnamed, and no button's description repeats its name.
for node in nodes(apps[0]):
    role, name = node.getRoleName(), node.name
    if "\n" in name or (role == "frame" and not name):
        print(f"a screen reader hears [{role}] '{name}'", file=sys.stderr)
        failed = True
    if role == "push button" and name and node.description == name:
        print(f"[{role}] '{name}' is described by its name again", file=sys.stderr)
        failed = True
if failed:
    print("it hears: " + "; ".join(f"[{r}] '{n}'" for r, n in heard), file=sys.stderr)
    sys.exit(1)
print("screen readers hear every control's role and name, in the window and in Help, and the "
      "listing's selected run, Ctrl+A's too")
PY

#!/bin/bash
# The Options dialog driven as a user would, on an X server (run under
# xvfb-run): the first start answers the sound check, the Options menu opens
# "More...", a click turns "Flat notes by default in new session" off, OK,
# the close glyph quits. The option must then be in options.cfg, and after a
# restart the dialog must show the check unlit. xdotool moves the pointer;
# windows are found by their names in the window tree (a search by name can
# find the program's 1x1 helper windows) and the check's colour is read from
# the screen through libX11.
#
# Usage: options-round-trip-xvfb.sh PATH/TO/grooveloom
set -euo pipefail

exe=${1:?usage: $0 PATH/TO/grooveloom}
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "run under xvfb-run"; exit 1; }

cfg=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$cfg"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Says how the program fared too (its own output is in the log above).
fail() {
  echo "FAIL: $*"
  xwininfo -root -tree 2>/dev/null | grep -i grooveloom || true
  if [ -n "$pid" ]; then
    if kill -0 "$pid" 2>/dev/null; then
      echo "the program is still running"
    else
      local status=0
      wait "$pid" 2>/dev/null || status=$?
      echo "the program exited with status $status"
      pid=
    fi
  fi
  exit 1
}

# "x y width height" of the viewable window named $1 ("" for a window with
# no name that is larger than the program's helper windows), or nothing;
# with $2, only a window that wide.
geometry() {
  local name=$1 width=${2:-} id rest
  while read -r id rest; do
    if [ -z "$name" ]; then
      [[ $rest == "(has no name)"* ]] || continue
    else
      [[ $rest == "\"$name\":"* ]] || continue
    fi
    local info
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    local x y w h
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    [ "$w" -gt 1 ] && [ "$h" -gt 1 ] || continue
    [ -z "$width" ] || [ "$w" -eq "$width" ] || continue
    echo "$x $y $w $h"
    return 0
  done < <(xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ ')
}

# Waits up to $2 seconds for the window named $1 (and $3 wide) and prints its geometry.
wait_for() {
  local name=$1 seconds=$2 width=${3:-} g
  for _ in $(seq 1 $((seconds * 10))); do
    g=$(geometry "$name" "$width") && [ -n "$g" ] && { echo "$g"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_gone() {
  for _ in $(seq 1 100); do
    [ -z "$(geometry "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.3
}

# The red, green and blue of the screen pixel at ($1, $2).
pixel() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
display = x11.XOpenDisplay(None)
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), int(sys.argv[1]), int(sys.argv[2]), 1, 1,
                      0xFFFFFFFF, 2)
p = x11.XGetPixel(image, 0, 0)
print((p >> 16) & 255, (p >> 8) & 255, p & 255)
EOF
}

start() {
  "$exe" --config-dir "$cfg" &
  pid=$!
  main=$(wait_for Grooveloom 60 987) || fail "no main window"
  read -r mx my _ _ <<<"$main"
  main_id=$(xwininfo -root -tree 2>/dev/null | awk '/"Grooveloom": .* 987x614/ {print $1; exit}')
  focus_main
}

# Xvfb runs no window manager: the main window gets the focus here, as a
# click-to-focus window manager gives it (menus close while the program has
# no focus).
focus_main() {
  xdotool windowfocus --sync "$main_id" 2>/dev/null || xdotool windowfocus "$main_id" || true
}

quit() {
  # The close glyph at the right end of the title strip (a 987-pixel window).
  click $((mx + 965)) $((my + 29))
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
  wait "$pid" || fail "the program ended with an error"
  pid=
}

# Options menu → "More..." (row 16 of the menu) → the Options dialog.
open_options() {
  local menu= try
  for try in 1 2 3; do
    focus_main
    click $((mx + 148)) $((my + 30))
    menu=$(wait_for "" 5) && break
  done
  [ -n "$menu" ] || fail "the Options menu did not open"
  read -r ux uy _ _ <<<"$menu"
  click $((ux + 40)) $((uy + 16 * 20 + 10))
  options=$(wait_for Options 10) || fail "no Options dialog"
  read -r ox oy _ _ <<<"$options"
}

flat_check_lit() {
  local r g b
  read -r r g b <<<"$(pixel $((ox + 25 + 13)) $((oy + 50 + 11)))"
  # A lit check is orange, an unlit one grey.
  [ "$r" -gt $((b + 60)) ]
}

# Waits up to 5 seconds for the check to be lit ($1 = yes) or unlit (no):
# a loaded machine may draw the dialog or the click's change late.
wait_check() {
  for _ in $(seq 1 50); do
    if flat_check_lit; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.1
  done
  return 1
}

# First start: the sound check plays its chord; OK answers it.
start
test_dialog=$(wait_for "MIDI Output Test" 60) || fail "no sound check on the first start"
read -r tx ty _ th <<<"$test_dialog"
click $((tx + 118 + 52)) $((ty + th - 48 + 11))
wait_gone "MIDI Output Test" || fail "the sound check did not close"

open_options
wait_check yes || fail "'Flat notes by default' should start lit"
click $((ox + 25 + 13)) $((oy + 50 + 11))
wait_check no || fail "the click did not turn the check off"
click $((ox + 472 + 52)) $((oy + 420 - 48 + 11))   # OK
wait_gone Options || fail "OK did not close the dialog"
quit

grep -qx 'flatNotesByDefault=false' "$cfg/options.cfg" || fail "options.cfg lacks the change"
grep -qx 'soundCheckDone=true' "$cfg/options.cfg" || fail "the sound check is not marked done"

# Second start: no sound check, and the dialog shows the stored option.
start
open_options
[ -z "$(geometry "MIDI Output Test")" ] || fail "the sound check ran again"
flat_check_lit && fail "the dialog does not show the stored option"
click $((ox + 472 + 52)) $((oy + 420 - 48 + 11))
wait_gone Options || fail "OK did not close the dialog"
quit
grep -qx 'flatNotesByDefault=false' "$cfg/options.cfg" || fail "the option did not survive the second run"
echo "PASS: the Options dialog's change survived a restart"

#!/usr/bin/env bash
# A user's first session, clicked on a real X server (run under xvfb-run):
# start with a fresh home, answer the sound check, double-click the first
# chord and make it D minor in the chord selector, add a chord in the ghost
# box and make it G, play and stop, save with Ctrl+S through the program's own
# file dialog, quit, and read the saved session file.
#   main-window-journey-on-xvfb.sh PATH/TO/grooveloom
set -euo pipefail
exe="$1"
# shellcheck source=xvfb-helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-helpers.sh"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Always says how the program fared, so a log shows why a run failed.
fail() {
  echo "journey: $*" >&2
  report_program "journey: "
  [[ -f "$work/out.txt" ]] && sed 's/^/  program: /' "$work/out.txt" >&2
  exit 1
}

export HOME="$work/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME GROOVELOOM_CONFIG_DIR
export GROOVELOOM_FILE_DIALOG=own GROOVELOOM_SCALE=1 SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

"$exe" >"$work/out.txt" 2>&1 &
pid=$!

# First start: the sound check asks whether a chord was heard; OK closes it.
check="$(wait_for_window 470x271 30)" || fail "the sound check did not appear"
click "$check" $((470 - 352 + 52)) $((271 - 48 + 10))
main="$(wait_for_window 987x614 10)" || fail "the main window did not appear"
wait_gone "$check" 10 || fail "the sound check stayed open"

# A new session starts with a C chord in bar 1 (8 bars over x 46..942).
# A double click on it opens the chord selector above it (roots at y 191..209,
# the short type row at y 159..183, items 31 pixels apart from x 10 in the panel).
xdotool mousemove --window "$main" 90 260 sleep 0.15 click --repeat 2 --delay 120 1 sleep 0.4
click "$main" $((46 + 10 + 2 * 31 + 15)) 200    # root D
click "$main" $((46 + 10 + 1 * 31 + 15)) 171    # type "m"
click "$main" 210 260                            # the ghost box after it: a copy of D minor
click "$main" $((158 + 10 + 7 * 31 + 15)) 200   # root G
click "$main" $((158 + 10 + 0 * 31 + 15)) 171   # type "maj"
click "$main" 600 390                            # outside: the selector closes

xdotool key --window "$main" space
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended while playing"
xdotool key --window "$main" space
sleep 0.5

# Ctrl+S on a new session asks for a name in the save dialog.
xdotool key --window "$main" ctrl+s
dialog=""
for ((i = 0; i < 100; i++)); do
  for w in $(xdotool search --onlyvisible --class grooveloom 2>/dev/null); do
    info="$(xwininfo -id "$w" 2>/dev/null)" || continue
    grep -q "geometry 987x614" <<<"$info" && continue
    [[ "$(awk '/Height:/ {print $NF}' <<<"$info")" -ge 100 ]] && dialog="$w" && break
  done
  [[ -n "$dialog" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended after Ctrl+S"
  sleep 0.1
done
[[ -n "$dialog" ]] || fail "Ctrl+S showed no save dialog"
xdotool type --delay 40 "journey"
xdotool key Return
saved=""
for ((i = 0; i < 50; i++)); do
  saved="$(find "$HOME" -name journey.grs -print -quit)"
  [[ -n "$saved" ]] && break
  sleep 0.1
done
[[ -n "$saved" ]] || fail "no journey.grs was saved"

# Quit by the close glyph at the right of the title strip; nothing is unsaved.
click "$main" $((987 - 22)) 29
for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit"
wait "$pid" || fail "the program ended with status $?"
pid=""

# Two chords: D minor, then G major, one bar each.
chords="$(awk '/^<chords>/{c=1; next} /^<\/chords>/{print k "/" v "/" l; c=0} c && /^key=/{k=substr($0,5)} c && /^variant=/{v=substr($0,9)} c && /^len=/{l=substr($0,5)}' "$saved")"
expected=$'2/1/48\n7/0/48'
[[ "$chords" == "$expected" ]] || fail "saved chords are '$chords', expected '$expected'"
grep -q '^<Grooveloom Session>' "$saved" || fail "not a session file"
grep -q '^bpm=' "$saved" || fail "no tempo saved"
echo "journey: saved $saved with D minor and G"

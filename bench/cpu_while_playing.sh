#!/usr/bin/env bash
# CPU use of the window program while it plays, as a user sees it: on a
# virtual X server, a sample set to 120 BPM, the note visualizer on, Space
# pressed in the main window, and the process's user + system time read from
# /proc over the playing seconds.
#   bench/cpu_while_playing.sh [SECONDS] [SESSION.grs]
# BUILD_DIR overrides the build folder (default build/dev). Run it on its own:
# on a loaded machine the figure still counts only this process's CPU time,
# but the wall clock it is divided by stays exact.
set -euo pipefail
if [[ -z "${DISPLAY:-}" || "${1:-}" != --inner ]]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inner "$@"
fi
shift
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build/dev}"
seconds="${1:-60}"
sample="${2:-$top/data/Samples/Funk Vamp with Loop.grs}"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" GROOVELOOM_SCALE="${GROOVELOOM_SCALE:-1}"
mkdir -p "$HOME/.config/grooveloom"
# No first-start sound check; the visualizer redraws with every note.
printf '<Grooveloom Options>\nsoundCheckDone=true\nvisualizeNotes=true\n</Grooveloom Options>\n' \
  >"$HOME/.config/grooveloom/options.cfg"
sed 's/^bpm=.*/bpm=120/' "$sample" >"$work/bench.grs"

"$build/grooveloom" "$work/bench.grs" >"$work/out.txt" 2>&1 &
pid=$!
main=""
for ((i = 0; i < 200; i++)); do
  [[ -n "$main" ]] && break
  for w in $(xdotool search --onlyvisible --class grooveloom 2>/dev/null); do
    xwininfo -id "$w" | grep -Eq "geometry (987|1243)x614" && main="$w"
  done
  sleep 0.1
done
[[ -n "$main" ]] || { echo "no main window" >&2; cat "$work/out.txt" >&2; exit 1; }
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz="$(getconf CLK_TCK)"
idle_start="$(ticks)"
sleep 5
idle_end="$(ticks)"
xdotool key --window "$main" space
sleep 1
start="$(ticks)"
t0="$(date +%s.%N)"
sleep "$seconds"
end="$(ticks)"
t1="$(date +%s.%N)"
xdotool key --window "$main" space
awk -v a="$start" -v b="$end" -v i0="$idle_start" -v i1="$idle_end" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
  wall = t1 - t0
  printf "playing at 120 BPM for %.1f s: %.2f s CPU = %.2f %% of one core\n", wall, (b - a) / hz, 100 * (b - a) / hz / wall
  printf "stopped for 5 s: %.2f %% of one core\n", 100 * (i1 - i0) / hz / 5
}'

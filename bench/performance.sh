#!/usr/bin/env bash
# The speed figures of the program side by side with their goals, in one run:
#   1. whole-process MIDI export of a 576-bar session against MMA (Debian's
#      `mma`) rendering a 576-bar song, timed alternately;
#   2. live step timing (bench/step_timing.sh, when present);
#   3. synthesizer onsets (bench/synth_onsets.sh, when present);
#   4. start to the first frame on Xvfb, and --version and --help.
#
#   bench/performance.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/rel (configure it with -DCMAKE_BUILD_TYPE=Release);
# RUNS (default 15) rounds each, medians of wall time and of processor time
# (user + system). The machine's load is printed first and last: on a busy
# machine the wall times say more about the others than about us.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/rel}"
runs="${2:-15}"
exe="$build/grooveloom"
py=/usr/bin/python3
[[ -x $py ]] || py=python3
[[ -x $exe ]] || { echo "no program at $exe (build it first)" >&2; exit 1; }

work="$(mktemp -d /tmp/gl-performance-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# A fresh home for the program's settings and user styles, so that only the
# shipped library is loaded and the user's files are left alone.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME"

"$py" "$here/bench/song576.py" "$work/song.grs" "$work/song.mma"
"$exe" --midi-format 1 -o "$work/check.mid" "$work/song.grs" || { echo "the export failed" >&2; exit 1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
field() { awk -v n="$1" -v f="$2" '$1 == n { print $f }' "$work/times"; }
load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"; }

load
echo "runs: $runs each, medians; CPU = user + system time"

# 1. Export, alternately with MMA.
commands=(export -- "$exe" --midi-format 1 -o "$work/song.mid" "$work/song.grs")
have_mma=0
if command -v mma >/dev/null; then
    have_mma=1
    commands+=(--- mma -- "$(command -v mma)" -m 1000 "$work/song.mma" -f "$work/mma.mid")
fi
"$py" "$here/bench/process_timer.py" "$runs" "${commands[@]}" > "$work/times"
if [[ $have_mma == 1 ]]; then
    printf 'export 576 bars, wall: %s ms, MMA %s ms, ratio %sx (goal >= 25x)\n' \
        "$(field export 2)" "$(field mma 2)" "$(ratio "$(field mma 2)" "$(field export 2)")"
    printf 'export 576 bars, CPU: %s ms, MMA %s ms, ratio %sx (goal >= 25x)\n' \
        "$(field export 3)" "$(field mma 3)" "$(ratio "$(field mma 3)" "$(field export 3)")"
else
    printf 'export 576 bars, wall: %s ms, CPU %s ms (MMA is not installed: no ratio)\n' \
        "$(field export 2)" "$(field export 3)"
fi

# 2 and 3. Live timing, from their own scripts.
for script in step_timing.sh synth_onsets.sh; do
    if [[ -x $here/bench/$script ]]; then
        "$here/bench/$script" "$build" || echo "$script failed"
    else
        echo "${script%.sh}: not measured (bench/$script is missing)"
    fi
done

# 4. Start-up: the first frame on Xvfb with the whole library, and the
# commands that need no window. The server runs with -noreset, as a desktop's
# X server does while its session lasts: otherwise Xvfb resets whenever its
# last client leaves, and every start would wait for it to rebuild its
# keyboard map (a run of xkbcomp) after the previous one quit.
"$py" "$here/bench/process_timer.py" "$runs" version -- "$exe" --version --- help -- "$exe" --help > "$work/times"
if command -v xvfb-run >/dev/null; then
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-noreset -screen 0 1280x800x24" \
        "$py" "$here/bench/process_timer.py" --first-frame "$runs" "$exe" >> "$work/times" ||
        echo "first-frame 0 0 0" >> "$work/times"
    printf 'start to first frame: %s ms (goal <= 100 ms; whole run %s ms wall, %s ms CPU)\n' \
        "$(field first-frame 2)" "$(field first-frame 3)" "$(field first-frame 4)"
else
    echo "start to first frame: not measured (xvfb-run is missing)"
fi
printf -- '--version: %s ms wall, %s ms CPU (goal < 10 ms)\n' "$(field version 2)" "$(field version 3)"
printf -- '--help: %s ms wall, %s ms CPU (goal < 10 ms)\n' "$(field help 2)" "$(field help 3)"
load

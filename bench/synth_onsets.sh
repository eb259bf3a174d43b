#!/usr/bin/env bash
# The built-in synthesizer's timing as heard: plays a closed hi-hat on every
# step at 220 BPM into the synthesizer, records what it renders (the live
# path, written to a WAV file while it plays) and measures the onsets against
# a grid of whole step lengths. Once with messages placed by their moments
# (the program's path), once through FluidSynth's own file audio driver with
# messages applied as they arrive (the path without timing), for comparison.
#   bench/synth_onsets.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR (or the variable of that name) is the build folder (default
# build/dev); the benchmarks must be built (-DGL_BENCH=ON, SynthOnsetBench).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build/dev}"
# bench/performance.sh passes its build folder first.
if [[ -d "${1:-}" ]]; then build="$(cd "$1" && pwd)"; shift; fi
seconds="${1:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$top/bench/timing_session.py" "$top/data" "$work/data"

measure() {  # WAV LABEL
  /usr/bin/python3 - "$1" "$2" <<'PY'
import array, operator, sys, wave
path, label = sys.argv[1], sys.argv[2]
with wave.open(path) as w:
    rate, frames = w.getframerate(), w.getnframes()
    pcm = array.array("h", w.readframes(frames))
left = pcm[0::2]
step = rate * 60 / (220 * 4)
# Figures are given in frames of 44.1 kHz audio (the synthesizer may run at
# another rate), so that "64 frames" means one block at the usual rate.
cd_frames = 44100 / rate
# The first hit follows digital silence; every hit is the same sound, so each
# later onset is found by matching the first hit's first 6 ms within 5 ms of
# its place on the grid (the tail of the hit before adds a little noise).
t0 = next(i for i, v in enumerate(left) if abs(v) > 30)
size, reach = int(0.006 * rate), int(0.005 * rate)
stride = max(1, round(rate / 44100))
template = left[t0:t0 + size]
energy = sum(v * v for v in template)
deviation = []
k = 1
while t0 + k * step + reach + size < len(left):
    expected = round(t0 + k * step)
    if sum(v * v for v in left[expected:expected + size]) < energy / 4:
        break  # the play has ended
    # Above 44.1 kHz the lags are first tried on every `stride`-th frame,
    # then the best one is refined frame by frame (quick enough in Python).
    best, best_lag = None, 0
    for lag in range(-reach, reach + 1, stride):
        at = expected + lag
        score = sum(map(operator.mul, template[::stride], left[at:at + size:stride]))
        if best is None or score > best:
            best, best_lag = score, lag
    best = None
    for lag in range(best_lag - stride + 1, best_lag + stride):
        at = expected + lag
        score = sum(map(operator.mul, template, left[at:at + size]))
        if best is None or score > best:
            best, best_lag = score, lag
    deviation.append(expected + best_lag - (t0 + k * step))
    k += 1
if len(deviation) < 20:
    sys.exit(f"{label}: only {len(deviation) + 1} onsets found")
# The first hit, the grid's anchor, is measured against the others apart:
# it sounds as the transport starts, when the synthesizer may still be
# loading the hi-hat's sample.
first = -sorted(deviation)[len(deviation) // 2]
deviation.sort()
spread = deviation[-1] - deviation[0]
middle = deviation[len(deviation) // 2]
worst = max(abs(d - middle) for d in deviation)
p99 = sorted(abs(d - middle) for d in deviation)[int(0.99 * (len(deviation) - 1) + 0.5)]
print(f"{label} onsets: {len(deviation) + 1}")
print(f"{label} onset spread after the first: {spread * cd_frames:.0f} frames = {1000 * spread / rate:.2f} ms (goal <= 64 frames = 1.45 ms)")
print(f"{label} first onset after the start, off the median: {first * cd_frames:.0f} frames = {1000 * first / rate:.2f} ms")
print(f"{label} onset off the median p99: {p99 * cd_frames:.0f} frames, max: {worst * cd_frames:.0f} frames = {1000 * worst / rate:.2f} ms")
PY
}

(cd "$work" && GL_ONSET_DATA="$work/data" GL_ONSET_WAV="$work/timed.wav" GL_ONSET_MODE=timed \
  GL_BENCH_SECONDS="$seconds" "$build/bench/SynthOnsetBench" >/dev/null)
measure "$work/timed.wav" "synth (timed)"
(cd "$work" && GL_ONSET_DATA="$work/data" GL_ONSET_MODE=file GL_ONSET_WAV=unused \
  GL_BENCH_SECONDS="$seconds" "$build/bench/SynthOnsetBench" >/dev/null)
measure "$work/fluidsynth.wav" "synth (untimed, file driver)"

#!/usr/bin/env bash
# Live step timing of `grooveloom --play`: 220 BPM, four steps a beat, a
# closed hi-hat on every step, device "none", every message traced with its
# time. Prints how late each step's note-on came after its ideal time (the
# first note-on plus whole step lengths) and the processor time used.
# It also splits that lateness: a step goes out at the first whole reading of
# the millisecond clock at or after its moment, which the trace's times share
# (they count from the start of a millisecond). What is left after that
# reading began is the loop's own jitter: waking up, and the pass's work up to
# the note-on. A bare sleep loop in Python runs beside it for the same seconds
# and prints its own lateness: the machine's floor in that run, for telling
# the program's lateness from the host's.
#   bench/step_timing.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR (or the variable of that name) is the build folder (default build/dev).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$top/build/dev}"
# bench/performance.sh passes its build folder first.
if [[ -d "${1:-}" ]]; then build="$(cd "$1" && pwd)"; shift; fi
seconds="${1:-20}"
[[ "${seconds%.*}" -ge 5 ]] || { echo "play at least 5 seconds" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$top/bench/timing_session.py" "$top/data" "$work/data"
mkdir -p "$work/config"
/usr/bin/python3 - "$build/grooveloom" "$work" "$seconds" <<'PY'
import os, subprocess, sys, time
PROBE = """
import sys, time
seconds, step = float(sys.argv[1]), 60 / (220 * 4)
start, late = time.monotonic() + step / 2, []
for k in range(int(seconds / step)):
    due = start + k * step
    while (left := due - time.monotonic()) > 0:
        time.sleep(min(left, 0.002))
    late.append((time.monotonic() - due) * 1000)
late.sort()
p99 = late[min(len(late) - 1, int(0.99 * (len(late) - 1) + 0.5))]
print(f"{p99:.2f} {late[-1]:.2f} {sum(x > 1 for x in late)} {sum(x > 2 for x in late)} {len(late)}")
"""
program, work, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
command = [program, "--config-dir", work + "/config", "--data-dir", work + "/data", "--play",
           work + "/data/Samples/timing.grs", "--repeat", "--style", "10", "--tempo", "220",
           "--device", "none", "--seconds", str(seconds), "--trace-midi", work + "/trace.txt"]
def ticks(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
hz = os.sysconf("SC_CLK_TCK")
# A bare sleep loop runs beside the player for the same seconds: it waits for
# the same steps as the loop does (slices of 2 ms, then the moment itself),
# half a step apart from them so that the two never wake together. Its
# lateness is the machine's own floor in this run: what any program waiting
# on the system's clock got at the same time.
probe = subprocess.Popen([sys.executable, "-c", PROBE, str(seconds)], stdout=subprocess.PIPE, text=True)
process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
# Processor time over the playing seconds only, without the start-up.
time.sleep(2)
t1, c1 = time.monotonic(), ticks(process.pid)
time.sleep(max(1.0, seconds - 3))
t2, c2 = time.monotonic(), ticks(process.pid)
if process.wait() != 0:
    sys.exit("grooveloom --play failed")
floor = probe.communicate()[0].split()
cpu_share = (c2 - c1) / hz / (t2 - t1)
step_us = 60e6 / (220 * 4)
ons = []
for line in open(work + "/trace.txt"):
    t, status, key, velocity = (int(x) for x in line.split())
    if status == 0x99 and key == 42 and velocity > 0:
        ons.append(t)
t0 = ons[0]
late = sorted((t - (t0 + round((t - t0) / step_us) * step_us)) / 1000 for t in ons)
def pick(p):
    return late[min(len(late) - 1, int(p * (len(late) - 1) + 0.5))]
print(f"steps measured: {len(late)}")
print(f"step lateness p50: {pick(0.5):.2f} ms")
print(f"step lateness p99: {pick(0.99):.2f} ms (goal <= 1 ms)")
print(f"step lateness max: {late[-1]:.2f} ms (goal <= 2 ms)")
print(f"cpu while playing: {100 * cpu_share:.2f} % of a core (goal <= 2 %)")
# Step k after the first falls due at the first whole millisecond at or after
# k step lengths (750/11 ms), counted from the reading the transport started
# at. No step fires before its reading, and nearly all fire within it, so that
# start reading is the least of (reading sent - whole milliseconds due).
steps = [round((t - t0) / step_us) for t in ons[1:]]
due_ms = [-(-k * 60000 // (220 * 4)) for k in steps]
start = min(t // 1000 - d for t, d in zip(ons[1:], due_ms))
jitter = sorted((t - 1000 * (start + d)) / 1000 for t, d in zip(ons[1:], due_ms))
j = lambda p: jitter[min(len(jitter) - 1, int(p * (len(jitter) - 1) + 0.5))]
print(f"jitter after the step's millisecond p50 / p99 / max: {j(0.5):.3f} / {j(0.99):.3f} / {jitter[-1]:.3f} ms"
      f" (first note-on {(t0 - 1000 * start) / 1000:.3f} ms into its millisecond)")
print(f"bare sleep loop beside it, p99 / max late: {floor[0]} / {floor[1]} ms;"
      f" {floor[2]} of {floor[4]} wake-ups > 1 ms late, {floor[3]} > 2 ms (the machine's own floor)")
PY

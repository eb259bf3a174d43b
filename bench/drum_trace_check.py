#!/usr/bin/env python3
"""Checks a MIDI trace of `grooveloom --play` against a style's drum pattern.

Usage: drum_trace_check.py TRACE STYLE.gms BPM

Every drum note-on (channel 10) is given to the step nearest its time, the
first note-on being step 0. The check passes when every note of the drum
pattern (key at its step, pattern length repeated) was played exactly once,
and the only other drum notes are cymbals. It also prints the timing figures:
how late each step's first note-on came after its ideal time.
"""
import statistics
import sys

CYMBALS = {49, 51, 52, 53, 55, 57, 59}


def drum_pattern(style_path):
    lines = open(style_path, encoding="utf-8").read().splitlines()
    length, notes, in_drums, in_arp = 0, [], False, False
    for line in lines:
        if line == "<tracks>" and not notes and length == 0:
            in_drums = True
        elif in_drums and line == "<arp>":
            in_arp = True
        elif in_drums and line == "</arp>":
            break
        elif in_arp and line.startswith("length="):
            length = int(line.split("=")[1])
        elif in_arp and ";" in line:
            key, _vel, pos, _len = line.split(";")
            notes.append((int(pos), int(key)))
    return length, notes


def main():
    trace_path, style_path, bpm = sys.argv[1], sys.argv[2], float(sys.argv[3])
    length, pattern = drum_pattern(style_path)
    step_us = 60e6 / (bpm * 4)
    events = []
    for line in open(trace_path):
        t, status, d1, d2 = (int(x) for x in line.split())
        if status & 0xF0 == 0x90 and d2 > 0:
            events.append((t, status & 0x0F, d1))
    t0 = events[0][0]
    played = {}
    first_on = {}
    for t, channel, key in events:
        step = round((t - t0) / step_us)
        first_on.setdefault(step, t)
        if channel == 9:
            played.setdefault((step, key), 0)
            played[(step, key)] += 1
    last_step = max(step for step, _ in played)
    problems = 0
    for step in range(last_step + 1):
        for pos, key in pattern:
            if step % length == pos:
                count = played.pop((step, key), 0)
                if count != 1:
                    problems += 1
                    print(f"step {step}: key {key} played {count} times")
    extra = [k for k in played if k[1] not in CYMBALS]
    for step, key in extra:
        problems += 1
        print(f"step {step}: unexpected key {key}")
    delays = [(t - (t0 + s * step_us)) / 1000 for s, t in first_on.items()]
    delays.sort()
    p99 = delays[min(len(delays) - 1, int(0.99 * (len(delays) - 1) + 0.5))]
    print(f"steps {last_step + 1}, pattern notes checked, problems {problems}")
    print(f"delay ms: median {statistics.median(delays):.2f}, p99 {p99:.2f}, max {max(delays):.2f}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

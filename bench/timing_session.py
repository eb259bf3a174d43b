#!/usr/bin/env python3
"""Builds the data folder the timing benches play: one style, number 10,
whose drum part is a closed hi-hat (key 42, velocity 100) on every step and
whose other parts are silent, made from the shipped style 010.gms.

Usage: timing_session.py SOURCE_DATA_DIR OUT_DATA_DIR
"""
import os
import sys


def main():
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(out, "Styles"), exist_ok=True)
    os.makedirs(os.path.join(out, "Samples"), exist_ok=True)
    lines = open(os.path.join(source, "Styles", "010.gms"), encoding="utf-8").read().splitlines()
    result, track, in_arp, length = [], -1, False, 64
    for line in lines:
        if line == "<tracks>":
            track += 1
        if line.startswith("autoCymbal_nthBar="):
            line = "autoCymbal_nthBar=0"
        if track > 0 and line.startswith("mode="):
            line = "mode=0"
        if track == 0 and line == "<arp>":
            in_arp = True
        elif track == 0 and in_arp and line.startswith("length="):
            length = int(line.split("=")[1])
        elif track == 0 and in_arp and line == "</arp>":
            in_arp = False
            result.extend(f"42;100;{step};0.5" for step in range(length))
        elif track == 0 and in_arp and ";" in line:
            continue
        result.append(line)
    with open(os.path.join(out, "Styles", "010.gms"), "w", encoding="utf-8") as f:
        f.write("\n".join(result) + "\n")
    # The session names the style it was made with, which the timing library
    # does not hold: it names style 10 instead, or opening it would complain.
    session = open(os.path.join(source, "Samples", "Funk Vamp with Loop.grs"), encoding="utf-8").read().splitlines()
    session = ["style=10" if line.startswith("style=") else line for line in session]
    with open(os.path.join(out, "Samples", "timing.grs"), "w", encoding="utf-8") as f:
        f.write("\n".join(session) + "\n")


if __name__ == "__main__":
    main()

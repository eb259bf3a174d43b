#!/usr/bin/env python3
"""Writes the 576-bar practice song of the export benchmarks twice: as a
session (36 pages of 16 one-bar chords, every page in the sequence, style 10
at 120 BPM) and as the same chords in MMA's input language.

    bench/song576.py SESSION.grs SONG.mma
"""
import sys

PAGES, BARS = 36, 16
# The roots, chord-type variants and names of a practice progression, cycled
# over the song as bench/MidiExportBench.cpp does.
ROOTS = [0, 9, 5, 7, 2, 7, 0, 0, 5, 5, 0, 9, 2, 7, 0, 7]
NAMES = ["C", "Am", "F", "G7", "Dm7", "G7", "C", "C7", "F", "Fm", "C", "A7", "Dm7", "G7", "C", "G7"]


def session():
    out = ["<Grooveloom Session>", "fileVersion=2.6", "style=10", "bpm=120", "key=0",
           "loopStart=-1", "loopEnd=-1", "loopMode=0", "loopRegionActive=false"]
    for p in range(PAGES):
        out.append("<chord page %d>" % p)
        for bar in range(BARS):
            root = ROOTS[(bar + p) % 16]
            out += ["<chords>", "key=%d" % root, "variant=%d" % ((bar + p) % 5), "inversion=0",
                    "bass=%d" % root, "autoBass=true", "bassOctave=false", "len=48", "</chords>"]
        out += ["<apoints>", "pos=%d" % (8 * 48), "</apoints>", "</chord page %d>" % p]
    out.append("<pageSlots>")
    out += ["i=%d" % p for p in range(PAGES)]
    out += ["</pageSlots>", "</Grooveloom Session>"]
    return "\n".join(out) + "\n"


def mma_song():
    out = ["// A 576-bar practice song: 36 sections of 16 bars", "Tempo 120", "Groove 8Beat"]
    for p in range(PAGES):
        for bar in range(BARS):
            out.append("%d %s" % (p * BARS + bar + 1, NAMES[(bar + p) % 16]))
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: song576.py SESSION.grs SONG.mma")
    with open(sys.argv[1], "w") as f:
        f.write(session())
    with open(sys.argv[2], "w") as f:
        f.write(mma_song())

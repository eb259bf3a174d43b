#!/usr/bin/python3
"""Writes the shipped style library (data/Styles/NNN.gms) from the pattern
descriptions in library_a.py and library_b.py.

Run it from anywhere:  /usr/bin/python3 tools/style-authoring/make_styles.py
Pass --check to compare the files on disk with what would be written (exit
status 1 when they differ) instead of writing them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import library_a  # noqa: E402
import library_b  # noqa: E402
from balance import TRIMS  # noqa: E402
from generated import ROOT, write_or_check  # noqa: E402


def all_styles():
    styles = (library_a.pop() + library_a.rock() + library_a.jazz_blues() + library_b.synth()
              + library_b.country() + library_b.world() + library_b.extra() + library_b.training())
    for style in styles:
        style.balance(*TRIMS.get(style.number, (0.0, 0.0, 0.0)))
    numbers = [s.number for s in styles]
    duplicates = {n for n in numbers if numbers.count(n) > 1}
    if duplicates:
        raise SystemExit(f"duplicate style numbers: {sorted(duplicates)}")
    return styles


def main():
    folder = os.path.join(ROOT, "data", "Styles")
    return write_or_check(folder, ((style.file_name(), style.text()) for style in all_styles()))


if __name__ == "__main__":
    sys.exit(main())

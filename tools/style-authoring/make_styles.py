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


def all_styles():
    styles = (library_a.pop() + library_a.rock() + library_a.jazz_blues() + library_b.synth()
              + library_b.country() + library_b.world() + library_b.extra() + library_b.training())
    numbers = [s.number for s in styles]
    duplicates = {n for n in numbers if numbers.count(n) > 1}
    if duplicates:
        raise SystemExit(f"duplicate style numbers: {sorted(duplicates)}")
    return styles


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "data", "Styles")
    check = "--check" in sys.argv[1:]
    differing = []
    for style in all_styles():
        path = os.path.join(folder, style.file_name())
        text = style.text()
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        differing.append(path)
            except OSError:
                differing.append(path)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if check and differing:
        print("out of date:", *differing, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

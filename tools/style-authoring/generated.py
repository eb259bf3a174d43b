"""Writes generated data files, or with --check reports the ones that differ."""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def write_or_check(folder, files):
    """files: (file name, text) pairs. Returns the process exit status."""
    os.makedirs(folder, exist_ok=True)
    check = "--check" in sys.argv[1:]
    differing = []
    for name, text in files:
        path = os.path.join(folder, name)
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
    if differing:
        print("out of date:", *differing, sep="\n  ")
        return 1
    return 0

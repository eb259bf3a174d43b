#!/usr/bin/python3
"""Style check: renders eight bars of every shipped style over a test
progression with the program's command line, to a MIDI file and a WAV file,
and prints one line per style: category, metre, tempo, notes per track, the
lowest and highest note of the bass and chord tracks, and the peak and RMS
level of the audio.  It fails on a silent track, a bass note below 28 or
above 64, a chord note outside 40..96, a clipping render or a failed export.
With --png it also draws a piano roll of each render for the style's author.

Usage: tools/check-styles.sh [--exe PATH] [--out DIR] [--no-wav] [--png] [N ...]
Needs python3-mido and sox from Debian.
"""
import argparse
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "style-authoring"))

from make_samples import Page, Session  # noqa: E402

CATEGORIES = ["Pop", "Rock", "Jazz+Blues", "Synth", "Country", "World", "Extra", "Training"]
# Major, minor, dominant seventh and a slash chord, a change every two beats.
TEST_PROGRESSION = "C:2 Am:2 | G7:2 C/E:2 | F:2 Dm7:2 | Gsus:2 G7:2 | Em7:2 A7:2 | Dm9:2 G13:2 | C/G:2 Bbo7:2 | C"


def read_style(path):
    """The few fields of a style file the check reports."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    head = text.split("<tracks>")[0]
    field = lambda name, default: int(re.search(rf"^{name}=(-?\d+)", head, re.M).group(1)) \
        if re.search(rf"^{name}=", head, re.M) else default
    style = {"name": re.search(r"^name=(.*)$", head, re.M).group(1), "bpm": field("bpm", 120),
             "spb": field("stepsPerBeat", 4), "bar": field("stepsPerBar", 16), "category": field("category", 0),
             "tracks": []}
    for block in text.split("<tracks>")[1:8]:
        kind = int(re.search(r"^type=(-?\d+)", block, re.M).group(1))
        mode = int(re.search(r"^mode=(-?\d+)", block, re.M).group(1))
        style["tracks"].append({"type": kind, "mode": mode})
    return style


def metre(style):
    beats = "3/4" if style["bar"] == 3 * style["spb"] else "4/4"
    grid = {3: " T", 6: " 16T", 8: " 32", 2: " 8"}.get(style["spb"], "")
    return beats + grid


def channel_of_track(index, midi_channels=9):
    """The wire channel of a track with the default channel option."""
    if index <= 0:
        return 9
    a = index + midi_channels
    return a - 1 if a <= 9 else a


def midi_notes(path):
    import mido
    notes = []  # (start tick, end tick, channel, key)
    for track in mido.MidiFile(path).tracks:
        now = 0
        sounding = {}
        for message in track:
            now += message.time
            if message.type == "note_on" and message.velocity > 0:
                sounding[(message.channel, message.note)] = now
            elif message.type in ("note_off", "note_on"):
                start = sounding.pop((message.channel, message.note), None)
                if start is not None:
                    notes.append((start, now, message.channel, message.note))
        notes += [(start, now, ch, key) for (ch, key), start in sounding.items()]
    return notes


def audio_levels(path):
    result = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    values = {}
    for line in result.stderr.splitlines():
        if ":" in line:
            name, _, value = line.partition(":")
            try:
                values[name.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    peak = max(abs(values.get("Maximum amplitude", 0.0)), abs(values.get("Minimum amplitude", 0.0)))
    return peak, values.get("RMS     amplitude", values.get("RMS amplitude", 0.0))


def decibels(value):
    import math
    return -120.0 if value <= 0 else 20 * math.log10(value)


def write_png(path, notes, width=800, height=300):
    """A piano roll: time across, keys 24..108 upwards, one colour per channel."""
    colours = [(230, 80, 60), (60, 130, 230), (60, 180, 90), (200, 150, 40), (160, 80, 200), (40, 180, 190),
               (120, 120, 120)]
    pixels = [[(250, 250, 246)] * width for _ in range(height)]
    for key in range(24, 109):
        if key % 12 == 0:
            y = height - 1 - (key - 24) * height // 85
            pixels[y] = [(215, 215, 210)] * width
    end = max((n[1] for n in notes), default=1) or 1
    for start, stop, channel, key in notes:
        if not 24 <= key <= 108:
            continue
        colour = (30, 30, 30) if channel == 9 else colours[(channel - 10) % len(colours)]
        x0 = start * (width - 1) // end
        x1 = max(x0 + 1, stop * (width - 1) // end)
        y = height - 1 - (key - 24) * height // 85
        for yy in range(max(0, y - 1), min(height, y + 2)):
            for x in range(x0, min(width, x1)):
                pixels[yy][x] = colour
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def find_program():
    found = [p for p in glob.glob(os.path.join(ROOT, "build*", "grooveloom")) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("numbers", nargs="*", type=int, help="style numbers (all when none)")
    parser.add_argument("--exe", help="the grooveloom program (default: the newest build*/grooveloom)")
    parser.add_argument("--out", help="folder for the renders (default: a temporary folder)")
    parser.add_argument("--no-wav", action="store_true", help="skip the audio render")
    parser.add_argument("--png", action="store_true", help="draw a piano roll of each render")
    args = parser.parse_args()

    exe = args.exe or find_program()
    if not exe:
        print("check-styles: no built grooveloom program found; pass --exe", file=sys.stderr)
        return 2
    data = os.path.join(ROOT, "data")
    out = args.out or tempfile.mkdtemp(prefix="gl-style-check-")
    os.makedirs(out, exist_ok=True)
    config = os.path.join(out, "config")
    os.makedirs(config, exist_ok=True)
    session = os.path.join(out, "test.grs")
    with open(session, "w", encoding="utf-8") as f:
        f.write(Session("test.grs", 10, 120, {0: Page(TEST_PROGRESSION)}, [0], ["Style check"]).text())

    files = sorted(glob.glob(os.path.join(data, "Styles", "*.gms")))
    styles = {int(os.path.basename(p)[:-4]): p for p in files if os.path.basename(p)[:-4].isdigit()}
    numbers = args.numbers or sorted(styles)
    header = f"{'no':>3} {'style':<24} {'category':<10} {'metre':<8} {'bpm':>3}  {'notes per track':<29}" \
             f" {'bass':>7} {'chords':>7} {'peak dB':>7} {'rms dB':>7}  result"
    print(header)
    print("-" * len(header))
    failures = 0
    for number in numbers:
        style = read_style(styles[number])
        problems = []
        midi = os.path.join(out, f"{number:03d}.mid")
        wav = os.path.join(out, f"{number:03d}.wav")
        base = [exe, "--config-dir", config, "--data-dir", data, "--style", str(number), "--seed", "1"]
        ran = subprocess.run(base + ["-o", midi, session], capture_output=True, text=True, timeout=300)
        if ran.returncode != 0 or not os.path.exists(midi):
            problems.append("MIDI export failed: " + (ran.stderr.strip().splitlines() or ["?"])[-1])
            notes = []
        else:
            notes = midi_notes(midi)
        counts, bass_range, chord_range = [], [], []
        for index, track in enumerate(style["tracks"]):
            if track["mode"] == 0:
                counts.append("-")
                continue
            keys = [n[3] for n in notes if n[2] == channel_of_track(index)]
            counts.append(str(len(keys)))
            if not keys and notes:
                problems.append(f"track {index} is silent")
            if track["type"] == 1:
                bass_range += keys
                if keys and (min(keys) < 28 or max(keys) > 64):
                    problems.append(f"bass note outside 28..64 ({min(keys)}..{max(keys)})")
            elif track["type"] in (2, 3):
                chord_range += keys
                if keys and (min(keys) < 40 or max(keys) > 96):
                    problems.append(f"chord note outside 40..96 ({min(keys)}..{max(keys)})")
        peak_text = rms_text = "-"
        if not args.no_wav and not problems:
            ran = subprocess.run(base + ["-o", wav, session], capture_output=True, text=True, timeout=600)
            if ran.returncode != 0 or not os.path.exists(wav):
                problems.append("WAV export failed: " + (ran.stderr.strip().splitlines() or ["?"])[-1])
            else:
                peak, rms = audio_levels(wav)
                peak_text, rms_text = f"{decibels(peak):7.1f}", f"{decibels(rms):7.1f}"
                if peak >= 0.999:
                    problems.append("the render clips")
                if rms <= 0.0:
                    problems.append("the render is silent")
        if args.png and notes:
            write_png(os.path.join(out, f"{number:03d}.png"), notes)
        span = lambda keys: f"{min(keys)}-{max(keys)}" if keys else "-"
        category = CATEGORIES[style["category"]] if 0 <= style["category"] < 8 else str(style["category"])
        print(f"{number:>3} {style['name'][:24]:<24} {category:<10} {metre(style):<8} {style['bpm']:>3}  "
              f"{' '.join(f'{c:>3}' for c in counts):<29} {span(bass_range):>7} {span(chord_range):>7} "
              f"{peak_text:>7} {rms_text:>7}  {'ok' if not problems else 'FAIL: ' + '; '.join(problems)}")
        failures += bool(problems)
    print(f"\n{len(numbers)} styles, {failures} failed; renders in {out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Style check: renders eight bars of every shipped style over a test
progression with the program's command line, to a MIDI file and a WAV file,
and prints one line per style: metre, tempo, notes per track, the lowest
and highest note of the bass and chord tracks and the RMS level of the audio.
It fails on a silent track, a bass note below 28 or above 64, a chord note
outside 40..96, a clipping render or a failed export.

Band styles are also measured over pop, blues and jazz progressions (a waltz
set for 3/4 styles) with dominant, minor, half-diminished and slash chords:
  clash   per cent of bass notes outside the chord a semitone from a chord
          tone or a sounding chord note (fails above 3)
  bars    different drum bars in the first 16 (the library fails when the
          median style plays fewer than 4)
  gap     semitones between the two closest chord layers (median keys;
          fails below 7), after it the median key of layers a/b/c
  levels  with --levels: RMS dB of drums/bass/chords each played alone and
          synthesized with the program's sound font (fails when they lie more
          than 4 dB apart; styles that lean on purpose, listed in
          style-authoring/balance.py, compare bass and chords only)
With --png it also draws a piano roll of each render for the style's author.

Usage: tools/check-styles.sh [--exe PATH] [--out DIR] [--no-wav] [--levels] [--png] [N ...]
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

from balance import LEANING  # noqa: E402
from make_samples import NOTES, Page, Session, split_root  # noqa: E402

CATEGORIES = ["Pop", "Rock", "Jazz+Blues", "Synth", "Country", "World", "Extra", "Training"]
# Major, minor, dominant seventh and a slash chord, a change every two beats.
TEST_PROGRESSION = "C:2 Am:2 | G7:2 C/E:2 | F:2 Dm7:2 | Gsus:2 G7:2 | Em7:2 A7:2 | Dm9:2 G13:2 | C/G:2 Bbo7:2 | C"


def read_style(path):
    """The fields of a style file the check reports and measures."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    head = text.split("<tracks>")[0]
    field = lambda block, name, default: int(re.search(rf"^{name}=(-?\d+)", block, re.M).group(1)) \
        if re.search(rf"^{name}=", block, re.M) else default
    style = {"name": re.search(r"^name=(.*)$", head, re.M).group(1), "bpm": field(head, "bpm", 120),
             "spb": field(head, "stepsPerBeat", 4), "bar": field(head, "stepsPerBar", 16),
             "category": field(head, "category", 0), "tracks": [], "patterns": []}
    for block in text.split("<tracks>")[1:8]:
        style["tracks"].append({"type": field(block, "type", 1), "mode": field(block, "mode", 0),
                                "abc": field(block, "abc", 0)})
        notes = []
        for line in block.split("<arp>")[1].splitlines():
            if ";" in line:
                key, vel, pos, length = line.split(";")
                notes.append((int(key), int(vel), int(pos), float(length.replace(",", "."))))
        style["patterns"].append({"length": field(block.split("<arp>")[1], "length", 16), "notes": notes})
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

# Chord tones of every type the measuring progressions use, both spellings
# together (a named chord holds its root and fifth even when voiced rootless).
TONES = {
    "": (0, 4, 7), "m": (0, 3, 7), "+": (0, 4, 8), "o": (0, 3, 6), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "M7": (0, 4, 7, 11), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "sus": (0, 5, 7), "sus2": (0, 2, 7),
    "m7b5": (0, 3, 6, 10), "o7": (0, 3, 6, 9), "5": (0, 7), "7sus": (0, 5, 7, 10), "7b9": (0, 1, 4, 7, 10),
    "7#9": (0, 3, 4, 7, 10), "7alt": (0, 3, 4, 8, 10), "69": (0, 2, 4, 7, 9), "m69": (0, 2, 3, 7, 9),
    "9": (0, 2, 4, 7, 10), "m9": (0, 2, 3, 7, 10), "M9": (0, 2, 4, 7, 11), "13": (0, 2, 4, 7, 9, 10),
    "m13": (0, 2, 3, 7, 9, 10),
}

# The measuring progressions: a change every bar or every two beats, held
# chords, dominants, minors, half-diminished, diminished and slash chords.
POP = ("C | G/B | Am | F | C/E | Dm7:2 G7:2 | C:8 | F:2 G:2 | Em7:2 A7:2 | Dm:2 Gsus:2 | C/E:2 F:2 |"
       " FM7 | Em7 | Dm7:2 G7:2 | C")
BLUES = "C7 | F7 | C7 | C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7:2 A7:2 | Dm7:2 G7:2"
MINOR_BLUES = "Cm9 | Fm7 | Cm7:8 | Ab7 | G7#9 | Cm7:2 Fm7:2 | Dm7b5:2 G7alt:2"
JAZZ = ("Dm9 | G13 | CM9 | C69 | Em7b5 | A7b9 | Dm7 | Dm7/C | Bm7b5 | E7b9 | Am9 | Am7/G | D9 | D7/F# |"
        " Dm7:2 G7:2 | CM7")
WALTZ = "G:6 | C | G | Em | A7 | D7:6 | FM7 | Gm7 | Am7b5 | D7b9 | C7 | F/A | Bbm6 | C7:3"
FOUR_FOUR_PAGES = {"pop": POP, "blues": BLUES, "minor blues": MINOR_BLUES, "jazz": JAZZ}
THREE_FOUR_PAGES = {"waltz": WALTZ}


def chord_pitches(symbol):
    """Pitch classes of a chord symbol such as "D7/F#", with its bass."""
    bass = None
    if "/" in symbol:
        symbol, bass_name = symbol.split("/")
        bass = sum(1 if a == "#" else -1 for a in bass_name[1:]) + NOTES[bass_name[0]]
    root_name, kind = split_root(symbol)
    root = NOTES[root_name[0]] + sum(1 if a == "#" else -1 for a in root_name[1:])
    tones = {(root + t) % 12 for t in TONES[kind]}
    if bass is not None:
        tones.add(bass % 12)
    return tones


def chord_timeline(pages, three_four):
    """(start tick, end tick, chord pitch classes) in page ticks (48 a bar)
    for the pages played in order."""
    beat = 16 if three_four else 12
    out, now = [], 0
    for text in pages:
        for item in text.replace("|", " ").split():
            symbol, _, beats = item.partition(":")
            length = int(beats or (3 if three_four else 4)) * beat
            out.append((now, now + length, chord_pitches(symbol)))
            now += length
    return out


def measuring_session(three_four):
    pages = THREE_FOUR_PAGES if three_four else FOUR_FOUR_PAGES
    return Session("measure.grs", 10, 100, {i: Page(text) for i, text in enumerate(pages.values())},
                   list(range(len(pages))), ["Style measures"], three_four=three_four), list(pages.values())


def clash_rate(notes, bass_channel, chord_channels, timeline, ticks_per_bar):
    """Share of bass notes outside the chord that sit a semitone from a chord
    tone or from a note the chord parts sound at that moment."""
    scale = ticks_per_bar / 48.0
    bass_notes = sorted(n for n in notes if n[2] == bass_channel)
    clashes = 0
    counted = 0
    for start, _, _, key in bass_notes:
        chord = next((c for c in timeline if c[0] * scale <= start < c[1] * scale), None)
        if chord is None:
            continue
        counted += 1
        sounding = {n[3] % 12 for n in notes if n[2] in chord_channels and n[0] <= start < n[1]}
        pc = key % 12
        if pc in chord[2] or pc in sounding:
            continue
        if any((pc + d) % 12 in chord[2] | sounding for d in (1, 11)):
            clashes += 1
    return clashes, counted


def drum_bars(style_path, bars=16):
    """The number of different bars (by key and step) the drum pattern plays
    over `bars` bars from the page start."""
    style = read_style(style_path)
    drum = style["patterns"][0]
    bar = style["bar"]
    seen = set()
    for b in range(bars):
        start = (b * bar) % max(drum["length"], 1)
        seen.add(tuple(sorted((k, p - start) for k, _, p, _ in drum["notes"] if start <= p < start + bar)))
    return len(seen)


def layer_registers(notes, style):
    """Median key of each playing chord layer ("a", "b", "c") in the render."""
    result = {}
    for index, track in enumerate(style["tracks"]):
        if track["mode"] == 0 or track["type"] not in (2, 3):
            continue
        keys = sorted(n[3] for n in notes if n[2] == channel_of_track(index))
        if keys:
            result.setdefault("-abc"[track["abc"]] if 0 <= track["abc"] <= 3 else "?", []).extend(keys)
    return {layer: sorted(keys)[len(keys) // 2] for layer, keys in result.items()}


def find_program():
    found = [p for pattern in (("build*", "grooveloom"), ("build*", "*", "grooveloom"))
             for p in glob.glob(os.path.join(ROOT, *pattern)) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def render(exe, config, data, number, session, target, mix=None):
    base = [exe, "--config-dir", config, "--data-dir", data, "--style", str(number), "--seed", "1"]
    ran = subprocess.run(base + ["-o", target, session], capture_output=True, text=True, timeout=600)
    if ran.returncode != 0 or not os.path.exists(target):
        return (ran.stderr.strip().splitlines() or ["?"])[-1]
    return None


def write_session(path, session):
    with open(path, "w", encoding="utf-8") as f:
        f.write(session.text())


SOUND_FONTS = ("/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
               "/usr/share/sounds/sf2/TimGM6mb.sf2")


def synthesize(midi_path, wav_path, sample_rate=44100):
    """Renders a MIDI file with the FluidSynth library and the sound font the
    program uses, without the program's peak normalisation (which brings
    every WAV it writes to the same peak and so hides the level of a part
    rendered alone), to a 16-bit WAV file."""
    import ctypes
    import mido
    import wave
    lib = ctypes.CDLL("libfluidsynth.so.3")
    lib.new_fluid_settings.restype = ctypes.c_void_p
    lib.new_fluid_synth.restype = ctypes.c_void_p
    lib.new_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.fluid_settings_setnum.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double]
    lib.fluid_settings_setint.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    for name in ("fluid_synth_sfload",):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    for name in ("fluid_synth_noteon", "fluid_synth_cc"):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int]
    for name in ("fluid_synth_noteoff", "fluid_synth_program_change", "fluid_synth_pitch_bend"):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.fluid_synth_write_s16.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.delete_fluid_synth.argtypes = [ctypes.c_void_p]
    lib.delete_fluid_settings.argtypes = [ctypes.c_void_p]
    font = next((f for f in SOUND_FONTS if os.path.exists(f)), None)
    if font is None:
        return False
    settings = lib.new_fluid_settings()
    lib.fluid_settings_setnum(settings, b"synth.sample-rate", float(sample_rate))
    lib.fluid_settings_setint(settings, b"synth.cpu-cores", 1)
    synth = lib.new_fluid_synth(settings)
    lib.fluid_synth_sfload(synth, font.encode(), 1)
    frames = bytearray()

    def render(count):
        while count > 0:
            chunk = min(count, 4096)
            buffer = (ctypes.c_int16 * (2 * chunk))()
            lib.fluid_synth_write_s16(synth, chunk, buffer, 0, 2, buffer, 1, 2)
            frames.extend(bytes(buffer))
            count -= chunk

    done = 0
    now = 0.0
    for message in mido.MidiFile(midi_path):
        now += message.time
        target = int(now * sample_rate)
        render(target - done)
        done = max(done, target)
        if message.type == "note_on":
            lib.fluid_synth_noteon(synth, message.channel, message.note, message.velocity)
        elif message.type == "note_off":
            lib.fluid_synth_noteoff(synth, message.channel, message.note)
        elif message.type == "control_change":
            lib.fluid_synth_cc(synth, message.channel, message.control, message.value)
        elif message.type == "program_change":
            lib.fluid_synth_program_change(synth, message.channel, message.program)
        elif message.type == "pitchwheel":
            lib.fluid_synth_pitch_bend(synth, message.channel, message.pitch + 8192)
    render(sample_rate)
    lib.delete_fluid_synth(synth)
    lib.delete_fluid_settings(settings)
    with wave.open(wav_path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(sample_rate)
        out.writeframes(bytes(frames))
    return True


def part_levels(exe, config, data, number, out, three_four):
    """RMS level in dB of drums, bass and chords, each played alone over the
    first measuring page and synthesized without normalisation."""
    levels = {}
    for part in ("Drums", "Bass", "Chords"):
        mix = {f"vol{p}": ("0.8" if p == part else "0") for p in ("Drums", "Bass", "Chords")}
        session, _ = measuring_session(three_four)
        session.mix = mix
        session.pages = {0: session.pages[0]}
        session.slots = [0]
        path = os.path.join(out, f"{number:03d}-{part}.grs")
        write_session(path, session)
        midi = os.path.join(out, f"{number:03d}-{part}.mid")
        wav = os.path.join(out, f"{number:03d}-{part}.wav")
        if render(exe, config, data, number, path, midi) or not synthesize(midi, wav):
            return None
        levels[part] = decibels(audio_levels(wav)[1])
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("numbers", nargs="*", type=int, help="style numbers (all when none)")
    parser.add_argument("--exe", help="the grooveloom program (default: the newest build*/grooveloom or build*/*/grooveloom)")
    parser.add_argument("--out", help="folder for the renders (default: a temporary folder)")
    parser.add_argument("--no-wav", action="store_true", help="skip the audio render")
    parser.add_argument("--levels", action="store_true",
                        help="also render drums, bass and chords alone and compare their levels (slow)")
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
    write_session(session, Session("test.grs", 10, 120, {0: Page(TEST_PROGRESSION)}, [0], ["Style check"]))
    measure_sessions = {}
    for three_four in (False, True):
        path = os.path.join(out, f"measure-{'34' if three_four else '44'}.grs")
        made, pages = measuring_session(three_four)
        write_session(path, made)
        measure_sessions[three_four] = (path, chord_timeline(pages, three_four))

    files = sorted(glob.glob(os.path.join(data, "Styles", "*.gms")))
    styles = {int(os.path.basename(p)[:-4]): p for p in files if os.path.basename(p)[:-4].isdigit()}
    numbers = args.numbers or sorted(styles)
    header = f"{'no':>3} {'style':<22} {'metre':<8} {'bpm':>3}  {'notes per track':<27}" \
             f" {'bass':>7} {'chords':>7} {'rms dB':>6} {'clash':>5} {'bars':>4} {'gap':<12} {'levels':>17}  result"
    print(header)
    print("-" * len(header))
    failures = 0
    summary = {"clash": {}, "bars": {}, "gap": {}, "spread": {}}
    for number in numbers:
        style = read_style(styles[number])
        band = style["category"] != 7
        problems = []
        midi = os.path.join(out, f"{number:03d}.mid")
        wav = os.path.join(out, f"{number:03d}.wav")
        failed = render(exe, config, data, number, session, midi)
        if failed:
            problems.append("MIDI export failed: " + failed)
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
        rms_text = "-"
        if not args.no_wav and not problems:
            failed = render(exe, config, data, number, session, wav)
            if failed:
                problems.append("WAV export failed: " + failed)
            else:
                peak, rms = audio_levels(wav)
                rms_text = f"{decibels(rms):6.1f}"
                if peak >= 0.999:
                    problems.append("the render clips")
                if rms <= 0.0:
                    problems.append("the render is silent")

        # The measures: wrong bass notes, phrase length, room between layers, balance.
        three_four = style["bar"] == 3 * style["spb"]
        clash_text = bars_text = gap_text = levels_text = "-"
        bass_index = next((i for i, t in enumerate(style["tracks"]) if t["type"] == 1 and t["mode"]), None)
        if bass_index is not None and band:
            path, timeline = measure_sessions[three_four]
            measured = os.path.join(out, f"{number:03d}-measure.mid")
            failed = render(exe, config, data, number, path, measured)
            if failed:
                problems.append("measuring export failed: " + failed)
            else:
                import mido
                ticks_per_bar = mido.MidiFile(measured).ticks_per_beat * (3 if three_four else 4)
                played = midi_notes(measured)
                chord_channels = {channel_of_track(i) for i, t in enumerate(style["tracks"])
                                  if t["mode"] and t["type"] in (2, 3)}
                clashes, counted = clash_rate(played, channel_of_track(bass_index), chord_channels, timeline,
                                              ticks_per_bar)
                rate = 100.0 * clashes / max(counted, 1)
                summary["clash"][number] = rate
                clash_text = f"{rate:5.1f}"
                if rate > 3.0:
                    problems.append(f"{clashes} of {counted} bass notes clash with the chord")
                registers = layer_registers(played, style)
                if len(registers) >= 2:
                    values = sorted(registers.values())
                    gap = min(b - a for a, b in zip(values, values[1:]))
                    summary["gap"][number] = gap
                    gap_text = f"{gap:3d} " + "/".join(str(registers.get(k, "-")) for k in "abc")
                    if gap < 7:
                        problems.append(f"chord layers {gap} semitones apart")
        if band:
            summary["bars"][number] = drum_bars(styles[number])
            bars_text = f"{summary['bars'][number]:4d}"
        if args.levels and band and bass_index is not None:
            levels = part_levels(exe, config, data, number, out, three_four)
            if levels is None:
                problems.append("a part render failed")
            else:
                # A style that leans on purpose is balanced between bass and chords only.
                compared = [v for p, v in levels.items() if not (p == "Drums" and number in LEANING)]
                spread = max(compared) - min(compared)
                summary["spread"][number] = spread
                levels_text = "/".join(f"{levels[p]:.1f}" for p in ("Drums", "Bass", "Chords"))
                if spread > 4.0:
                    problems.append(f"parts {spread:.1f} dB apart (drums/bass/chords {levels_text})")
        if args.png and notes:
            write_png(os.path.join(out, f"{number:03d}.png"), notes)
        span = lambda keys: f"{min(keys)}-{max(keys)}" if keys else "-"
        print(f"{number:>3} {style['name'][:22]:<22} {metre(style):<8} {style['bpm']:>3}  "
              f"{' '.join(f'{c:>3}' for c in counts):<27} {span(bass_range):>7} {span(chord_range):>7} "
              f"{rms_text:>6} {clash_text:>5} {bars_text:>4} {gap_text:<12} {levels_text:>17}  "
              f"{'ok' if not problems else 'FAIL: ' + '; '.join(problems)}")
        failures += bool(problems)

    median = lambda values: sorted(values)[len(values) // 2] if values else 0
    print(f"\nclash: {sum(v > 3.0 for v in summary['clash'].values())} of {len(summary['clash'])} band styles"
          f" above 3 %, worst {max(summary['clash'].values(), default=0):.1f} %")
    print(f"drum bars in 16: median {median(list(summary['bars'].values()))},"
          f" {sum(v >= 4 for v in summary['bars'].values())} of {len(summary['bars'])} styles with 4 or more")
    print(f"closest chord layers: median {median(list(summary['gap'].values()))} semitones,"
          f" {sum(v < 7 for v in summary['gap'].values())} of {len(summary['gap'])} styles closer than 7")
    if summary["spread"]:
        print(f"part levels: {sum(v > 4.0 for v in summary['spread'].values())} of {len(summary['spread'])}"
              f" styles with parts more than 4 dB apart, median spread"
              f" {median(list(summary['spread'].values())):.1f} dB")
    if summary["bars"] and median(list(summary["bars"].values())) < 4:
        print("FAIL: the median style plays fewer than 4 different drum bars in 16")
        failures += 1
    print(f"\n{len(numbers)} styles, {failures} failed; renders in {out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

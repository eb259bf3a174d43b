"""Small building blocks for writing Grooveloom style files from code.

A style is written as a few short pattern descriptions (drum grids, bass
note lists, chord parts) and turned into the tagged text form that the
program reads and writes, byte for byte as its own style writer would
produce it, so that loading and saving a shipped style changes nothing.

Pattern notes of bass and chord parts are written against C major:
48 = C, 52 = E, 55 = G, 57 = A, 60 = C above.  Voiced chord parts use key 60
for the whole chord and 72 + n for voice n of the track's spread voicing.
"""

# Velocity letters used in drum grids, from loudest to softest.
VELOCITY = {
    "X": 124, "x": 108, "o": 92, "v": 76, "u": 62, "g": 46, "q": 32,
}

# General MIDI percussion keys under short names.
KIT = {
    "k": 36, "k2": 35, "s": 38, "s2": 40, "ss": 37, "cl": 39, "h": 42, "ph": 44,
    "oh": 46, "rd": 51, "bl": 53, "r2": 59, "cr": 49, "tl": 45, "tm": 47, "th": 50,
    "tf": 41, "tb": 54, "cb": 56, "bh": 60, "bo": 61, "cm": 62, "co": 63, "cg": 64,
    "ti": 65, "tl2": 66, "ag": 67, "ag2": 68, "ca": 69, "mr": 70, "gs": 73, "gl": 74,
    "cv": 75, "wh": 76, "wl": 77, "trm": 80, "tro": 81, "vs": 58,
}

CATEGORY = {"Pop": 0, "Rock": 1, "Jazz+Blues": 2, "Synth": 3, "Country": 4, "World": 5, "Extra": 6, "Training": 7}


def real_text(value):
    """The real-number text form of the tagged text format: four significant
    digits in the usual range, trailing zeros dropped."""
    if value == 0:
        return "0"
    magnitude = abs(value)
    for low, high, places in ((100, 1000, 1), (10, 100, 2), (1, 10, 3), (0.1, 1, 4), (0.01, 0.1, 5)):
        if low <= magnitude < high:
            text = f"{value:.{places}f}".rstrip("0").rstrip(".")
            return text
    raise ValueError(f"length {value} is outside the range a pattern needs")


class Note:
    def __init__(self, key, vel, pos, length=1.0):
        self.key, self.vel, self.pos, self.len = int(key), int(vel), int(pos), float(length)

    def line(self):
        return f"{self.key};{self.vel};{self.pos};{real_text(self.len)}"


def grid(length, *lines, drum_len=0.5):
    """Drum notes from grid lines: pairs of (kit name or key, text) where each
    character of the text is one step: a velocity letter, or "." for rest.
    Blanks and "|" only help the eye.  Notes come out sorted by step, then in
    line order, so the first note of a key is its earliest one (the drum break
    takes the first kick and hi-hat it finds)."""
    found = []
    for order, (name, text) in enumerate(lines):
        key = KIT[name] if isinstance(name, str) else name
        steps = [c for c in text if c not in " |"]
        if len(steps) != length:
            raise ValueError(f"grid line {name!r} has {len(steps)} steps, expected {length}")
        for pos, c in enumerate(steps):
            if c == ".":
                continue
            found.append((pos, order, Note(key, VELOCITY[c], pos, drum_len)))
    found.sort(key=lambda item: (item[0], item[1]))
    return [n for _, _, n in found]


def notes(text):
    """Notes from "pos key vel len, pos key vel len, ..."; a group of keys
    joined by "+" (60+64+67) sounds together."""
    result = []
    for item in text.split(","):
        item = item.strip()
        if not item:
            continue
        parts = item.split()
        if len(parts) != 4:
            raise ValueError(f"note {item!r} needs pos key vel len")
        pos, keys, vel, length = parts
        for key in keys.split("+"):
            result.append(Note(int(key), int(vel), int(pos), float(length)))
    return result


# Bass keys whose bending always lands on a chord tone: the root, the third
# (minor, sus4 or sus2 as the chord asks), the fifth (flat or sharp as the
# chord asks) and the sixth (the seventh under seventh chords).  Any other key
# keeps its pitch over every chord: a B written as a lead-in to C sounds as a
# major seventh under C7 and Cm, a semitone from the chord, and is left out.
SAFE_BASS_PITCHES = (0, 4, 7, 9)


def walk(spb, shapes, vels=(100, 86, 94, 88), legato=0.9):
    """A walking line: one bar per shape, one key per beat."""
    items = []
    for bar, shape in enumerate(shapes):
        for beat, key in enumerate(shape):
            vel = vels[beat % len(vels)] - (2 if bar % 2 else 0)
            items.append(f"{(bar * len(shape) + beat) * spb} {key} {vel} {spb * legato:g}")
    return ", ".join(items)


def shift(note_list, steps):
    """The same notes moved by a number of steps (to build longer patterns)."""
    return [Note(n.key, n.vel, n.pos + steps, n.len) for n in note_list]


class Track:
    def __init__(self, type, mode, prog=0, vol=100, pan=-1, key=0, fillBassNotes=None, fillSusNotes=1,
                 fillEmptyChords=0, abc=0, breakLength=0, breakVolume=100, susVolume=100, length=16,
                 strumHeight=0, notes=()):
        self.type, self.mode, self.prog, self.vol, self.pan, self.key = type, mode, prog, vol, pan, key
        self.fillBassNotes = (1 if type == 1 else 0) if fillBassNotes is None else fillBassNotes
        self.fillSusNotes, self.fillEmptyChords = fillSusNotes, fillEmptyChords
        # The loader gives a track without a layer the one its mode implies;
        # writing that layer keeps a load and save of the file unchanged.
        self.abc = abc if abc else {1: 2, 2: 3, 3: 1, 4: 1}.get(mode, 0)
        self.breakLength, self.breakVolume, self.susVolume = breakLength, breakVolume, susVolume
        self.length, self.strumHeight, self.notes = length, strumHeight, list(notes)

    def lines(self):
        if self.type == 3 and self.strumHeight < spread_needed(self):
            raise ValueError(f"voiced part names voice {spread_needed(self) - 1} beyond its spread {self.strumHeight}")
        out = ["<tracks>"]
        for name in ("type", "mode", "prog", "vol", "pan", "key", "fillBassNotes", "fillSusNotes",
                     "fillEmptyChords", "abc", "breakLength", "breakVolume", "susVolume"):
            out.append(f"{name}={getattr(self, name)}")
        out += ["<arp>", f"length={self.length}", f"strumHeight={self.strumHeight}"]
        out += [n.line() for n in self.notes]
        out += ["</arp>", "</tracks>"]
        return out


def silent():
    """An unused track slot."""
    return Track(1, 0)


def drums(length, *lines, vol=100):
    return Track(0, 1, 0, vol, 50, length=length, notes=grid(length, *lines))


def bass(prog, length, text, vol=100, pan=50, key=-12, **kw):
    track = Track(1, 1, prog, vol, pan, key, length=length, notes=notes(text), **kw)
    wrong = sorted({n.key for n in track.notes if n.key % 12 not in SAFE_BASS_PITCHES})
    if wrong:
        raise ValueError(f"bass keys {wrong} keep their pitch under every chord and clash with some")
    return track


def pad(prog, bar, vol=60, pan=30, vel=70, mode=3, keys="60", **kw):
    """Layer [a]: the whole chord held through each chord (Hit), or only
    re-struck when the chord really changes (Inf)."""
    text = ", ".join(f"0 {k} {vel} {bar}" for k in keys.split("+"))
    kind = 3 if keys == "60" else 2
    return Track(kind, mode, prog, vol, pan, abc=1, length=bar, notes=notes(text), **kw)


def comp(prog, length, text, vol=75, pan=62, voiced=True, **kw):
    """Layer [b]: rhythmic chord hits; voiced parts use 60 (whole chord) or
    72 + n, mapped parts any C-major keys from 60 up."""
    kind = 3 if voiced else 2
    return Track(kind, 1, prog, vol, pan, abc=2, length=length, notes=notes(text), **kw)


def arp(prog, length, height, text, vol=65, pan=75, mode=2, voiced=True, **kw):
    """Layer [c]: an arpeggio or fill over the spread voicing (72 + n)."""
    kind = 3 if voiced else 2
    track = Track(kind, mode, prog, vol, pan, abc=3, length=length, notes=notes(text), **kw)
    # The spread is at least as wide as the highest voice the part names.
    track.strumHeight = max(height, spread_needed(track)) if voiced else 0
    return track


def spread_needed(track):
    """The spread a voiced part needs so that every voice it names exists."""
    voices = [n.key - 72 for n in track.notes if n.key >= 72]
    return max(voices) + 1 if voices else 0


class Style:
    def __init__(self, number, name, category, bpm, stepsPerBeat=4, beats=4, autoCymbal=8, globalVol=100):
        self.number, self.name, self.category, self.bpm = number, name, CATEGORY[category], bpm
        self.stepsPerBeat, self.stepsPerBar = stepsPerBeat, stepsPerBeat * beats
        self.autoCymbal, self.globalVol = autoCymbal, globalVol
        self.tracks = []

    def add(self, *tracks):
        self.tracks += tracks
        return self

    def text(self):
        tracks = list(self.tracks)
        while len(tracks) < 7:
            tracks.append(silent())
        if len(tracks) != 7:
            raise ValueError(f"{self.name}: {len(tracks)} tracks")
        out = ["<Grooveloom Style File>", "fileVersion=1", f"name={self.name}", f"bpm={self.bpm}",
               f"stepsPerBeat={self.stepsPerBeat}", f"stepsPerBar={self.stepsPerBar}",
               f"globalVol={self.globalVol}", f"autoCymbal_nthBar={self.autoCymbal}", f"category={self.category}"]
        for t in tracks:
            try:
                out += t.lines()
            except ValueError as error:
                raise ValueError(f"{self.name}: {error}") from None
        out.append("</Grooveloom Style File>")
        return "\n".join(out) + "\n"

    def file_name(self):
        return f"{self.number:03d}.gms"

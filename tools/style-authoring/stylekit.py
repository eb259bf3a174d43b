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


def drums(length, *lines, vol=100, fill="style", fill_beats=None):
    """A drum groove of one or two bars.  Band styles turn it into a
    four-bar phrase (see phrase_drums); fill names the fill before the phrase
    turns: "toms", "snare", "perc", None for none, "style" for the usual one
    of the style's category."""
    track = Track(0, 1, 0, vol, 50, length=length, notes=grid(length, *lines))
    track.fill, track.fill_beats = fill, fill_beats
    return track


# The fill a category plays unless a style asks for another.
CATEGORY_FILL = {0: "toms", 1: "toms", 2: "snare", 3: "snare", 4: "toms", 5: "perc", 6: "snare", 7: None}

# Velocity of each bar of a phrase against the groove: the phrase opens
# firmly, settles, lifts into the turn.
PHRASE_SHAPE = (1.0, 0.92, 0.97, 1.0)

KICKS, SNARES, CLOSED_HATS, RIDES = (35, 36), (37, 38, 40, 39), (42, 44), (51, 53, 59)


def _scaled(vel, factor):
    return max(1, min(127, round(vel * factor)))


def _fill_notes(kind, start, window, spb, kit):
    """The fill figure in [start, start + window): toms falling from high to
    floor, a snare run, or a timbale and conga run, growing louder."""
    per_beat = {2: 1, 3: 1, 4: 1 if window <= spb else 2, 6: 2, 8: 2 if window <= spb else 4}.get(spb, 1)
    steps = list(range(start, start + window, per_beat))
    if kind == "toms":
        voices = [50, 50, 48, 47, 45, 45, 43, 41]
    elif kind == "perc":
        voices = [65, 65, 66, 66, 62, 63, 64, 64] if 65 in kit or 66 in kit else [62, 62, 63, 63, 64, 64, 64, 64]
    else:
        snare = next((k for k in (38, 40, 37) if k in kit), 38)
        voices = [snare] * 8
    out = []
    for i, step in enumerate(steps):
        voice = voices[i * len(voices) // len(steps)]
        vel = 72 + (44 * i) // max(len(steps) - 1, 1)
        out.append(Note(voice, vel, step, 0.5))
    kick = next((k for k in KICKS if k in kit), 36)
    out.append(Note(kick, 104, steps[-1], 0.5))
    return out


def phrase_drums(track, bar, spb, bpm, category):
    """Four bars from a one- or two-bar groove: the groove, a bar with a kick
    pushed to the last off-beat, a bar with an open hi-hat or a ghost note,
    and a bar that ends in a fill; the bars are shaped in loudness."""
    kind = CATEGORY_FILL.get(category) if track.fill == "style" else track.fill
    groove_bars = track.length // bar
    if kind is None or groove_bars not in (1, 2) or track.length % bar:
        return
    kit = {n.key for n in track.notes}
    by_bar = [[n for n in track.notes if b * bar <= n.pos < (b + 1) * bar] for b in range(groove_bars)]
    if groove_bars == 2 and [(n.key, n.vel, n.pos + bar) for n in by_bar[0]] == \
            [(n.key, n.vel, n.pos) for n in by_bar[1]]:
        groove_bars, by_bar = 1, by_bar[:1]
    bars = []
    for b in range(4):
        source = by_bar[b % groove_bars]
        bars.append([Note(n.key, n.vel, n.pos - (b % groove_bars) * bar, n.len) for n in source])
    offbeat = bar - max(spb // 2, 1)
    kick = next((k for k in KICKS if k in kit), None)
    snare = next((k for k in SNARES if k in kit), None)

    def has(notes_, key, pos):
        return any(n.key == key and n.pos == pos for n in notes_)

    def push_kick(notes_):
        if kick is not None and not has(notes_, kick, offbeat):
            notes_.append(Note(kick, VELOCITY["v"], offbeat, 0.5))
        elif snare is not None:
            notes_.append(Note(snare, VELOCITY["q"], offbeat - 1 if offbeat > 0 else bar - 1, 0.5))

    def open_hat(notes_):
        hats = [n for n in notes_ if n.key in CLOSED_HATS and n.pos >= bar - spb]
        if hats and not any(n.key == 46 and n.pos >= bar - spb for n in notes_):
            last = hats[-1]
            notes_.remove(last)
            notes_.append(Note(46, max(last.vel, VELOCITY["o"]), last.pos, last.len))
        elif snare is not None and not has(notes_, snare, bar - spb - 1):
            notes_.append(Note(snare, VELOCITY["g"], bar - spb - 1, 0.5))
        elif kick is not None:
            notes_.append(Note(kick, VELOCITY["u"], bar - spb - 1, 0.5))

    if groove_bars == 1:
        push_kick(bars[1])
        open_hat(bars[2])
    else:
        open_hat(bars[2])
        push_kick(bars[2])
    window = (track.fill_beats or (1 if bpm < 100 or bar <= 3 * spb else 2)) * spb
    track.fill_window = window
    fill_start = bar - window
    bars[3] = [n for n in bars[3] if n.pos < fill_start] + _fill_notes(kind, fill_start, window, spb, kit)
    out = []
    for b, notes_ in enumerate(bars):
        shaped = [Note(n.key, _scaled(n.vel, PHRASE_SHAPE[b]), n.pos + b * bar, n.len) for n in notes_]
        if b == 0:
            shaped = [Note(n.key, min(127, n.vel + 6), n.pos, n.len) if n.pos == 0 else n for n in shaped]
        out += sorted(shaped, key=lambda n: n.pos)
    track.notes, track.length = out, 4 * bar


def phrase_bass(track, bar, spb):
    """A one- or two-bar bass line as four bars whose last beat climbs from
    the fifth to the sixth (the seventh under seventh chords) into the next
    phrase, shaped in loudness like the drums."""
    groove_bars = track.length // bar
    if groove_bars not in (1, 2) or track.length % bar:
        return
    out = []
    for b in range(4):
        source = [n for n in track.notes if (b % groove_bars) * bar <= n.pos < (b % groove_bars + 1) * bar]
        notes_ = [Note(n.key, _scaled(n.vel, PHRASE_SHAPE[b]), n.pos - (b % groove_bars) * bar + b * bar, n.len)
                  for n in source]
        if b == 3:
            turn = 4 * bar - spb
            notes_ = [n for n in notes_ if n.pos < turn]
            for n in notes_:
                n.len = min(n.len, turn - n.pos)
            # The walk-up stays in the octave the line is in: G A into C from
            # below, or from the fifth above.
            low = not notes_ or notes_[-1].key <= 52
            fifth, sixth = (43, 45) if low else (55, 57)
            half = max(spb // 2, 1)
            notes_ += [Note(fifth, 90, turn, half * 0.9), Note(sixth, 96, turn + half, (spb - half) * 0.9)] \
                if half < spb else [Note(sixth, 94, turn, spb * 0.9)]
        out += notes_
    track.notes, track.length = out, 4 * bar


def phrase_comp(track, bar, spb, window):
    """A one- or two-bar comp as four bars whose last bar answers the drum
    fill: the hits under the fill give way to a stab where the fill starts
    and a short push on the bar's last off-beat (or, where the groove
    already plays those two, one chord held under the fill), on the part's
    own voicing;
    the bars are shaped in loudness like the drums."""
    groove_bars = track.length // bar
    if groove_bars not in (1, 2) or track.length % bar or not track.notes:
        return
    fill_start, half = bar - window, max(spb // 2, 1)
    out = []
    for b in range(4):
        offset = (b % groove_bars) * bar
        source = [Note(n.key, n.vel, n.pos - offset, n.len) for n in track.notes if offset <= n.pos < offset + bar]
        if b == 3:
            before = [n for n in source if n.pos < fill_start]
            for n in before:
                n.len = min(n.len, fill_start - n.pos)
            # The stab takes the voicing the bar last played (or its first).
            shape = before or source
            last = max(n.pos for n in shape) if before else min(n.pos for n in shape)
            chord = [n for n in shape if n.pos == last]
            vel = max(n.vel for n in chord)
            stabs = [(fill_start, min(127, vel + 8), min(window - half, spb) * 0.9), (bar - half, vel, half * 0.9)]
            if {n.pos for n in source if n.pos >= fill_start} == {pos for pos, _, _ in stabs}:
                # The groove already plays that figure: hold one chord under the fill instead.
                stabs = [(fill_start, min(127, vel + 8), window * 0.9)]
            source = before + [Note(n.key, v, pos, length) for pos, v, length in stabs for n in chord]
        out += [Note(n.key, _scaled(n.vel, PHRASE_SHAPE[b]), n.pos + b * bar, n.len)
                for n in sorted(source, key=lambda n: n.pos)]
    track.notes, track.length = out, 4 * bar


def bass(prog, length, text, vol=100, pan=50, key=-12, **kw):
    track = Track(1, 1, prog, vol, pan, key, length=length, notes=notes(text), **kw)
    wrong = sorted({n.key for n in track.notes if n.key % 12 not in SAFE_BASS_PITCHES})
    if wrong:
        raise ValueError(f"bass keys {wrong} keep their pitch under every chord and clash with some")
    return track


def pad(prog, bar, vol=60, pan=30, vel=70, mode=3, keys="open", key=None, **kw):
    """Layer [a]: the chord held through each chord (Hit), or only re-struck
    when the chord really changes (Inf).  By default an open voicing (every
    other voice of a five-voice spread) an octave above the comp, so that the
    pad does not double the comp's voicing; "60" holds the whole chord, other
    keys are C-major notes bent to the chord."""
    if keys == "open":
        text = ", ".join(f"0 {k} {vel} {bar}" for k in (72, 74, 76))
        track = Track(3, mode, prog, vol, pan, 12 if key is None else key, abc=1, length=bar, notes=notes(text),
                      strumHeight=5, **kw)
        return track
    text = ", ".join(f"0 {k} {vel} {bar}" for k in keys.split("+"))
    kind = 3 if keys == "60" else 2
    return Track(kind, mode, prog, vol, pan, 0 if key is None else key, abc=1, length=bar, notes=notes(text), **kw)


# Mapped triads and thirds-and-fifths moved in parallel become the same hits
# on voices of a three-voice spread: the renderer keeps that spread in one
# register, so each change moves the voices by the smallest step.
VOICE_LED = {(60, 64, 67): (72, 73, 74), (64, 67, 72): (72, 73, 74), (60, 64, 67, 72): (72, 73, 74, 75),
             (64, 67): (73, 74)}


def voice_led(note_list):
    """The notes as voice keys when every chord of the part is a plain triad
    or third and fifth, else None."""
    groups = {}
    for n in note_list:
        groups.setdefault(n.pos, []).append(n)
    out = []
    for pos in sorted(groups):
        keys = tuple(sorted(n.key for n in groups[pos]))
        if keys not in VOICE_LED:
            return None
        first = groups[pos][0]
        out += [Note(k, first.vel, pos, first.len) for k in VOICE_LED[keys]]
    return out


def comp(prog, length, text, vol=75, pan=62, voiced=True, **kw):
    """Layer [b]: rhythmic chord hits; voiced parts use 60 (whole chord) or
    72 + n, mapped parts any C-major keys from 60 up (plain parallel triads
    are turned into voice-led hits)."""
    note_list = notes(text)
    if not voiced:
        led = voice_led(note_list)
        if led is not None:
            voiced, note_list = True, led
            kw.setdefault("strumHeight", max(n.key for n in led) - 71)
    kind = 3 if voiced else 2
    return Track(kind, 1, prog, vol, pan, abc=2, length=length, notes=note_list, **kw)


def arp(prog, length, height, text, vol=65, pan=75, mode=2, voiced=True, fixed=False, **kw):
    """Layer [c]: an arpeggio or fill over the spread voicing (72 + n)."""
    kind = 3 if voiced else 2
    track = Track(kind, mode, prog, vol, pan, abc=3, length=length, notes=notes(text), **kw)
    # The spread is at least as wide as the highest voice the part names.
    track.strumHeight = max(height, spread_needed(track)) if voiced else 0
    # A part whose register is part of its idiom (swing guitar shells) says
    # so with fixed; any other part is placed around the pad and the comp.
    track.fixed_register = fixed
    return track


def spread_needed(track):
    """The spread a voiced part needs so that every voice it names exists."""
    voices = [n.key - 72 for n in track.notes if n.key >= 72]
    return max(voices) + 1 if voices else 0


# Chord types the register estimate meets (type index: intervals as the
# renderer voices them, rootless where the type has a rootless spelling;
# triads carry their octave).
_TYPE_TONES = {
    0: (0, 4, 7, 12), 1: (0, 3, 7, 12), 4: (0, 4, 7, 10), 5: (0, 3, 7, 10), 6: (0, 4, 7, 11), 8: (0, 3, 7, 9),
    9: (0, 5, 7, 12), 14: (0, 3, 6, 10), 15: (0, 3, 6, 9), 24: (1, 4, 7, 10), 26: (3, 4, 8, 10),
    29: (2, 4, 7, 10), 30: (2, 3, 7, 10), 35: (2, 4, 9, 10),
}
# The progressions the library's content test measures registers over:
# (root, type, beats), pop, blues, minor and jazz changes in 4/4, a waltz in 3/4.
_MEASURE_44 = (
    (0, 0, 4), (7, 0, 4), (9, 1, 4), (5, 0, 4), (2, 5, 2), (7, 4, 2), (0, 0, 8), (0, 4, 4), (5, 4, 4), (9, 4, 2),
    (2, 5, 2), (0, 30, 4), (5, 5, 4), (0, 5, 8), (2, 14, 2), (7, 26, 2), (4, 14, 4), (9, 24, 4), (2, 5, 4),
    (11, 14, 4), (2, 29, 4), (7, 9, 2), (7, 35, 2), (0, 6, 4), (3, 15, 4), (0, 0, 4))
_MEASURE_34 = (
    (7, 0, 6), (0, 0, 3), (4, 1, 3), (9, 4, 3), (2, 4, 6), (5, 6, 3), (9, 14, 3), (2, 24, 3), (7, 5, 3), (0, 4, 3),
    (5, 0, 3), (10, 8, 3), (1, 15, 3), (0, 4, 3))


def _invert(voicing, steps):
    v = list(voicing)
    for _ in range(abs(steps)):
        p = v[-1] + 1 if steps > 0 else v[0] - 1
        while not any((p - x) % 12 == 0 for x in v):
            p += 1 if steps > 0 else -1
        v = v[1:] + [p] if steps > 0 else [p] + v[:-1]
    return v


def _voicings(root, kind, height):
    """The whole-chord voicing and the spread of `height` voices for a chord,
    placed as the renderer places them, with the register offset added."""
    base = [root + t for t in _TYPE_TONES[kind]]
    top_down = not (kind < 20 and kind not in (11, 13, 16, 17))
    whole = list(base)
    spread = list(base)
    while len(spread) < 10:
        p = spread[-1] + 1
        while not any((p - x) % 12 == 0 for x in spread):
            p += 1
        spread.append(p)
    if top_down:
        while whole[-1] > -3:
            whole = _invert(whole, -1)
        while height and spread[height - 1] > -3:
            spread = _invert(spread, -1)
    else:
        while whole[-1] < 30:
            whole = _invert(whole, 1)
        while height and spread[height - 1] < 30:
            spread = _invert(spread, 1)
    offset = 72 if top_down else 36
    return [x + offset for x in whole], [x + offset for x in spread]


def estimated_keys(track, three_four=False, steps_per_beat=4):
    """The keys a chord part plays over the measuring progression, sorted,
    the way the renderer places them (voices in one register, whole chords
    below the octave 30 above C, mapped notes moved to the root)."""
    keys = []
    by_pos = {}
    for n in track.notes:
        if n.key >= 60:
            by_pos.setdefault(n.pos, []).append(n)
    step = 0
    for root, kind, beats in _MEASURE_34 if three_four else _MEASURE_44:
        whole, spread = _voicings(root, kind, track.strumHeight if track.type == 3 else 0)
        minor = kind in (1, 5, 8, 14, 15, 30)
        signed = root if root < 4 else root - 12
        for s in range(beats * steps_per_beat):
            if track.mode in (1, 2):
                struck = by_pos.get((step + s) % max(track.length, 1), [])
                if track.mode == 2 and s == 0 and not struck:
                    struck = by_pos.get(0, [])
            else:
                struck = by_pos.get(0, []) if s == 0 else []
            for n in struck:
                if track.type == 3 and n.key == 60:
                    keys += whole
                elif track.type == 3:
                    if n.key - 72 < len(spread):
                        keys.append(spread[n.key - 72])
                else:
                    keys.append(n.key - (1 if minor and n.key % 12 == 4 else 0) + signed)
        step += beats * steps_per_beat
    out = []
    for k in keys:
        k += track.key
        while k < 28:
            k += 12
        out.append(k)
    return sorted(out)


def estimated_register(track, lowest=False, three_four=False, steps_per_beat=4):
    """The median key (or with lowest, the lowest key) of estimated_keys."""
    keys = estimated_keys(track, three_four, steps_per_beat)
    if not keys:
        return None
    return keys[0] if lowest else keys[len(keys) // 2]


def is_guitar(prog):
    return 24 <= prog <= 31


# Where each instrument of the chord layers sounds well: the range its
# median key may take.  Guitars stay around E3 to E4.
SWEET_SPOT = {
    0: (53, 84), 4: (52, 76), 7: (50, 76), 10: (72, 96), 11: (55, 79), 16: (48, 80), 17: (48, 80),
    18: (48, 80), 19: (48, 80), 21: (53, 76), 22: (60, 80), 40: (62, 86), 45: (50, 79), 46: (48, 84),
    48: (50, 80), 49: (50, 80), 52: (52, 76), 56: (58, 80), 60: (50, 74), 61: (52, 79), 62: (48, 80),
    65: (52, 76), 71: (55, 81), 72: (74, 96), 73: (62, 84), 80: (55, 86), 81: (55, 86), 89: (50, 80),
    90: (50, 80), 91: (50, 80), 95: (50, 80), 105: (55, 76), 110: (58, 82),
}
GUITAR_SPOT = (52, 63)

# Layers are placed with this much room between median keys: two semitones
# more than the library's content test and the style check ask, for the
# chords and rhythms a page meets beyond the measured ones.
LAYER_ROOM = 9


def _placements(track, metre):
    """(key, spread, cost) choices for a chord layer: octave shifts, and for
    voiced parts a wider spread under the same voices (each extra voice moves
    the part one chord tone down); cost counts the changes."""
    low, high = GUITAR_SPOT if is_guitar(track.prog) else SWEET_SPOT.get(track.prog, (48, 84))
    written_key, written_height = track.key, track.strumHeight
    voices = track.type == 3 and written_height > 0 and any(n.key >= 72 for n in track.notes)
    top_written = max(n.key for n in track.notes) if track.type == 2 else 0
    found = []
    for extra in range(0, 11 - written_height) if voices else (0,):
        track.key, track.strumHeight = 0, written_height + extra
        keys = estimated_keys(track, *metre)
        if not keys:
            continue
        centre = keys[len(keys) // 2]
        for shift in (-12, 0, 12, 24):
            # Nothing below G2 (it muddies the bass; a guitar may reach its low
            # E), nothing above C7; mapped notes are written no higher than C6
            # above the track's key.
            if keys[0] + shift < (40 if is_guitar(track.prog) else 43) or keys[-1] + shift > 96 \
                    or top_written + shift > 84:
                continue
            if not low <= centre + shift <= high:
                continue
            found.append((shift, written_height + extra, centre + shift,
                          extra + (shift != written_key) * 2))
    track.key, track.strumHeight = written_key, written_height
    return found


def place_layers(tracks, three_four, steps_per_beat):
    """Gives the pad, the comp and the arpeggio registers of their own:
    every layer LAYER_ROOM from the others, the pad above the comp, each in
    its instrument's sweet spot, with the fewest changes (the arpeggio moves
    first, the pad and the comp only when it cannot find room)."""
    layer = {t.abc: t for t in tracks if t.type in (2, 3) and t.mode != 0}
    if len(layer) < 2:
        return
    metre = (three_four, steps_per_beat)
    weight = {1: 5, 2: 5, 3: 1}
    choices = {}
    for abc, track in layer.items():
        if getattr(track, "fixed_register", False):
            keys = estimated_keys(track, *metre)
            choices[abc] = [(track.key, track.strumHeight, keys[len(keys) // 2], 0)]
        else:
            choices[abc] = _placements(track, metre) or \
                [(track.key, track.strumHeight, estimated_register(track, False, *metre), 0)]
    best = None
    order = sorted(layer)

    def search(index, chosen):
        nonlocal best
        if index == len(order):
            centres = [c[2] for c in chosen.values()]
            room = min(abs(a - b) for i, a in enumerate(centres) for b in centres[i + 1:])
            if 1 in chosen and 2 in chosen and layer[1].type == 3 and chosen[1][2] < chosen[2][2] + LAYER_ROOM:
                room = min(room, chosen[1][2] - chosen[2][2])
            cost = sum(weight[abc] * c[3] for abc, c in chosen.items())
            rank = (min(room, LAYER_ROOM), -cost, room)
            if best is None or rank > best[0]:
                best = (rank, dict(chosen))
            return
        abc = order[index]
        for choice in choices[abc]:
            chosen[abc] = choice
            search(index + 1, chosen)
        del chosen[abc]

    search(0, {})
    for abc, (key, height, _, _) in best[1].items():
        layer[abc].key, layer[abc].strumHeight = key, height


class Style:
    def __init__(self, number, name, category, bpm, stepsPerBeat=4, beats=4, autoCymbal=8, globalVol=100):
        self.number, self.name, self.category, self.bpm = number, name, CATEGORY[category], bpm
        self.stepsPerBeat, self.stepsPerBar = stepsPerBeat, stepsPerBeat * beats
        self.autoCymbal, self.globalVol = autoCymbal, globalVol
        self.tracks = []

    def add(self, *tracks, phrase=True):
        """Adds the tracks; with phrase, a band style's one- and two-bar
        drums and bass grow into four-bar phrases."""
        for track in tracks:
            if phrase and self.category != CATEGORY["Training"]:
                if track.type == 0 and getattr(track, "fill", None) is not None:
                    phrase_drums(track, self.stepsPerBar, self.stepsPerBeat, self.bpm, self.category)
                elif track.type == 1 and track.mode != 0:
                    phrase_bass(track, self.stepsPerBar, self.stepsPerBeat)
        self.tracks += tracks
        if phrase and self.category != CATEGORY["Training"]:
            # The comp answers the drum fill in the phrase's last bar.
            window = next((getattr(t, "fill_window", None) for t in self.tracks
                           if getattr(t, "fill_window", None)), None)
            for track in tracks:
                if window and track.type in (2, 3) and track.mode != 0 and track.abc == 2:
                    phrase_comp(track, self.stepsPerBar, self.stepsPerBeat, window)
            place_layers(self.tracks, self.stepsPerBar == 3 * self.stepsPerBeat, self.stepsPerBeat)
        return self

    def balance(self, drums_db=0.0, bass_db=0.0, chords_db=0.0):
        """Trims the track volumes of drums, bass and chord parts by decibels
        (the synthesizer's volume controller gives 40 log10 of its value)."""
        for track in self.tracks:
            trim = drums_db if track.type == 0 else bass_db if track.type == 1 else chords_db
            if trim and track.mode != 0 or trim and track.type == 0:
                track.vol = max(1, min(100, round(track.vol * 10 ** (trim / 40.0))))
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

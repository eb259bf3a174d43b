#!/usr/bin/python3
"""Writes the sample sessions (data/Samples/*.grs) in the session file form
the program itself saves, key by key.

Chord pages are written as text: "C:4 Am7:2 G7:2 | F/A ..." where the number
after ":" is the length in beats (a bar when left out) and "|" only helps the
eye.  A chord repeated in the next bar is written as one longer chord.
Arrangement points are (bar, beat, preset name, changes) with bars and beats
counted from 1.

Run:  /usr/bin/python3 tools/style-authoring/make_samples.py [--check]
"""
import os
import sys

from generated import ROOT, write_or_check


SYMBOLS = {
    "": 0, "m": 1, "+": 2, "o": 3, "7": 4, "m7": 5, "M7": 6, "6": 7, "m6": 8, "sus": 9, "sus2": 10,
    "mM7": 11, "7#5": 12, "(b5)": 13, "m7b5": 14, "o7": 15, "2": 18, "m2": 19, "5": 20, "7b5": 21,
    "M7b5": 22, "7sus": 23, "7b9": 24, "7#9": 25, "7alt": 26, "69": 27, "m69": 28, "9": 29, "m9": 30,
    "M9": 31, "11": 32, "m11": 33, "M11": 34, "13": 35, "m13": 36, "M13": 37, "6sus": 38, "6sus2": 39,
    "7sus2": 41, "M7#5": 42, "9b5": 48, "9#5": 49, "m9b5": 50, "M9b5": 51, "mM9": 52, "9sus": 53,
}
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Arrangement presets by their menu labels: drum, bass and chord modes, cymbal.
PRESETS = {
    "Normal": (0, 0, 0, 1), "Sustain Bass & Chords": (0, 1, 1, 1), "Sustain Chords": (0, 0, 1, 1),
    "Break Bass & Chords": (0, 2, 2, 1), "Drum Break": (1, 0, 0, 1), "Break All": (1, 2, 2, 1),
    "Drums & Bass": (0, 0, 3, 1), "Drums Only": (0, 3, 3, 1), "Bass & Chords": (2, 0, 0, 1),
    "Chords Only": (2, 3, 0, 1), "Silence": (2, 3, 3, 0),
    "Drum Break + Sustain Bass & Chords": (1, 1, 1, 1),
}


def pitch(name):
    value = NOTES[name[0]]
    for accidental in name[1:]:
        value += 1 if accidental == "#" else -1
    return value % 12


def split_root(text):
    i = 1
    while i < len(text) and text[i] in "#b" and not text[i:].startswith("b5") and not text[i:].startswith("b9"):
        i += 1
    return text[:i], text[i:]


def chord_lines(symbol, ticks):
    bass = None
    if "/" in symbol:
        symbol, bass_name = symbol.split("/")
        bass = pitch(bass_name)
    root_name, kind = split_root(symbol)
    root = pitch(root_name)
    if kind not in SYMBOLS:
        raise ValueError(f"unknown chord type in {symbol!r}")
    slash = bass is not None and bass != root
    return ["<chords>", f"key={root}", f"variant={SYMBOLS[kind]}", "inversion=0",
            f"bass={bass if slash else root}", f"autoBass={'false' if slash else 'true'}", "bassOctave=false",
            f"len={ticks}", "</chords>"]


def flag(value):
    return "true" if value else "false"


class Page:
    def __init__(self, chords, points=(), beat_ticks=12):
        self.chords, self.points, self.beat_ticks = chords, list(points), beat_ticks

    def held_chords(self):
        """(symbol, ticks) of each chord; the same chord written in bars that
        follow each other is one longer chord, as a band holds it: the bass
        keeps walking instead of restarting on the root every bar."""
        held = []
        for item in self.chords.replace("|", " ").split():
            symbol, _, beats = item.partition(":")
            ticks = int(beats or (48 // self.beat_ticks)) * self.beat_ticks
            if held and held[-1][0] == symbol:
                held[-1][1] += ticks
            else:
                held.append([symbol, ticks])
        return [tuple(h) for h in held]

    def lines(self):
        out = []
        total = 0
        for symbol, ticks in self.held_chords():
            total += ticks
            out += chord_lines(symbol, ticks)
        if total > 768:
            raise ValueError("a page holds at most 16 bars")
        last = -1
        for bar, beat, preset, changes in sorted(self.points, key=lambda p: (p[0], p[1])):
            pos = (bar - 1) * 48 + (beat - 1) * self.beat_ticks
            if pos <= last:
                raise ValueError("points must be at distinct positions")
            last = pos
            drums, bass, chords, cym = PRESETS[preset]
            fields = {"pos": pos, "arrangeEnabled": True, "fillEnabled": True, "mDrums": drums, "mBass": bass,
                      "mChords": chords, "oKick": True, "oSnare": True, "oHihat": True, "oPerc": True,
                      "oA": True, "oB": True, "oC": True, "cym": cym}
            fields.update(changes)
            out.append("<apoints>")
            for key, value in fields.items():
                out.append(f"{key}={flag(value) if isinstance(value, bool) else value}")
            out.append("</apoints>")
        extent = max(total, (last + 48 if last >= 0 and last % 48 == 0 else last))
        out.append(f"pageZoom={16 if extent > 384 else 8}")
        return out


def point(bar, beat, preset, **changes):
    return (bar, beat, preset, changes)


class Session:
    def __init__(self, file_name, style, bpm, pages, slots, notes, three_four=False, sharps=False,
                 loop=None, fade=0, mix=None, auto_cymbal_bars=0, cymbal_on_page_start=False):
        self.file_name, self.style, self.bpm, self.pages, self.slots = file_name, style, bpm, pages, slots
        self.notes, self.three_four, self.sharps = notes, three_four, sharps
        self.loop, self.fade, self.mix = loop, fade, mix or {}
        self.auto_cymbal_bars, self.cymbal_on_page_start = auto_cymbal_bars, cymbal_on_page_start

    def text(self):
        mix = {"volDrums": "0.8", "mixKick": "0.5", "mixSnare": "0.5", "mixHihat": "0.5", "mixExtra": "0.5",
               "mixRide": "0.5", "mixCrash": "0.5", "mixFxCym": "0.5", "volBass": "0.8", "volChords": "0.8",
               "mixA": "1", "mixB": "1", "mixC": "1"}
        mix.update(self.mix)
        out = ["<Grooveloom Session>", "fileVersion=2.6"] + [f"{k}={v}" for k, v in mix.items()]
        loop_start, loop_end = self.loop if self.loop else (-1, -1)
        out += [f"style={self.style}", f"bpm={self.bpm}", "key=0", f"sharpFlatMode={1 if self.sharps else 0}",
                f"loopStart={loop_start}", f"loopEnd={loop_end}", "loopMode=0",
                f"loopRegionActive={flag(self.loop is not None)}", f"fadeOutMode={self.fade}", "autoCymbal=true",
                f"autoCymbal_nthBar={self.auto_cymbal_bars}", f"cymbalOnPageStart={flag(self.cymbal_on_page_start)}",
                "rewindStyleInLoops=false", "restartStyleOnPageChange=true", "rootlessVoicing=true",
                "rootlessVoicing_slashChords=false", "rootlessVoicing_noBass=false", "drop2Voicing=false",
                "defaultVoiceLeadingOffset=0"]
        beat_ticks = 16 if self.three_four else 12
        for index in range(36):
            out.append(f"<chord page {index}>")
            page = self.pages.get(index)
            if page is not None:
                page.beat_ticks = beat_ticks
                out += page.lines()
            else:
                out.append("pageZoom=8")
            out.append(f"</chord page {index}>")
        out += ["<pageSlots>"] + [f"i={s}" for s in self.slots] + ["</pageSlots>"]
        out += ["<sessionNotes>"] + [f"i={line}" for line in self.notes] + ["</sessionNotes>"]
        out += [f"sessionLink{i}=" for i in range(5)]
        out.append("</Grooveloom Session>")
        return "\n".join(out) + "\n"


def samples():
    out = []

    out.append(Session("Twelve-Bar Blues Shuffle.grs", 30, 110, {
        0: Page("A7 | D7 | A7 | A7 | D7 | D7 | A7 | A7 | E7 | D7 | A7:2 D7:2 | A7:2 E7:2",
                [point(1, 1, "Normal"), point(12, 3, "Drum Break")]),
        1: Page("A7 | D7 | A7 | A7 | D7 | D7 | A7 | A7 | E7 | D7 | A7 | A9",
                [point(9, 1, "Break All"), point(9, 3, "Normal"), point(12, 1, "Sustain Bass & Chords", cym=3)]),
    }, [0, 0, 1], ["A twelve-bar blues in A with a quick change to D7 in the second bar.",
                   "The turnaround of the first page ends on a drum break; the last chorus",
                   "stops on the V chord and rings out on a held A9 with a splash cymbal."], sharps=True))

    out.append(Session("Minor Blues in C.grs", 31, 60, {
        0: Page("Cm9 | Fm7 | Cm9 | Cm7 | Fm9 | Fm7 | Cm7 | Cm7 | Ab7 | G7#9 | Cm7:2 Fm7:2 | Dm7b5:2 G7alt:2",
                [point(10, 1, "Sustain Chords"), point(11, 1, "Normal")]),
        1: Page("Cm9 | Fm7 | Cm9 | Cm7 | Fm9 | Fm7 | Cm7 | Cm7 | Ab7 | G7#9 | Cm7:2 G7alt:2 | Cm9",
                [point(10, 1, "Sustain Chords"), point(11, 1, "Normal"), point(12, 1, "Sustain Bass & Chords")]),
    }, [0, 1], ["A slow minor blues in C, twelve bars, played twice.",
                "The chords hold over the altered dominant in bar 10; the second chorus",
                "ends on a held Cm9."]))

    out.append(Session("Two-Five-One in Three Keys.grs", 40, 140, {
        0: Page("Dm9 | G13 | CM9 | C69 | Cm9 | F13 | BbM9 | Bb69 | Bbm9 | Eb13 | AbM9 | Ab69 |"
                "Dm7 | G7alt | C69 | Em7:2 A7b9:2"),
        1: Page("Dm7 | Dm7/C | Bm7b5 | E7b9 | Am9 | Am7/G | D9 | D7/F# | Dm7 | G7 | CM7 | A7#9 |"
                "Dm9 | G7sus:2 G7b9:2 | CM9 | CM9", [point(16, 1, "Break Bass & Chords")]),
    }, [0, 1], ["Two-five-one progressions falling a whole step: C, B flat and A flat major.",
                "The second page walks a descending bass through slash chords and secondary",
                "dominants; watch the ninths, thirteenths and altered dominants in the voicing."]))

    out.append(Session("Jazz Waltz in F.grs", 43, 150, {
        0: Page("FM7 | Gm7 | Am7 | D7b9 | Gm7 | C7 | FM7 | Cm7:2 F7:1 |"
                "BbM7 | Bbm6 | Am7 | D7 | Gm9 | C13 | F69 | Gm7:2 C7:1"),
    }, [0, 0], ["A sixteen-bar jazz waltz in F, three beats to the bar."], three_four=True, fade=-4))

    out.append(Session("Pop Song with Intro, Verse and Chorus.grs", 10, 100, {
        0: Page("Csus2 | C | Fsus2 | F", [point(1, 1, "Sustain Bass & Chords", oC=False)]),
        1: Page("C | G/B | Am | F | C | G/B | F | G",
                [point(1, 1, "Normal", oA=False), point(8, 3, "Drum Break")]),
        2: Page("F | G | Em | Am | F | G | C | C", [point(1, 1, "Normal")]),
        3: Page("Am | Em | F | C | Dm7 | Em7 | Fsus2 | G7sus:2 G7:2",
                [point(1, 1, "Drums & Bass"), point(5, 1, "Normal"), point(8, 1, "Break All")]),
        4: Page("C | G/B | Am | F | C | G | C | C", [point(1, 1, "Normal"), point(7, 1, "Sustain Bass & Chords")]),
    }, [0, 1, 2, 1, 2, 3, 2, 4], ["A verse and chorus song form over five pages:",
                                   "1 intro, 2 verse, 3 chorus, 4 bridge, 5 outro.",
                                   "The page sequence plays intro, verse, chorus, verse, chorus, bridge,",
                                   "chorus and outro; the last four bars fade out."], fade=-4))

    out.append(Session("Rock Riff with Stops.grs", 21, 124, {
        0: Page("E5 | E5 | A5 | G5:2 A5:2 | E5 | E5 | A5 | B5",
                [point(1, 1, "Normal"), point(4, 1, "Silence"), point(4, 3, "Break All"), point(5, 1, "Normal"),
                 point(8, 1, "Break All", cym=7)]),
        1: Page("A | A | E | E | D | D | A | B7", [point(1, 1, "Normal", cym=2)]),
    }, [0, 0, 1, 0], ["A riff in E with band stops: bar 4 falls silent for two beats and",
                      "comes back with a hit; every second page ends on a China cymbal hit.",
                      "Use the loop region to practise the stop: it repeats bars 3 to 6."],
        sharps=True, loop=(2, 5)))

    out.append(Session("Bossa Nova in D Minor.grs", 60, 132, {
        0: Page("Dm9 | Dm9 | Em7b5 | A7b9 | Dm9 | Dm7/C | Bm7b5 | Bb7 |"
                "Am7b5 | D7b9 | Gm9 | Gm9 | Gm7/F | Em7b5 | A7alt | Dm69"),
        1: Page("Dm9 | Dm9 | Em7b5 | A7b9 | Dm9 | Dm7/C | Bm7b5 | Bb7 |"
                "Am7b5 | D7b9 | Gm9 | Gm9 | Gm7/F | Em7b5 | A7alt | Dm69", [point(16, 1, "Sustain Bass & Chords")]),
    }, [0, 1], ["A bossa nova in D minor with a falling bass line through slash chords;",
                "the second time through it ends on a held Dm69."],
        mix={"mixA": "0.7"}))

    out.append(Session("Country Waltz in G.grs", 70, 150, {
        0: Page("G | G | C | G | G | Em | A7 | D7 | G | G7 | C | Am | G/D | D7 | G | G",
                [point(16, 1, "Sustain Bass & Chords")]),
        1: Page("C | C | G | G | D | D7 | G | G7 | C | C | G | Em | A7 | D7 | G | G"),
    }, [0, 1, 0], ["A country waltz in G: verse, chorus and verse again, in 3/4."],
        three_four=True, sharps=True, cymbal_on_page_start=True))

    out.append(Session("Funk Vamp with Loop.grs", 17, 104, {
        0: Page("E9 | E9 | E9 | E9 | A9 | A9 | E9 | E9", [point(1, 1, "Normal")]),
        1: Page("F#m7:2 G#m7:2 | A6:2 B9:2 | F#m7:2 G#m7:2 | A6:2 B7sus:2",
                [point(1, 1, "Drums & Bass"), point(3, 1, "Normal"), point(4, 3, "Drum Break")]),
    }, [0, 1, 0, 1], ["A one-chord funk vamp on E9 with a climbing bridge.",
                      "The loop region holds the vamp, bars 1 to 8, for soloing practice."],
        sharps=True, loop=(0, 7)))

    out.append(Session("Reggae One Drop in G Minor.grs", 62, 76, {
        0: Page("Gm | Cm | Gm | D7 | Gm | Cm | Eb:2 F:2 | Gm"),
        1: Page("Eb | F | Gm | Gm | Eb | F | D7sus:2 D7:2 | D7", [point(8, 1, "Drum Break + Sustain Bass & Chords")]),
    }, [0, 0, 1, 0], ["A one drop groove in G minor, eight bars a page."], fade=8))

    out.append(Session("Gospel Twelve-Eight in Bb.grs", 44, 68, {
        0: Page("Bb | Bb/D | Eb | Eo7 | Bb/F | G7 | Cm7 | F7 |"
                "Bb | Bb7/D | Eb | Ebm6 | Bb/F | Gm7 | Cm7:2 F7sus:2 | Bb",
                [point(8, 1, "Sustain Bass & Chords"), point(9, 1, "Normal"), point(16, 1, "Silence"),
                 point(16, 3, "Sustain Bass & Chords", cym=1)]),
    }, [0], ["A slow gospel song in twelve-eight time with passing diminished and",
             "slash chords; it pauses before the last chord and ends on a held Bb."]))

    out.append(Session("Practice Loop at Slow Tempo.grs", 99, 70, {
        0: Page("C | Am | Dm | G7 | Em | A7 | Dm7 | G7"),
    }, [0], ["Eight bars of common changes at a slow tempo for practice.",
             "The loop region repeats them until you stop."], loop=(0, 7)))
    return out


def main():
    folder = os.path.join(ROOT, "data", "Samples")
    return write_or_check(folder, ((session.file_name, session.text()) for session in samples()))


if __name__ == "__main__":
    sys.exit(main())

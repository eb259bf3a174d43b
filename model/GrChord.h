#pragma once

#include <string>

#include "common/Llist.h"
#include "files/format/TextStream.h"

class ChordTypes;

/// How chord names are spelled: the session's note spelling and the options
/// that change chord symbols.
struct ChordNameSettings {
    /// 1 names notes with sharps; any other value with flats.
    int sharpFlatMode = 1;
    /// Key of the transposing instrument, 0 (C, none) to 11; only names use it.
    int visualTransposeKey = 0;
    /// Write "+7" and "+9" for "7#5" and "9#5".
    bool altNotation7s5 = true;

    bool operator==(const ChordNameSettings&) const = default;
};

/// One chord on a page: a root, a chord type, an optional slash bass, an
/// inversion, an octave switch for the bass and a length in ticks (48 ticks
/// per bar in every metre).
class GrChord : public TextStream {
public:
    /// Length of a chord when none is given: one bar.
    static constexpr int defaultLength = 48;
    /// The bass pitch that means "no slash bass".
    static constexpr int noBass = -1000;

    /// Any integer root and bass pitch is reduced to 0-11; `bassPitch` equal to
    /// `noBass` or to the root means no slash. `len` -1 means one bar. A
    /// variant outside the chord type table becomes 0.
    explicit GrChord(int rootPitch = 0, int variant = 0, int inversion = 0, int bassPitch = noBass,
                     bool bassOctave = false, int len = -1);

    /// Pitch class of the root, 0-11 (0 = C).
    int root = 0;
    /// Pitch class of the written bass note, 0-11; kept while `autoBass` is on.
    int bass = 0;
    /// Index into the chord type table, 0-57.
    int variant = 0;
    /// Signed inversion steps applied to the voicing; 0 = as voiced.
    int inversion = 0;
    /// Length in ticks.
    int len = defaultLength;
    /// The bass follows the root (no slash).
    bool autoBass = true;
    /// The bass part plays this chord's bass one octave higher.
    bool bassOctave = false;
    /// Selected on its page (not stored).
    bool selected = false;
    /// Marks the source chords while a move-paste runs (not stored).
    bool moveMark = false;
    /// End tick on its page before the last conversion to 3/4 (not stored).
    int preEnd = 0;
    /// End tick right after that conversion (not stored).
    int postEnd = 0;

    /// Adds `semitones` to root and bass, each kept within 0-11.
    void transpose(int semitones);

    /// The bass that sounds: the root when `autoBass` is on.
    int effectiveBass() const { return autoBass ? root : bass; }
    /// The root as -8..3, so that E to B lie below C.
    int signedRoot() const { return signedPitch(root); }
    /// The effective bass as -8..3.
    int signedBass() const { return signedPitch(effectiveBass()); }
    /// The root as named for a transposing instrument in key `visualTransposeKey`.
    int displayRoot(int visualTransposeKey) const;
    /// The effective bass as named for a transposing instrument.
    int displayBass(int visualTransposeKey) const;

    /// Root name, type symbol and, for a slash chord, "/" and the bass name:
    /// "C", "Dbm7", "F/A", "Bbm7b5/E".
    std::string chordName(const ChordTypes& types, const ChordNameSettings& settings) const;

    /// Absolute pitch classes of the chord tones (root 0-11 plus each interval,
    /// in table order). The rootless spelling is used when `rootlessVoicing`
    /// is on, the chord has no slash or `rootlessSlashChords` is on, and the
    /// type has one.
    Llist<int> chordTones(const ChordTypes& types, bool rootlessVoicing, bool rootlessSlashChords) const;

    /// Same root, effective bass, bass octave, type and inversion; the length
    /// and the selection do not count.
    static bool sameChord(const GrChord& a, const GrChord& b);

    void exchange() override;

    /// Every field except the scratch lines of the text stream.
    bool operator==(const GrChord& other) const;

private:
    static int signedPitch(int pitchClass) { return pitchClass < 4 ? pitchClass : pitchClass - 12; }
};

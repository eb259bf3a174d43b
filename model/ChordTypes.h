#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/Llist.h"

/// One row of the chord type table: the chord tones as semitone offsets above
/// the root and the shifts that bend major-chord pattern notes to this quality.
struct ChordType {
    /// Chord tones above the root in spelling order (0 = root); 3 or 4 entries.
    Llist<int> intervals;
    /// A four-voice spelling without the root; empty for most types.
    Llist<int> rootlessIntervals;
    /// Text written after the root name ("m7", "sus2", ...).
    std::string symbol = "-";
    /// Added to a pattern note on the major third: 0, -1 (minor), +1 (sus4), -2 (sus2).
    int thirdShift = 0;
    /// Added to a pattern note on the fifth: 0, -1 (flat) or +1 (sharp).
    int fifthShift = 0;
    /// Added to a pattern note on the major sixth: 0 keep, 1 minor seventh, 2 major seventh.
    int sixthShift = 0;

    bool operator==(const ChordType&) const = default;
};

/// The fixed, ordered table of chord types. A type's index is its identity in
/// session files, so the order of the rows never changes. The application
/// builds one table at start-up and hands it out by const reference.
class ChordTypes {
public:
    /// Number of rows in the table.
    static constexpr int rowCount = 58;

    /// Builds all rows from their interval spellings (cheap: microseconds).
    ChordTypes();

    /// The row at `index`; outside 0..57 the "-" row (major triad notes).
    const ChordType& row(int index) const { return rows_.get(index); }
    int count() const { return rows_.count(); }

    /// Semitone offset (0-11) of one interval token such as "b3", "#5" or " 6";
    /// characters up to code 32 are ignored and an unknown token gives 0.
    static int parseInterval(std::string_view token);

    /// Builds one row from its spellings and construction shifts, then
    /// derives the shifts from the pitch classes present.
    static ChordType buildType(std::string_view symbol, std::string_view spelling, std::string_view rootlessSpelling,
                               int thirdShift = 0, int fifthShift = 0, int sixthShift = 0);

    /// True for the plain types (maj, m, +, o, 7, m7, M7, 6, m6, sus, sus2, 7#5,
    /// m7b5, o7, 2, m2), which chord voicing places differently.
    static bool isSimpleType(int index);

    /// The text written after the root name. Index 0 gives "" unless
    /// `fullName` (then "maj"); an index outside the table gives "-". With
    /// `altNotation7s5` the symbols "7#5" and "9#5" read "+7" and "+9".
    std::string typeSymbol(int index, bool fullName, bool altNotation7s5) const;

    /// The pattern note `note` (semitones relative to the chord root) bent to
    /// the quality of type `index`: the third, fifth and sixth get their shifts.
    int mapPatternDegree(int note, int index) const;

    /// Name of pitch class `pitchClass` (taken modulo 12) with sharps or flats.
    static std::string noteName(int pitchClass, bool useSharps);

    /// Name of any pitch, with sharps exactly when `sharpFlatMode` is 1.
    static std::string sessionNoteName(int pitch, int sharpFlatMode);

    /// Rotates a voicing (absolute notes, lowest first) by `steps` chord-tone
    /// positions: up for positive steps, down for negative ones. Voicings of
    /// fewer than three notes are left alone; the note count never changes.
    static void invertVoicing(Llist<int>& notes, int steps);

private:
    Llist<ChordType> rows_;
};

/// The non-negative remainder of `value` divided by 12 (a pitch class).
constexpr int pitchClassOf(long long value) {
    const long long r = value % 12;
    return static_cast<int>(r < 0 ? r + 12 : r);
}

/// A voicing rotated in place one chord-tone position at a time, as
/// `ChordTypes::invertVoicing` rotates it, for a caller that looks at the
/// notes between steps. The pitch classes are counted rather than taken
/// again on every step. Fewer than three notes are left alone.
class VoicingInverter {
public:
    /// `first` .. `first + count` must outlive the inverter.
    VoicingInverter(int* first, int count);
    /// Whether a step changes anything (three notes or more).
    bool moves() const { return count_ >= 3; }
    /// The lowest note goes up to the next pitch of the voicing's classes above the highest.
    void up();
    /// The highest note goes down to the next pitch of the voicing's classes below the lowest.
    void down();

private:
    void leave(int note);

    int* first_;
    int count_;
    std::array<int, 12> perClass_{};
    unsigned classes_ = 0;
};

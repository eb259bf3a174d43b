#pragma once

#include <string>

#include "common/Llist.h"
#include "model/GrChord.h"

class ChordTypes;

/// The built-in library of chord progressions, written in C major, C minor
/// or A minor with 4/4 lengths. An entry named "-" separates groups and has
/// no chords.
class PresetProgressions {
public:
    static constexpr int count = 78;

    explicit PresetProgressions(const ChordTypes& types) : types_(types) {}

    /// The name of entry `index` (empty outside the table); with
    /// `withChords`, `chords` is cleared and filled with its chords in order.
    std::string presetProgression(int index, bool withChords, Llist<GrChord>& chords) const;
    std::string name(int index) const;

    /// The entry names as the window lists them: a "-" that would follow
    /// another "-" (or start the list) is dropped. `indexes` receives the
    /// table index of each line.
    Llist<std::string> windowLines(Llist<int>& indexes) const;

    /// One chord written as the table writes it ("C7 192", "Ab/C", "F/A!"
    /// for the one inversion), or false when the text names no chord.
    bool parseChord(const std::string& text, GrChord& chord) const;

private:
    const ChordTypes& types_;
};

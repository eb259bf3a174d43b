#pragma once

#include <string>
#include <string_view>

/// One note of a style pattern.
///
/// Bass and chord patterns are written as if every chord were C major; the
/// renderer bends them onto the chord that is playing. Drum patterns hold
/// General MIDI percussion keys.
struct StyleNote {
    /// MIDI key. Drums: a percussion key. Bass and mapped chord parts: a pitch
    /// relative to C major. Voiced chord parts: 60 = the whole chord, 72 + n =
    /// voice n of the voicing. On chord parts keys below 60 are low notes.
    int key = 0;
    /// Velocity 1-127.
    int vel = 0;
    /// Step within the pattern, 0 <= pos < pattern length.
    int pos = 0;
    /// Length in steps.
    double len = 1.0;

    bool operator==(const StyleNote&) const = default;

    /// True when both notes have the same key and their time spans collide.
    /// A margin of 0.001 steps lets one note start exactly where the other ends.
    bool overlaps(const StyleNote& other) const;

    /// The pattern line "key;vel;pos;len", the length in the real-number form
    /// of the tagged text format with the given decimal separator.
    std::string toLine(char decimalSeparator) const;

    /// Reads a pattern line. A missing integer field reads 0, a missing or
    /// unreadable length reads 1.0; either decimal separator is accepted.
    static StyleNote fromLine(std::string_view line, char decimalSeparator);
};

#pragma once

#include "files/format/TextStream.h"

/// The levels the user sets in the mixer: a volume each for drums, bass and
/// chords, a velocity offset per drum-sound class and a level per chord layer.
/// Every session carries one; undo entries keep copies.
class GrSessionMix : public TextStream {
public:
    /// The three sections of the mixer, for the reset and at-default tests.
    enum Section { Drums = 0, Bass = 1, Chords = 2 };

    double volDrums = 0.8;  ///< part level of the drum track, 0..1
    double mixKick = 0.5;   ///< drum-class velocity offsets: 0.5 neutral, 0 mutes
    double mixSnare = 0.5;
    double mixHihat = 0.5;
    double mixExtra = 0.5;
    double mixRide = 0.5;
    double mixCrash = 0.5;
    double mixFxCym = 0.5;
    double volBass = 0.8;    ///< part level of the bass track
    double volChords = 0.8;  ///< part level of every chord track
    double mixA = 1.0;       ///< chord layer levels [a], [b], [c]
    double mixB = 1.0;
    double mixC = 1.0;
    int forStyle = -1;         ///< style this mix was stored for, -1 none
    bool withStyleKey = true;  ///< `forStyle` takes part in the exchange

    void exchange() override;

    /// Every field to its default, `forStyle` -1.
    void reset();
    /// The thirteen levels to their defaults; `forStyle` stays.
    void resetLevels();
    void resetDrums();
    void resetBass();
    void resetChords();
    void resetSection(Section section);

    /// Whether the section's values equal their defaults exactly.
    bool sectionAtDefault(Section section) const;

    /// The velocity of a drum note after a class value `x` (0..1, 0.5 neutral):
    /// 0 when `x` is exactly 0 (the note is not played), else 1..127.
    static int drumVelocity(double x, int velocity);

    /// The velocity of drum key `key` after the value of every class the key
    /// belongs to; 0 means the note must not be played.
    int drumNoteVelocity(int key, int velocity) const;

    /// Equal when every level, `forStyle` and the style-key flag agree.
    bool operator==(const GrSessionMix& other) const;
};

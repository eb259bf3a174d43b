#pragma once

#include "common/Llist.h"

class GrSessionMix;
class Instrument;
class StyleFile;

/// Sends the session's levels to the seven instruments: every playing
/// track's volume from the overall level, its part level, its own volume and
/// its chord layer's level; with programs also each track's program and pan.
class LevelApplier {
public:
    /// Default pan of track `index`, from -1 (full left) to +1 (full right).
    static double defaultPan(int trackIndex);
    /// The same as the percent a track stores in `pan` (0 left .. 100 right).
    static int defaultPanPercent(int trackIndex);

    /// The part level of a track of `type`: drums, bass or chords.
    static double partLevel(const GrSessionMix& mix, int type);
    /// The chord-layer factor of a track: its layer's level for chord tracks, 1 otherwise.
    static double layerFactor(const GrSessionMix& mix, int type, int abc);

    /// Applies `level` (the session core's overall level) to every track of
    /// `style` whose mode is not Off. With `sendPrograms` the programs and
    /// pans are sent too, and a track without a pan gets its default pan.
    static void apply(StyleFile& style, Llist<Instrument>& instruments, const GrSessionMix& mix, double level,
                      bool sendPrograms);
};

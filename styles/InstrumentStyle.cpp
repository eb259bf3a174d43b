/*
 * Resets every instrument, makes the bass track's instrument monophonic with the low visual flag,
 * then sends levels, programs and pans through LevelApplier.
 */
#include "styles/InstrumentStyle.h"

#include "model/GrSessionMix.h"
#include "styles/Instrument.h"
#include "styles/LevelApplier.h"
#include "styles/StyleFile.h"

void applyStyleToInstruments(StyleFile& style, Llist<Instrument>& instruments, const GrSessionMix& mix, double level) {
    for (Instrument& instrument : instruments) instrument.reset();
    // Stops at the shorter of the two lists, so surplus tracks or instruments are left alone.
    for (int i = 0; i <= style.tracks.top() && i <= instruments.top(); ++i) {
        const StyleTrack& track = style.tracks.get(i);
        if (track.mode == StyleTrack::Off) continue;
        Instrument& instrument = instruments.at(i);
        const bool bass = track.type == StyleTrack::Bass;
        instrument.monophonic = bass;
        instrument.lowVisual = bass;
    }
    LevelApplier::apply(style, instruments, mix, level, true);
}

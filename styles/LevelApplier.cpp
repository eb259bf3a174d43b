/*
 * Computes each playing track's volume from the session mix and sends it, optionally with program
 * and pan, to the instrument at the same index as the track.
 */
#include "styles/LevelApplier.h"

#include "model/GrSessionMix.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

double LevelApplier::defaultPan(int trackIndex) {
    // Tracks 0 and 1 are centred, later tracks alternate right then left in narrowing pairs, and
    // any index outside 0..7 is centred.
    static constexpr double pans[8] = {0.0, 0.0, 0.4, -0.4, 0.25, -0.25, 0.12, -0.12};
    return trackIndex >= 0 && trackIndex < 8 ? pans[trackIndex] : 0.0;
}

int LevelApplier::defaultPanPercent(int trackIndex) {
    // Maps -1..+1 onto 0..100 with rounding: track 3's -0.4 gives 0.1 * 100 + 0.5 = 10.5,
    // truncated to 10.
    return static_cast<int>((defaultPan(trackIndex) + 0.5) * 100.0 + 0.5);
}

double LevelApplier::partLevel(const GrSessionMix& mix, int type) {
    if (type == StyleTrack::Drums) return mix.volDrums;
    if (type == StyleTrack::Bass) return mix.volBass;
    return mix.volChords;
}

double LevelApplier::layerFactor(const GrSessionMix& mix, int type, int abc) {
    // Non-chord tracks ignore their layer; a chord track on any layer other than B or C uses layer
    // A's level.
    if (type != StyleTrack::MappedChords && type != StyleTrack::VoicedChords) return 1.0;
    if (abc == StyleTrack::LayerB) return mix.mixB;
    if (abc == StyleTrack::LayerC) return mix.mixC;
    return mix.mixA;
}

void LevelApplier::apply(StyleFile& style, Llist<Instrument>& instruments, const GrSessionMix& mix, double level,
                         bool sendPrograms) {
    for (int i = 0; i <= style.tracks.top() && i <= instruments.top(); ++i) {
        StyleTrack& track = style.tracks.at(i);
        if (track.mode == StyleTrack::Off) continue;
        Instrument& instrument = instruments.at(i);
        if (sendPrograms) instrument.setProgram(track.prog);
        // For example, vol 80 on layer B with mixB 0.5 gives 80 * 0.5 * 0.01 = 0.4 as the track
        // factor.
        instrument.setVolume(level * partLevel(mix, track.type),
                             track.vol * layerFactor(mix, track.type, track.abc) * 0.01);
        if (sendPrograms) {
            // A pan of -1 means unset; the default is written back into the track itself, since
            // the style is taken by reference.
            if (track.pan == -1) track.pan = defaultPanPercent(i);
            instrument.setPan(track.pan * 0.01);
        }
    }
}

#pragma once

#include "model/GrSessionMix.h"
#include "styles/InstrumentContext.h"

/// An instrument context that holds its values itself: for tests and for
/// callers that drive the instruments by hand (set `position` before each
/// call). Struck notes are counted so tests can see the visualizer calls.
class BasicInstrumentContext : public InstrumentContext {
public:
    double position = 0.0;
    GrSessionMix mix;
    int solo = -1;
    int strikes = 0;
    int lastStruckKey = -1;
    bool lastNoteLow = false;
    bool lastInstrumentLow = false;

    double transportPosition() const override { return position; }
    const GrSessionMix& sessionMix() const override { return mix; }
    int soloTrack() const override { return solo; }
    void noteStruck(int key, bool noteLow, bool instrumentLow) override {
        ++strikes;
        lastStruckKey = key;
        lastNoteLow = noteLow;
        lastInstrumentLow = instrumentLow;
    }
};

/*
 * Holds the mixer's levels and moves them through the text stream, each under a fixed key. The
 * reset functions write the same literal defaults that `sectionAtDefault` compares against, which
 * is why exact floating-point equality works for that test. `drumNoteVelocity` uses `GrAPoint`'s
 * key classes to choose which drum-class values `drumVelocity` applies to a note.
 */
#include "model/GrSessionMix.h"

#include <cmath>

#include "model/GrAPoint.h"

// Each field goes to `value` under its own key; `forStyle` takes part only while `withStyleKey` is
// set.
void GrSessionMix::exchange() {
    value("volDrums", volDrums);
    value("mixKick", mixKick);
    value("mixSnare", mixSnare);
    value("mixHihat", mixHihat);
    value("mixExtra", mixExtra);
    value("mixRide", mixRide);
    value("mixCrash", mixCrash);
    value("mixFxCym", mixFxCym);
    value("volBass", volBass);
    value("volChords", volChords);
    value("mixA", mixA);
    value("mixB", mixB);
    value("mixC", mixC);
    if (withStyleKey) value("forStyle", forStyle);
}

// Unlike `resetLevels`, this also clears the style tag to -1.
void GrSessionMix::reset() {
    resetLevels();
    forStyle = -1;
}

void GrSessionMix::resetLevels() {
    resetDrums();
    resetBass();
    resetChords();
}

void GrSessionMix::resetDrums() {
    volDrums = 0.8;
    mixKick = mixSnare = mixHihat = mixExtra = mixRide = mixCrash = mixFxCym = 0.5;
}

void GrSessionMix::resetBass() { volBass = 0.8; }

void GrSessionMix::resetChords() {
    volChords = 0.8;
    mixA = mixB = mixC = 1.0;
}

void GrSessionMix::resetSection(Section section) {
    switch (section) {
        case Drums: resetDrums(); break;
        case Bass: resetBass(); break;
        case Chords: resetChords(); break;
    }
}

// The comparison is exact, which holds only because the reset functions assign these same
// literals; a level that was read or set to anything else counts as changed.
bool GrSessionMix::sectionAtDefault(Section section) const {
    switch (section) {
        case Drums:
            return volDrums == 0.8 && mixKick == 0.5 && mixSnare == 0.5 && mixHihat == 0.5 && mixExtra == 0.5 &&
                   mixRide == 0.5 && mixCrash == 0.5 && mixFxCym == 0.5;
        case Bass: return volBass == 0.8;
        case Chords: return volChords == 0.8 && mixA == 1.0 && mixB == 1.0 && mixC == 1.0;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

int GrSessionMix::drumVelocity(double x, int velocity) {
    if (x == 0.0) return 0;
    const double a = (x - 0.5) * 2.0;
    const double raw = a * 64.0 + a * std::fabs(a) * 40.0 + velocity;
    // Values read from files are not range-limited (and may even be NaN), so
    // clamp before converting to keep the conversion defined.
    int w = 0;
    // Written as a negated test so that a NaN, for which every comparison is false, falls into
    // this branch and gets 1.
    if (!(raw >= 1.0)) {
        w = 1;
    } else if (raw >= 128.0) {
        w = 127;
    } else {
        w = static_cast<int>(raw);
    }
    return w;
}

int GrSessionMix::drumNoteVelocity(int key, int velocity) const {
    // Asked for every drum note: with every class at its neutral 0.5 the
    // curve adds exactly 0, so a velocity already in 1..127 comes out as it went in.
    if (velocity >= 1 && velocity <= 127 && mixKick == 0.5 && mixSnare == 0.5 && mixHihat == 0.5 && mixExtra == 0.5 &&
        mixRide == 0.5 && mixCrash == 0.5 && mixFxCym == 0.5)
        return velocity;
    // A key that belongs to several classes is adjusted by each of them in turn, each step
    // starting from the previous result.
    int v = velocity;
    if (GrAPoint::isKick(key)) v = drumVelocity(mixKick, v);
    if (GrAPoint::isSnare(key)) v = drumVelocity(mixSnare, v);
    // The rides count as hi-hats elsewhere but have a level of their own here.
    if (GrAPoint::isHihat(key) && !GrAPoint::isRide(key)) v = drumVelocity(mixHihat, v);
    if (GrAPoint::isOtherPercussion(key) && !GrAPoint::isAnyCymbal(key)) v = drumVelocity(mixExtra, v);
    if (GrAPoint::isRide(key)) v = drumVelocity(mixRide, v);
    if (GrAPoint::isCrash(key)) v = drumVelocity(mixCrash, v);
    if (GrAPoint::isSplash(key) || GrAPoint::isChina(key)) v = drumVelocity(mixFxCym, v);
    return v;
}

// `withStyleKey` counts too, so two mixes with equal levels can still differ.
bool GrSessionMix::operator==(const GrSessionMix& other) const {
    return volDrums == other.volDrums && mixKick == other.mixKick && mixSnare == other.mixSnare &&
           mixHihat == other.mixHihat && mixExtra == other.mixExtra && mixRide == other.mixRide &&
           mixCrash == other.mixCrash && mixFxCym == other.mixFxCym && volBass == other.volBass &&
           volChords == other.volChords && mixA == other.mixA && mixB == other.mixB && mixC == other.mixC &&
           forStyle == other.forStyle && withStyleKey == other.withStyleKey;
}

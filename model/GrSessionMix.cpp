#include "model/GrSessionMix.h"

#include <cmath>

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

bool GrSessionMix::sectionAtDefault(Section section) const {
    switch (section) {
    case Drums:
        return volDrums == 0.8 && mixKick == 0.5 && mixSnare == 0.5 && mixHihat == 0.5 &&
               mixExtra == 0.5 && mixRide == 0.5 && mixCrash == 0.5 && mixFxCym == 0.5;
    case Bass: return volBass == 0.8;
    case Chords: return volChords == 0.8 && mixA == 1.0 && mixB == 1.0 && mixC == 1.0;
    }
    return false;
}

int GrSessionMix::drumVelocity(double x, int velocity) {
    if (x == 0.0) return 0;
    const double a = (x - 0.5) * 2.0;
    const double raw = a * 64.0 + a * std::fabs(a) * 40.0 + velocity;
    // Values read from files are not range-limited (and may even be NaN), so
    // clamp before converting to keep the conversion defined.
    int w = 0;
    if (!(raw >= 1.0)) {
        w = 1;
    } else if (raw >= 128.0) {
        w = 127;
    } else {
        w = static_cast<int>(raw);
    }
    return w;
}

namespace {

bool isCymbal(int key) {
    return key == 49 || key == 51 || key == 52 || key == 53 || key == 55 || key == 57 || key == 59;
}

bool isKick(int key) { return key == 35 || key == 36; }
bool isSnare(int key) { return key >= 37 && key <= 40; }
bool isHihat(int key) { return key == 42 || key == 44 || key == 46; }
bool isRide(int key) { return key == 51 || key == 53 || key == 59; }
bool isCrash(int key) { return key == 49 || key == 57; }
bool isFxCymbal(int key) { return key == 55 || key == 52; }

}  // namespace

int GrSessionMix::drumNoteVelocity(int key, int velocity) const {
    // Other percussion is every key outside the kick, snare and hi-hat
    // classes, where the hi-hat class includes the rides.
    const bool other = !isKick(key) && !isSnare(key) && !isHihat(key) && !isRide(key);
    int v = velocity;
    if (isKick(key)) v = drumVelocity(mixKick, v);
    if (isSnare(key)) v = drumVelocity(mixSnare, v);
    if (isHihat(key)) v = drumVelocity(mixHihat, v);
    if (other && !isCymbal(key)) v = drumVelocity(mixExtra, v);
    if (isRide(key)) v = drumVelocity(mixRide, v);
    if (isCrash(key)) v = drumVelocity(mixCrash, v);
    if (isFxCymbal(key)) v = drumVelocity(mixFxCym, v);
    return v;
}

bool GrSessionMix::operator==(const GrSessionMix& other) const {
    return volDrums == other.volDrums && mixKick == other.mixKick && mixSnare == other.mixSnare &&
           mixHihat == other.mixHihat && mixExtra == other.mixExtra && mixRide == other.mixRide &&
           mixCrash == other.mixCrash && mixFxCym == other.mixFxCym && volBass == other.volBass &&
           volChords == other.volChords && mixA == other.mixA && mixB == other.mixB && mixC == other.mixC &&
           forStyle == other.forStyle && withStyleKey == other.withStyleKey;
}

#include "styles/CustomStyleMixes.h"

#include <filesystem>

CustomStyleMixes::CustomStyleMixes(std::string configDir) {
    if (!configDir.empty()) path_ = configDir + "/" + kFileName;
    load();
}

void CustomStyleMixes::exchange() { objectList("Mix", mixes); }

bool CustomStyleMixes::load() {
    mixes.clear();
    // A damaged file is kept aside, or saving an empty list at exit would delete it.
    if (loadSettingsFile(*this, kTag, path_, damaged)) return true;
    mixes.clear();
    return false;
}

bool CustomStyleMixes::save() {
    if (path_.empty() || damaged.leftInPlace) return false;
    if (mixes.empty()) {
        std::error_code error;
        std::filesystem::remove(path_, error);
        return !error;
    }
    return saveToFile(*this, kTag, path_);
}

int CustomStyleMixes::find(int style) const {
    for (int i = 0; i <= mixes.top(); ++i) {
        if (mixes.get(i).forStyle == style) return i;
    }
    return -1;
}

void CustomStyleMixes::store(const GrSessionMix& sessionMix, int style) {
    GrSessionMix entry = sessionMix;
    entry.forStyle = style;
    // The style number is what identifies an entry in the file, so it is
    // always written, even when the session mix was last exchanged without it.
    entry.withStyleKey = true;
    const int index = find(style);
    if (index >= 0) {
        mixes.at(index) = entry;
    } else {
        mixes.add(entry);
    }
}

bool CustomStyleMixes::has(int style) const { return find(style) >= 0; }

bool CustomStyleMixes::apply(int style, GrSessionMix& sessionMix) const {
    const int index = find(style);
    if (index < 0) return false;
    const GrSessionMix& entry = mixes.get(index);
    // Copy the values only: the session mix keeps its own text-stream state.
    sessionMix.volDrums = entry.volDrums;
    sessionMix.mixKick = entry.mixKick;
    sessionMix.mixSnare = entry.mixSnare;
    sessionMix.mixHihat = entry.mixHihat;
    sessionMix.mixExtra = entry.mixExtra;
    sessionMix.mixRide = entry.mixRide;
    sessionMix.mixCrash = entry.mixCrash;
    sessionMix.mixFxCym = entry.mixFxCym;
    sessionMix.volBass = entry.volBass;
    sessionMix.volChords = entry.volChords;
    sessionMix.mixA = entry.mixA;
    sessionMix.mixB = entry.mixB;
    sessionMix.mixC = entry.mixC;
    sessionMix.forStyle = entry.forStyle;
    sessionMix.withStyleKey = entry.withStyleKey;
    return true;
}

void CustomStyleMixes::remove(int style) {
    const int index = find(style);
    if (index >= 0) mixes.remove(index);
}

/*
 * Reads and writes one style track through the TextStream value and object calls, keeps its
 * numbers within fixed ranges after a read, and compares two tracks. exchange serves both
 * directions; only when reading does it fill in a missing chord layer from the mode.
 */
#include "styles/StyleTrack.h"

#include <algorithm>

StyleTrack::StyleTrack() = default;

StyleTrack::StyleTrack(int trackType) : type(trackType) {}

void StyleTrack::exchange() {
    value("type", type);
    value("mode", mode);
    value("prog", prog);
    value("vol", vol);
    value("pan", pan);
    value("key", key);
    value("fillBassNotes", fillBassNotes);
    value("fillSusNotes", fillSusNotes);
    value("fillEmptyChords", fillEmptyChords);
    // The bool that value returns is kept, so a file without an "abc" entry is treated the same as
    // one giving NoLayer.
    const bool layerGiven = value("abc", abc);
    value("breakLength", breakLength);
    value("breakVolume", breakVolume);
    value("susVolume", susVolume);
    object("arp", arp);
    // For example, a track read with mode Sus and no layer gets LayerC, and mode Off keeps
    // NoLayer.
    if (isReading() && (!layerGiven || abc == NoLayer)) {
        // Files written before layers existed: the mode tells the part's role.
        switch (mode) {
            case On: abc = LayerB; break;
            case Sus: abc = LayerC; break;
            case Hit:
            case Inf: abc = LayerA; break;
            default: abc = NoLayer; break;
        }
    }
}

void StyleTrack::keepWithinLimits() {
    prog = std::clamp(prog, 0, 127);
    vol = std::clamp(vol, 0, 1000);
    // -1 is kept as the marker for the track index's default pan; any other value lands in 0..100,
    // so 140 becomes 100.
    if (pan != -1) pan = std::clamp(pan, 0, 100);
    key = std::clamp(key, -127, 127);
    breakLength = std::clamp(breakLength, 0, 1000);
    breakVolume = std::clamp(breakVolume, 0, 1000);
    susVolume = std::clamp(susVolume, 0, 1000);
    arp.keepWithinLimits();
}

bool StyleTrack::operator==(const StyleTrack& other) const {
    return type == other.type && mode == other.mode && prog == other.prog && vol == other.vol && pan == other.pan &&
           key == other.key && fillBassNotes == other.fillBassNotes && fillSusNotes == other.fillSusNotes &&
           fillEmptyChords == other.fillEmptyChords && abc == other.abc && breakLength == other.breakLength &&
           breakVolume == other.breakVolume && susVolume == other.susVolume && arp.samePattern(other.arp);
}

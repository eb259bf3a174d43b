#include "model/GrAPoint.h"

#include <algorithm>

#include <array>

namespace {

struct Preset {
    const char* label;
    int mDrums;
    int mBass;
    int mChords;
};

constexpr std::array<Preset, GrAPoint::presetCount> presets = {{
    {"Normal", 0, 0, 0},
    {"Sustain Bass", 0, 1, 0},
    {"Sustain Chords", 0, 0, 1},
    {"Sustain Bass & Chords", 0, 1, 1},
    {"Break Bass", 0, 2, 0},
    {"Break Chords", 0, 0, 2},
    {"Break Bass & Chords", 0, 2, 2},
    {"Drum Break", 1, 0, 0},
    {"Drum Break + Sustain Bass", 1, 1, 0},
    {"Drum Break + Sustain Chords", 1, 0, 1},
    {"Drum Break + Sustain Bass & Chords", 1, 1, 1},
    {"Break All", 1, 2, 2},
    {"Drums & Bass", 0, 0, 3},
    {"Drums & Chords", 0, 3, 0},
    {"Bass & Chords", 2, 0, 0},
    {"Drums Only", 0, 3, 3},
    {"Bass Only", 2, 0, 3},
    {"Chords Only", 2, 3, 0},
    {"Silence", 2, 3, 3},
}};

constexpr int silencePreset = 18;

bool validPreset(int preset) { return preset >= 0 && preset < GrAPoint::presetCount; }

}  // namespace

GrAPoint::GrAPoint(int pos) : pos(pos) {}

bool GrAPoint::isKick(int note) { return note == 35 || note == 36; }
bool GrAPoint::isSnare(int note) { return note >= 37 && note <= 40; }
bool GrAPoint::isHihat(int note) { return note == 42 || note == 44 || note == 46 || isRide(note); }
bool GrAPoint::isRide(int note) { return note == 51 || note == 53 || note == 59; }
bool GrAPoint::isOtherPercussion(int note) { return !isKick(note) && !isSnare(note) && !isHihat(note); }
bool GrAPoint::isCrash(int note) { return note == 49 || note == 57; }
bool GrAPoint::isSplash(int note) { return note == 55; }
bool GrAPoint::isChina(int note) { return note == 52; }
bool GrAPoint::isCrashFamily(int note) { return isCrash(note) || isSplash(note) || isChina(note); }
bool GrAPoint::isAnyCymbal(int note) { return isCrashFamily(note) || isRide(note); }

bool GrAPoint::drumNoteEnabled(int note) const {
    if (isKick(note)) return oKick;
    if (isSnare(note)) return oSnare;
    if (isHihat(note)) return oHihat;
    return oPerc;
}

bool GrAPoint::isDefault(int section) const {
    const bool drums = mDrums == 0 && oKick && oSnare && oHihat && oPerc && kickChoice == 0 && snareChoice == 0 &&
                       snareSoundChoice == 0 && hihatChoice == 0;
    const bool bass = mBass == 0;
    const bool chords = mChords == 0 && oA && oB && oC && gateChoice == 0;
    switch (section) {
    case 0: return drums;
    case 1: return bass;
    case 2: return chords;
    default: return drums && bass && chords;
    }
}

bool GrAPoint::matchesPreset(int preset) const {
    if (!validPreset(preset)) return false;
    const Preset& p = presets[static_cast<std::size_t>(preset)];
    return mDrums == p.mDrums && mBass == p.mBass && mChords == p.mChords && oKick && oSnare && oHihat && oPerc &&
           oA && oB && oC;
}

std::string GrAPoint::presetLabel(int preset, bool mark) const {
    if (!validPreset(preset)) return "";
    std::string label = presets[static_cast<std::size_t>(preset)].label;
    if (mark && matchesPreset(preset)) label.insert(0, "#");
    return label;
}

void GrAPoint::applyPreset(int preset) {
    if (!validPreset(preset)) return;
    const Preset& p = presets[static_cast<std::size_t>(preset)];
    fillEnabled = true;
    mDrums = p.mDrums;
    mBass = p.mBass;
    mChords = p.mChords;
    oKick = oSnare = oHihat = oPerc = true;
    oA = oB = oC = true;
    cym = preset == silencePreset ? 0 : 1;
}

void GrAPoint::keepWithinLimits() {
    // A mode no menu offers plays as Normal, as it always did.
    if (mDrums < 0 || mDrums > 2) mDrums = 0;
    if (mBass < 0 || mBass > 3) mBass = 0;
    if (mChords < 0 || mChords > 3) mChords = 0;
    for (int* choice : {&kickChoice, &snareChoice, &snareSoundChoice, &hihatChoice, &gateChoice})
        *choice = std::clamp(*choice, 0, 255);
}

CymbalHit GrAPoint::cymbalHit(int cym) {
    switch (cym) {
    case 0: return {-1, 0};
    case 1: return {49, 65};
    case 2: return {57, 63};
    case 3: return {55, 79};
    case 4: return {51, 79};
    case 5: return {59, 77};
    case 6: return {53, 77};
    case 7: return {52, 73};
    default: return {49, 70};
    }
}

void GrAPoint::exchange() {
    value("pos", pos);
    value("arrangeEnabled", arrangeEnabled);
    value("fillEnabled", fillEnabled);
    value("mDrums", mDrums);
    value("mBass", mBass);
    value("mChords", mChords);
    value("oKick", oKick);
    value("oSnare", oSnare);
    value("oHihat", oHihat);
    value("oPerc", oPerc);
    value("oA", oA);
    value("oB", oB);
    value("oC", oC);
    value("cym", cym);
    // The variation choices follow as optional keys: a point without any
    // writes exactly the lines it always did.
    optionalChoice("kickChoice", kickChoice);
    optionalChoice("snareChoice", snareChoice);
    optionalChoice("snareSoundChoice", snareSoundChoice);
    optionalChoice("hihatChoice", hihatChoice);
    optionalChoice("gateChoice", gateChoice);
}

void GrAPoint::optionalChoice(std::string_view key, int& choice) {
    if (isReading() || choice != 0) value(key, choice);
}

bool GrAPoint::operator==(const GrAPoint& other) const {
    return pos == other.pos && prePos == other.prePos && postPos == other.postPos &&
           arrangeEnabled == other.arrangeEnabled && fillEnabled == other.fillEnabled && mDrums == other.mDrums &&
           mBass == other.mBass && mChords == other.mChords && oKick == other.oKick && oSnare == other.oSnare &&
           oHihat == other.oHihat && oPerc == other.oPerc && oA == other.oA && oB == other.oB && oC == other.oC &&
           kickChoice == other.kickChoice && snareChoice == other.snareChoice &&
           snareSoundChoice == other.snareSoundChoice && hihatChoice == other.hihatChoice &&
           gateChoice == other.gateChoice && cym == other.cym;
}

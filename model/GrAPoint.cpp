/*
 * Holds the playback settings of one arrangement point and sorts drum notes into kick, snare,
 * hi-hat and cymbal groups by their key. A fixed table of nineteen named presets sets the drum,
 * bass and chord modes together. applyPreset writes one of these rows into the point, and
 * matchesPreset and presetLabel compare the point against a row. exchange sends each field through
 * value by key, and it sends the modes as ints, so a read can leave a mode or a choice out of
 * range until keepWithinLimits is called.
 */
#include "model/GrAPoint.h"

#include <algorithm>

#include <array>

#include "model/DrumKeys.h"

namespace {

// One preset row: the menu label and the mode it sets for drums, bass and chords.
struct Preset {
    const char* label;
    DrumMode mDrums;
    SectionMode mBass;
    SectionMode mChords;
};

// Short names for the preset table.
constexpr DrumMode dN = DrumMode::Normal;
constexpr DrumMode dB = DrumMode::Break;
constexpr DrumMode dO = DrumMode::Off;
constexpr SectionMode sN = SectionMode::Normal;
constexpr SectionMode sS = SectionMode::Sustain;
constexpr SectionMode sB = SectionMode::Break;
constexpr SectionMode sO = SectionMode::Off;

constexpr std::array<Preset, GrAPoint::presetCount> presets = {{
    {"Normal", dN, sN, sN},
    {"Sustain Bass", dN, sS, sN},
    {"Sustain Chords", dN, sN, sS},
    {"Sustain Bass & Chords", dN, sS, sS},
    {"Break Bass", dN, sB, sN},
    {"Break Chords", dN, sN, sB},
    {"Break Bass & Chords", dN, sB, sB},
    {"Drum Break", dB, sN, sN},
    {"Drum Break + Sustain Bass", dB, sS, sN},
    {"Drum Break + Sustain Chords", dB, sN, sS},
    {"Drum Break + Sustain Bass & Chords", dB, sS, sS},
    {"Break All", dB, sB, sB},
    {"Drums & Bass", dN, sN, sO},
    {"Drums & Chords", dN, sO, sN},
    {"Bass & Chords", dO, sN, sN},
    {"Drums Only", dN, sO, sO},
    {"Bass Only", dO, sN, sO},
    {"Chords Only", dO, sO, sN},
    {"Silence", dO, sO, sO},
}};

// The row of "Silence" in the table above, counted from 0; applyPreset gives this preset no
// cymbal.
constexpr int silencePreset = 18;

bool validPreset(int preset) { return preset >= 0 && preset < GrAPoint::presetCount; }

}  // namespace

GrAPoint::GrAPoint(int pos) : pos(pos) {}

bool GrAPoint::isKick(int note) { return note == DrumKey::acousticBassDrum || note == DrumKey::bassDrum; }
// Keys 37 to 40 inclusive, so side stick and hand clap also count as snare.
bool GrAPoint::isSnare(int note) { return note >= DrumKey::sideStick && note <= DrumKey::electricSnare; }
// Ride keys count as hi-hat here, so the hi-hat switch also silences rides and isOtherPercussion
// never sees them; crash, splash and china fall to other percussion.
bool GrAPoint::isHihat(int note) {
    return note == DrumKey::closedHihat || note == DrumKey::pedalHihat || note == DrumKey::openHihat || isRide(note);
}
bool GrAPoint::isRide(int note) { return note == DrumKey::ride || note == DrumKey::rideBell || note == DrumKey::ride2; }
bool GrAPoint::isOtherPercussion(int note) { return !isKick(note) && !isSnare(note) && !isHihat(note); }
bool GrAPoint::isCrash(int note) { return note == DrumKey::crash || note == DrumKey::crash2; }
bool GrAPoint::isSplash(int note) { return note == DrumKey::splash; }
bool GrAPoint::isChina(int note) { return note == DrumKey::china; }
bool GrAPoint::isCrashFamily(int note) { return isCrash(note) || isSplash(note) || isChina(note); }
bool GrAPoint::isAnyCymbal(int note) { return isCrashFamily(note) || isRide(note); }

// A stored number that names no enumerator, for example after a read, matches no case and plays as
// Normal.
DrumMode GrAPoint::effectiveDrumMode() const {
    switch (mDrums) {
        case DrumMode::Normal:
        case DrumMode::Break:
        case DrumMode::Off: return mDrums;
    }
    return DrumMode::Normal;
}

bool GrAPoint::drumNoteEnabled(int note) const {
    if (isKick(note)) return oKick;
    if (isSnare(note)) return oSnare;
    if (isHihat(note)) return oHihat;
    return oPerc;
}

// Section 0 is drums, 1 is bass, 2 is chords and any other number means all three; bass has no
// switches or choices, so only its mode counts.
bool GrAPoint::isDefault(int section) const {
    const bool drums = mDrums == DrumMode::Normal && oKick && oSnare && oHihat && oPerc && kickChoice == 0 &&
                       snareChoice == 0 && snareSoundChoice == 0 && hihatChoice == 0;
    const bool bass = mBass == SectionMode::Normal;
    const bool chords = mChords == SectionMode::Normal && oA && oB && oC && gateChoice == 0;
    switch (section) {
        case 0: return drums;
        case 1: return bass;
        case 2: return chords;
        default: return drums && bass && chords;
    }
}

// Only the three modes and the seven part switches are compared; fill, cymbal and the variation
// choices are ignored, so a point just after applyPreset always matches that preset.
bool GrAPoint::matchesPreset(int preset) const {
    if (!validPreset(preset)) return false;
    const Preset& p = presets[static_cast<std::size_t>(preset)];
    return mDrums == p.mDrums && mBass == p.mBass && mChords == p.mChords && oKick && oSnare && oHihat && oPerc && oA &&
           oB && oC;
}

// With mark set, a matching preset's label gets a leading "#": applying preset 18 and then calling
// presetLabel(18, true) gives "#Silence".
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
    // cym 1 plays a crash through cymbalHit; Silence gets 0, which gives key -1.
    cym = preset == silencePreset ? 0 : 1;
}

void GrAPoint::keepWithinLimits() {
    // A mode no menu offers plays as Normal, as it always did.
    const auto normalOutside = [](auto& mode, int highest) {
        const int value = static_cast<int>(mode);
        if (value < 0 || value > highest) mode = {};
    };
    normalOutside(mDrums, static_cast<int>(DrumMode::Off));
    normalOutside(mBass, static_cast<int>(SectionMode::Off));
    normalOutside(mChords, static_cast<int>(SectionMode::Off));
    // Each choice is clamped into 0..255: 300 becomes 255 and -4 becomes 0.
    for (int* choice : {&kickChoice, &snareChoice, &snareSoundChoice, &hihatChoice, &gateChoice})
        *choice = std::clamp(*choice, 0, 255);
}

// Any cym outside 0..7 falls back to the crash key with 70; 0 gives key -1, which is no MIDI key.
CymbalHit GrAPoint::cymbalHit(int cym) {
    switch (cym) {
        case 0: return {-1, 0};
        case 1: return {DrumKey::crash, 65};
        case 2: return {DrumKey::crash2, 63};
        case 3: return {DrumKey::splash, 79};
        case 4: return {DrumKey::ride, 79};
        case 5: return {DrumKey::ride2, 77};
        case 6: return {DrumKey::rideBell, 77};
        case 7: return {DrumKey::china, 73};
        default: return {DrumKey::crash, 70};
    }
}

// The keys are read and written in this fixed order; prePos and postPos are not exchanged,
// although operator== compares them.
void GrAPoint::exchange() {
    value("pos", pos);
    value("arrangeEnabled", arrangeEnabled);
    value("fillEnabled", fillEnabled);
    modeValue("mDrums", mDrums);
    modeValue("mBass", mBass);
    modeValue("mChords", mChords);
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

// The mode passes through an int, so a read can store any number in the enum; nothing here checks
// its range.
template <typename Mode>
void GrAPoint::modeValue(std::string_view key, Mode& mode) {
    int number = static_cast<int>(mode);
    value(key, number);
    mode = static_cast<Mode>(number);
}

// Reading always asks for the key, while writing skips a choice of 0, so only choices other than
// zero appear in the output.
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

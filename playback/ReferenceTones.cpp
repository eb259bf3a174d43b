/*
 * Plays a repeating tuning tone. The constructor fills the lists the window shows and loads the
 * settings, and `start` sets the program and channel volume. `tick`, called on every pass, strikes
 * `key()` once per period and calls `stop` when the interval has passed, which silences the
 * channel and restarts the stopwatch. `exchange` reads and writes the settings through
 * `TextStream`, clamping them on reading, and the destructor saves them when `saveOnExit` is set.
 */
#include "playback/ReferenceTones.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "files/Options.h"
#include "files/format/TextConvert.h"
#include "model/ChordTypes.h"
#include "model/GrCore.h"
#include "playback/Lmidi.h"

namespace {

constexpr std::array<int, 6> stringKeys = {64, 59, 55, 50, 45, 40};
constexpr std::array<int, 3> patchPrograms = {24, 0, 4};
constexpr int lowestCustomKey = 36;
constexpr int customPitchCount = 36;

}  // namespace

ReferenceTones::ReferenceTones(Lmidi& midi, const GrCore& core, const Options& options, const MillisecondClock& clock,
                               std::string path, bool saveOnExit)
    : midi_(midi), core_(core), options_(options), path_(std::move(path)), saveOnExit_(saveOnExit), watch_(clock) {
    for (int i = 0; i < customPitchCount; ++i) {
        // Entry i names key 36 + i; each octave after the first starts with a "-" mark, and
        // entries 24 and 33 (keys 60 and 69) get their tags.
        const int octaveNumber = 2 + i / 12;
        std::string name =
            (i % 12 == 0 && i > 0 ? "-" : "") + ChordTypes::noteName(i, true) + std::to_string(octaveNumber);
        if (i == 24) name += " (mid)";
        if (i == 33) name += " (ref)";
        customPitchNames.add(name);
    }
    for (const char* text : {"1", "1.5", "2", "2.5", "3", "3.5", "4", "5"})
        intervalTexts.add(std::string(text) + " sec");
    for (const char* name : {"Guitar", "Piano", "EPiano"}) patchNames.add(name);
    load();
}

ReferenceTones::~ReferenceTones() {
    if (saveOnExit_) save();
}

void ReferenceTones::setDefaults() {
    actualTone = 5;
    octave = false;
    customPitch = 12;
    interval = 2;
    patch = 0;
    volume = 0.5;
}

bool ReferenceTones::load() {
    setDefaults();
    if (!loadSettingsFile(*this, kTag, path_, damaged)) {
        // The defaults are set again, so nothing read before the failure stays.
        setDefaults();
        return false;
    }
    return true;
}

bool ReferenceTones::save() {
    // Nothing is written without a path or over a damaged file that was left in place.
    if (path_.empty() || damaged.leftInPlace) return false;
    const bool saved = saveToFile(*this, kTag, path_);
    lines.clear();
    return saved;
}

void ReferenceTones::exchange() {
    value("actualTone", actualTone);
    value("octave", octave);
    // The file counts the custom pitch from the twelfth entry.
    int stored = customPitch - 12;
    // A stored 0 reads back as customPitch 12, which is key 48.
    if (value("customPitch", stored) && isReading()) customPitch = stored + 12;
    value("interval", interval);
    value("patch", patch);
    value("volume", volume);
    if (isReading()) {
        // A damaged file must not index outside the lists the window shows.
        actualTone = std::clamp(actualTone, 0, silentTone);
        customPitch = std::clamp(customPitch, 0, customPitchCount - 1);
        interval = std::clamp(interval, 0, intervalTexts.top());
        patch = std::clamp(patch, 0, patchNames.top());
        if (!std::isfinite(volume)) volume = 0.5;
        volume = std::clamp(volume, 0.0, 1.0);
    }
}

int ReferenceTones::channel() const { return Lmidi::uiTonesChannel(options_.midiChannels); }

int ReferenceTones::program() const { return patchPrograms[static_cast<std::size_t>(std::clamp(patch, 0, 2))]; }

int ReferenceTones::key() const {
    int k = -1;
    if (actualTone >= 0 && actualTone < 6) k = stringKeys[static_cast<std::size_t>(actualTone)];
    // For example, customPitch 33 gives key 69, or 81 with the octave.
    if (actualTone == 6) k = lowestCustomKey + customPitch;
    if (k < 0) return -1;
    return octave ? k + 12 : k;
}

double ReferenceTones::intervalSeconds() const {
    const std::string& text = intervalTexts.get(interval);
    return textToFloat(text.substr(0, text.find(' ')), '.');
}

void ReferenceTones::start() {
    midi_.setUiToneProgram(program(), channel());
    setVolume();
    stop();
}

void ReferenceTones::setVolume() {
    // The square root makes volume 0.25 send half the master level, which is 63 at master volume
    // 1.
    const double v = std::sqrt(std::max(volume, 0.0));
    midi_.volume(static_cast<int>(core_.masterVolume * v * 127), channel());
}

void ReferenceTones::stop() {
    midi_.allNotesOff(channel());
    sounding_ = false;
    watch_.restart();
}

void ReferenceTones::tick() {
    const double t = watch_.elapsedSeconds();
    const double d = intervalSeconds();
    // `sounding_` lets the note start only once per period; a silent tone (key -1) still sets it,
    // so nothing is sent until `stop` opens the next period.
    if (t < d && !sounding_) {
        const int k = key();
        if (k >= 0) midi_.note(k, 100, channel());
        sounding_ = true;
    }
    if (t > d) stop();
}

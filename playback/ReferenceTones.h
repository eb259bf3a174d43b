#pragma once

#include <string>

#include "common/Llist.h"
#include "common/Stopwatch.h"
#include "files/format/TextStream.h"

class GrCore;
class Lmidi;
class Options;

/// Tuning help: while the reference tones window runs `tick`, one chosen
/// pitch is struck on the UI tones channel again and again at a chosen
/// interval. The settings live in "refTones.cfg" of the config folder.
class ReferenceTones : public TextStream {
public:
    static constexpr const char* kFileName = "refTones.cfg";
    static constexpr const char* kTag = "Grooveloom RefTones";
    /// The actual tone that sounds nothing.
    static constexpr int silentTone = 7;

    /// Reads `path` (empty: no file); a missing or damaged file leaves the
    /// defaults (see `damaged`). The objects must outlive this one.
    ReferenceTones(Lmidi& midi, const GrCore& core, const Options& options, const MillisecondClock& clock,
                   std::string path = {}, bool saveOnExit = true);
    ~ReferenceTones() override;
    ReferenceTones(const ReferenceTones&) = delete;
    ReferenceTones& operator=(const ReferenceTones&) = delete;

    /// 0..5 the open guitar strings from high E to low E, 6 the custom
    /// pitch, 7 none.
    int actualTone = 5;
    bool octave = false;
    /// Index into `customPitchNames`: key 36 + index.
    int customPitch = 12;
    /// Index into `intervalTexts`.
    int interval = 2;
    /// 0 "Guitar", 1 "Piano", 2 "EPiano".
    int patch = 0;
    /// 0..1.
    double volume = 0.5;

    /// 36 names for keys 36..71, with "-" group marks and the (mid)/(ref) notes.
    Llist<std::string> customPitchNames;
    Llist<std::string> intervalTexts;
    Llist<std::string> patchNames;

    /// The defaults of every setting.
    void setDefaults();
    /// The window opened or a setting changed: sound, volume, then silence.
    void start();
    /// Channel volume from the master volume and `volume`.
    void setVolume();
    /// All notes off; the period starts again.
    void stop();
    /// Called on every pass while the window is shown: strikes the tone at
    /// the start of each period.
    void tick();

    /// The key `actualTone` sounds, with the octave; -1 for none.
    int key() const;
    /// The interval in seconds (the text before its first blank).
    double intervalSeconds() const;
    /// The GM program of `patch`.
    int program() const;
    bool sounding() const { return sounding_; }

    bool load();
    /// Writes the file; false when it could not be written or a damaged
    /// file could not be moved aside.
    bool save();
    /// Set when `load` found a file it could not read: moved aside to
    /// "refTones.cfg.damaged", or left in place, and then nothing is saved over it.
    DamagedFile damaged;
    void exchange() override;

private:
    int channel() const;

    Lmidi& midi_;
    const GrCore& core_;
    const Options& options_;
    std::string path_;
    bool saveOnExit_;
    bool sounding_ = false;
    Stopwatch watch_;
};

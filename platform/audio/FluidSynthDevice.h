#pragma once

#include <string>
#include <vector>

#include "playback/MidiOutputDevice.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

/// The built-in General MIDI synthesizer (FluidSynth). It tries the audio
/// drivers in turn; with no sound card it still opens and accepts every
/// message, and says so in `statusText`.
class FluidSynthDevice : public MidiOutputDevice {
public:
    /// The name the device list gives the built-in synthesizer.
    static constexpr const char* kName = "Built-in Synthesizer";

    /// The sound fonts tried in turn when none are given.
    static std::vector<std::string> defaultSoundFonts();

    /// `soundFonts` are tried in turn (empty: the defaults); `audioDrivers`
    /// likewise (empty: pulseaudio, alsa, sdl2, jack; {"none"}: no audio).
    explicit FluidSynthDevice(std::vector<std::string> soundFonts = {}, std::vector<std::string> audioDrivers = {});
    ~FluidSynthDevice() override;
    FluidSynthDevice(const FluidSynthDevice&) = delete;
    FluidSynthDevice& operator=(const FluidSynthDevice&) = delete;

    /// Creates the synthesizer, loads a sound font and starts an audio
    /// driver. False only when the synthesizer itself cannot be made.
    bool open();

    void send(int status, int data1, int data2) override;
    /// Hands one channel message to `synth`; shared with the offline renderer.
    static void sendTo(_fluid_synth_t* synth, int status, int data1, int data2);
    void reset() override;
    void close() override;
    std::string name() const override { return kName; }
    std::string statusText() const override;

    bool hasAudio() const { return driver_ != nullptr; }
    bool hasSoundFont() const { return !soundFont_.empty(); }
    const std::string& soundFont() const { return soundFont_; }
    const std::string& audioDriver() const { return driverName_; }

    /// Renders `frames` stereo frames offline (only meaningful without an
    /// audio driver) and gives the largest absolute sample; for level checks.
    float renderPeak(int frames);

private:
    std::vector<std::string> soundFonts_;
    std::vector<std::string> audioDrivers_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
    std::string soundFont_;
    std::string driverName_;
};

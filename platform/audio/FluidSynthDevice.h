#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/MidiOutputDevice.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;
class SampleScheduler;
struct TimedMessage;

/// The built-in General MIDI synthesizer (FluidSynth). It tries the audio
/// drivers in turn; with no sound card it still opens and accepts every
/// message, and says so in `statusText`.
///
/// With an audio driver that renders through our callback, messages are
/// timed: each one carries the moment it belongs to plus `latencyMs`, goes
/// to the audio thread through a lock-free queue and is applied before the
/// synthesis block in which that moment falls. The audio thread touches
/// nothing of the program but that queue.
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

    /// The fixed delay between a message's moment and its sound: covers the
    /// loop's lateness on a busy machine (a pass that waits a few
    /// milliseconds for a core) and one audio period.
    static constexpr double latencyMs = 10.0;

    void send(int status, int data1, int data2) override;
    void setEventTime(std::optional<MidiTime> time) override { eventTime_ = time; }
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

    /// The synthesizer's frames per second (twice the audio CD's, so that
    /// its 64-frame blocks are short).
    static double sampleRate();

    /// Without an audio driver: timed messages from now on, rendered by the
    /// caller's own audio thread through `renderTimed` (measurements).
    void startTimedRendering();
    /// One audio period of `frames` frames into `left` and `right`, with the
    /// timed messages due in it; called on the audio thread only.
    void renderTimed(float* left, float* right, int frames);
    bool timed() const { return scheduler_ != nullptr; }

private:
    static int audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    void apply(const TimedMessage& message);
    /// Queues a message for the audio thread; false when it must go directly.
    bool queue(int status, int data1, int data2);

    std::vector<std::string> soundFonts_;
    std::vector<std::string> audioDrivers_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
    std::string soundFont_;
    std::string driverName_;
    std::unique_ptr<SampleScheduler> scheduler_;
    std::optional<MidiTime> eventTime_;
};

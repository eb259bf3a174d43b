#include "platform/audio/FluidSynthDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <time.h>

#include "platform/audio/QuietAudioLibraries.h"
#include "platform/audio/SampleScheduler.h"

#if GL_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

// FluidSynth starts a note only at the start of one of its 64-frame blocks.
// At twice the usual rate a block lasts 0.73 ms, so a note lands that much
// closer to its moment (the sound is the same; the synthesis costs twice the
// processor time). The audio period stays 128 frames, 1.45 ms.
constexpr double kSampleRate = 88200.0;

#if GL_HAVE_FLUIDSYNTH
// FluidSynth's output gain. A full General MIDI mix (seven parts at full
// volume and velocity) stays below full scale with it; see the device test.
constexpr double kGain = 0.15;
constexpr int kPeriodFrames = 128;
constexpr int kResetStatus = 0xFF;

std::int64_t monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
#endif

}  // namespace

std::vector<std::string> FluidSynthDevice::defaultSoundFonts() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
            "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf3/default-GM.sf3"};
}

FluidSynthDevice::FluidSynthDevice(std::vector<std::string> soundFonts, std::vector<std::string> audioDrivers)
    : soundFonts_(soundFonts.empty() ? defaultSoundFonts() : std::move(soundFonts)),
      audioDrivers_(audioDrivers.empty() ? std::vector<std::string>{"pulseaudio", "alsa", "sdl2", "jack"}
                                         : std::move(audioDrivers)) {}

FluidSynthDevice::~FluidSynthDevice() { close(); }

double FluidSynthDevice::sampleRate() { return kSampleRate; }

#if GL_HAVE_FLUIDSYNTH

bool FluidSynthDevice::open() {
    close();
    quietAudioLibraries();
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.gain", kGain);
    fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings_, "audio.period-size", kPeriodFrames);
    // Load samples on demand so that opening the device stays quick.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_, "audio.jack.autoconnect", 1);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        close();
        return false;
    }
    for (const std::string& path : soundFonts_) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        if (fluid_synth_sfload(synth_, path.c_str(), 1) != FLUID_FAILED) {
            soundFont_ = path;
            break;
        }
    }
    for (const std::string& driver : audioDrivers_) {
        if (driver == "none") break;
        if (fluid_settings_setstr(settings_, "audio.driver", driver.c_str()) != FLUID_OK) continue;
        // Our own callback places each message at its moment; a driver that
        // cannot take one renders on its own, messages then sounding at the
        // start of its next block.
        scheduler_ = std::make_unique<SampleScheduler>(kSampleRate);
        driver_ = new_fluid_audio_driver2(settings_, &FluidSynthDevice::audioCallback, this);
        if (!driver_) {
            scheduler_.reset();
            driver_ = new_fluid_audio_driver(settings_, synth_);
        }
        if (driver_) {
            driverName_ = driver;
            break;
        }
    }
    return true;
}

void FluidSynthDevice::startTimedRendering() {
    if (synth_ && !driver_ && !scheduler_) scheduler_ = std::make_unique<SampleScheduler>(kSampleRate);
}

int FluidSynthDevice::audioCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
    auto* self = static_cast<FluidSynthDevice*>(data);
    const auto at = [](float* buffers[], int count, int offset, float** shifted) {
        for (int i = 0; i < count; ++i) shifted[i] = buffers[i] + offset;
    };
    constexpr int maxBuffers = 64;
    if (nfx > maxBuffers || nout > maxBuffers) return fluid_synth_process(self->synth_, len, nfx, fx, nout, out);
    self->scheduler_->render(
        len, monotonicNow(), [self](const TimedMessage& message) { self->apply(message); },
        [&](int offset, int frames) {
            float* fxAt[maxBuffers];
            float* outAt[maxBuffers];
            at(fx, nfx, offset, fxAt);
            at(out, nout, offset, outAt);
            fluid_synth_process(self->synth_, frames, nfx, fxAt, nout, outAt);
        });
    return FLUID_OK;
}

void FluidSynthDevice::renderTimed(float* left, float* right, int frames) {
    if (!synth_ || !scheduler_) return;
    scheduler_->render(
        frames, monotonicNow(), [this](const TimedMessage& message) { apply(message); },
        [&](int offset, int count) {
            fluid_synth_write_float(synth_, count, left + offset, 0, 1, right + offset, 0, 1);
        });
}

void FluidSynthDevice::apply(const TimedMessage& message) {
    if (message.status == kResetStatus) {
        fluid_synth_all_notes_off(synth_, -1);
        for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(synth_, channel, 121, 0);
        return;
    }
    sendTo(synth_, message.status, message.data1, message.data2);
}

bool FluidSynthDevice::queue(int status, int data1, int data2) {
    if (!scheduler_) return false;
    const std::int64_t now = monotonicNow();
    TimedMessage message;
    message.whenNs = now;
    if (eventTime_) {
        message.whenNs = SampleScheduler::monotonicNs(*eventTime_, now) + static_cast<std::int64_t>(latencyMs * 1e6);
    }
    message.status = status;
    message.data1 = data1;
    message.data2 = data2;
    return scheduler_->queue().push(message);
}

void FluidSynthDevice::send(int status, int data1, int data2) {
    if (!synth_) return;
    // A full queue (an audio thread that stalled) still gets the message to
    // the synthesizer, at its next block.
    if (!queue(status, data1, data2)) sendTo(synth_, status, data1, data2);
}

void FluidSynthDevice::sendTo(_fluid_synth_t* synth, int status, int data1, int data2) {
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
        // A note-on of velocity 0 is a note-off to the synthesizer itself.
        case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break;
        case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
        case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
        case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
        case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
        default: break;
    }
}

void FluidSynthDevice::reset() {
    if (!synth_) return;
    // Behind the messages already queued, so no note queued earlier can
    // start after it and hang.
    if (queue(kResetStatus, 0, 0)) return;
    fluid_synth_all_notes_off(synth_, -1);
    for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(synth_, channel, 121, 0);
}

void FluidSynthDevice::close() {
    if (driver_) delete_fluid_audio_driver(driver_);
    scheduler_.reset();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    soundFont_.clear();
    driverName_.clear();
}

float FluidSynthDevice::renderPeak(int frames) {
    if (!synth_ || frames <= 0) return 0.0f;
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));
    fluid_synth_write_float(synth_, frames, left.data(), 0, 1, right.data(), 0, 1);
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i) {
        peak = std::max(
            {peak, std::fabs(left[static_cast<std::size_t>(i)]), std::fabs(right[static_cast<std::size_t>(i)])});
    }
    return peak;
}

#else

bool FluidSynthDevice::open() { return false; }
void FluidSynthDevice::send(int, int, int) {}
void FluidSynthDevice::sendTo(_fluid_synth_t*, int, int, int) {}
void FluidSynthDevice::reset() {}
void FluidSynthDevice::close() {}
float FluidSynthDevice::renderPeak(int) { return 0.0f; }
void FluidSynthDevice::startTimedRendering() {}
void FluidSynthDevice::renderTimed(float*, float*, int) {}

#endif

std::string FluidSynthDevice::statusText() const {
    if (!synth_) return "The built-in synthesizer could not be started.";
    if (soundFont_.empty()) return "No General MIDI sound font was found: the built-in synthesizer is silent.";
    if (!driver_) return "No audio device was found: the built-in synthesizer plays silently.";
    return {};
}

#include "platform/audio/WavRenderer.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "files/format/AtomicFile.h"
#include "platform/audio/FluidSynthDevice.h"
#include "platform/audio/QuietAudioLibraries.h"
#include "playback/MidiExport.h"

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

WavRenderer::WavRenderer(std::string soundFont) : soundFont_(std::move(soundFont)) {}

std::string WavRenderer::findSoundFont() {
    for (const std::string& path : FluidSynthDevice::defaultSoundFonts()) {
        if (fileExists(path)) return path;
    }
    return {};
}

bool WavRenderer::render(const std::vector<MidiFileEvent>& events, double secondsPerEighth, double tailSeconds,
                         std::string& wav, std::string* error) {
    lastPeak_ = 0.0f;
    wav.clear();
    const std::string soundFont = soundFont_.empty() ? findSoundFont() : soundFont_;
    if (soundFont.empty() || !fileExists(soundFont)) {
        setError(error, "no General MIDI sound font found");
        return false;
    }
    quietAudioLibraries();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        setError(error, "cannot start the synthesizer");
        return false;
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // Threads would make the rendering depend on timing; offline it must not.
    fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        setError(error, "cannot load the sound font " + soundFont);
        return false;
    }

    const double lastTime = events.empty() ? 0.0 : events.back().time * secondsPerEighth;
    const double totalSeconds = std::max(0.0, lastTime) + std::max(0.0, tailSeconds);
    const double totalFrames = std::ceil(totalSeconds * sampleRate);
    // A WAV file counts its bytes in 32 bits.
    if (!(totalFrames >= 0) || totalFrames * 4 > 4000000000.0) {
        setError(error, "the song is too long for a WAV file");
        return false;
    }
    const std::size_t frames = static_cast<std::size_t>(totalFrames);
    std::vector<float> samples(frames * 2, 0.0f);

    std::size_t rendered = 0;
    auto renderUntil = [&](std::size_t frame) {
        frame = std::min(frame, frames);
        while (rendered < frame) {
            const int chunk = static_cast<int>(std::min<std::size_t>(frame - rendered, 4096));
            float* at = samples.data() + 2 * rendered;
            fluid_synth_write_float(synth.get(), chunk, at, 0, 2, at, 1, 2);
            rendered += static_cast<std::size_t>(chunk);
        }
    };
    for (const MidiFileEvent& event : events) {
        const double seconds = event.time * secondsPerEighth;
        renderUntil(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate)));
        FluidSynthDevice::sendTo(synth.get(), event.status, event.data1, event.data2);
    }
    renderUntil(frames);

    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    lastPeak_ = peak;
    // The synthesizer's level depends on the sound font and the song; bring
    // the loudest sample to the limit so the file is neither clipped nor faint.
    const float scale = peak > 0.0f ? peakLimit / peak : 1.0f;

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * 4);
    wav.reserve(44 + dataBytes);
    wav += "RIFF";
    put32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 2);  // stereo
    put32(wav, sampleRate);
    put32(wav, sampleRate * 4);
    put16(wav, 4);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataBytes);
    for (float s : samples) {
        const long value = std::lround(std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f);
        put16(wav, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
    }
    return true;
}

bool WavRenderer::write(const std::string& path, const std::vector<MidiFileEvent>& events, double secondsPerEighth,
                        std::string* error) {
    std::string wav;
    if (!render(events, secondsPerEighth, 2.0, wav, error)) return false;
    std::string reason;
    if (!writeFileAtomically(path, wav, &reason)) {
        setError(error, reason);
        return false;
    }
    return true;
}

bool renderSongToWav(const std::string& path, const RenderedSong& song, std::string* error) {
    WavRenderer renderer;
    return renderer.write(path, song.events, song.secondsPerEighth, error);
}

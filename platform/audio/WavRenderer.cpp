#include "platform/audio/WavRenderer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "files/format/AtomicFile.h"
#include "platform/audio/FluidSynthDevice.h"
#include "platform/audio/QuietAudioLibraries.h"
#include "playback/MidiExport.h"

#if GL_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

#if GL_HAVE_FLUIDSYNTH
struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// Loads the samples of every preset the song selects before anything is
// rendered and keeps them loaded to the end, so that no program change loads
// from disk, or unloads what a later one selects again, in the middle of the
// song. A scratch synthesizer replays the song's controller and program
// changes to learn which presets they select, by the synthesizer's own rules
// for banks and the drum channel. False when a preset's samples cannot be loaded.
bool keepSongPresetsLoaded(fluid_synth_t* synth, int font, fluid_settings_t* settings, const std::string& soundFont,
                           const std::vector<MidiFileEvent>& events) {
    std::unique_ptr<fluid_synth_t, SynthDeleter> scratch(new_fluid_synth(settings));
    const int scratchFont = scratch ? fluid_synth_sfload(scratch.get(), soundFont.c_str(), 1) : FLUID_FAILED;
    if (scratchFont == FLUID_FAILED) return false;
    std::set<std::pair<int, int>> presets;
    auto selected = [&](int channel) {
        int id = 0;
        int bank = 0;
        int program = 0;
        if (fluid_synth_get_program(scratch.get(), channel, &id, &bank, &program) != FLUID_OK || id != scratchFont)
            return;
        // Kept in the scratch synthesizer too, so selecting it again reads nothing.
        if (presets.insert({bank, program}).second) fluid_synth_pin_preset(scratch.get(), scratchFont, bank, program);
    };
    for (int channel = 0; channel < 16; ++channel) selected(channel);
    for (const MidiFileEvent& event : events) {
        const int type = event.status & 0xF0;
        if (type != 0xB0 && type != 0xC0) continue;
        FluidSynthDevice::sendTo(scratch.get(), event.status, event.data1, event.data2);
        if (type == 0xC0) selected(event.status & 0x0F);
    }
    for (const auto& [bank, program] : presets) {
        if (fluid_synth_pin_preset(synth, font, bank, program) != FLUID_OK) return false;
    }
    return true;
}
#endif

void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

WavRenderer::WavRenderer(std::string soundFont, Samples samples)
    : soundFont_(std::move(soundFont)), samples_(samples) {}

std::string WavRenderer::findSoundFont() {
    for (const std::string& path : FluidSynthDevice::defaultSoundFonts()) {
        if (fileExists(path)) return path;
    }
    return {};
}

bool WavRenderer::synthesize(const std::vector<MidiFileEvent>& events, double secondsPerEighth, double tailSeconds,
                             const std::function<bool(std::size_t)>& start,
                             const std::function<bool(const float*, std::size_t)>& block, std::string* error) {
    lastPeak_ = 0.0f;
    const std::string soundFont = soundFont_.empty() ? findSoundFont() : soundFont_;
    if (soundFont.empty() || !fileExists(soundFont)) {
        setError(error, "no General MIDI sound font found");
        return false;
    }
#if !GL_HAVE_FLUIDSYNTH
    (void)events;
    (void)secondsPerEighth;
    (void)tailSeconds;
    (void)start;
    (void)block;
    (void)samples_;
    setError(error, "this build has no synthesizer");
    return false;
}
#else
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
    // Only the samples of the presets the song plays are held in memory, not
    // the whole sound font (about 150 MB for the usual General MIDI one). A
    // sample loaded this way also holds the silent points the file keeps
    // after it, so a sample played to its very end (a drum hit) runs on for
    // 46 frames of near silence: the samples differ from loading the whole
    // font by a few 16-bit steps at most, and only in those frames and their
    // reverberation.
    const bool onDemand = samples_ == Samples::onDemand;
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", onDemand ? 1 : 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    const int font = synth ? fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) : FLUID_FAILED;
    if (font == FLUID_FAILED) {
        setError(error, "cannot load the sound font " + soundFont);
        return false;
    }
    if (onDemand && !keepSongPresetsLoaded(synth.get(), font, settings.get(), soundFont, events)) {
        setError(error, "cannot load the instruments of the sound font " + soundFont);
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
    if (!start(frames)) return false;

    constexpr std::size_t blockFrames = 4096;
    std::vector<float> samples(2 * blockFrames);
    std::size_t rendered = 0;
    float peak = 0.0f;
    auto renderUntil = [&](std::size_t frame) {
        frame = std::min(frame, frames);
        while (rendered < frame) {
            const std::size_t chunk = std::min(frame - rendered, blockFrames);
            std::fill_n(samples.begin(), 2 * chunk, 0.0f);
            float* at = samples.data();
            fluid_synth_write_float(synth.get(), static_cast<int>(chunk), at, 0, 2, at, 1, 2);
            for (std::size_t i = 0; i < 2 * chunk; ++i) peak = std::max(peak, std::fabs(samples[i]));
            if (!block(samples.data(), chunk)) return false;
            rendered += chunk;
        }
        return true;
    };
    for (const MidiFileEvent& event : events) {
        const double seconds = event.time * secondsPerEighth;
        if (!renderUntil(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate)))) return false;
        FluidSynthDevice::sendTo(synth.get(), event.status, event.data1, event.data2);
    }
    if (!renderUntil(frames)) return false;
    lastPeak_ = peak;
    return true;
}
#endif

float WavRenderer::scaleFor(float peak) {
    // The synthesizer's level depends on the sound font and the song; bring
    // the loudest sample to the limit so the file is neither clipped nor faint.
    return peak > 0.0f ? peakLimit / peak : 1.0f;
}

std::string WavRenderer::header(std::size_t frames) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * 4);
    std::string wav;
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
    return wav;
}

void WavRenderer::appendPcm(const float* samples, std::size_t count, float scale, std::string& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const long value = std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
    }
}

bool WavRenderer::render(const std::vector<MidiFileEvent>& events, double secondsPerEighth, double tailSeconds,
                         std::string& wav, std::string* error) {
    wav.clear();
    std::vector<float> samples;
    std::size_t frames = 0;
    const bool ok = synthesize(
        events, secondsPerEighth, tailSeconds,
        [&](std::size_t total) {
            frames = total;
            samples.reserve(2 * total);
            return true;
        },
        [&](const float* block, std::size_t count) {
            samples.insert(samples.end(), block, block + 2 * count);
            return true;
        },
        error);
    if (!ok) return false;
    wav = header(frames);
    wav.reserve(wav.size() + 4 * frames);
    appendPcm(samples.data(), samples.size(), scaleFor(lastPeak_), wav);
    return true;
}

bool WavRenderer::write(const std::string& path, const std::vector<MidiFileEvent>& events, double secondsPerEighth,
                        std::string* error) {
    // The song goes to the temporary file as it is rendered, as raw samples
    // after the header; a second pass scales them, once the loudest is known,
    // into the 16-bit samples that take their place from the front. A long
    // song thus needs memory for one block only (but twice the WAV's size on
    // disk for a moment).
    AtomicFileWriter writer;
    if (!writer.open(path)) {
        setError(error, writer.error());
        return false;
    }
    std::size_t frames = 0;
    std::string headerBytes;
    bool written = true;  // false once the file refused a write
    const bool rendered = synthesize(
        events, secondsPerEighth, 2.0,
        [&](std::size_t total) {
            frames = total;
            headerBytes = header(total);
            written = writer.write(headerBytes);
            return written;
        },
        [&](const float* block, std::size_t count) {
            written = writer.write(std::string_view(reinterpret_cast<const char*>(block), 2 * count * sizeof(float)));
            return written;
        },
        error);
    if (!rendered) {
        if (!written) setError(error, writer.error());
        return false;
    }
    const float scale = scaleFor(lastPeak_);
    const std::size_t dataStart = headerBytes.size();
    constexpr std::size_t passFrames = 16384;
    std::vector<float> samples(2 * passFrames);
    std::string pcm;
    pcm.reserve(4 * passFrames);
    for (std::size_t done = 0; done < frames && written; done += passFrames) {
        const std::size_t count = std::min(passFrames, frames - done);
        // The 16-bit samples end before the raw ones still to be read begin.
        written = writer.readAt(dataStart + done * 2 * sizeof(float), count * 2 * sizeof(float),
                                reinterpret_cast<char*>(samples.data()));
        pcm.clear();
        appendPcm(samples.data(), 2 * count, scale, pcm);
        written = written && writer.writeAt(dataStart + done * 4, pcm);
    }
    written = written && writer.truncate(dataStart + frames * 4) && writer.commit();
    if (!written) {
        setError(error, writer.error());
        writer.abandon();
        return false;
    }
    return true;
}

bool renderSongToWav(const std::string& path, const RenderedSong& song, std::string* error) {
    WavRenderer renderer;
    return renderer.write(path, song.events, song.secondsPerEighth, error);
}

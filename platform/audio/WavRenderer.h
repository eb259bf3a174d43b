#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "files/MidiFileExport.h"

/// Renders captured MIDI messages offline with the built-in synthesizer into a
/// 16-bit stereo WAV file at 44.1 kHz, faster than real time and with no audio
/// device. The mix is scaled so that its loudest sample sits at `peakLimit`:
/// nothing clips, whatever the sound font's level.
class WavRenderer {
public:
    static constexpr int sampleRate = 44100;
    /// The loudest sample value written, as a fraction of full scale.
    static constexpr float peakLimit = 0.891f;  // -1 dBFS

    /// How the sound font's samples are held while rendering.
    enum class Samples {
        /// Only those of the presets the song selects (the default).
        onDemand,
        /// All of them, read at once: about 150 MB for the usual General MIDI font.
        wholeFont,
    };

    /// `soundFont` empty: the system's General MIDI sound font.
    explicit WavRenderer(std::string soundFont = {}, Samples samples = Samples::onDemand);

    /// The WAV bytes of `events` (in time order), an event of capture time t
    /// sounding at t × `secondsPerEighth` seconds, followed by `tailSeconds`
    /// of release. False, with a reason in `error`, when the synthesizer or
    /// its sound font cannot be loaded or the song is too long for a WAV file.
    bool render(const std::vector<MidiFileEvent>& events, double secondsPerEighth, double tailSeconds, std::string& wav,
                std::string* error = nullptr);

    /// Renders into a temporary file block by block and replaces `path` with
    /// it: the same bytes as `render`, in memory of one block whatever the
    /// length. On failure `path` stays as it was.
    bool write(const std::string& path, const std::vector<MidiFileEvent>& events, double secondsPerEighth,
               std::string* error = nullptr);

    /// The peak of the last render before scaling (1.0 = full scale).
    float lastPeak() const { return lastPeak_; }

    /// The General MIDI sound font installed on the system, empty when none.
    static std::string findSoundFont();

private:
    // Runs the synthesizer over the song: `start` hears the length in frames
    // before anything is rendered, `block` each rendered stretch (interleaved
    // left and right). Either returning false ends the render. Sets lastPeak_.
    bool synthesize(const std::vector<MidiFileEvent>& events, double secondsPerEighth, double tailSeconds,
                    const std::function<bool(std::size_t)>& start,
                    const std::function<bool(const float*, std::size_t)>& block, std::string* error);
    static float scaleFor(float peak);
    static std::string header(std::size_t frames);
    // Appends `count` samples, scaled and rounded to 16 bits, little-endian.
    static void appendPcm(const float* samples, std::size_t count, float scale, std::string& out);

    std::string soundFont_;
    Samples samples_;
    float lastPeak_ = 0.0f;
};

// The built-in synthesizer's timing as heard: plays the timing session (see
// bench/timing_session.py) through `grooveloom --play`'s code into the
// built-in synthesizer and records what it renders to a WAV file, for
// bench/synth_onsets.sh to measure the hi-hat onsets.
//
// GL_ONSET_DATA   the data folder made by timing_session.py (required)
// GL_ONSET_WAV    the WAV file to write (required)
// GL_ONSET_MODE   "timed" (default): messages placed by their moments, the
//                 audio rendered period by period (128 frames) on a thread of
//                 this program paced like FluidSynth's file driver;
//                 "file": FluidSynth's own file audio driver, messages applied
//                 as they arrive (the path without timing)
// GL_BENCH_SECONDS  length of the play (default 20 seconds)

#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/PlayCommand.h"
#include "platform/audio/FluidSynthDevice.h"

namespace {

/// Hands the player a device that forwards to the bench's synthesizer, which
/// outlives the play.
class Forward : public MidiOutputDevice {
public:
    explicit Forward(FluidSynthDevice& synth) : synth_(synth) {}
    void send(int status, int data1, int data2) override { synth_.send(status, data1, data2); }
    void setEventTime(std::optional<MidiTime> time) override { synth_.setEventTime(time); }
    void reset() override { synth_.reset(); }
    void close() override {}
    std::string name() const override { return synth_.name(); }

private:
    FluidSynthDevice& synth_;
};

class OneSynth : public MidiDeviceList {
public:
    explicit OneSynth(FluidSynthDevice& synth) : synth_(synth) {}
    Llist<std::string> names() override {
        Llist<std::string> list;
        list.add(FluidSynthDevice::kName);
        return list;
    }
    std::unique_ptr<MidiOutputDevice> open(int) override { return std::make_unique<Forward>(synth_); }

private:
    FluidSynthDevice& synth_;
};

/// 16-bit stereo PCM at `rate` frames a second.
void writeWav(const char* path, int rate, const std::vector<float>& left, const std::vector<float>& right) {
    std::ofstream file(path, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(left.size() * 4);
    file.write("RIFF", 4);
    put32(36 + bytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(2);
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * 4);
    put16(4);
    put16(16);
    file.write("data", 4);
    put32(bytes);
    for (std::size_t i = 0; i < left.size(); ++i) {
        for (const float sample : {left[i], right[i]}) {
            const float clipped = sample > 1.0f ? 1.0f : sample < -1.0f ? -1.0f : sample;
            put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(clipped * 32767.0f)));
        }
    }
}

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void BM_SynthOnsets(benchmark::State& state) {
    const char* data = std::getenv("GL_ONSET_DATA");
    const char* wav = std::getenv("GL_ONSET_WAV");
    const char* modeText = std::getenv("GL_ONSET_MODE");
    const char* secondsText = std::getenv("GL_BENCH_SECONDS");
    if (data == nullptr || wav == nullptr) {
        state.SkipWithError("GL_ONSET_DATA and GL_ONSET_WAV are needed");
        return;
    }
    const bool timed = modeText == nullptr || std::string(modeText) != "file";
    const double seconds = secondsText != nullptr ? std::atof(secondsText) : 20.0;
    const int rate = static_cast<int>(FluidSynthDevice::sampleRate());

    CommandLine line;
    line.play = true;
    line.sessionPath = std::string(data) + "/Samples/timing.grs";
    line.device = "0";
    line.style = 10;
    line.tempo = 220;
    line.seconds = seconds;
    line.keepRepeat = true;
    AppPaths paths;
    paths.dataDir = data;

    for (auto _ : state) {
        // FluidSynth's file driver writes "audio.file.name", by default
        // fluidsynth.wav in the working folder: the script runs us there.
        FluidSynthDevice synth({}, {timed ? "none" : "file"});
        if (!synth.open() || !synth.hasSoundFont()) {
            state.SkipWithError("no synthesizer or no sound font");
            return;
        }
        std::vector<float> left, right;
        std::atomic<bool> stop{false};
        std::thread audio;
        if (timed) {
            synth.startTimedRendering();
            left.reserve(static_cast<std::size_t>((seconds + 5) * rate));
            right.reserve(left.capacity());
            audio = std::thread([&] {
                constexpr int period = 128;
                const std::int64_t start = monotonicNs();
                std::int64_t frames = 0;
                float l[period], r[period];
                while (!stop.load()) {
                    synth.renderTimed(l, r, period);
                    left.insert(left.end(), l, l + period);
                    right.insert(right.end(), r, r + period);
                    frames += period;
                    const std::int64_t due = start + frames * 1000000000 / rate;
                    timespec at{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
                    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
                }
            });
        }
        OneSynth devices(synth);
        PlayEnvironment environment;
        environment.systemDevices = [&devices]() -> std::unique_ptr<MidiDeviceList> {
            struct Borrowed : MidiDeviceList {
                MidiDeviceList& list;
                explicit Borrowed(MidiDeviceList& l) : list(l) {}
                Llist<std::string> names() override { return list.names(); }
                std::unique_ptr<MidiOutputDevice> open(int id) override { return list.open(id); }
            };
            return std::make_unique<Borrowed>(devices);
        };
        std::ostringstream out, err;
        runPlayCommand(line, paths, out, err, environment);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
        if (audio.joinable()) audio.join();
        if (timed) {
            writeWav(wav, rate, left, right);
        }
        synth.close();
    }
}

BENCHMARK(BM_SynthOnsets)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

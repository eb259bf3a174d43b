// Time and allocations of one accompaniment step: the seven renderers of a
// shipped style followed by the instruments' timed work, as the sequencer
// runs them while playing.
#include <benchmark/benchmark.h>

// This program replaces the global operator new and delete with counting
// versions over malloc and free; once they are inlined, g++ mistakes that
// pairing for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "common/RandomSource.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "styles/Arpeggio.h"
#include "styles/BasicInstrumentContext.h"
#include "styles/ChordVoicing.h"
#include "styles/Instrument.h"
#include "styles/LevelApplier.h"
#include "styles/StyleFile.h"

namespace {

std::atomic<long long> allocations{0};

// Discards every message: the step's own cost is what is measured.
class NullOutput : public ChannelOutput {
public:
    void send(int, int, int) override {}
};

struct Band {
    explicit Band(const std::string& path) {
        style.load(path, 10);
        for (int i = 0; i < 7; ++i) {
            instruments.add(Instrument(i, i == 0 ? 9 : i - 1, &output, &context));
            renderers.emplace_back(i);
        }
        for (int i = 0; i < 7; ++i) {
            const StyleTrack& track = style.tracks.get(i);
            instruments.at(i).reset();
            if (track.mode == StyleTrack::Off) continue;
            instruments.at(i).monophonic = track.type == StyleTrack::Bass;
            renderers[static_cast<std::size_t>(i)].load(track);
        }
        core.setStepsPerBeat(style.stepsPerBeat);
        core.setStepsPerBar(style.stepsPerBar);
        LevelApplier::apply(style, instruments, core.sessionMix, 1.0, true);
        core.autoCymbal_nthBar = 4;
    }

    void step() {
        const int bar = core.stepsPerBar();
        const bool chordStarts = styleStep % (bar / 2) == 0;
        long long mark = allocations.load();
        if (chordStarts) {
            core.currentChord = GrChord{(styleStep / (bar / 2)) * 5 % 12, (styleStep / bar) % 2 == 0 ? 0 : 5};
            voicing.refresh(core.currentChord, VoicingSwitches{true, false, false}, style);
        }
        context.position = position;
        refreshAllocations += allocations.load() - mark;
        mark = allocations.load();
        const RenderContext renderContext{styleStep, styleStep % (4 * bar), position, record, core, style, voicing,
                                          random};
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            renderers[i].renderStep(renderContext, instruments.at(static_cast<int>(i)), chordStarts, chordStarts, false,
                                    false, false);
        }
        renderAllocations += allocations.load() - mark;
        mark = allocations.load();
        // The instruments' timed work of the ticks between two steps.
        for (int tick = 0; tick < 8; ++tick) {
            context.position = position + tick * 0.125;
            processAll(instruments);
        }
        instrumentAllocations += allocations.load() - mark;
        ++styleStep;
        position += 1.0;
    }

    long long refreshAllocations = 0;
    long long renderAllocations = 0;
    long long instrumentAllocations = 0;

    ChordTypes types;
    GrCore core;
    StyleFile style;
    ChordVoicing voicing{types};
    RandomSource random{1};
    GrAPoint record;
    NullOutput output;
    BasicInstrumentContext context;
    Llist<Instrument> instruments;
    std::vector<Arpeggio> renderers;
    int styleStep = 0;
    double position = 0.0;
};

void renderStep(benchmark::State& state, const char* file) {
    Band band(std::string(GL_SOURCE_DATA_DIR) + "/Styles/" + file);
    // Warm up: one pass of the pattern lets every list reach its working size.
    for (int i = 0; i < 256; ++i) band.step();
    band.refreshAllocations = band.renderAllocations = band.instrumentAllocations = 0;
    long long steps = 0;
    for (auto _ : state) {
        band.step();
        ++steps;
    }
    const auto perStep = [steps](long long count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(steps));
    };
    // Renderers alone; the voicing refresh on chord changes; the instruments' note lists.
    state.counters["render_allocs/step"] = perStep(band.renderAllocations);
    state.counters["refresh_allocs/step"] = perStep(band.refreshAllocations);
    state.counters["instrument_allocs/step"] = perStep(band.instrumentAllocations);
}

}  // namespace

BENCHMARK_CAPTURE(renderStep, pop_4_4, "010.gms");
BENCHMARK_CAPTURE(renderStep, swing_triplets, "040.gms");
BENCHMARK_CAPTURE(renderStep, waltz_3_4, "070.gms");

// Counts every allocation of the program so the benchmark can report them.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

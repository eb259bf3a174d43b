// The worst case of an instrument's tick: a damaged style schedules thousands
// of notes at one position (a pattern may hold 8192). One tick must cost time
// in proportion to the notes, so the times below grow linearly with the count.
#include <benchmark/benchmark.h>

#include "styles/BasicInstrumentContext.h"
#include "styles/Instrument.h"

namespace {

class CountingOutput : public ChannelOutput {
public:
    long messages = 0;
    void send(int, int, int) override { ++messages; }
};

// keys = 1: every note ends the one before it (the note-off and note-on of a
// repeated key); keys = 128: the notes spread over the keyboard and end at the
// next tick.
void runTicks(benchmark::State& state, int keys, double length) {
    const int count = static_cast<int>(state.range(0));
    CountingOutput out;
    BasicInstrumentContext context;
    for (auto _ : state) {
        Instrument instrument(1, 3, &out, &context);
        instrument.reset();
        instrument.setVolume(1.0, 1.0);
        context.position = 0.0;
        for (int n = 0; n < count; ++n) instrument.playNote(36 + n % keys, 100, length, false);
        instrument.process();
        context.position = 1.0;
        instrument.process();
        benchmark::DoNotOptimize(instrument.notes.count());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["messages"] = static_cast<double>(out.messages) / static_cast<double>(state.iterations());
}

void BM_OneTickOneKey(benchmark::State& state) { runTicks(state, 1, -1.0); }
void BM_OneTickEveryKey(benchmark::State& state) { runTicks(state, 92, 0.5); }

BENCHMARK(BM_OneTickOneKey)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTickEveryKey)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);

}  // namespace

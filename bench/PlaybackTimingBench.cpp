// Timing accuracy of live playback: plays a session at 220 BPM with four
// steps per beat on the "none" device through `grooveloom --play`'s code,
// traces every message, and measures how late each step's first note-on
// comes after its ideal time, and the processor time used per second.
//
// GL_BENCH_SECONDS sets the length of the play (default 10 seconds).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/PlayCommand.h"
#include "files/SessionFile.h"
#include "model/GrCore.h"

namespace {

namespace fs = std::filesystem;

// Returns the user plus system processor time this process has used so far, in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Picks the nearest-rank value from a sorted copy. For example, p = 0.99 over 101 values takes
// index round(0.99 x 100) = 99. Empty input gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void BM_LivePlaybackTiming(benchmark::State& state) {
    const char* secondsText = std::getenv("GL_BENCH_SECONDS");
    // atof yields 0 for text that is not a number.
    const double seconds = secondsText != nullptr ? std::atof(secondsText) : 10.0;
    const fs::path dir = fs::temp_directory_path() / ("grooveloom-timing-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    GrCore core;
    core.pages[0].clear();
    for (int i = 0; i < 8; ++i)
        core.pages[0].addChord(GrChord(i * 7, i % 3 == 0 ? 5 : 0, 0, GrChord::noBass, false, 48));
    core.style = 10;
    core.tempoLock = true;
    const std::string session = (dir / "timing.grs").string();
    // The session is written to a file because the play command reads it from sessionPath, just as
    // on the command line.
    SessionFile::writeFile(core, session);

    CommandLine line;
    line.play = true;
    line.sessionPath = session;
    line.device = "none";
    line.tempo = 220;
    line.seconds = seconds;
    line.traceMidiPath = (dir / "trace.txt").string();
    AppPaths paths;
    paths.dataDir = GL_SOURCE_DATA_DIR;

    std::vector<double> delays;
    double cpuPerSecond = 0.0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const double cpu0 = cpuSeconds();
        runPlayCommand(line, paths, out, err, PlayEnvironment{});
        // Processor time is divided by the requested play length, not by the measured wall time.
        cpuPerSecond = (cpuSeconds() - cpu0) / seconds;

        std::vector<long long> noteOns;
        std::ifstream in(line.traceMidiPath);
        long long micros = 0;
        int status = 0, data1 = 0, data2 = 0;
        // Each trace line holds a time in microseconds and three message bytes. Only note-ons with
        // a nonzero velocity are kept, since velocity 0 acts as a note-off.
        while (in >> micros >> status >> data1 >> data2) {
            if ((status & 0xF0) == 0x90 && data2 > 0) noteOns.push_back(micros);
        }
        if (noteOns.empty()) {
            state.SkipWithError("no notes were played");
            break;
        }
        // Step k is due k step lengths after the first step, which sounds at once.
        const double stepMicros = 60e6 / (220.0 * 4.0);
        const long long t0 = noteOns.front();
        std::size_t next = 0;
        for (int k = 0;; ++k) {
            const double ideal = static_cast<double>(t0) + k * stepMicros;
            // Steps are checked only up to the last traced note-on.
            if (ideal > static_cast<double>(noteOns.back())) break;
            while (next < noteOns.size() && static_cast<double>(noteOns[next]) < ideal - stepMicros * 0.25) ++next;
            if (next < noteOns.size() && static_cast<double>(noteOns[next]) < ideal + stepMicros * 0.75) {
                delays.push_back((static_cast<double>(noteOns[next]) - ideal) / 1000.0);
            }
        }
    }
    state.counters["steps_measured"] = static_cast<double>(delays.size());
    state.counters["delay_median_ms"] = percentile(delays, 0.5);
    state.counters["delay_p99_ms"] = percentile(delays, 0.99);
    state.counters["delay_max_ms"] = delays.empty() ? 0.0 : *std::max_element(delays.begin(), delays.end());
    state.counters["cpu_ms_per_s"] = cpuPerSecond * 1000.0;
    // The scratch folder holding the session and trace is removed once the counters are set.
    fs::remove_all(dir);
}

// Only one iteration runs, because each one plays in real time for the whole length.
BENCHMARK(BM_LivePlaybackTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

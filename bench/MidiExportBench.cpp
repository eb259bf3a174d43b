// The export of a 576-bar song (36 pages of 16 bars, all in the sequence) as a
// format 1 MIDI file, and, as a reference, the same length of song rendered
// to MIDI by MMA (Debian's `mma`) from a song of our own in its input language.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Grooveloom.h"
#include "files/MidiFileExport.h"
#include "playback/MidiExport.h"

namespace {

constexpr int pages = 36;
constexpr int barsPerPage = 16;

// Creates one temporary folder on first use, with mkdtemp filling in the XXXXXX, and returns that
// same path on every later call; config, styles and output all share it.
std::string scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/gl-exportbench-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    return folder;
}

// The roots and chord types of a practice progression, cycled over the song.
constexpr int roots[16] = {0, 9, 5, 7, 2, 7, 0, 0, 5, 5, 0, 9, 2, 7, 0, 7};
constexpr const char* mmaChords[16] = {"C", "Am", "F", "G7", "Dm7", "G7", "C", "C7",
                                       "F", "Fm", "C", "A7", "Dm7", "G7", "C", "G7"};

void fillSong(Grooveloom& app) {
    for (int p = 0; p < pages; ++p) {
        GrPage& page = app.core.pages[static_cast<std::size_t>(p)];
        page.clear();
        // Each page gets 16 one-bar chords. The progression index is shifted by the page number,
        // so page 1 starts at roots[1], and the second argument cycles through 0..4.
        for (int bar = 0; bar < barsPerPage; ++bar) page.addChord(GrChord(roots[(bar + p) % 16], (bar + p) % 5));
        page.addPoint(8 * 48);
    }
    app.core.pageSequence.clear();
    // Every page is played once, in order: 36 x 16 = 576 bars.
    for (int p = 0; p < pages; ++p) app.core.pageSequence.add(p);
}

GrooveloomSetup setup() {
    GrooveloomSetup setup;
    setup.paths.configDir = scratchFolder() + "/config";
    setup.paths.dataDir = GL_SOURCE_DATA_DIR;
    setup.paths.userStylesDir = scratchFolder() + "/styles";
    setup.saveSettingsOnExit = false;
    return setup;
}

void BM_ExportSongFormat1(benchmark::State& state) {
    Grooveloom app(setup());
    app.applyStyle(10, true, false, false);
    fillSong(app);
    MidiExport exporter(app.midi, app.core, app.transport, app.band, app.instruments, app.styles.currentStyle());
    exporter.reapplyStyle = [&app] { app.applyStyle(-1, false, false, false); };
    MidiExportSettings settings = MidiExportSettings::fromOptions(app.options);
    settings.format = 1;
    const std::string path = scratchFolder() + "/song.mid";
    std::size_t events = 0;
    for (auto _ : state) {
        // Each iteration renders the whole song and rewrites the same file. `events` keeps the
        // count from the last rendering for the counter below.
        const bool ok = exporter.render(settings, [&](const RenderedSong& song) {
            events = song.events.size();
            return MidiFileExport::write(path, song.events, song.trackNames, song.file);
        });
        if (!ok) state.SkipWithError("the MIDI file could not be written");
    }
    // Bars are derived by dividing the song's length in steps by the steps per bar.
    state.counters["bars"] = app.core.songLength() / app.core.stepsPerBar();
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ExportSongFormat1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MmaReference576Bars(benchmark::State& state) {
    // `command -v` exits nonzero when mma is not on the PATH, so this reference is skipped rather
    // than run.
    if (std::system("command -v mma >/dev/null 2>&1") != 0) {
        state.SkipWithError("mma is not installed");
        return;
    }
    const std::string source = scratchFolder() + "/reference.mma";
    {
        std::ofstream out(source);
        // Writes the same 576 bars in MMA's input language: a tempo and groove, then one numbered
        // line per bar. The chord is chosen by the same (bar + p) % 16 index that fillSong uses.
        out << "// A 576-bar practice song: 36 sections of 16 bars\nTempo 120\nGroove 8Beat\n";
        for (int p = 0; p < pages; ++p)
            for (int bar = 0; bar < barsPerPage; ++bar)
                out << p * barsPerPage + bar + 1 << " " << mmaChords[(bar + p) % 16] << "\n";
    }
    const std::string command =
        "mma -m 1000 '" + source + "' -f '" + scratchFolder() + "/reference.mid' >/dev/null 2>&1";
    for (auto _ : state) {
        // A nonzero exit from the shell or mma marks the benchmark as errored.
        if (std::system(command.c_str()) != 0) state.SkipWithError("mma failed");
    }
    state.counters["bars"] = pages * barsPerPage;
}
// The iteration count is fixed at five, since each iteration runs mma as a separate process.
BENCHMARK(BM_MmaReference576Bars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

// Loading the style library: 200 style files of realistic size in a
// temporary folder, read the way the program reads them at start-up.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "styles/Styles.h"

namespace {

namespace fs = std::filesystem;

// Seven tracks with two-bar patterns: about the size of a busy real style.
StyleFile makeStyle(int number) {
    StyleFile style;
    style.name = "Bench style " + std::to_string(number);
    // Tempo runs from 80 to 169: style 95 gets 80 + 5 = 85.
    style.bpm = 80 + number % 90;
    style.stepsPerBeat = number % 3 == 0 ? 3 : 4;
    // Multiples of 3 get three steps a beat, and multiples of 5 get three beats a bar: style 15
    // has 9 steps a bar, style 10 has 12 and style 7 has 16.
    style.stepsPerBar = style.stepsPerBeat * (number % 5 == 0 ? 3 : 4);
    for (int t = 0; t < StyleFile::trackCount; ++t) {
        StyleTrack track(t == 0 ? StyleTrack::Drums : t == 1 ? StyleTrack::Bass : StyleTrack::VoicedChords);
        track.mode = StyleTrack::On;
        // The first two tracks get 0; the others cycle through 3, 1, 2 from track 2 on.
        track.abc = t < 2 ? 0 : 1 + t % 3;
        track.arp.length = 2 * style.stepsPerBar;
        for (int pos = 0; pos < track.arp.length; ++pos) {
            // The drum track holds three notes a step (pitches 36, 39, 42) and every other track
            // one, with velocities between 70 and 119.
            const int perStep = t == 0 ? 3 : 1;
            for (int k = 0; k < perStep; ++k) {
                track.arp.notes.add(StyleNote{t == 0 ? 36 + 3 * k : 60 + pos % 5, 70 + (pos * 7) % 50, pos, 0.5 + k});
            }
        }
        style.tracks.add(track);
    }
    return style;
}

class LibraryFolder {
public:
    explicit LibraryFolder(int count) {
        // The process id in the name keeps the folders of separate processes apart.
        path_ = fs::temp_directory_path() / ("gl-style-bench-" + std::to_string(::getpid()));
        fs::create_directories(path_);
        for (int i = 1; i <= count; ++i) makeStyle(i).save((path_ / StyleFile::fileNameFor(i)).string());
    }
    ~LibraryFolder() {
        // The error_code overload of remove_all reports failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

void BM_LoadStyleLibrary(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const LibraryFolder folder(count);
    Styles styles;
    styles.setFolders(folder.path(), {});
    for (auto _ : state) {
        styles.loadAll();
        benchmark::DoNotOptimize(styles.totalNotes());
    }
    // Checked after the timing loop, on the result of the last load.
    if (styles.count() != count) state.SkipWithError("not every style file was loaded");
    state.counters["styles"] = styles.count();
    state.counters["notes"] = styles.totalNotes();
}
BENCHMARK(BM_LoadStyleLibrary)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SelectStyle(benchmark::State& state) {
    const LibraryFolder folder(200);
    Styles styles(folder.path());
    int number = 1;
    for (auto _ : state) {
        styles.select(number);
        // Cycles through styles 1 to 200: after 200 comes 200 % 200 + 1 = 1.
        number = number % 200 + 1;
        benchmark::DoNotOptimize(styles.currentStyle().bpm);
    }
}
BENCHMARK(BM_SelectStyle)->Unit(benchmark::kMicrosecond);

}  // namespace

// One damaged-looking style: a pattern of many notes and a flood of empty
// track blocks. Reading it must stay linear in its size.
static void BM_LoadLargeStyleText(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text = "<Grooveloom Style File>\n<tracks>\ntype=0\n<arp>\n";
    // One track of count notes, with steps wrapping every 64.
    for (int i = 0; i < count; ++i) text += "42;80;" + std::to_string(i % 64) + ";0.25\n";
    text += "</arp>\n</tracks>\n";
    // Then count track blocks with no pattern.
    for (int i = 0; i < count; ++i) text += "<tracks>\ntype=2\n</tracks>\n";
    text += "</Grooveloom Style File>\n";
    for (auto _ : state) {
        StyleFile style;
        benchmark::DoNotOptimize(style.loadFromString(text, 5));
    }
    // Lets the library fit the time against count over the two arguments.
    state.SetComplexityN(count);
}
BENCHMARK(BM_LoadLargeStyleText)->Arg(25000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

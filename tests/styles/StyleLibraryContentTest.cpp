/*
 * Checks the shipped style library and the sample sessions as content, not as code. The tests load
 * every style through Styles and StyleFile, then drive copies through RenderHarness with fixed
 * chord progressions and look at the notes that come out: their registers, clashes and silences.
 * Other tests read the raw file text without the loader and compare it with what the program
 * writes back or counts. Shared helpers list the style and sample files, pick out the playing
 * tracks, build the measuring progressions and cut a pattern into bars.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "files/format/TextStream.h"
#include "model/GrPage.h"
#include "styles/Styles.h"

namespace {

namespace fs = std::filesystem;

// Both folders hang off GL_SOURCE_DATA_DIR, so the tests read the data tree itself rather than a
// copy made for the test.
const std::string stylesFolder = std::string(GL_SOURCE_DATA_DIR) + "/Styles";
const std::string samplesFolder = std::string(GL_SOURCE_DATA_DIR) + "/Samples";

// Opens in binary mode so bytes come back unchanged, without newline translation; the round-trip
// tests compare this text byte for byte.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A style file path with the number taken from its file name; number stays -1 until it is set from
// the name.
struct ShippedFile {
    fs::path path;
    int number = -1;
};

// Lists the files through Styles::styleFileNames, so these tests see the same set of names the
// loader accepts, each paired with its parsed number.
std::vector<ShippedFile> styleFiles() {
    std::vector<ShippedFile> files;
    for (const std::string& name : Styles::styleFileNames(stylesFolder)) {
        files.push_back({fs::path(stylesFolder) / name, Styles::styleNumberOfFileName(name)});
    }
    return files;
}

// Numbers 90 to 109 inclusive hold the training exercises, which the About totals leave out.
bool isTraining(int number) { return number >= 90 && number <= 109; }

// Returns pointers into style.tracks, so they stay valid only while that style lives and is not
// changed.
std::vector<const StyleTrack*> playing(const StyleFile& style) {
    std::vector<const StyleTrack*> tracks;
    for (const StyleTrack& track : style.tracks) {
        if (track.mode != StyleTrack::Off) tracks.push_back(&track);
    }
    return tracks;
}

}  // namespace

// The category loop below steps through the enum as ints, so it relies on Pop..Extra being
// contiguous values.
TEST(StyleLibraryContentTest, LibraryCoversEveryCategoryMetreAndGrid) {
    const Styles styles(stylesFolder);
    ASSERT_GE(styles.count(), 48);
    std::map<int, int> perCategory;
    std::set<std::string> names;
    int threeFour = 0;
    int triplets = 0;
    std::set<int> grids;
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& style = styles.styleAt(i);
        SCOPED_TRACE(style.name);
        // set::insert reports false on a name already present, which catches duplicate names.
        EXPECT_TRUE(names.insert(style.name).second) << "two styles share a name";
        ++perCategory[style.category];
        // Training exercises live in the numbers the About totals leave out, and only there.
        EXPECT_EQ(style.category == StyleFile::Training, isTraining(style.styleNumber));
        EXPECT_GE(style.bpm, 50);
        EXPECT_LE(style.bpm, 210);
        EXPECT_FALSE(Styles::timeSignatureLabel(style, true).empty());
        if (style.isThreeFour()) ++threeFour;
        // Counts grids divisible by three, which with the set below means 3 or 6 steps per beat.
        if (style.stepsPerBeat % 3 == 0) ++triplets;
        grids.insert(style.stepsPerBeat);
    }
    for (int category = StyleFile::Pop; category <= StyleFile::Extra; ++category) {
        SCOPED_TRACE(category);
        EXPECT_GE(perCategory[category], 4);
    }
    EXPECT_GE(perCategory[StyleFile::Training], 4);
    EXPECT_GE(threeFour, 8);
    EXPECT_GE(triplets, 8);
    // The grid set must match exactly: a missing grid or any new one fails.
    EXPECT_EQ(grids, (std::set<int>{2, 3, 4, 6, 8}));
}

// Loading and saving must give back the file byte for byte, so the shipped files are in the
// program's own formatting and a save never rewrites them.
TEST(StyleLibraryContentTest, EveryStyleFileIsWrittenExactlyAsTheProgramSavesIt) {
    const std::vector<ShippedFile> files = styleFiles();
    ASSERT_FALSE(files.empty());
    for (const ShippedFile& file : files) {
        SCOPED_TRACE(file.path.string());
        const std::string text = readWhole(file.path);
        StyleFile style;
        ASSERT_TRUE(style.loadFromString(text, file.number));
        EXPECT_EQ(style.saveToString(), text);
    }
}

// The first loop checks ranges on every style, training included. After the continue only band
// styles count, for the accent, bass and layer rules.
TEST(StyleLibraryContentTest, BandStylesHaveMovingBassAccentedDrumsAndChordLayers) {
    const Styles styles(stylesFolder);
    int bandStyles = 0;
    int allThreeLayers = 0;
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& style = styles.styleAt(i);
        SCOPED_TRACE(style.name);
        // Track 0 must be the drums; later tests also read the drum pattern at index 0.
        const StyleTrack& drums = style.tracks.get(0);
        ASSERT_EQ(drums.type, StyleTrack::Drums);
        ASSERT_FALSE(drums.arp.notes.empty());
        for (const StyleNote& note : drums.arp.notes) {
            EXPECT_GE(note.key, 35);
            EXPECT_LE(note.key, 81);
        }
        for (const StyleTrack* track : playing(style)) {
            // A pattern length that is not a whole number of bars would drift against the bar line
            // when it repeats.
            EXPECT_EQ(track->arp.length % style.stepsPerBar, 0);
            EXPECT_GE(track->pan, 0);
            EXPECT_LE(track->pan, 100);
            for (const StyleNote& note : track->arp.notes) {
                EXPECT_GE(note.pos, 0);
                EXPECT_LT(note.pos, track->arp.length);
                EXPECT_GE(note.vel, 1);
                EXPECT_LE(note.vel, 127);
            }
        }
        if (style.category == StyleFile::Training) continue;
        ++bandStyles;

        // Accents and ghost notes: the drum velocities spread widely.
        int softest = 127;
        int loudest = 0;
        for (const StyleNote& note : drums.arp.notes) {
            softest = std::min(softest, note.vel);
            loudest = std::max(loudest, note.vel);
        }
        // For example, a softest hit of 40 and a loudest of 110 give a spread of 70, which passes.
        EXPECT_GE(loudest - softest, 30);

        int bassTracks = 0;
        std::set<int> layers;
        for (const StyleTrack* track : playing(style)) {
            SCOPED_TRACE("program " + std::to_string(track->prog));
            if (track->type == StyleTrack::Bass) {
                ++bassTracks;
                std::set<int> pitches;
                for (const StyleNote& note : track->arp.notes) {
                    // The sounding pitch is the pattern key plus the track's transpose, and it
                    // must stay within 28..55.
                    EXPECT_GE(note.key + track->key, 28);
                    EXPECT_LE(note.key + track->key, 55);
                    // Pitch classes only, so a line that jumps octaves on one note still counts as
                    // one pitch.
                    pitches.insert(note.key % 12);
                }
                // A line that moves, and one that names the chord where it starts.
                EXPECT_GE(pitches.size(), 2u);
                ASSERT_FALSE(track->arp.firstLowNotes.empty());
                // Every firstLowNotes key must be a multiple of 12, that is the chord's own pitch
                // class.
                for (const StyleNote& note : track->arp.firstLowNotes) EXPECT_EQ(note.key % 12, 0);
            } else if (track->type != StyleTrack::Drums) {
                // Collects the layer of each chord part; NoLayer is taken out below before
                // counting.
                layers.insert(track->abc);
                // Program 66 turns Sustain into Break, which no chord part here wants.
                EXPECT_NE(track->prog, 66);
                for (const StyleNote& note : track->arp.notes) {
                    // Chord parts leave the low register to the bass.
                    EXPECT_GE(note.key, 60);
                    if (track->type == StyleTrack::VoicedChords && note.key != 60) {
                        EXPECT_GE(note.key, 72);
                        // Non-root voices of voiced chords must start at 72 and stay below 72 plus
                        // the strum height.
                        EXPECT_LT(note.key, 72 + track->arp.strumHeight) << "voice beyond the spread";
                    }
                    if (track->type == StyleTrack::MappedChords) {
                        EXPECT_LE(note.key + track->key, 84);
                    }
                }
            }
        }
        EXPECT_EQ(bassTracks, 1);
        layers.erase(StyleTrack::NoLayer);
        EXPECT_GE(layers.size(), 2u);
        if (layers.size() == 3) ++allThreeLayers;
    }
    // Integer form of at least 75 %: with 40 band styles, at least 30 must use all three layers.
    EXPECT_GE(allThreeLayers * 4, bandStyles * 3) << "most styles should have all three layers";
}

// Plays each style for eight bars, changing chord every two beats, and checks where non-drum notes
// land and that no active track stays silent.
TEST(StyleLibraryContentTest, EightBarsOverATestProgressionStayInTheirRegisters) {
    const Styles styles(stylesFolder);
    // Major, minor, dominant seventh and slash chords, with ninths and a
    // diminished chord, changing every two beats.
    const std::array<GrChord, 8> progression = {
        GrChord{0, 0}, GrChord{9, 1},  GrChord{7, 4},   GrChord{0, 0, 0, 4},
        GrChord{5, 6}, GrChord{2, 30}, GrChord{11, 15}, GrChord{10, 0, 0, 0},
    };
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& shipped = styles.styleAt(i);
        SCOPED_TRACE(shipped.name);
        RenderHarness band;
        // Works on a copy in the harness; the library's style stays untouched.
        band.style = shipped;
        band.applyStyle();
        // With 4 steps per beat a chord lasts 8 steps; 8 bars of 16 steps give 128 steps, so step
        // / 8 runs 0..15 and the modulo cycles the eight chords twice.
        const int chordSteps = 2 * shipped.stepsPerBeat;
        std::array<int, StyleFile::trackCount> heard{};
        for (int step = 0; step < 8 * shipped.stepsPerBar; ++step) {
            // The chord is set and both leading flags raised only on a chord's first step; last
            // marks its final step.
            const bool starts = step % chordSteps == 0;
            if (starts) {
                band.setChord(progression[static_cast<std::size_t>(step / chordSteps) % progression.size()]);
            }
            const bool last = step % chordSteps == chordSteps - 1;
            for (const HeardNote& note : band.step(starts, starts, false, false, last)) {
                // Tallies notes per track so the check below can find active tracks that made no
                // sound.
                ++heard[static_cast<std::size_t>(note.track)];
                const StyleTrack& track = band.style.tracks.get(note.track);
                SCOPED_TRACE("track " + std::to_string(note.track) + " key " + std::to_string(note.key));
                if (track.type == StyleTrack::Bass) {
                    EXPECT_GE(note.key, 28);
                    EXPECT_LE(note.key, 64);
                } else if (track.type != StyleTrack::Drums) {
                    // Chord parts get a wider window here than in the pattern check, since
                    // rendering moves them with the chord.
                    EXPECT_GE(note.key, 40);
                    EXPECT_LE(note.key, 96);
                }
            }
        }
        for (int t = 0; t < StyleFile::trackCount; ++t) {
            // Tracks with mode Off are expected to stay silent and are skipped.
            if (shipped.tracks.get(t).mode == StyleTrack::Off) continue;
            EXPECT_GT(heard[static_cast<std::size_t>(t)], 0) << "track " << t << " stayed silent";
        }
    }
}

// Recomputes the About totals from the raw text and compares them with what Styles reports.
TEST(StyleLibraryContentTest, AboutTotalsCountTheShippedFiles) {
    // Counted from the text of the files, independently of the loader.
    int notes = 0;
    int tracks = 0;
    int count = 0;
    for (const ShippedFile& file : styleFiles()) {
        // Training numbers are left out, as in the About totals.
        if (isTraining(file.number)) continue;
        ++count;
        std::istringstream in(readWhole(file.path));
        std::string line;
        // Reset for each file, so a playing last track never carries into the next file.
        bool trackPlays = false;
        while (std::getline(in, line)) {
            // A line starting with mode= opens a track; any other value than 0 makes it a playing
            // track.
            if (line.rfind("mode=", 0) == 0) {
                trackPlays = line != "mode=0";
                if (trackPlays) ++tracks;
            } else if (line.find(';') != std::string::npos && trackPlays) {
                ++notes;
            }
        }
    }
    const Styles styles(stylesFolder);
    EXPECT_EQ(styles.styleCount(), count);
    EXPECT_EQ(styles.totalTracks(), tracks);
    EXPECT_EQ(styles.totalNotes(), notes);
    // Guards against an emptied or half-copied library, which would still make the totals agree.
    EXPECT_GE(count, 40);
}

namespace {

/// The parts of a session file that a sample must get right, read with the
/// same page and chord classes the program uses.
class SampleSession : public TextStream {
public:
    // Runs in declaration order for TextStream; on load it fills the fields from the session text.
    // The page loop reads all 36 chord page blocks.
    void exchange() override {
        value("fileVersion", version);
        value("style", style);
        value("bpm", bpm);
        value("loopStart", loopStart);
        value("loopEnd", loopEnd);
        value("loopRegionActive", loopRegionActive);
        value("fadeOutMode", fadeOutMode);
        for (int i = 0; i < 36; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // object reports whether the block was found; the test requires every page to be
            // present.
            present[index] = object("chord page " + std::to_string(i), pages[index]);
        }
        intList("pageSlots", slots);
    }

    std::string version;
    int style = -1;
    int bpm = 0;
    int loopStart = -1;
    int loopEnd = -1;
    bool loopRegionActive = false;
    int fadeOutMode = 0;
    std::array<GrPage, 36> pages;
    std::array<bool, 36> present{};
    // The order in which pages play; each entry is a page index 0..35.
    Llist<int> slots;
};

// The error_code overload lets a missing folder give an empty list instead of throwing; the test's
// size assertion then fails. Sorting gives a fixed order across file systems.
std::vector<fs::path> sampleFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(samplesFolder, error)) {
        if (entry.path().extension() == ".grs") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// The lines of block `tag` in `lines`, without its tag lines.
std::vector<std::string> blockLines(const std::vector<std::string>& lines, const std::string& tag) {
    std::vector<std::string> block;
    bool inside = false;
    for (const std::string& line : lines) {
        // The closing tag is checked first and the opening tag last, so neither tag line lands in
        // the block.
        if (line == "</" + tag + ">") return block;
        if (inside) block.push_back(line);
        if (line == "<" + tag + ">") inside = true;
    }
    return {};
}

}  // namespace

// Loads every sample session, checks it against the library and its own pages, and collects which
// features the samples show; the samples as a whole must show exactly the listed features.
TEST(StyleLibraryContentTest, SamplesUseShippedStylesAndFitTheirPages) {
    const Styles styles(stylesFolder);
    const std::vector<fs::path> files = sampleFiles();
    ASSERT_GE(files.size(), 10u);
    std::set<std::string> shown;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = readWhole(path);
        SampleSession session;
        ASSERT_TRUE(loadFromText(session, "Grooveloom Session", text));
        EXPECT_EQ(session.version, "2.6");
        ASSERT_TRUE(styles.contains(session.style)) << "style " << session.style;
        const StyleFile& style = styles.styleAt(styles.indexOf(session.style));
        // Chord lengths and point positions must be multiples of this: in a 3/4 style a chord of
        // 48 passes and one of 40 fails.
        const int beatTicks = style.isThreeFour() ? 16 : 12;
        EXPECT_GE(session.bpm, 40);
        EXPECT_LE(session.bpm, 220);
        ASSERT_FALSE(session.slots.empty());

        // Sums the bars of the pages in play order; the loop region must end inside this length.
        int songBars = 0;
        for (int slot : session.slots) {
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, 36);
            const GrPage& page = session.pages[static_cast<std::size_t>(slot)];
            EXPECT_GT(page.chordCount(), 0) << "page " << slot << " of the sequence is empty";
            songBars += page.barCount();
        }
        // Each shown entry records a feature some sample uses; the final comparison demands every
        // listed feature and no others.
        if (session.slots.count() > 1) shown.insert("page sequence");
        if (session.loopRegionActive) {
            shown.insert("loop region");
            EXPECT_GE(session.loopStart, 0);
            EXPECT_LE(session.loopStart, session.loopEnd);
            EXPECT_LT(session.loopEnd, songBars);
        }
        if (session.fadeOutMode != 0) shown.insert("fade-out");
        if (style.isThreeFour()) shown.insert("3/4");

        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (std::size_t p = 0; p < 36; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            // A page block missing from the file would leave a default page here, so its presence
            // is asserted before the page is used.
            ASSERT_TRUE(session.present[p]);
            GrPage& page = session.pages[p];
            EXPECT_LE(page.totalLength(), GrPage::maxTicks);
            for (int c = 0; c < page.chordCount(); ++c) {
                const GrChord chord = page.chordAt(c);
                EXPECT_EQ(chord.len % beatTicks, 0) << "chord " << c << " is not on the beat";
                if (chord.variant >= 24) shown.insert("extended chords");
                // A chord whose effective bass differs from its root is a slash chord.
                if (chord.effectiveBass() != chord.root) shown.insert("slash chords");
            }
            for (int a = 0; a < page.pointCount(); ++a) {
                const GrAPoint point = page.pointAt(a);
                EXPECT_EQ(point.pos % beatTicks, 0);
                if (point.mDrums == DrumMode::Break || point.mBass == SectionMode::Break ||
                    point.mChords == SectionMode::Break) {
                    shown.insert("breaks");
                }
                if (point.mDrums == DrumMode::Off && point.mBass == SectionMode::Off &&
                    point.mChords == SectionMode::Off) {
                    shown.insert("stops");
                }
                if (point.mBass == SectionMode::Sustain || point.mChords == SectionMode::Sustain) {
                    shown.insert("sustains");
                }
            }
            // Each page block is exactly what the page writes back.
            GrPage copy = page;
            std::vector<std::string> written;
            std::istringstream pageText(saveToText(copy, "page"));
            for (std::string line; std::getline(pageText, line);) written.push_back(line);
            ASSERT_GE(written.size(), 2u);
            // Drops the first and last lines, the block tags, so the body compares directly with
            // blockLines.
            written = std::vector<std::string>(written.begin() + 1, written.end() - 1);
            EXPECT_EQ(written, blockLines(lines, "chord page " + std::to_string(p)));
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"page sequence", "loop region", "fade-out", "3/4", "extended chords",
                                            "slash chords", "breaks", "stops", "sustains"}));
}

namespace {

/// One chord of a measuring progression and how many beats it lasts.
struct TimedChord {
    // The chord to set for the whole span of beats.
    GrChord chord;
    int beats = 4;
};

/// Pitch classes a bass note may take under `chord`: both spellings of its
/// type, and the slash bass.
std::set<int> chordPitches(const ChordTypes& types, const GrChord& chord) {
    std::set<int> pitches;
    for (const bool rootless : {false, true}) {
        const Llist<int> tones = chord.chordTones(types, rootless, rootless);
        // (x % 12 + 12) % 12 brings negative tones into 0..11 as well: a tone of -3 becomes 9.
        for (int i = 0; i < tones.count(); ++i) pitches.insert((tones.get(i) % 12 + 12) % 12);
    }
    pitches.insert(chord.effectiveBass());
    return pitches;
}

/// Pop, blues, minor and jazz changes (a waltz for 3/4 styles): dominants,
/// minors, half-diminished, diminished and slash chords, held chords and
/// changes on beat 3.
std::vector<TimedChord> measuringProgression(bool threeFour) {
    // clang-format off
    enum { maj = 0, m = 1, dom7 = 4, m7 = 5, M7 = 6, m6 = 8, sus = 9, m7b5 = 14, o7 = 15, b9 = 24, alt = 26,
           // The variant numbers passed to GrChord, named once for the two lists below.
           m9 = 30, nine = 29, thirteen = 35 };
    // clang-format on
    if (threeFour) {
        return {{GrChord{7, maj}, 6},  {GrChord{0, maj}, 3},  {GrChord{4, m}, 3},         {GrChord{9, dom7}, 3},
                {GrChord{2, dom7}, 6}, {GrChord{5, M7}, 3},   {GrChord{9, m7b5}, 3},      {GrChord{2, b9}, 3},
                {GrChord{7, m7}, 3},   {GrChord{0, dom7}, 3}, {GrChord{5, maj, 0, 9}, 3}, {GrChord{10, m6}, 3},
                {GrChord{1, o7}, 3},   {GrChord{0, dom7}, 3}};
    }
    return {
        {GrChord{0, maj}, 4},        {GrChord{7, maj, 0, 11}, 4}, {GrChord{9, m}, 4},        {GrChord{5, maj}, 4},
        {GrChord{2, m7}, 2},         {GrChord{7, dom7}, 2},       {GrChord{0, maj}, 8},      {GrChord{0, dom7}, 4},
        {GrChord{5, dom7}, 4},       {GrChord{9, dom7}, 2},       {GrChord{2, m7}, 2},       {GrChord{0, m9}, 4},
        {GrChord{5, m7}, 4},         {GrChord{0, m7}, 8},         {GrChord{2, m7b5}, 2},     {GrChord{7, alt}, 2},
        {GrChord{4, m7b5}, 4},       {GrChord{9, b9}, 4},         {GrChord{2, m7, 0, 0}, 4}, {GrChord{11, m7b5}, 4},
        {GrChord{2, nine, 0, 6}, 4}, {GrChord{7, sus}, 2},        {GrChord{7, thirteen}, 2}, {GrChord{0, M7, 0, 4}, 4},
        {GrChord{3, o7}, 4},         {GrChord{0, maj}, 4}};
}

// Every non-training style counts as a band style.
bool isBandStyle(const StyleFile& style) { return style.category != StyleFile::Training; }

/// The notes that bar `bar` of a pattern plays, as (key, step in the bar),
/// sorted; the pattern repeats after its length.
std::vector<std::pair<int, int>> barContent(const StyleArp& pattern, int stepsPerBar, int bar) {
    // max(length, 1) avoids a modulo by zero on an empty pattern. With length 64 and 16 steps per
    // bar, bar 5 starts at 80 % 64 = 16.
    const int start = bar * stepsPerBar % std::max(pattern.length, 1);
    std::vector<std::pair<int, int>> content;
    for (const StyleNote& note : pattern.notes)
        if (note.pos >= start && note.pos < start + stepsPerBar) content.emplace_back(note.key, note.pos - start);
    std::sort(content.begin(), content.end());
    return content;
}

}  // namespace

// Plays each band style over the measuring progression and counts bass notes that fall outside the
// chord yet a semitone from one of its tones.
TEST(StyleLibraryContentTest, BassNotesFitEveryChordTheyMeet) {
    // A bass note outside the chord a semitone from one of its tones is what
    // a listener hears first; no band style may play more than 3 % of them.
    const Styles styles(stylesFolder);
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& shipped = styles.styleAt(i);
        if (!isBandStyle(shipped)) continue;
        SCOPED_TRACE(shipped.name);
        RenderHarness band;
        band.style = shipped;
        band.applyStyle();
        const std::vector<TimedChord> progression = measuringProgression(shipped.isThreeFour());
        int bassNotes = 0;
        int clashes = 0;
        std::set<int> clashing;
        for (const TimedChord& timed : progression) {
            band.setChord(timed.chord);
            // Pitches come from the harness's chord types, the same ones the band renders with.
            const std::set<int> pitches = chordPitches(band.types, timed.chord);
            const int steps = timed.beats * shipped.stepsPerBeat;
            for (int s = 0; s < steps; ++s) {
                for (const HeardNote& note : band.step(s == 0, s == 0, false, false, s == steps - 1)) {
                    if (band.style.tracks.get(note.track).type != StyleTrack::Bass) continue;
                    ++bassNotes;
                    const int pc = note.key % 12;
                    // If the pitches were {0, 4, 7}, a bass note of pitch class 1 would clash
                    // because 0 is a semitone away, while class 2 would not, its neighbours 1 and
                    // 3 both lying outside.
                    if (pitches.count(pc) == 0 && (pitches.count((pc + 1) % 12) || pitches.count((pc + 11) % 12))) {
                        ++clashes;
                        clashing.insert(note.key);
                    }
                }
            }
        }
        ASSERT_GT(bassNotes, 0);
        // Integer form of at most 3 %: 200 bass notes allow 6 clashes.
        EXPECT_LE(clashes * 100, bassNotes * 3)
            << clashes << " of " << bassNotes << " bass notes clash, keys " << ::testing::PrintToString(clashing);
    }
}
// Counts distinct bars in the drum pattern's first sixteen bars for each band style and requires
// the median style to reach at least four.
TEST(StyleLibraryContentTest, DrumsPlayPhrasesRatherThanOneBarLoops) {
    // Different drum bars (by key and step) over the first sixteen bars of a page.
    const Styles styles(stylesFolder);
    std::vector<int> distinct;
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& style = styles.styleAt(i);
        if (!isBandStyle(style)) continue;
        const StyleArp& drums = style.tracks.get(0).arp;
        std::set<std::vector<std::pair<int, int>>> bars;
        // A one-bar loop gives one distinct bar; a four-bar phrase with a fill can give up to
        // four.
        for (int bar = 0; bar < 16; ++bar) bars.insert(barContent(drums, style.stepsPerBar, bar));
        distinct.push_back(static_cast<int>(bars.size()));
    }
    ASSERT_FALSE(distinct.empty());
    std::sort(distinct.begin(), distinct.end());
    // After sorting, size / 2 is the upper median when the count is even.
    EXPECT_GE(distinct[distinct.size() / 2], 4) << "median different drum bars in 16";
}

// Renders each band style over the measuring progression, keeping the keys each chord track plays
// and, step by step, the keys each track strikes at once.
TEST(StyleLibraryContentTest, ChordLayersKeepTheirOwnRegisters) {
    // Every chord layer keeps a register of its own, at least 7 semitones
    // (median key) from each other layer, the pad above the comp; no two
    // layers strike one voicing at once; guitars play around E3 to E4.
    const Styles styles(stylesFolder);
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& shipped = styles.styleAt(i);
        if (!isBandStyle(shipped)) continue;
        SCOPED_TRACE(shipped.name);
        RenderHarness band;
        band.style = shipped;
        band.applyStyle();
        std::map<int, std::vector<int>> keysOfTrack;
        int doubled = 0;
        for (const TimedChord& timed : measuringProgression(shipped.isThreeFour())) {
            band.setChord(timed.chord);
            const int steps = timed.beats * shipped.stepsPerBeat;
            for (int s = 0; s < steps; ++s) {
                // Cleared each step, so only notes struck at the same step are compared.
                std::map<int, std::set<int>> struck;
                for (const HeardNote& note : band.step(s == 0, s == 0, false, false, s == steps - 1)) {
                    const StyleTrack& track = band.style.tracks.get(note.track);
                    if (track.type != StyleTrack::MappedChords && track.type != StyleTrack::VoicedChords) continue;
                    keysOfTrack[note.track].push_back(note.key);
                    struck[note.track].insert(note.key);
                }
                for (auto a = struck.begin(); a != struck.end(); ++a) {
                    for (auto b = std::next(a); b != struck.end(); ++b) {
                        // Only sets of three or more keys count as a voicing; single notes or
                        // dyads may coincide.
                        if (a->second.size() >= 3 && a->second == b->second) ++doubled;
                    }
                }
            }
        }
        EXPECT_EQ(doubled, 0) << "two layers strike the same voicing";
        // Takes the vector by value so sorting leaves the stored keys alone; every stored vector
        // has at least one key.
        auto median = [](std::vector<int> keys) {
            std::sort(keys.begin(), keys.end());
            return keys[keys.size() / 2];
        };
        std::map<int, int> registerOfTrack;
        for (const auto& [index, keys] : keysOfTrack) {
            const StyleTrack& track = shipped.tracks.get(index);
            registerOfTrack[index] = median(keys);
            // Programs 24 to 31 are the guitars.
            if (track.prog >= 24 && track.prog <= 31) {
                // Around E3 to E4; swing shells under the piano sit a semitone lower.
                SCOPED_TRACE("guitar on track " + std::to_string(index));
                EXPECT_GE(registerOfTrack[index], 50);
                EXPECT_LE(registerOfTrack[index], 64);
            }
        }
        for (auto a = registerOfTrack.begin(); a != registerOfTrack.end(); ++a) {
            for (auto b = std::next(a); b != registerOfTrack.end(); ++b) {
                // For example, tracks with median keys 60 and 65 fail, being 5 apart.
                EXPECT_GE(std::abs(a->second - b->second), 7)
                    << "tracks " << a->first << " and " << b->first << " play around keys " << a->second << " and "
                    << b->second;
            }
        }
        // Only a layer A voiced track counts as the pad; it must sit at least 7 above every layer
        // B track.
        for (const auto& [pad, padKey] : registerOfTrack) {
            if (shipped.tracks.get(pad).abc != StyleTrack::LayerA ||
                shipped.tracks.get(pad).type != StyleTrack::VoicedChords)
                continue;
            for (const auto& [comp, compKey] : registerOfTrack) {
                if (shipped.tracks.get(comp).abc != StyleTrack::LayerB) continue;
                EXPECT_GE(padKey, compKey + 7) << "the pad should sit about an octave above the comp";
            }
        }
    }
}

// Looks only at band styles whose drum pattern spans at least four bars, and at their layer B
// chord tracks.
TEST(StyleLibraryContentTest, CompsChangeInThePhrasesLastBar) {
    // Where the drums play a four-bar phrase, the comp's fourth bar (key and
    // step of each hit) differs from each of the three before it.
    const Styles styles(stylesFolder);
    int checked = 0;
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& style = styles.styleAt(i);
        if (!isBandStyle(style) || style.tracks.get(0).arp.length < 4 * style.stepsPerBar) continue;
        for (const StyleTrack* track : playing(style)) {
            if (track->abc != StyleTrack::LayerB ||
                (track->type != StyleTrack::MappedChords && track->type != StyleTrack::VoicedChords))
                continue;
            SCOPED_TRACE(style.name);
            const StyleArp& comp = track->arp;
            std::vector<std::vector<std::pair<int, int>>> bars;
            // barContent wraps at the pattern length, so a comp shorter than four bars repeats and
            // fails the test.
            for (int bar = 0; bar < 4; ++bar) bars.push_back(barContent(comp, style.stepsPerBar, bar));
            for (int bar = 0; bar < 3; ++bar) EXPECT_NE(bars[3], bars[bar]) << "bar 4 plays as bar " << bar + 1;
            ++checked;
        }
    }
    // Requires more than 30 checked comps, so a filter that matched almost nothing would not pass
    // unnoticed.
    EXPECT_GT(checked, 30);
}

TEST(StyleLibraryContentTest, BreakAllEndsEveryBandStyleOnOneHit) {
    // A song ends with a "Break All" point on its last chord: the whole band
    // strikes that chord once (the bass on its root, every chord layer, the
    // drums' own hits besides the point's crash) and then stays silent.
    constexpr int breakAll = 11;
    const Styles styles(stylesFolder);
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& shipped = styles.styleAt(i);
        if (!isBandStyle(shipped)) continue;
        SCOPED_TRACE(shipped.name);
        RenderHarness band;
        band.style = shipped;
        band.applyStyle();
        band.setChord(GrChord{0, 4});
        // One bar on a first chord puts the band mid-pattern before the break, so the test does
        // not start from a fresh pattern.
        for (int s = 0; s < shipped.stepsPerBar; ++s) band.step(s == 0, s == 0, false, false, false);

        // 11 is the preset this test uses for the Break All point.
        band.record.applyPreset(breakAll);
        // The new chord has root 7, so the bass must land on pitch class 7.
        band.setChord(GrChord{7, 0});
        const std::vector<HeardNote> hit = band.step(true, true, true, true, false);
        std::set<int> sounding;
        for (const HeardNote& note : hit) {
            const StyleTrack& track = band.style.tracks.get(note.track);
            if (track.type == StyleTrack::Bass) {
                EXPECT_EQ(note.key % 12, 7) << "the bass ends off the root";
            }
            // Drum key 49 is left out, the point's crash, so the drum track counts only through
            // its own hits.
            if (track.type != StyleTrack::Drums || note.key != 49) sounding.insert(note.track);
        }
        for (int t = 0; t < StyleFile::trackCount; ++t) {
            if (shipped.tracks.get(t).mode == StyleTrack::Off) continue;
            EXPECT_EQ(sounding.count(t), 1u) << "track " << t << " misses the last hit";
        }
        // Starts at 1 because step 0 was the hit; the band must then stay silent for two bars less
        // one step.
        for (int s = 1; s < 2 * shipped.stepsPerBar; ++s) {
            EXPECT_TRUE(band.step(false, false, false, false, false).empty())
                << "a note after the last hit, step " << s;
        }
    }
}

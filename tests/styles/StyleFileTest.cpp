/*
 * Tests StyleFile reading and writing and the pattern analysis of StyleArp. Small helpers build
 * styles from text, from fixture files, or by hand (sampleStyle), and ScratchFolder gives each
 * test its own temporary files. The tests cover exact round trips and the line-by-line text
 * format, decimal separators, and padding or cutting the track list to seven. They also cover
 * deriving layers from modes, mending out-of-range values, and refusing empty, oversized, binary
 * or cut-short files. Further tests check drum and split-key analysis, pattern equality, note
 * overlap, file naming, and that the header-only read agrees with the full read on every input.
 */
#include "styles/StyleFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "files/format/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

// Fixture files live in the styles subfolder of GL_TEST_FIXTURES.
std::string fixture(const std::string& name) { return std::string(GL_TEST_FIXTURES) + "/styles/" + name; }

// A folder of its own under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    // The process id and a per-process counter make the name unique across parallel test processes
    // and across several folders in one test, e.g. gl-stylefile-4242-1 then gl-stylefile-4242-2.
    ScratchFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("gl-stylefile-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(path_);
    }
    // The error_code overload keeps the destructor from throwing if removal fails.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The length defaults to one step.
StyleNote note(int key, int vel, int pos, double len = 1.0) { return StyleNote{key, vel, pos, len}; }

// Only mode and prog are set; every other field keeps the defaults of StyleTrack(type).
StyleTrack track(int type, int mode, int prog, std::initializer_list<StyleNote> notes) {
    StyleTrack t(type);
    t.mode = mode;
    t.prog = prog;
    for (const StyleNote& n : notes) t.arp.notes.add(n);
    return t;
}

// The separator is set before parsing because the text's numbers are written with '.'. The load
// result is discarded, so tests check fields rather than success.
StyleFile loadText(const std::string& text, int number = 5) {
    StyleFile style;
    style.setDecimalSeparator('.');
    style.loadFromString(text, number);
    return style;
}

StyleFile loadFixture(const std::string& name, int number = 5) {
    StyleFile style;
    style.setDecimalSeparator('.');
    style.load(fixture(name), number);
    return style;
}

// Fields are set away from the defaults seen in the expected text of WritesTheDocumentLineByLine
// (bpm 120, 4 steps per beat, 16 per bar and so on), so any field that fails to save or load makes
// the round trip differ. Three tracks plus four from the loop make seven.
StyleFile sampleStyle() {
    StyleFile style;
    style.setDecimalSeparator('.');
    style.fileVersion = 3;
    style.name = "Sample = with equals ";
    style.bpm = 132;
    style.stepsPerBeat = 3;
    style.stepsPerBar = 12;
    style.globalVol = 85;
    style.autoCymbal_nthBar = 8;
    style.category = StyleFile::Country;
    // Tracks that play are given a layer: one read without a layer takes it from its mode.
    style.tracks.add(track(0, 1, 0, {note(36, 110, 0, 0.5), note(42, 70, 2, 0.25), note(38, 100, 3, 0.125)}));
    // abc is set on every track that plays; per the comment above, a track read back without a
    // layer would take one from its mode and no longer match.
    style.tracks.at(0).abc = StyleTrack::LayerB;
    StyleTrack bass = track(1, 1, 33, {note(36, 100, 0, 2.5), note(43, 90, 6, 1)});
    bass.pan = 45;
    bass.key = -12;
    bass.fillBassNotes = 0;
    bass.breakLength = 3;
    bass.breakVolume = 80;
    bass.susVolume = 70;
    bass.abc = StyleTrack::LayerB;
    style.tracks.add(bass);
    StyleTrack pad = track(3, 3, 89, {note(60, 64, 0, 12)});
    pad.abc = StyleTrack::LayerA;
    pad.arp.length = 24;
    pad.arp.strumHeight = 6;
    pad.fillEmptyChords = 1;
    pad.fillSusNotes = 0;
    pad.vol = 70;
    style.tracks.add(pad);
    // Each track added here lands at index i, 3 to 6, so at(i) addresses the track just added.
    for (int i = 3; i < 7; ++i) {
        style.tracks.add(track(2, 2, 24 + i, {note(60 + i, 80, i, 0.75)}));
        style.tracks.at(i).abc = StyleTrack::LayerC;
    }
    return style;
}

}  // namespace

// The file is saved under the name 042.gms and loaded with number 42. Since load stores the number
// it is given, saved.styleNumber is set to 42 before comparing. samePattern is then checked for
// each of the trackCount tracks as well.
TEST(StyleFileTest, SavedStyleLoadsBackIdentically) {
    ScratchFolder folder;
    StyleFile saved = sampleStyle();
    ASSERT_TRUE(saved.save(folder.file("042.gms")));

    StyleFile loaded;
    loaded.setDecimalSeparator('.');
    ASSERT_TRUE(loaded.load(folder.file("042.gms"), 42));
    saved.styleNumber = 42;
    EXPECT_EQ(loaded, saved);
    for (int i = 0; i < StyleFile::trackCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(loaded.tracks.get(i).arp.samePattern(saved.tracks.get(i).arp));
    }
}

TEST(StyleFileTest, WritesTheDocumentLineByLine) {
    StyleFile style;
    style.setDecimalSeparator('.');
    style.name = "Tiny";
    style.tracks.add(track(0, 1, 0, {note(36, 110, 0, 0.5), note(38, 90, 4, 1)}));
    // The expected text shows the defaults written for an untouched style and track. Lengths
    // appear as "0.5" and "1", so a whole length is written without a fraction.
    const std::string expected =
        "<Grooveloom Style File>\nfileVersion=1\nname=Tiny\nbpm=120\nstepsPerBeat=4\nstepsPerBar=16\n"
        "globalVol=100\nautoCymbal_nthBar=0\ncategory=0\n"
        "<tracks>\ntype=0\nmode=1\nprog=0\nvol=100\npan=-1\nkey=0\nfillBassNotes=1\nfillSusNotes=1\n"
        "fillEmptyChords=0\nabc=0\nbreakLength=0\nbreakVolume=100\nsusVolume=100\n"
        "<arp>\nlength=16\nstrumHeight=0\n36;110;0;0.5\n38;90;4;1\n</arp>\n</tracks>\n"
        "</Grooveloom Style File>\n";
    EXPECT_EQ(style.saveToString(), expected);
}

// Writing with ',' turns the length 0.5 into "0,5". The reader is set to '.' and, per the inline
// comment, still reads it back, so the drum pattern must match.
TEST(StyleFileTest, CommaSeparatorIsWrittenAndReadBack) {
    StyleFile style = sampleStyle();
    style.setDecimalSeparator(',');
    const std::string text = style.saveToString();
    EXPECT_NE(text.find("36;110;0;0,5"), std::string::npos);
    StyleFile loaded = loadText(text, -1);  // reads with '.', falls back to ','
    EXPECT_EQ(loaded.tracks.get(0).arp, style.tracks.get(0).arp);
}

// The expectations show a drum track put in front of the file's three tracks, which move to
// indices 1 to 3. Indices 4 to 6 are filled with default Bass tracks that are Off. The number
// passed to load becomes styleNumber.
TEST(StyleFileTest, ThreeTracksStartingWithBassBecomeSeven) {
    const StyleFile style = loadFixture("three_tracks_bass_first.gms", 27);
    ASSERT_EQ(style.tracks.count(), 7);
    EXPECT_EQ(style.styleNumber, 27);
    EXPECT_EQ(style.name, "Three Tracks");
    EXPECT_EQ(style.category, StyleFile::Rock);
    const StyleTrack& drums = style.tracks.get(0);
    EXPECT_EQ(drums.type, StyleTrack::Drums);
    EXPECT_EQ(drums.mode, StyleTrack::On);
    EXPECT_TRUE(drums.arp.notes.empty());
    EXPECT_EQ(style.tracks.get(1).prog, 33);
    EXPECT_EQ(style.tracks.get(2).arp.length, 32);
    EXPECT_EQ(style.tracks.get(3).arp.strumHeight, 4);
    for (int i = 4; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style.tracks.get(i), StyleTrack(StyleTrack::Bass));
        EXPECT_EQ(style.tracks.get(i).mode, StyleTrack::Off);
    }
}

// Each track's prog equals its index, so this proves that the first seven of nine are kept, in
// order.
TEST(StyleFileTest, NineTracksKeepTheFirstSeven) {
    const StyleFile style = loadFixture("nine_tracks.gms");
    ASSERT_EQ(style.tracks.count(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style.tracks.get(i).prog, i);
    }
}

// Each case gives the mode read and the layer expected for one of the seven tracks in the fixture.
TEST(StyleFileTest, LayersFollowTheModeWhenNotGiven) {
    const StyleFile style = loadFixture("layers_and_notes.gms");
    struct Case {
        int track;
        int mode;
        int abc;
    };
    const Case cases[] = {
        {0, StyleTrack::On, StyleTrack::NoLayer},  // the layer comes from the mode written, 0
        {1, StyleTrack::Hit, StyleTrack::LayerA},  {2, StyleTrack::On, StyleTrack::LayerB},
        {3, StyleTrack::Sus, StyleTrack::LayerC},  {4, StyleTrack::Inf, StyleTrack::LayerA},
        {5, StyleTrack::On, StyleTrack::LayerC},  // an explicit layer wins
        {6, StyleTrack::Off, StyleTrack::NoLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        EXPECT_EQ(style.tracks.get(c.track).mode, c.mode);
        EXPECT_EQ(style.tracks.get(c.track).abc, c.abc);
    }
}

// The four expected notes show what the parser settles on for each damaged line; the order of
// lines is kept.
TEST(StyleFileTest, NoteLinesWithMissingOrBadFields) {
    const StyleFile style = loadFixture("layers_and_notes.gms");
    const Llist<StyleNote>& notes = style.tracks.get(1).arp.notes;
    ASSERT_EQ(notes.count(), 4);
    EXPECT_EQ(notes.get(0), note(38, 90, 4, 1.0));
    EXPECT_EQ(notes.get(1), note(38, 90, 4, 0.5));
    EXPECT_EQ(notes.get(2), note(38, 90, 0, 1.0));
    EXPECT_EQ(notes.get(3), note(38, 1, 4, 1.0)) << "velocity 0 is read as 1";
}

// 4 steps per beat and 12 per bar make three whole beats, hence three-four. The zero and negative
// grid makes the load fail and leaves the default 4 and 16.
TEST(StyleFileTest, GridTempoAndStrumHeightAreBroughtIntoRange) {
    const StyleFile style = loadFixture("layers_and_notes.gms");
    EXPECT_EQ(style.bpm, 20);
    EXPECT_TRUE(style.isThreeFour());  // 12 steps of 4 per beat
    EXPECT_EQ(style.tracks.get(5).arp.strumHeight, StyleArp::maxStrumHeight);
    EXPECT_EQ(style.tracks.get(6).arp.strumHeight, 0);

    StyleFile zeroGrid;
    EXPECT_FALSE(
        zeroGrid.loadFromString("<Grooveloom Style File>\nstepsPerBeat=0\nstepsPerBar=-16\n"
                                "</Grooveloom Style File>\n",
                                3));
    EXPECT_EQ(zeroGrid.stepsPerBeat, 4);
    EXPECT_EQ(zeroGrid.stepsPerBar, 16);
}

// Three-four means stepsPerBar / stepsPerBeat is 3 in integer division. Example: 13/4 = 3 gives
// true, while 16/4 = 4 and 20/4 = 5 give false.
TEST(StyleFileTest, IsThreeFourUsesWholeBeats) {
    struct Case {
        int beat, bar;
        bool three;
    };
    const Case cases[] = {{4, 16, false}, {4, 12, true}, {3, 9, true}, {6, 18, true}, {4, 13, true}, {4, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beat) + "/" + std::to_string(c.bar));
        StyleFile style;
        style.stepsPerBeat = c.beat;
        style.stepsPerBar = c.bar;
        EXPECT_EQ(style.isThreeFour(), c.three);
    }
}

// Each path must fail and leave the default style: number -1, empty name even though "before" was
// set, bpm 120 and seven Off tracks. The blank-after-tag file fails because of the space after the
// opening tag, and the empty path names no file.
TEST(StyleFileTest, UnreadableFilesGiveTheSilentDefaultStyle) {
    ScratchFolder folder;
    std::ofstream(folder.file("empty.gms")).close();
    std::ofstream(folder.file("blank_after_tag.gms")) << "<Grooveloom Style File> \nname=x\n</Grooveloom Style File>\n";
    // A file over the size cap is refused before it is parsed.
    {
        std::ofstream huge(folder.file("huge.gms"), std::ios::binary);
        huge << "<Grooveloom Style File>\nname=Huge\n";
        const std::string filler(1 << 16, 'x');
        // The loop writes 64 KiB chunks while fewer than maxFileBytes + 1 filler bytes are
        // written, so the file ends strictly larger than the cap.
        for (std::size_t written = 0; written <= StyleFile::maxFileBytes; written += filler.size()) huge << filler;
    }
    const std::string paths[] = {folder.file("empty.gms"), folder.file("blank_after_tag.gms"),
                                 folder.file("huge.gms"),  folder.file("missing.gms"),
                                 fixture("binary.gms"),    folder.file("")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        StyleFile style;
        style.name = "before";
        EXPECT_FALSE(style.load(path, 12));
        EXPECT_EQ(style.styleNumber, -1);
        EXPECT_EQ(style.name, "");
        EXPECT_EQ(style.bpm, 120);
        ASSERT_EQ(style.tracks.count(), 7);
        for (const StyleTrack& t : style.tracks) EXPECT_EQ(t.mode, StyleTrack::Off);
    }
}

// A closing root line is appended to the cut text, so the block closes and the part read before
// the cut is kept. This relies on the first "prog=0" in the fixture lying inside its second track,
// as the comment above says.
TEST(StyleFileTest, AFileCutShortIsRefusedUnlessItsRootBlockCloses) {
    // The root block never closes: the style would play silence, so it is damaged.
    StyleFile style;
    EXPECT_FALSE(style.load(fixture("truncated.gms"), 8));
    EXPECT_EQ(style.styleNumber, -1);
    ASSERT_EQ(style.tracks.count(), 7);
    EXPECT_EQ(style.tracks.get(0).mode, StyleTrack::Off);

    // Cut inside the second track: the whole first track survives.
    std::string contents;
    ASSERT_TRUE(readWholeFile(fixture("three_tracks_bass_first.gms"), contents));
    const std::string cut = contents.substr(0, contents.find("prog=0")) + "</Grooveloom Style File>\n";
    const StyleFile partial = loadText(cut);
    EXPECT_EQ(partial.name, "Three Tracks");
    EXPECT_EQ(partial.tracks.get(1).prog, 33);
    EXPECT_EQ(partial.tracks.get(1).arp.notes.count(), 2);
    EXPECT_EQ(partial.tracks.get(2).mode, StyleTrack::Off);
}

// The name keeps ';' and "<tracks>" as plain text. Numbers are clamped to their ranges, while type
// 9 and category 42 are kept as read. With a pattern length of 1, only the two notes on position 0
// remain.
TEST(StyleFileTest, OutOfRangeNumbersAreKeptWithinTheirRanges) {
    const StyleFile style = loadFixture("out_of_range.gms");
    EXPECT_EQ(style.name, "Wild;values<tracks>");
    EXPECT_EQ(style.bpm, 220);
    EXPECT_EQ(style.stepsPerBeat, 3);
    EXPECT_EQ(style.stepsPerBar, 12);
    EXPECT_EQ(style.globalVol, 0);
    EXPECT_EQ(style.category, 42);
    ASSERT_EQ(style.tracks.count(), 7);
    EXPECT_EQ(style.tracks.get(0).type, StyleTrack::Drums);  // put in front of the odd track
    const StyleTrack& odd = style.tracks.get(1);
    EXPECT_EQ(odd.type, 9);
    EXPECT_EQ(odd.prog, 127);
    EXPECT_EQ(odd.vol, StyleFile::maxLevel);
    EXPECT_EQ(odd.pan, 0);
    EXPECT_EQ(odd.key, -127);
    EXPECT_EQ(odd.arp.length, 1);
    EXPECT_EQ(odd.arp.strumHeight, StyleArp::maxStrumHeight);
    // Only the notes on the one-step pattern stay, with keys and velocities in range.
    ASSERT_EQ(odd.arp.notes.count(), 2);
    EXPECT_EQ(odd.arp.notes.get(0), note(0, 1, 0, 1.0));
    EXPECT_EQ(odd.arp.notes.get(1), note(0, 1, 0, 1.0));
}

// Accepted grids have 2, 3, 4, 6 or 8 steps per beat and 3 or 4 beats per bar. Example: 6×3 = 18
// is accepted, while 5×4 = 20 and 4×5 = 20 are refused.
TEST(StyleFileTest, OnlyTheGridsOfTheFormatAreAccepted) {
    for (int beat = 1; beat <= 9; ++beat) {
        for (int beats : {2, 3, 4, 5}) {
            const bool valid =
                (beat == 2 || beat == 3 || beat == 4 || beat == 6 || beat == 8) && beats >= 3 && beats <= 4;
            SCOPED_TRACE(testing::Message() << beat << " steps per beat, " << beats << " beats");
            StyleFile style;
            EXPECT_EQ(style.loadFromString("<Grooveloom Style File>\nstepsPerBeat=" + std::to_string(beat) +
                                               "\nstepsPerBar=" + std::to_string(beat * beats) +
                                               "\n</Grooveloom Style File>\n",
                                           5),
                      valid);
        }
    }
}

// Velocities 0 and −5 are raised to 1 and 300 is lowered to 127. Of the maxNotes + 13 note lines,
// the first maxNotes are kept in order, and notesCapped records the cut.
TEST(StyleFileTest, VelocitiesOutOfRangeAndTooManyNotesAreMended) {
    std::string text = "<Grooveloom Style File>\n<tracks>\ntype=0\n<arp>\nlength=16\n36;0;0;1\n38;-5;1;1\n42;300;2;1\n";
    for (int i = 0; i < StyleArp::maxNotes + 10; ++i) text += "42;90;" + std::to_string(i % 16) + ";1\n";
    text += "</arp>\n</tracks>\n</Grooveloom Style File>\n";
    StyleFile style;
    ASSERT_TRUE(style.loadFromString(text, 7));
    const StyleArp& arp = style.tracks.get(0).arp;
    EXPECT_EQ(arp.notes.count(), StyleArp::maxNotes);
    EXPECT_TRUE(arp.notesCapped);
    EXPECT_EQ(arp.notes.get(0).vel, 1);
    EXPECT_EQ(arp.notes.get(1).vel, 1);
    EXPECT_EQ(arp.notes.get(2).vel, 127);
}

// How fast this loads is measured in bench/StyleLibraryBench; here only what it loads.
TEST(StyleFileTest, ManyTrackBlocksAndNotesLoad) {
    std::string text = "<Grooveloom Style File>\n<tracks>\ntype=0\n<arp>\n";
    for (int i = 0; i < 100000; ++i) text += "42;80;" + std::to_string(i % 64) + ";0.25\n";
    text += "</arp>\n</tracks>\n";
    for (int i = 0; i < 100000; ++i) text += "<tracks>\ntype=2\n</tracks>\n";
    text += "</Grooveloom Style File>\n";
    const StyleFile style = loadText(text);
    ASSERT_EQ(style.tracks.count(), 7);
    EXPECT_EQ(style.tracks.get(0).arp.notes.count(), StyleArp::maxNotes);
    EXPECT_EQ(style.tracks.get(6).type, StyleTrack::MappedChords);
}

// Kick notes come out sorted by key, moved to position 0 with length 0.5, and keep one note per
// key: 36 keeps velocity 120 over 90. 37 and 38 share the loudest snare velocity, 110, and
// snareKey takes 37. An empty pattern falls back to kick 35 and snare 40 at velocity 100, hihat
// velocity 80, and no break hits.
TEST(StyleFileTest, DrumAnalysisFindsKickSnareAndHihat) {
    StyleArp arp;
    arp.notes.add(note(36, 90, 0));
    arp.notes.add(note(35, 70, 4));
    arp.notes.add(note(36, 120, 8));
    arp.notes.add(note(40, 100, 4));
    arp.notes.add(note(38, 110, 12));
    arp.notes.add(note(37, 110, 6));
    arp.notes.add(note(42, 60, 2));
    arp.notes.add(note(51, 95, 3));
    arp.analyse(0, false);
    ASSERT_EQ(arp.kickNotes.count(), 2);
    EXPECT_EQ(arp.kickNotes.get(0), note(35, 70, 0, 0.5));
    EXPECT_EQ(arp.kickNotes.get(1), note(36, 120, 0, 0.5));
    ASSERT_EQ(arp.snareNotes.count(), 3);
    EXPECT_EQ(arp.snareNotes.get(0), note(37, 110, 0, 0.5));
    EXPECT_EQ(arp.snareKey, 37);  // the first of the two loudest
    EXPECT_EQ(arp.snareVelocity, 110);
    EXPECT_EQ(arp.hihatVelocity, 95);

    StyleArp empty;
    empty.analyse(0, false);
    ASSERT_EQ(empty.kickNotes.count(), 1);
    EXPECT_EQ(empty.kickNotes.get(0), note(35, 100, 0, 0.5));
    ASSERT_EQ(empty.snareNotes.count(), 1);
    EXPECT_EQ(empty.snareNotes.get(0), note(40, 100, 0, 0.5));
    EXPECT_EQ(empty.snareKey, 40);
    EXPECT_EQ(empty.snareVelocity, 100);
    EXPECT_EQ(empty.hihatVelocity, 80);
    EXPECT_TRUE(empty.breakHits.empty());
}

// With the new set (true), the hihat hit uses key 42 with velocity 90, the loudest of the 46, 42
// and 42 notes, placed at position 0 with length 0.5. Keys 53 and 54 at position 0 are kept
// unchanged. The old set (false) keeps the 46 note exactly as written.
TEST(StyleFileTest, BreakHitsOfNewAndOldDrumSets) {
    StyleArp arp;
    arp.notes.add(note(46, 90, 6));
    arp.notes.add(note(42, 60, 2));
    arp.notes.add(note(42, 75, 10));
    arp.notes.add(note(54, 50, 0));   // tambourine on the downbeat: other percussion
    arp.notes.add(note(49, 110, 0));  // crash: a cymbal, never a break hit
    arp.notes.add(note(56, 40, 4));   // other percussion, but not at position 0
    arp.notes.add(note(53, 70, 0));
    arp.notes.add(note(59, 70, 8));

    arp.analyse(0, true);
    ASSERT_EQ(arp.breakHits.count(), 3);
    EXPECT_EQ(arp.breakHits.get(0), note(42, 90, 0, 0.5));
    EXPECT_EQ(arp.breakHits.get(1), note(53, 70, 0));  // the first of equal rides, unchanged
    EXPECT_EQ(arp.breakHits.get(2), note(54, 50, 0));

    arp.analyse(0, false);
    ASSERT_EQ(arp.breakHits.count(), 3);
    EXPECT_EQ(arp.breakHits.get(0), note(46, 90, 6));
    EXPECT_EQ(arp.breakHits.get(1), note(53, 70, 0));
    EXPECT_EQ(arp.breakHits.get(2), note(54, 50, 0));
}

// The same pattern gives the new set's moved hihat hit at number 320, and the notes as written at
// number 319.
TEST(StyleFileTest, StyleNumberChoosesTheDrumSet) {
    const std::string text =
        "<Grooveloom Style File>\n<tracks>\ntype=0\n<arp>\n42;60;4;1\n46;90;9;1\n36;100;0;1\n"
        "</arp>\n</tracks>\n</Grooveloom Style File>\n";
    const StyleFile newSet = loadText(text, 320);
    ASSERT_EQ(newSet.tracks.get(0).arp.breakHits.count(), 2);
    EXPECT_EQ(newSet.tracks.get(0).arp.breakHits.get(1), note(42, 90, 0, 0.5));
    const StyleFile oldSet = loadText(text, 319);
    ASSERT_EQ(oldSet.tracks.get(0).arp.breakHits.count(), 2);
    EXPECT_EQ(oldSet.tracks.get(0).arp.breakHits.get(0), note(36, 100, 0, 1));
    EXPECT_EQ(oldSet.tracks.get(0).arp.breakHits.get(1), note(42, 60, 4, 1));
}

// Key 44 becomes the hihat hit only because no other hihat key is present. Kick 35 keeps the
// louder of its two notes, 85.
TEST(StyleFileTest, NewDrumSetUsesPedalHihatWhenNoOtherHihat) {
    StyleArp arp;
    arp.notes.add(note(44, 55, 4));
    arp.notes.add(note(35, 80, 0));
    arp.notes.add(note(35, 85, 8));
    arp.notes.add(note(36, 60, 0));
    arp.analyse(0, true);
    ASSERT_EQ(arp.breakHits.count(), 3);
    EXPECT_EQ(arp.breakHits.get(0), note(35, 85, 0, 0.5));
    EXPECT_EQ(arp.breakHits.get(1), note(36, 60, 0, 0.5));
    EXPECT_EQ(arp.breakHits.get(2), note(44, 55, 0, 0.5));
}

// Notes are split so that 60 counts as high and 48 as low. The first notes on each side are those
// at the earliest position, in the order added: 64 and 60 at step 4, and 48 and 36 at step 2. With
// 1 as the first argument every note counts as low, and the kick list stays empty.
TEST(StyleFileTest, FirstLowAndHighNotesUseTheSplitKey) {
    StyleArp arp;
    arp.notes.add(note(64, 80, 4));
    arp.notes.add(note(48, 90, 2));
    arp.notes.add(note(60, 80, 4));
    arp.notes.add(note(43, 90, 8));
    arp.notes.add(note(36, 90, 2));
    arp.notes.add(note(72, 80, 6));

    arp.analyse(2, false);
    ASSERT_EQ(arp.firstHighNotes.count(), 2);
    EXPECT_EQ(arp.firstHighNotes.get(0).key, 64);
    EXPECT_EQ(arp.firstHighNotes.get(1).key, 60);
    ASSERT_EQ(arp.firstLowNotes.count(), 2);
    EXPECT_EQ(arp.firstLowNotes.get(0).key, 48);
    EXPECT_EQ(arp.firstLowNotes.get(1).key, 36);
    EXPECT_TRUE(arp.kickNotes.empty());

    arp.analyse(1, false);  // every bass note is low
    EXPECT_TRUE(arp.firstHighNotes.empty());
    EXPECT_EQ(arp.firstLowNotes.count(), 2);
    EXPECT_EQ(StyleTrack(StyleTrack::Bass).splitKey(), 1000);
    EXPECT_EQ(StyleTrack(StyleTrack::VoicedChords).splitKey(), 60);
}

// Each change is checked in both directions. Length, strum height, and the notes in order with
// their velocity and length decide equality. Derived analysis results do not.
TEST(StyleFileTest, PatternEquality) {
    StyleArp base;
    base.notes.add(note(36, 100, 0, 0.5));
    base.notes.add(note(38, 90, 4));
    struct Case {
        const char* what;
        void (*change)(StyleArp&);
        bool equal;
    };
    const Case cases[] = {
        {"same", [](StyleArp&) {}, true},
        {"derived values differ", [](StyleArp& a) { a.analyse(0, true); }, true},
        {"length", [](StyleArp& a) { a.length = 32; }, false},
        {"strum height", [](StyleArp& a) { a.strumHeight = 2; }, false},
        {"extra note", [](StyleArp& a) { a.notes.add(note(42, 80, 2)); }, false},
        {"velocity", [](StyleArp& a) { a.notes.at(1).vel = 91; }, false},
        {"note length", [](StyleArp& a) { a.notes.at(0).len = 0.25; }, false},
        {"order", [](StyleArp& a) { std::swap(a.notes.at(0), a.notes.at(1)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleArp other = base;
        c.change(other);
        EXPECT_EQ(base.samePattern(other), c.equal);
        EXPECT_EQ(other.samePattern(base), c.equal);
    }
}

// Overlap needs the same key and start–end ranges that intersect beyond a margin. The cases put
// that margin between 0.0005 and 0.01 of a step. A zero-length note overlaps nothing, and each
// case is checked both ways.
TEST(StyleFileTest, NoteOverlap) {
    struct Case {
        StyleNote a, b;
        bool overlap;
    };
    const Case cases[] = {
        {note(60, 80, 0, 2), note(60, 80, 1, 1), true},
        {note(60, 80, 0, 2), note(60, 80, 2, 1), false},       // starts where the other ends
        {note(60, 80, 0, 2.0005), note(60, 80, 2, 1), false},  // within the margin
        {note(60, 80, 0, 2.01), note(60, 80, 2, 1), true},
        {note(60, 80, 0, 2), note(62, 80, 1, 1), false},  // another key
        {note(60, 80, 4, 1), note(60, 80, 4, 1), true},
        {note(60, 80, 4, 0), note(60, 80, 4, 1), false},  // an empty note collides with nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toLine('.') + " / " + c.b.toLine('.'));
        EXPECT_EQ(c.a.overlaps(c.b), c.overlap);
        EXPECT_EQ(c.b.overlaps(c.a), c.overlap);
    }
}

// Numbers are padded to three digits but never cut; backup names append " - " and the second
// number before the extension.
TEST(StyleFileTest, FileNames) {
    EXPECT_EQ(StyleFile::fileNameFor(7), "007.gms");
    EXPECT_EQ(StyleFile::fileNameFor(27), "027.gms");
    EXPECT_EQ(StyleFile::fileNameFor(1234), "1234.gms");
    EXPECT_EQ(StyleFile::backupFileNameFor(7, 1716200000), "007 - 1716200000.gms");
}

// For each text, the header-only read must give the same success and the same header fields as the
// full read. It also leaves tracks empty and reports at least as many note lines as the fullest
// track holds.
TEST(StyleFileTest, TheHeaderReadAcceptsAndReadsWhatTheFullReadDoes) {
    const std::string root = "<Grooveloom Style File>";
    const std::string end = "</Grooveloom Style File>";
    const std::string header =
        "fileVersion=3\nname= Spaced Name=x\nbpm=999\nstepsPerBeat=3\nstepsPerBar=9\n"
        "globalVol=-4\nautoCymbal_nthBar=77\ncategory=5\n";
    const std::string track = "<tracks>\ntype=0\n<arp>\nlength=4\n36;100;0;1\n</arp>\n</tracks>\n";
    std::string contents;
    ASSERT_TRUE(readWholeFile(fixture("layers_and_notes.gms"), contents));
    std::string outOfRange;
    ASSERT_TRUE(readWholeFile(fixture("out_of_range.gms"), outOfRange));
    std::string binary;
    ASSERT_TRUE(readWholeFile(fixture("binary.gms"), binary));
    std::string truncated;
    ASSERT_TRUE(readWholeFile(fixture("truncated.gms"), truncated));
    const std::pair<const char*, std::string> cases[] = {
        {"fixture", contents},
        {"values out of range", outOfRange},
        {"binary", binary},
        {"cut short", truncated},
        {"empty", ""},
        {"header values", root + "\n" + header + track + end + "\n"},
        {"CR LF breaks", root + "\r\nname=crlf\r\nstepsPerBar=12\r\n" + track + end + "\r\n\r\n"},
        {"lone CR breaks", root + "\rname=cr\r" + end + "\r"},
        {"blank lines after the end", root + "\nname=x\n" + end + "\n\n\t\n"},
        {"no closing line", root + "\nname=x\n" + track},
        {"closing line inside a value", root + "\nname=" + end + "\n"},
        {"a later opening line starts the block", root + "\nname=first\n" + root + "\nbpm=90\n" + end + "\n"},
        {"the first complete block counts",
         root + "\nname=first\n" + end + "\n" + root + "\nname=second\nbpm=90\n" + end + "\n"},
        {"keys in a track come after the header", root + "\n" + track + "name=late\n" + end + "\n"},
        {"a key only inside a track", root + "\n<tracks>\nname=inner\n</tracks>\n" + end + "\n"},
        {"blanks before a key", root + "\n  bpm=80\n" + end + "\n"},
        {"another root", "<Grooveloom Session>\nname=x\n</Grooveloom Session>\n"},
        {"blank after the opening tag", root + " \nname=x\n" + end + "\n"},
        {"grid not of the format", root + "\nstepsPerBeat=5\nstepsPerBar=20\n" + end + "\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        StyleFile full;
        const bool fullOk = full.loadFromString(text, 321);
        StyleFile header;
        // noteLines starts at −1, so the final check can only pass if the header read writes a
        // count.
        int noteLines = -1;
        EXPECT_EQ(header.loadHeaderFromString(text, 321, &noteLines), fullOk);
        EXPECT_EQ(header.styleNumber, full.styleNumber);
        EXPECT_EQ(header.fileVersion, full.fileVersion);
        EXPECT_EQ(header.name, full.name);
        EXPECT_EQ(header.bpm, full.bpm);
        EXPECT_EQ(header.stepsPerBeat, full.stepsPerBeat);
        EXPECT_EQ(header.stepsPerBar, full.stepsPerBar);
        EXPECT_EQ(header.globalVol, full.globalVol);
        EXPECT_EQ(header.autoCymbal_nthBar, full.autoCymbal_nthBar);
        EXPECT_EQ(header.category, full.category);
        // When the full read fails, only the header fields are compared, since tracks and the note
        // count are then not meaningful.
        if (!fullOk) continue;
        EXPECT_TRUE(header.tracks.empty());
        int notes = 0;
        for (const StyleTrack& t : full.tracks) notes = std::max(notes, t.arp.notes.count());
        EXPECT_GE(noteLines, notes);
    }
}

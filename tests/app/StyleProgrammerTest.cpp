/*
 * Exercises the style programmer on a full application instance built over the shipped styles and
 * a fresh temporary user folder, with a manual clock and a trace MIDI output so that time and
 * played notes are deterministic. SetUp applies style 10 and reads its grid, so every test edits
 * that style. Tests then act through grid presses and drags, pattern commands, table clicks, solo
 * boxes, the pattern browser or saving, and compare the pattern as sorted text, grid cells, track
 * values or files on disk. ScriptedPrompts plays the user for the unsaved-edits questions, and
 * ProgrammerSessionHost sends the session flows' style-edit question back through the programmer
 * so that it uses the same script.
 */
#include "app/StyleProgrammer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "app/Grooveloom.h"
#include "app/UserPrompts.h"
#include "files/SessionFile.h"
#include "playback/TraceMidiOutput.h"

namespace fs = std::filesystem;

namespace {

/// Answers questions from a script and remembers what was asked.
class ScriptedPrompts : public UserPrompts {
public:
    // Answers are handed out front first, one per question asked.
    std::deque<PromptAnswer> answers;
    // Each prompt received, in order, so a test can check both the text shown and how many
    // questions a flow asked.
    std::vector<Prompt> asked;
    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        // Once the script runs out, every further question is answered ok, so a flow that asks
        // more than was scripted still goes on.
        if (answers.empty()) return PromptAnswer::ok;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // File choices are always declined and opening externally always reports failure, so no test
    // leaves the process.
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
    bool openExternal(const std::string&) override { return false; }
};

/// The session flows' host: style edits are asked about through the programmer.
class ProgrammerSessionHost : public SessionHost {
public:
    ProgrammerSessionHost(Grooveloom& app, UserPrompts& prompts) : app_(app), prompts_(prompts) {}
    void sessionReset() override { app_.resetForSession(); }
    // Routing this through the programmer with the test's prompts makes the session flows ask what
    // leaving the programmer asks, answered from the same script.
    bool confirmStyleEdits() override { return app_.programmer.confirmLeave(prompts_); }

private:
    Grooveloom& app_;
    UserPrompts& prompts_;
};

/// The pattern as "key;vel;pos;len" lines, sorted, for comparisons.
std::string notesOf(const StyleArp& arp) {
    // Lines are sorted as text, so the result ignores the order in which notes were added. Text
    // order is not numeric: "36;90;0;0.5" sorts after "36;120;8;1" because '9' follows '1'. Each
    // line ends with a space, which gives every expected string its trailing space and gives an
    // empty string for an empty pattern.
    std::vector<std::string> lines;
    for (const StyleNote& n : arp.notes) lines.push_back(n.toLine('.'));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + " ";
    return text;
}

class StyleProgrammerTest : public ::testing::Test {
protected:
    std::string folder;
    // Time starts at 100000 ms and moves only when the sleep hook or play() advances it, so no
    // test waits in real time.
    ManualClock clock{100000};
    std::ostringstream trace;
    std::unique_ptr<Grooveloom> app;
    ScriptedPrompts prompts;

    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs this writable array rather than a
        // string literal; each run gets its own folder.
        char pattern[] = "/tmp/gl-programmer-XXXXXX";
        folder = ::mkdtemp(pattern);
        start();
        // Style 10 is the one every test edits; the save tests rely on its number for the file
        // name 010.gms.
        app->applyStyle(10, true, false, false);
        app->programmer.readGrid();
    }
    void TearDown() override {
        app.reset();
        fs::remove_all(folder);
    }

    /// Starts the application (again, as after a restart) on the shipped
    /// styles and this test's user folder.
    void start() {
        // Dropping the old instance first and emptying the trace means a restarted run counts only
        // notes played after the restart.
        app.reset();
        trace.str("");
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.paths.userStylesDir = userFolder();
        setup.clock = &clock;
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        app = std::make_unique<Grooveloom>(setup);
        // The timestamp callback turns clock milliseconds into microseconds, the first number of
        // each trace line that notesPlayed reads back.
        app->midi.openDevice(std::make_unique<TraceMidiOutput>(
            nullptr, trace, [this] { return static_cast<std::int64_t>(clock.nowMs()) * 1000; }));
    }
    std::string userFolder() const { return folder + "/user/grooveloom/Styles"; }
    StyleProgrammer& programmer() { return app->programmer; }
    // Grid rows count up from StyleProgrammer::lowestKey, so a key's row is its distance above
    // that key.
    static int row(int key) { return key - StyleProgrammer::lowestKey; }

    /// Note-ons (channel, key) in the trace.
    std::set<std::pair<int, int>> notesPlayed() const {
        std::set<std::pair<int, int>> played;
        std::istringstream in(trace.str());
        long long micros = 0;
        int status = 0, d1 = 0, d2 = 0;
        // Each trace event is read as four numbers: time in microseconds, status byte, key and
        // velocity. Reading stops at the first line that does not parse that way.
        while (in >> micros >> status >> d1 >> d2) {
            // A status with high nibble 0x9 is a note-on; one with velocity 0 acts as a note-off
            // in MIDI and is skipped. The low nibble is the zero-based channel, so drums sent on
            // MIDI channel 10 appear as 9: status 0x99 with key 81 gives {9, 81}.
            if ((status & 0xF0) == 0x90 && d2 > 0) played.insert({status & 0x0F, d1});
        }
        return played;
    }
    void play(int ms) {
        app->transport.playFromStart();
        // Each pass advances the clock by the sleep the application asks for, so 4000 ms of
        // playback finish at once.
        const std::uint32_t end = clock.nowMs() + static_cast<std::uint32_t>(ms);
        while (clock.nowMs() < end) {
            app->tick();
            app->playbackStep();
            clock.advance(static_cast<std::uint32_t>(app->loopSleepMs()));
        }
    }
};

TEST_F(StyleProgrammerTest, ScriptedGridEventsEditThePatternAndRefuseOverlaps) {
    StyleProgrammer& p = programmer();
    p.selectTrack(0);
    // Clearing the pattern first leaves only notes painted here in the expected strings, and it
    // already counts as an edit.
    p.patternCommand(StyleProgrammer::ClearPattern);
    ASSERT_TRUE(p.modified());
    // Each constant turns on one modifier. With alt, a right press (third argument true) lengthens
    // a note by half a step and a left press shortens it, never below 0.5. With ctrl, presses
    // change velocity: a left press takes 100 to 90, and raising stops at 120. Lengthening the
    // note at step 0 from 2 reaches 4 in four clicks; a fifth would overlap the note starting at
    // step 4, so it is refused.
    const ClickModifiers none, alt{false, false, true}, ctrl{false, true, false}, shift{true, false, false};

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* notes;
    };
    // clang-format off
    const Step steps[] = {
        {"paint two notes", [&] { p.gridPress(0, row(36), false, none); p.gridRelease();
                                  // A plain press on an empty cell paints a note of velocity 100
                                  // and length 1; each press is paired with a release to end the
                                  // gesture.
                                  p.gridPress(4, row(36), false, none); p.gridRelease(); },
         "36;100;0;1 36;100;4;1 "},
        {"lengthen by half steps", [&] { p.gridPress(0, row(36), true, alt); p.gridPress(0, row(36), true, alt); },
         "36;100;0;2 36;100;4;1 "},
        {"lengthening into the next note is refused",
         [&] { for (int i = 0; i < 5; ++i) p.gridPress(0, row(36), true, alt); },
         "36;100;0;4 36;100;4;1 "},
        {"shorten never below a half step",
         [&] { for (int i = 0; i < 10; ++i) p.gridPress(0, row(36), false, alt); },
         "36;100;0;0.5 36;100;4;1 "},
        {"velocity up stops at 120", [&] { for (int i = 0; i < 3; ++i) p.gridPress(4, row(36), true, ctrl); },
         "36;100;0;0.5 36;120;4;1 "},
        {"velocity down", [&] { p.gridPress(0, row(36), false, ctrl); }, "36;120;4;1 36;90;0;0.5 "},
        {"move: pick the note up and paint it elsewhere",
         [&] { p.gridPress(4, row(36), false, none); p.gridRelease();
               // A plain press on an existing note deletes it and takes it up as the brush, so the
               // next press repaints it unchanged, here moving velocity 120 from step 4 to step 8.
               p.gridPress(8, row(36), false, none); p.gridRelease(); },
         "36;120;8;1 36;90;0;0.5 "},
        {"shift picks up without deleting, paints the brush",
         [&] { p.gridPress(0, row(36), false, shift); p.gridRelease();
               // With shift, the note at step 0 stays, and its velocity 90 and length 0.5 become
               // the brush painted at step 2 of key 38.
               p.gridPress(2, row(38), false, none); p.gridRelease(); },
         "36;120;8;1 36;90;0;0.5 38;90;2;0.5 "},
        {"dragging paints every empty cell it enters and keeps paint mode",
         [&] { p.gridPress(10, row(42), false, shift); p.gridDrag(11, row(42)); p.gridDrag(8, row(36));
               // The drag over step 8 of key 36 crosses a cell holding a note and leaves it alone;
               // cells 10, 11 and 12 each get velocity 100 and length 1.
               p.gridDrag(12, row(42)); p.gridRelease(); },
         "36;120;8;1 36;90;0;0.5 38;90;2;0.5 42;100;10;1 42;100;11;1 42;100;12;1 "},
        {"dragging in erase mode deletes", [&] { p.gridPress(10, row(42), false, none); p.gridDrag(11, row(42));
                                                  // A plain press on an occupied cell starts erase
                                                  // mode, so the drag into step 11 deletes that note
                                                  // too, and step 12 stays.
                                                  p.gridRelease(); },
         "36;120;8;1 36;90;0;0.5 38;90;2;0.5 42;100;12;1 "},
        {"a note that would overlap another of its key is refused",
         [&] { EXPECT_FALSE(p.addNote({38, 80, 1, 2.0})); EXPECT_FALSE(p.addNote({36, 80, 7, 4.0})); },
         "36;120;8;1 36;90;0;0.5 38;90;2;0.5 42;100;12;1 "},
        {"a note may start where another ends", [&] { EXPECT_TRUE(p.addNote({36, 80, 9, 1.0})); },
         "36;120;8;1 36;80;9;1 36;90;0;0.5 38;90;2;0.5 42;100;12;1 "},
        {"adding at an occupied step toggles the note off", [&] { EXPECT_TRUE(p.addNote({38, 80, 2, 1.0})); },
         "36;120;8;1 36;80;9;1 36;90;0;0.5 42;100;12;1 "},
    };
    // clang-format on
    for (const Step& step : steps) {
        // Steps share one pattern, so each expected string includes every earlier edit. For
        // addNote, {38, 80, 1, 2.0} covers steps 1 to 3 and meets key 38 at step 2, and {36, 80,
        // 7, 4.0} covers 7 to 11 over the note at 8, so both are refused. A start of 9 only
        // touches the end of 8 + 1 and is accepted. A start equal to an existing note's start
        // removes that note.
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(notesOf(p.pattern()), step.notes);
    }
    // The grid shows what the pattern holds.
    EXPECT_EQ(p.cell(8, row(36)).velocity, 120);
    // A cell with no note starting in it reads velocity 0, as step 1 shows next to the half-step
    // note at step 0.
    EXPECT_EQ(p.cell(0, row(36)).length, 0.5);
    EXPECT_EQ(p.cell(1, row(36)).velocity, 0);
    // Four notes remain in track 0 of the current style itself, so the programmer's edits show in
    // the library's style.
    EXPECT_EQ(app->styles.currentStyle().tracks.get(0).arp.notes.count(), 4) << "the style copy itself changed";
}

TEST_F(StyleProgrammerTest, GridPagesFollowTheBarLengthAndShowOverlaps) {
    StyleProgrammer& p = programmer();
    struct Case {
        int stepsPerBar;
        int shown;
    };
    // Each expected count is the bar length times the largest power of two that keeps the total at
    // most 64. For example, 9 steps give 9 × 4 = 36 because 9 × 8 = 72 is too many, and 24 steps
    // give 24 × 2 = 48.
    for (const Case c : {Case{16, 64}, Case{12, 48}, Case{24, 48}, Case{6, 48}, Case{9, 36}, Case{32, 64}}) {
        SCOPED_TRACE(c.stepsPerBar);
        app->styles.currentStyle().stepsPerBar = c.stepsPerBar;
        EXPECT_EQ(p.gridSteps(), c.shown);
    }
    app->styles.currentStyle().stepsPerBar = 12;
    p.selectTrack(0);
    p.patternCommand(StyleProgrammer::ClearPattern);
    // The length is given as text. 192 steps at 48 per page (12 × 4) make pages 0 to 3, which is
    // why asking for page 7 below ends on page 3.
    p.setPatternLength("192");
    p.setGridPage(1);
    EXPECT_EQ(p.firstStep(), 48);
    // Column 2 of page 1 is step 48 + 2 = 50.
    p.gridPress(2, row(40), false, {});
    p.gridRelease();
    EXPECT_EQ(notesOf(p.pattern()), "40;100;50;1 ");
    // Patterns read from files may hold overlapping notes: the grid flags them.
    p.pattern().notes.add({40, 70, 49, 2.0});
    // The note added straight into the list skips addNote's overlap check: starting at 49 with
    // length 2, it reaches 51 and covers the note at 50. readGrid rebuilds the cells after that
    // direct edit.
    p.readGrid();
    EXPECT_TRUE(p.cell(2, row(40)).overlap);
    // Both notes of key 40 carry the flag: the one at step 49 in column 1 and the one at 50 in
    // column 2.
    EXPECT_TRUE(p.cell(1, row(40)).overlap);
    p.setGridPage(0);
    // On page 0, column 2 is step 2, which holds nothing.
    EXPECT_EQ(p.cell(2, row(40)).velocity, 0) << "page 1 shows steps 0..47";
    p.setGridPage(7);
    EXPECT_EQ(p.gridPage(), 3);
}

TEST_F(StyleProgrammerTest, PatternCommandsTransformTheSelectedPattern) {
    StyleProgrammer& p = programmer();
    p.selectTrack(1);
    struct Case {
        const char* what;
        int length;
        std::vector<StyleNote> notes;
        int tag;
        int expectedLength;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"copy first 12", 48, {{48, 100, 0, 1.0}, {55, 90, 6, 1.0}, {60, 80, 20, 1.0}}, 12, 48,
         "48;100;0;1 48;100;12;1 48;100;24;1 48;100;36;1 55;90;18;1 55;90;30;1 55;90;42;1 55;90;6;1 "},
        {"double speed", 17, {{48, 100, 3, 1.0}}, StyleProgrammer::DoubleSpeed, 8, "48;100;1;0.5 "},
        {"half speed", 8, {{48, 100, 3, 1.5}}, StyleProgrammer::HalfSpeed, 16, "48;100;6;3 "},
        {"double note length", 16, {{48, 100, 0, 0.3}}, StyleProgrammer::DoubleNoteLength, 16, "48;100;0;0.5 "},
        {"half note length", 16, {{48, 100, 0, 0.5}, {52, 100, 1, 3.0}}, StyleProgrammer::HalfNoteLength, 16,
         "48;100;0;0 52;100;1;1.5 "},
        {"octave up", 16, {{48, 100, 0, 1.0}}, StyleProgrammer::OctaveUp, 16, "60;100;0;1 "},
        {"semitone down", 16, {{48, 100, 0, 1.0}}, StyleProgrammer::SemitoneDown, 16, "47;100;0;1 "},
        {"transform to 5/4", 32, {{48, 100, 0, 1.0}, {52, 90, 12, 1.0}, {55, 80, 20, 1.0}},
         StyleProgrammer::TransformTo54, 20, "48;100;0;1 52;90;12;1 52;90;16;1 "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Length and notes are overwritten directly before each command, so every case starts
        // afresh on track 1 whatever the previous one left.
        p.pattern().length = c.length;
        p.pattern().notes.clear();
        for (const StyleNote& n : c.notes) p.pattern().notes.add(n);
        // A plain number as tag repeats the first that many steps over the length. With 12, the
        // note at 0 reappears at 12, 24 and 36, the one at 6 at 18, 30 and 42, and the one at 20
        // is dropped. Double speed halves length 17 to 8, step 3 to 1 and length 1 to 0.5, while
        // half speed doubles them. Half note length takes 0.5 to 0, unlike the grid's half-step
        // floor. Transform to 5/4 turns 32 steps into 20: it keeps the notes at 0 and 12, copies
        // 12 to 16 and drops 20.
        p.patternCommand(c.tag);
        EXPECT_EQ(p.pattern().length, c.expectedLength);
        EXPECT_EQ(notesOf(p.pattern()), c.expected);
    }
    // Comparing with 1 - fill expects the flag to toggle between 0 and 1.
    const int fill = p.track().fillBassNotes;
    p.patternCommand(StyleProgrammer::SwitchFillBassNotes);
    EXPECT_EQ(p.track().fillBassNotes, 1 - fill);
}

TEST_F(StyleProgrammerTest, RightClickSetsTheStrumHeightAndTheTableEditsWithinRanges) {
    StyleProgrammer& p = programmer();
    p.selectTrack(2);
    ASSERT_EQ(p.track().type, StyleTrack::VoicedChords);
    // On a voiced chord track, a right press sets the strum height from the row: key 74 gives 3,
    // its row label shows that height, and key 60's row reads Chord.
    p.gridPress(5, row(74), true, {});
    EXPECT_EQ(p.pattern().strumHeight, 3);
    EXPECT_EQ(p.rowLabel(row(74)), "3");
    EXPECT_EQ(p.rowLabel(row(60)), "Chord");
    p.selectTrack(0);
    EXPECT_EQ(p.rowLabel(0), "Ac Bass Drum");
    EXPECT_EQ(p.rowLabel(StyleProgrammer::gridRows - 1), "Open Triangle");

    struct Case {
        int track, column;
        bool right, ctrl;
        int clicks;
        const char* shown;
    };
    const Case cases[] = {
        {1, StyleProgrammer::VolColumn, true, false, 30, "100"},
        {1, StyleProgrammer::VolColumn, false, true, 3, "97"},
        {1, StyleProgrammer::KeyColumn, false, false, 20, "-120"},
        {1, StyleProgrammer::ModeColumn, true, false, 9, "Inf"},
        {0, StyleProgrammer::ModeColumn, true, false, 9, "On"},
        {2, StyleProgrammer::BreakVolumeColumn, true, false, 50, "200"},
        {0, StyleProgrammer::BreakVolumeColumn, true, false, 1, "-"},
        {0, StyleProgrammer::TypeColumn, true, false, 1, "D"},
        {6, StyleProgrammer::TypeColumn, true, false, 1, "M"},
        {0, StyleProgrammer::ProgramColumn, true, false, 1, "Drums"},
    };
    // Cases run in order on one style, so later ones start from earlier results: three ctrl left
    // clicks take the 100 reached by thirty right clicks down to 97. The other cases show each
    // column's limits. Key stops at -120. Mode ends at Inf on track 1 but at On on the drum track.
    // Break volume stops at 200 and shows - on the drum track. The drum track's type stays D while
    // track 6 becomes M. The drum track's program reads Drums.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.track) + "/" + std::to_string(c.column));
        for (int i = 0; i < c.clicks; ++i) p.adjustTrackValue(c.track, c.column, c.right, c.ctrl);
        EXPECT_EQ(p.trackCellText(c.track, c.column), c.shown);
    }
    EXPECT_EQ(app->styles.currentStyle().tracks.get(0).type, StyleTrack::Drums) << "the drum track stays drums";
}

TEST_F(StyleProgrammerTest, SoloHoldsTheOtherTracksAtVolumeFive) {
    StyleProgrammer& p = programmer();
    p.selectTrack(1);
    p.soloBoxClick(3);
    EXPECT_EQ(p.soloTrack(), -1) << "a click on another track's box only selects it";
    EXPECT_EQ(p.selectedTrack(), 3);
    // Track 3 is selected now, so this click only selects track 1 again; the next click on the
    // same box turns its solo on.
    p.soloBoxClick(1);
    EXPECT_EQ(p.soloTrack(), -1);
    p.soloBoxClick(1);
    ASSERT_EQ(p.soloTrack(), 1);
    // While soloing, every track that is not switched off is held at volume 5 and the soloed one
    // stays above; tracks that are off are not checked.
    for (int i = 0; i < Grooveloom::instrumentCount; ++i) {
        SCOPED_TRACE(i);
        const StyleTrack& t = app->styles.currentStyle().tracks.get(i);
        if (i == 1) {
            EXPECT_GT(app->instruments.get(i).volume(), 5);
        } else if (t.mode != StyleTrack::Off) {
            EXPECT_EQ(app->instruments.get(i).volume(), 5);
        }
    }
    p.soloBoxClick(2);
    EXPECT_EQ(p.soloTrack(), 2) << "with a solo active, another track's box moves it";
    // Closing the programmer ends the solo and gives the other tracks their volume back, as track
    // 0 shows.
    p.close();
    EXPECT_EQ(p.soloTrack(), -1);
    EXPECT_GT(app->instruments.get(0).volume(), 5);
}

TEST_F(StyleProgrammerTest, BrowserListsByKindAndCopiesAPatternIntoTheSelectedTrack) {
    StyleProgrammer& p = programmer();
    p.selectTrack(0);
    // Drum entries come one per style in style order, so an entry's position is its style index.
    const std::vector<BrowserEntry> drums = p.browse(StyleProgrammer::DrumPatterns);
    ASSERT_EQ(static_cast<int>(drums.size()), app->styles.count()) << "one drum track per style";
    const int current = app->styles.currentIndex();
    // The entry of the style being edited carries the marker text checked here before its drum
    // track's name.
    EXPECT_NE(drums[static_cast<std::size_t>(current)].text.find(">>>@@@ Pop Eights Drums"), std::string::npos)
        << drums[static_cast<std::size_t>(current)].text;
    for (int category = 1; category < StyleProgrammer::categoryCount; ++category) {
        SCOPED_TRACE(category);
        for (const BrowserEntry& e : p.browse(category)) {
            // Other categories list only tracks that are not switched off, and bass tracks appear
            // in the bass category and nowhere else.
            const StyleTrack& t = app->styles.styleAt(e.styleIndex).tracks.get(e.track);
            EXPECT_NE(t.mode, StyleTrack::Off);
            EXPECT_EQ(t.type == StyleTrack::Bass, category == StyleProgrammer::BassPatterns) << e.text;
        }
    }
    // Copy the drums of another style.
    const BrowserEntry& other = drums[static_cast<std::size_t>(current == 0 ? 1 : 0)];
    const StyleArp& source = app->styles.styleAt(other.styleIndex).tracks.get(0).arp;
    // The two patterns must differ first, or the copy below would prove nothing.
    ASSERT_FALSE(source.samePattern(p.pattern()));
    p.copyPattern(other.styleIndex, other.track);
    EXPECT_TRUE(source.samePattern(p.pattern()));
    EXPECT_TRUE(p.modified());
    // After the copy, the copied style's entry also shows the >>> marker.
    EXPECT_NE(p.browse(StyleProgrammer::DrumPatterns)[static_cast<std::size_t>(other.styleIndex)].text.find(">>>"),
              std::string::npos);
}

TEST_F(StyleProgrammerTest, SavedStyleLoadsBackEqualIsListedAndPlaysAfterARestart) {
    StyleProgrammer& p = programmer();
    p.selectTrack(0);
    // An Open Triangle on every beat: no shipped drum part of this style has one.
    for (int pos = 0; pos < 16; pos += 4) ASSERT_TRUE(p.addNote({81, 110, pos, 0.5}));
    // A copy of the edited style, taken before saving and compared with the shipped file, the
    // library and the style reloaded after the restart.
    const StyleFile edited = app->styles.currentStyle();
    const StyleSaveResult saved = p.save();
    ASSERT_TRUE(saved.saved) << (saved.problems.empty() ? "" : saved.problems.front());
    // The file is named by the style number padded to three digits and written to the user folder.
    EXPECT_EQ(saved.path, userFolder() + "/010.gms");
    EXPECT_FALSE(p.modified());
    const std::string shipped = std::string(GL_SOURCE_DATA_DIR) + "/Styles/010.gms";
    StyleFile shippedStyle;
    ASSERT_TRUE(shippedStyle.load(shipped, 10));
    // The shipped style loads without the added triangles, so it no longer equals the edited one.
    EXPECT_FALSE(shippedStyle == edited) << "the shipped file is untouched";

    const int index = app->styles.indexOf(10);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(app->styles.styleAt(index) == edited) << "the library holds the saved style";

    // After a restart the user's style replaces the shipped one and plays.
    start();
    ASSERT_GE(app->styles.indexOf(10), 0);
    EXPECT_TRUE(app->styles.styleAt(app->styles.indexOf(10)) == edited);
    app->applyStyle(10, true, false, false);
    play(4000);
    // count on a set is 0 or 1, so this checks that key 81 sounded at least once on drum channel
    // index 9 during four simulated seconds.
    EXPECT_EQ(notesPlayed().count({9, 81}), 1u) << "the new notes play on the drum channel";
}

TEST_F(StyleProgrammerTest, SavingRefusesValuesOutOfRangeAndBackupsKeepTheEdits) {
    StyleProgrammer& p = programmer();
    p.selectTrack(1);
    // Key 120 is added directly, and OctaveUp takes it to 132, past the MIDI limit of 127, so the
    // save is refused.
    p.pattern().notes.add({120, 100, 0, 1.0});
    p.patternCommand(StyleProgrammer::OctaveUp);
    StyleSaveResult refused = p.save();
    EXPECT_FALSE(refused.saved);
    ASSERT_FALSE(refused.problems.empty());
    EXPECT_NE(refused.problems.front().find("key 132 is outside 0..127"), std::string::npos)
        << refused.problems.front();
    // A refused save writes no file and leaves the edits marked unsaved.
    EXPECT_FALSE(fs::exists(userFolder() + "/010.gms"));
    EXPECT_TRUE(p.modified());

    p.patternCommand(StyleProgrammer::OctaveDown);
    // With the flag set, save writes a backup named from the style number and " - " into the user
    // folder instead of the style file.
    const StyleSaveResult backup = p.save(true);
    ASSERT_TRUE(backup.saved);
    EXPECT_EQ(fs::path(backup.path).parent_path(), fs::path(userFolder()));
    // rfind with start position 0 can only match at the beginning, so this is a starts-with test.
    EXPECT_EQ(fs::path(backup.path).filename().string().rfind("010 - ", 0), 0u) << backup.path;
    EXPECT_TRUE(p.modified()) << "a backup does not save the style itself";
    EXPECT_EQ(notesOf(p.pattern()).find("120;100;0;1") != std::string::npos, true) << "the edits stay";
    const int before = app->styles.count();
    // Reloading all styles finds the backup in the same folder, yet the count stays the same.
    app->styles.loadAll();
    EXPECT_EQ(app->styles.count(), before) << "backups are never loaded as styles";
}

TEST_F(StyleProgrammerTest, EveryWayOutAsksAboutUnsavedEditsAndCancelKeepsThem) {
    const std::string session = folder + "/song.grs";
    // A session file must exist for the open-session way to have something to open.
    ASSERT_TRUE(SessionFile::writeFile(app->core, session));
    ProgrammerSessionHost host(*app, prompts);
    SessionFile file(app->core, app->options, app->styles, app->history, host, folder, folder);
    struct Way {
        const char* name;
        std::function<bool()> go;
    };
    const Way ways[] = {
        {"choose another style", [&] { return app->chooseStyle(11, prompts); }},
        {"open a session", [&] { return file.openSession(session); }},
        {"new session", [&] { return file.newSession(false); }},
        {"quit", [&] { return app->programmer.confirmLeave(prompts); }},
    };
    // Each way runs twice on fresh edits: answered Cancel, it must stop and keep everything;
    // answered No, it must go on and drop the edits without saving.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Re-applying style 10 undoes what the previous way did, such as choosing style 11 or
        // resetting the session, so each way starts from the same style.
        app->applyStyle(10, true, false, false);
        StyleProgrammer& p = programmer();
        p.selectTrack(0);
        ASSERT_TRUE(p.addNote({81, 100, 1, 0.5}));
        // Only this way's questions are counted; with one Cancel queued, any second question would
        // get the default ok.
        prompts.asked.clear();
        prompts.answers = {PromptAnswer::cancel};
        EXPECT_FALSE(way.go());
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].lines, std::vector<std::string>{"Save changes to style 10?"});
        EXPECT_EQ(prompts.asked[0].buttons, PromptButtons::yesNoCancel);
        EXPECT_TRUE(p.modified());
        EXPECT_EQ(app->styles.currentStyle().styleNumber, 10);
        EXPECT_NE(notesOf(p.pattern()).find("81;100;1;0.5"), std::string::npos) << "Cancel keeps the edits";

        prompts.answers = {PromptAnswer::no};
        EXPECT_TRUE(way.go());
        EXPECT_FALSE(p.modified());
        EXPECT_FALSE(fs::exists(userFolder() + "/010.gms")) << "No saves nothing";
    }
    // Yes saves before going on.
    app->applyStyle(10, true, false, false);
    ASSERT_TRUE(programmer().addNote({81, 100, 1, 0.5}));
    // Yes saves style 10 to the user folder, then the switch to 11 goes ahead.
    prompts.answers = {PromptAnswer::yes};
    EXPECT_TRUE(app->chooseStyle(11, prompts));
    EXPECT_TRUE(fs::exists(userFolder() + "/010.gms"));
    EXPECT_EQ(app->styles.currentStyle().styleNumber, 11);
    // Nothing to ask without edits.
    prompts.asked.clear();
    EXPECT_TRUE(app->chooseStyle(10, prompts));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(StyleProgrammerTest, StyleFieldsAreStoredLenientlyAndReapplied) {
    StyleProgrammer& p = programmer();
    // The fields are name, tempo, steps per beat and steps per bar, all as text; "97x" still gives
    // 97, and "0" steps per beat is stored as 1.
    p.setStyleFields("My Groove", "97x", "0", "12");
    const StyleFile& s = app->styles.currentStyle();
    EXPECT_EQ(s.name, "My Groove");
    EXPECT_EQ(s.bpm, 97);
    EXPECT_EQ(s.stepsPerBeat, 1);
    EXPECT_EQ(s.stepsPerBar, 12);
    // Changing the fields re-applies the style, so the song tempo follows its new bpm and the grid
    // shows four bars of 12 steps.
    EXPECT_EQ(app->core.tempo(), 97) << "re-applying sets the style's tempo";
    EXPECT_EQ(p.gridSteps(), 48);
    // The tracks are copied by value before the swap, since references would see the swapped
    // contents.
    const StyleTrack one = app->styles.currentStyle().tracks.get(1);
    const StyleTrack three = app->styles.currentStyle().tracks.get(3);
    p.selectTrack(3);
    // swapTracks exchanges the selected track, 3, with track 1.
    p.swapTracks(1);
    EXPECT_TRUE(app->styles.currentStyle().tracks.get(1) == three);
    EXPECT_TRUE(app->styles.currentStyle().tracks.get(3) == one);
}

}  // namespace

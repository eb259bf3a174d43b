/*
 * Drives the whole application in-process, on a manual clock, with MIDI output written as text
 * lines into a string stream. The fixture's run method repeats the main loop's tick, playback step
 * and sleep. Sleeping only advances the clock, so seconds of playback take no real time. Helpers
 * parse the trace back into messages to find notes still sounding, the longest note, or note-ons
 * after a given message. The tests cover stopping, jumping, undo, stalls, precounts, view
 * callbacks, headless runs, style changes and damaged settings files.
 */
#include "app/Grooveloom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "playback/TraceMidiOutput.h"
#include "tests/files/TempFolder.h"

namespace {

/// One line of a MIDI trace.
struct TracedMessage {
    // Trace lines give microseconds first, then the status byte and two data bytes as decimal
    // numbers, in that order.
    std::int64_t micros = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

std::vector<TracedMessage> parseTrace(const std::string& text) {
    std::vector<TracedMessage> messages;
    std::istringstream in(text);
    TracedMessage m;
    while (in >> m.micros >> m.status >> m.data1 >> m.data2) messages.push_back(m);
    return messages;
}

/// The application on a manual clock, its output traced in memory.
class GrooveloomTest : public ::testing::Test {
protected:
    ManualClock clock{100000};
    std::ostringstream trace;
    std::unique_ptr<Grooveloom> app;

    void SetUp() override {
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.clock = &clock;
        // Sleeps move the manual clock instead of waiting.
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        app = std::make_unique<Grooveloom>(setup);
        app->midi.openDevice(std::make_unique<TraceMidiOutput>(
            nullptr, trace, [this] { return static_cast<std::int64_t>(clock.nowMs()) * 1000; }));
        app->applyStyle(-1, true, false, false);
        GrCore& core = app->core;
        core.pages[0].clear();
        // Page 0 gets four chords of length 48 and page 1 gets two of length 96; the sequence
        // plays page 0, then page 1.
        for (int root : {0, 9, 5, 7}) core.pages[0].addChord(GrChord(root, 0, 0, GrChord::noBass, false, 48));
        for (int root : {2, 7}) core.pages[1].addChord(GrChord(root, 5, 0, GrChord::noBass, false, 96));
        core.pageSequence.clear();
        core.pageSequence.add(0);
        core.pageSequence.add(1);
    }

    /// Main-loop passes for `ms` milliseconds.
    void run(int ms) {
        // The loop ends once the clock reaches end. The last sleep can carry it past end.
        const std::uint32_t end = clock.nowMs() + static_cast<std::uint32_t>(ms);
        while (clock.nowMs() < end) {
            app->tick();
            app->playbackStep();
            // Advancing by the app's own loop sleep mirrors the real main loop: 20 ms between
            // passes when idle and 2 ms while playing, as the first two tests check.
            clock.advance(static_cast<std::uint32_t>(app->loopSleepMs()));
        }
    }

    /// Notes whose note-on has had no note-off yet (all notes off counts).
    std::string soundingNotes() const {
        std::map<std::pair<int, int>, int> sounding;
        for (const TracedMessage& m : parseTrace(trace.str())) {
            // Only note-ons and controller 123 matter here. A note-on with velocity zero ends that
            // channel and key, and controller 123 ends every note on its channel.
            const int type = m.status & 0xF0;
            const int channel = m.status & 0x0F;
            if (type == 0x90 && m.data2 > 0) {
                sounding[{channel, m.data1}] = 1;
            } else if (type == 0x90) {
                sounding.erase({channel, m.data1});
            } else if (type == 0xB0 && m.data1 == 123) {
                std::erase_if(sounding, [channel](const auto& entry) { return entry.first.first == channel; });
            }
        }
        std::string text;
        // Entries come out sorted by channel, then key, each as "channel:key" plus a space, so an
        // empty string means silence.
        for (const auto& entry : sounding) {
            text += std::to_string(entry.first.first) + ":" + std::to_string(entry.first.second) + " ";
        }
        return text;
    }

    /// The longest time (ms) any note sounded, over the whole trace so far.
    std::int64_t longestNoteMs() const {
        std::map<std::pair<int, int>, std::int64_t> started;
        std::int64_t longest = 0;
        for (const TracedMessage& m : parseTrace(trace.str())) {
            const int type = m.status & 0xF0;
            const std::pair<int, int> note{m.status & 0x0F, m.data1};
            if (type == 0x90 && m.data2 > 0) {
                // A repeated note-on while the note already sounds keeps the earliest start, so
                // the length runs from the first start to the ending message.
                if (!started.count(note)) started[note] = m.micros;
            } else if (type == 0x90 && started.count(note)) {
                // Durations are cut down to whole milliseconds; a note that never ends is not
                // counted.
                longest = std::max(longest, (m.micros - started[note]) / 1000);
                started.erase(note);
            }
        }
        return longest;
    }

    // line is an index into the parsed messages, such as an earlier parseTrace(...).size(), not a
    // text line number.
    int noteOnsSince(std::size_t line) const {
        const auto messages = parseTrace(trace.str());
        int count = 0;
        for (std::size_t i = line; i < messages.size(); ++i) {
            if ((messages[i].status & 0xF0) == 0x90 && messages[i].data2 > 0) ++count;
        }
        return count;
    }
};

TEST_F(GrooveloomTest, BuildsSevenInstrumentsOnTheirChannelsWithAStyleApplied) {
    ASSERT_EQ(app->instruments.count(), 7);
    // Instrument 0 sits on MIDI channel 9, counted from zero. The six others take their channels
    // from Lmidi::channelOf and the midiChannels option.
    EXPECT_EQ(app->instruments.at(0).channel(), 9);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(app->instruments.at(i).channel(), Lmidi::channelOf(i, app->options.midiChannels));
    ASSERT_GT(app->styles.count(), 0);
    EXPECT_EQ(app->core.style, app->styles.currentStyle().styleNumber);
    EXPECT_EQ(app->core.stepsPerBar(), app->styles.currentStyle().stepsPerBar);
    EXPECT_FALSE(app->transport.running());
    EXPECT_EQ(app->loopSleepMs(), 20);
}

TEST_F(GrooveloomTest, PlayingSendsNotesAndSleepsBriefly) {
    app->transport.playFromStart();
    EXPECT_EQ(app->loopSleepMs(), 2);
    run(4000);
    EXPECT_GT(noteOnsSince(0), 20);
    EXPECT_EQ(app->core.shownSlot, app->core.playingSlot) << "the display follows playback";
}

TEST_F(GrooveloomTest, NoNoteHangsAfterAnyWayOfStoppingOrJumping) {
    // silentAfter: nothing may sound right after the action itself.
    struct Case {
        const char* name;
        std::function<void(Grooveloom&)> action;
        bool silentAfter;
        bool thenStop;
    };
    const Case cases[] = {
        {"stop", [](Grooveloom& a) { a.transport.togglePlayback(); }, true, false},
        {"locate", [](Grooveloom& a) { a.transport.locate(40, false); }, true, true},
        {"style change",
         [](Grooveloom& a) { a.applyStyle(a.styles.styleAt(a.styles.count() - 1).styleNumber, true, false, true); },
         false, true},
        {"end of song", [](Grooveloom& a) { a.core.loopMode = LoopMode::RepeatOff; }, false, false},
        {"new session", [](Grooveloom& a) { a.newSession(true); }, true, false},
        {"undo",
         [](Grooveloom& a) {
             a.history.reset("[New session]");
             a.history.record("Transpose");
             a.history.undo();
         },
         true, false},
    };
    // Each case calls SetUp again, which replaces the app while the clock and trace carry over.
    // Every check therefore covers the whole trace so far, including what the replaced app sent as
    // it was destroyed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        app->transport.playFromStart();
        run(3100);
        c.action(*app);
        if (c.silentAfter) {
            EXPECT_EQ(soundingNotes(), "") << "right after";
        }
        // Cases that must be stopped get 2 s more and are then toggled off. The others get 20 s to
        // stop on their own, as the end-of-song case must with repeat off.
        run(c.thenStop ? 2000 : 20000);
        if (c.thenStop && app->transport.running()) app->transport.togglePlayback();
        EXPECT_FALSE(app->transport.running());
        EXPECT_EQ(soundingNotes(), "");
    }
}

TEST_F(GrooveloomTest, UndoBringsBackTheSessionAndTheTransportStopped) {
    app->history.reset("[New session]");
    app->transport.locate(20, false);
    app->core.setTempo(90);
    app->history.record("+/- tempo: 90 BPM");
    app->core.setTempo(140);
    app->core.pages[0].selectAll();
    app->history.record("+/- tempo: 140 BPM");
    // The recorded snapshot carries the transport's page step.
    EXPECT_EQ(app->core.transport.pageStep, 20) << "a snapshot carries the transport";

    app->transport.playFromStart();
    run(1000);
    // Undo returns to the snapshot recorded at 90 BPM. It stops playback and leaves nothing
    // sounding, and the selection made after that snapshot is gone.
    ASSERT_TRUE(app->history.undo());
    EXPECT_EQ(app->core.tempo(), 90);
    EXPECT_FALSE(app->transport.running());
    EXPECT_EQ(app->transport.record().pageStep, 20);
    EXPECT_EQ(app->core.pages[0].selectedCount(), 0);
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, PageAndLoopWrapsEndEveryNoteInTime) {
    // With a loop region from 2 to 4 switched on, 30 s of playback passes through many loop wraps.
    app->core.loopStart = 2;
    app->core.loopEnd = 4;
    app->core.loopRegionActive = true;
    app->transport.playFromStart();
    run(30000);
    EXPECT_TRUE(app->transport.running());
    // Chords change every bar or two: nothing may sound for much longer.
    EXPECT_LE(longestNoteMs(), 4100);
    app->transport.togglePlayback();
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, AfterAStallNoNoteHangsAndNoStaleNotePlays) {
    app->transport.playFromStart();
    run(6100);
    // The loop stalls for 300 ms; then playback goes on for a few bars.
    clock.advance(300);
    run(2);
    // Every scheduled start and end still lies within a bar of the play
    // position, so sounding notes end on time and pending ones start on time.
    const double position = app->transport.position();
    const int bar = app->core.stepsPerBar();
    for (int i = 0; i < app->instruments.count(); ++i) {
        const Llist<InstrumentNote>& notes = app->instruments.at(i).notes;
        // The loop runs through index top() inclusive. Starts, ends and the play position are
        // compared in the same units as stepsPerBar.
        for (int n = 0; n <= notes.top(); ++n) {
            SCOPED_TRACE(testing::Message() << "instrument " << i << " note " << n);
            const InstrumentNote& note = notes.get(n);
            // Only notes not yet started have their start checked, and only notes with an end set
            // (not negative) have their end checked.
            if (!note.started) {
                EXPECT_LE(note.start - position, bar);
            }
            if (note.end >= 0) {
                EXPECT_LE(note.end - position, 2 * bar);
            }
        }
    }
    run(8000);
    EXPECT_LE(longestNoteMs(), 4100) << "a note sounding at the stall was left on";
    // The message count marks where the later count of note-ons begins.
    const std::size_t lines = parseTrace(trace.str()).size();
    // A moment later than the stall, notes keep coming at the normal rate.
    run(2000);
    EXPECT_GT(noteOnsSince(lines), 10);
    app->transport.togglePlayback();
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, CancellingAPrecountLeavesNoClickSounding) {
    app->options.precountMode = 1;
    int passes = 0;
    app->confirmConversion = nullptr;
    // The precount's waits run loop passes; cancel it part-way.
    struct Canceller : LoopWindows {
        Grooveloom* app = nullptr;
        int* passes = nullptr;
        void deliverInput() override {
            if (++*passes == 60) app->transport.cancelPrecount();
        }
        void redrawDirty() override {}
        // Sleeps advance the manual clock, so the precount's waits take no real time.
        void sleepMs(int ms) override { clock->advance(static_cast<std::uint32_t>(ms)); }
        ManualClock* clock = nullptr;
    } windows;
    windows.clock = &clock;
    windows.app = app.get();
    windows.passes = &passes;
    app->loop.setWindows(&windows);
    app->transport.playFromStart();
    // The windows are detached as soon as playFromStart returns, while the local object still
    // exists.
    app->loop.setWindows(nullptr);
    EXPECT_FALSE(app->transport.running());
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, TheTransportDrawsThroughTheRegisteredViewUntilItIsDetached) {
    struct Recorder : AppView {
        std::vector<PlayButtonLook> looks;
        int endRedraws = 0;
        void showPlayButton(PlayButtonLook look) override { looks.push_back(look); }
        void redrawPositionCursor() override { ++endRedraws; }
    } view;
    app->setView(&view);
    app->transport.togglePlayback();
    app->transport.togglePlayback();
    // Starting lights the play button and stopping unlights it. The position cursor is redrawn
    // once over the two toggles.
    EXPECT_EQ(view.looks, (std::vector<PlayButtonLook>{PlayButtonLook::Lit, PlayButtonLook::Unlit}));
    EXPECT_EQ(view.endRedraws, 1);
    app->setView(nullptr);
    app->transport.togglePlayback();
    app->transport.togglePlayback();
    // After setView(nullptr), two more toggles must not reach the recorder.
    EXPECT_EQ(view.looks.size(), 2u) << "a detached view was still drawn to";
}

TEST_F(GrooveloomTest, ExitEndsEverySoundingNote) {
    app->transport.playFromStart();
    run(2000);
    // Destroying the app must end every note. trace is declared before app, so it outlives the app
    // and can still be read.
    app.reset();
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, RunHeadlessStopsAtTheSongEndInRepeatOff) {
    app->core.loopMode = LoopMode::RepeatOff;
    app->transport.playFromStart();
    const std::uint32_t start = clock.nowMs();
    // A limit of 0 runs until playback stops by itself, which repeat off does at the song end.
    app->runHeadless(0);
    EXPECT_FALSE(app->transport.running());
    // songLength is in steps: seconds = steps × 60 / (BPM × steps per beat). For example, 96 steps
    // at 120 BPM with 4 steps per beat give 96 × 60 / 480 = 12 s.
    const double songSeconds = app->core.songLength() * 60.0 / (app->core.tempo() * app->core.stepsPerBeat());
    EXPECT_NEAR((clock.nowMs() - start) / 1000.0, songSeconds, 0.2);
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, RunHeadlessHonoursItsTimeLimitAndTheQuitFlag) {
    app->transport.playFromStart();
    const std::uint32_t start = clock.nowMs();
    // The limit is measured on the manual clock and must land within 10 ms of 5 s.
    app->runHeadless(5.0);
    EXPECT_NEAR((clock.nowMs() - start) / 1000.0, 5.0, 0.01);
    app->transport.playFromStart();
    // A quit callback that answers true ends the run and leaves the transport stopped.
    app->runHeadless(0, [] { return true; });
    EXPECT_FALSE(app->transport.running());
    EXPECT_EQ(soundingNotes(), "");
}

TEST_F(GrooveloomTest, ChangingToAThreeFourStyleAsksAndKeepsPlayingAtTheSameBar) {
    int waltz = -1;
    for (int i = 0; i < app->styles.count(); ++i) {
        // When several 3/4 styles exist, the last one found is used.
        if (app->styles.styleAt(i).isThreeFour()) waltz = app->styles.styleAt(i).styleNumber;
    }
    if (waltz < 0) GTEST_SKIP() << "no 3/4 style shipped";
    app->core.pages[0].clear();
    for (int i = 0; i < 4; ++i) app->core.pages[0].addChord(GrChord(i, 0, 0, GrChord::noBass, false, 12));
    int questions = 0;
    // A declined conversion makes applyStyle return false after exactly one question and leaves
    // the session in 4/4.
    app->confirmConversion = [&](const Llist<std::string>&, bool) {
        ++questions;
        return false;
    };
    EXPECT_FALSE(app->applyStyle(waltz, true, false, true));
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(app->core.isThreeFour());
    app->confirmConversion = [&](const Llist<std::string>&, bool) { return true; };
    app->transport.playFromStart();
    run(2100);  // into bar 2
    // The bar position is read just before the accepted change. After the conversion, playback
    // must still be running within half a bar of it.
    const double bar = app->core.positionInBars(app->transport.fractionalPosition());
    EXPECT_TRUE(app->applyStyle(waltz, true, false, true));
    EXPECT_TRUE(app->core.isThreeFour());
    EXPECT_TRUE(app->transport.running());
    EXPECT_NEAR(app->core.positionInBars(app->transport.fractionalPosition()), bar, 0.5);
}

}  // namespace

TEST_F(GrooveloomTest, TickFollowsPlaybackAndWatchesCtrlAndShiftWhileActive) {
    struct Window : AppView {
        bool active = false;
        bool modifier = false;
        int pageRedraws = 0;
        int menuRefreshes = 0;
        int followed = 0;
        bool isActive() const override { return active; }
        bool modifierDown() const override { return modifier; }
        void redrawPageArea() override { ++pageRedraws; }
        void refreshMenu() override { ++menuRefreshes; }
        void showPlayingPage() override { ++followed; }
    } view;
    app->setView(&view);
    // The display follows the playing page and drops the selection there.
    app->core.pages[1].selectAll();
    // Setting playingSlot and ticking once makes the display show that slot, calls showPlayingPage
    // once and clears page 1's selection.
    app->core.playingSlot = 1;
    app->tick();
    EXPECT_EQ(app->core.shownSlot, 1);
    EXPECT_EQ(view.followed, 1);
    EXPECT_EQ(app->core.pages[1].selectedCount(), 0);
    // Not active: no polling, no menu refresh.
    view.modifier = true;
    // While the view is inactive, the held modifier is never picked up: modifierState stays false
    // and the menu is not refreshed.
    run(200);
    EXPECT_FALSE(app->modifierState());
    EXPECT_EQ(view.menuRefreshes, 0);
    // Active: a change is seen within 50 ms and redraws the page once.
    view.active = true;
    const int before = view.pageRedraws;
    // 60 ms is longer than the 50 ms the change must be seen within, so the press is noticed and
    // the page redrawn once. Another 200 ms without a change adds no redraw.
    run(60);
    EXPECT_TRUE(app->modifierState());
    EXPECT_EQ(view.pageRedraws, before + 1);
    run(200);
    EXPECT_EQ(view.pageRedraws, before + 1);
    // Releasing the modifier is a second change, giving one more redraw; by now the menu has been
    // refreshed.
    view.modifier = false;
    run(60);
    EXPECT_FALSE(app->modifierState());
    EXPECT_EQ(view.pageRedraws, before + 2);
    EXPECT_GT(view.menuRefreshes, 0);
    app->setView(nullptr);
}

// Every settings file the program writes, damaged (cut short before its
// closing line): each is kept before an exit save could write defaults over
// it, and each is named once in the start-up notices. When it cannot be moved
// aside, it stays exactly as it was however the settings change.
TEST(GrooveloomSettingsTest, NoDamagedSettingsFileIsSavedOver) {
    struct File {
        std::string name;
        std::string tag;
    };
    const File files[] = {{"options.cfg", Options::fileTag},
                          {CustomStyleMixes::kFileName, CustomStyleMixes::kTag},
                          {RecentFiles::kFileName, RecentFiles::kTag},
                          {GlobalNotes::kFileName, GlobalNotes::kTag},
                          {ReferenceTones::kFileName, ReferenceTones::kTag}};
    auto contents = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const bool movable : {true, false}) {
        SCOPED_TRACE(movable ? "moved aside" : "cannot be moved aside");
        TempFolder folder;
        for (const File& file : files) {
            // Each file gets its opening tag and one entry but no closing line, which is what
            // makes it damaged.
            std::ofstream(folder.file(file.name), std::ios::binary) << "<" << file.tag << ">\nvolume=0.9\n";
            // A folder that is not empty cannot be replaced by the file.
            if (!movable) std::filesystem::create_directories(folder.file(file.name) + ".damaged/inside");
        }
        {
            GrooveloomSetup setup;
            setup.paths.dataDir = GL_SOURCE_DATA_DIR;
            setup.paths.configDir = folder.path();
            // With saveSettingsOnExit set, destroying the app at the end of this block saves the
            // settings on exit.
            setup.saveSettingsOnExit = true;
            Grooveloom app(setup);
            const Llist<std::string> notices = app.startupNotices();
            for (const File& file : files) {
                const std::string path = folder.file(file.name);
                int named = 0;
                for (const std::string& notice : notices)
                    named += notice.find(path + " could not be read") != std::string::npos;
                EXPECT_EQ(named, 1) << file.name;
            }
            // These changes touch recent files, global notes, custom mixes and options, so an exit
            // save has new content to write where the damaged files are.
            app.recentFiles.addRecent(folder.file("song.grs"));
            app.globalNotes.notes.add("a new note");
            app.customStyleMixes.store(app.core.sessionMix, 0);
            app.options.midiChannels = 2;
        }
        for (const File& file : files) {
            SCOPED_TRACE(file.name);
            const std::string expected = "<" + file.tag + ">\nvolume=0.9\n";
            // When the file was moved aside, the .damaged copy holds the original text; otherwise
            // the original file itself must be unchanged.
            EXPECT_EQ(contents(folder.file(file.name) + (movable ? ".damaged" : "")), expected);
        }
    }
}

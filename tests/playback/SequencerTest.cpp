/*
 * Drives the sequencer through a PlaybackRig: the fixture builds a song, play() starts the
 * transport and keeps stepping it while recording the absolute position of every step that reaches
 * rig.band, and each test then checks where the play head went, what the band was told
 * (rig.band.steps, rig.band.transports) and what the core holds (playing slot, chord, fade level).
 * The tests cover the loop modes, page hold, the loop region, the fade-out, chord and
 * arranging-point flags, damaged sessions, and edits made behind the play head.
 */
#include "playback/Sequencer.h"

#include <gtest/gtest.h>

#include "PlaybackRig.h"

namespace {

/// A 16-bar song of four 4-bar pages in 4/4 (16 steps a bar).
class SequencerTest : public ::testing::Test {
protected:
    // A fresh rig is built for every test, so settings changed on rig.core in one test never reach
    // another.
    PlaybackRig rig;

    void SetUp() override {
        // Four 4-bar pages of 64 steps each, placed in slots 0 to 3, give absolute positions 0 to
        // 255.
        for (int page = 0; page < 4; ++page) rig.fillPage(page, 4);
        rig.setSequence({0, 1, 2, 3});
    }

    /// Absolute positions of the next `count` rendered steps, the first of
    /// them sounded by starting at `start`.
    std::vector<int> play(int start, int count) {
        std::vector<int> positions;
        // startAt sounds its first step at once, so the starting position is recorded before any
        // runSteps call.
        rig.transport.startAt(start, true, false);
        positions.push_back(rig.transport.absolutePosition());
        // Stops early once the transport stops, so with Repeat Off, play(192, 1000) returns only
        // the 64 positions up to the song's end.
        while (static_cast<int>(positions.size()) < count && rig.transport.running()) {
            const std::size_t before = rig.band.steps.size();
            rig.runSteps(1);
            // A position is recorded only when a step was actually handed to the band. It is read
            // after that step, so it is the position of the step just rendered.
            if (rig.band.steps.size() > before) positions.push_back(rig.transport.absolutePosition());
        }
        return positions;
    }
    // Half-open range: range(64, 128) holds 64 to 127.
    static std::vector<int> range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i < to; ++i) v.push_back(i);
        return v;
    }
    static std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> v;
        for (const auto& part : parts) v.insert(v.end(), part.begin(), part.end());
        return v;
    }
};

TEST_F(SequencerTest, RepeatAllWrapsToTheStartAndRestartsTheStyle) {
    // Two pages give 128 steps, so 130 steps play 0 to 127 and then wrap to 0 and 1.
    // transports[128] is the record of the first step after the wrap.
    rig.setSequence({0, 1});
    const std::vector<int> positions = play(0, 130);
    EXPECT_EQ(positions, concat({range(0, 128), range(0, 2)}));
    EXPECT_EQ(rig.core.playingSlot, 0);
    EXPECT_EQ(rig.band.transports[128].pageStep, 0);
    EXPECT_EQ(rig.band.transports[128].styleStep, 0);
    EXPECT_EQ(rig.band.transports[64].styleStep, 0) << "a page change restarts the style";
}

TEST_F(SequencerTest, WithoutStyleRestartTheStyleStepRunsOnAcrossPages) {
    // With the restart off, transports[65] (page 1, page step 1) carries style step 65, counted on
    // from the song start.
    rig.core.restartStyleOnPageChange = false;
    play(0, 70);
    EXPECT_EQ(rig.band.transports[65].styleStep, 65);
}

TEST_F(SequencerTest, RepeatPageStaysOnThePlayingPage) {
    rig.core.loopMode = LoopMode::RepeatPage;
    // Starting in slot 1 (steps 64 to 127), each page end jumps back to 64 instead of going on to
    // slot 2.
    EXPECT_EQ(play(64, 130), concat({range(64, 128), range(64, 128), range(64, 66)}));
}

TEST_F(SequencerTest, PageHoldRepeatsThePageWhateverTheMode) {
    // Each 125 ms advance is one step at the rig's tempo. Seventy steps from 128 wrap once inside
    // the 64-step page: 128 + 70 − 64 = 134. The playing slot stays 2.
    rig.transport.startAt(128, true, true);
    for (int i = 0; i < 70; ++i) {
        rig.clock.advance(125);
        rig.transport.step(true, false);
    }
    EXPECT_EQ(rig.core.playingSlot, 2);
    EXPECT_EQ(rig.transport.absolutePosition(), 128 + 6);
}

TEST_F(SequencerTest, RepeatOffStopsAtTheEndOnTheLastPage) {
    rig.core.loopMode = LoopMode::RepeatOff;
    // From the last page, playback runs to 255 and stops. The play head is then left at the start
    // of that page (192), not at the song's start.
    const std::vector<int> positions = play(192, 1000);
    EXPECT_EQ(positions, range(192, 256));
    EXPECT_FALSE(rig.transport.running());
    EXPECT_EQ(rig.core.playingSlot, 3);
    EXPECT_EQ(rig.transport.absolutePosition(), 192);
}

TEST_F(SequencerTest, EndOfStepDecidesWhereThePlayHeadGoesWithoutMovingIt) {
    struct Case {
        const char* name;
        LoopMode loopMode;
        // Bars count from 0 and loopEnd is inclusive: bars 2 to 5 are 2 × 16 = 32 up to (5 + 1) ×
        // 16 = 96.
        bool loopRegion;  // bars 2..5, steps [32, 96)
        int slot;
        int pageStep;
        PlayingRange range;
        // The three fields are, in order: the step to wrap to (nullopt means no jump), whether to
        // stop, and whether to advance to the next page.
        StepMove expected;  // wrap to, stop, next page
    };
    const Case cases[] = {
        {"inside the page", LoopMode::RepeatAll, false, 0, 10, {0, 256}, {std::nullopt, false, false}},
        {"past the page", LoopMode::RepeatAll, false, 0, 64, {0, 256}, {std::nullopt, false, true}},
        {"song end, repeat all", LoopMode::RepeatAll, false, 3, 64, {0, 256}, {0, false, false}},
        {"song end, repeat off", LoopMode::RepeatOff, false, 3, 64, {0, 256}, {0, true, false}},
        {"loop end, repeat off", LoopMode::RepeatOff, true, 1, 32, {32, 96}, {32, false, false}},
        {"page end, repeat page", LoopMode::RepeatPage, false, 2, 64, {128, 192}, {128, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.core.loopMode = c.loopMode;
        rig.core.loopStart = 2;
        rig.core.loopEnd = 5;
        rig.core.loopRegionActive = c.loopRegion;
        rig.core.playingSlot = c.slot;
        // Only pageStep and the range are filled in. endOfStep decides from these and the core
        // settings alone, and the check at the end of the loop confirms it leaves playingSlot
        // untouched.
        TransportRecord transport;
        transport.pageStep = c.pageStep;
        transport.rangeStart = c.range.start;
        transport.rangeEnd = c.range.end;
        EXPECT_EQ(rig.transport.sequencer().endOfStep(transport), c.expected);
        EXPECT_EQ(rig.core.playingSlot, c.slot);
    }
}

TEST_F(SequencerTest, LoopRegionTakesEffectOnlyBeforeItsEnd) {
    rig.core.loopStart = 4;
    rig.core.loopEnd = 7;
    // Bars 4 to 7 cover steps 64 to 128, which is all of page 1.
    rig.core.loopRegionActive = true;
    struct Case {
        const char* name;
        LoopMode mode;
        int start;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"from the start", LoopMode::RepeatAll, 0, concat({range(0, 128), range(64, 128), range(64, 70)})},
        {"after the loop", LoopMode::RepeatAll, 160, concat({range(160, 256), range(0, 128), range(64, 70)})},
        {"repeat off keeps looping", LoopMode::RepeatOff, 0, concat({range(0, 128), range(64, 128), range(64, 70)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.core.loopMode = c.mode;
        EXPECT_EQ(play(c.start, static_cast<int>(c.expected.size())), c.expected);
        EXPECT_TRUE(rig.transport.running());
        // Stops the transport so that the next case's play() starts from rest. The rig itself is
        // shared across the cases.
        rig.transport.toggle();
    }
}

TEST_F(SequencerTest, FadeOutByBarsFallsLinearlyOverTheLastBarsAndRecoversAfterTheWrap) {
    // −4 gives a fade of 4 bars, 64 steps, so the fade covers steps 192 to 255.
    rig.core.fadeOutMode = -4;
    std::vector<double> levels(256, -1.0);
    rig.transport.startAt(0, true, false);
    // Levels are stored by absolute position, so each index holds the level computed for that
    // step.
    levels[0] = rig.core.fadeLevel;
    for (int i = 1; i < 256; ++i) {
        rig.clock.advance(125);
        rig.transport.step(false, false);
        levels[static_cast<std::size_t>(rig.transport.absolutePosition())] = rig.core.fadeLevel;
    }
    // Steps are 125 ms apart, so the fade clock is a whole step along when levels are computed.
    EXPECT_DOUBLE_EQ(levels[150], 1.0);
    EXPECT_DOUBLE_EQ(levels[190], 1.0);
    EXPECT_NEAR(levels[224], 0.5, 0.02);
    EXPECT_LT(levels[254], 0.05);
    // The level must fall strictly at every step of the fade.
    for (int i = 193; i < 256; ++i) EXPECT_LT(levels[i], levels[i - 1]) << i;
    // Three more steps run from 255 through the wrap to 0, 1 and 2. Once the wrap is past, the
    // level must be back at full.
    rig.runSteps(3);
    EXPECT_EQ(rig.transport.absolutePosition(), 2);
    EXPECT_DOUBLE_EQ(rig.core.fadeLevel, 1.0);
}

TEST_F(SequencerTest, FadeLengthsByMode) {
    struct Case {
        int mode;
        int expected;
    };
    // 0 means no fade. −4 means 4 bars × 16 = 64 steps. 10 means 10 s at 120 BPM and 4 steps a
    // beat = 80 steps. −40 means 640 steps, capped at the song's 256. 10000 gives 0 while the song
    // has no such point.
    const Case cases[] = {{0, 0}, {-4, 64}, {10, 10 * 4 * 120 / 60}, {10000, 0}, {-40, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rig.core.fadeOutMode = c.mode;
        EXPECT_EQ(rig.transport.sequencer().fadeLength(), c.expected);
    }
    // Point positions are three to a step: 96 is step 32 of slot 2, which is absolute step 160.
    // Mode 10000 then fades from there to the end: 256 − 160 = 96.
    rig.core.pages[2].addPoint(96);  // bar 2 of the third slot: step 128 + 32
    rig.core.fadeOutMode = 10000;
    EXPECT_EQ(rig.transport.sequencer().fadeLength(), 256 - 160);
}

TEST_F(SequencerTest, APageWithoutChordsKeepsTheLastChordOfAnEarlierPage) {
    rig.core.pages[1].clear();
    // Eight steps into page 1 must still carry page 0's last chord.
    rig.core.pages[1].addPoint(0);  // still one bar long, but without chords
    play(0, 64 + 8);
    EXPECT_EQ(rig.core.playingSlot, 1);
    EXPECT_EQ(rig.core.currentChord.root, 3) << "the last chord of page 0";
}

TEST_F(SequencerTest, ChordFlagsFollowTheChords) {
    // Chords start at steps 0, 16 and 32, so 33 steps give three voicing refreshes and end on
    // chord index 2. Step 15 is the last step of the first chord.
    play(0, 33);
    ASSERT_EQ(rig.band.steps.size(), 33u);
    EXPECT_TRUE(rig.band.steps[0].chordChanged);
    EXPECT_TRUE(rig.band.steps[16].chordChanged);
    EXPECT_TRUE(rig.band.steps[16].chordStarts);
    EXPECT_FALSE(rig.band.steps[18].chordChanged);
    EXPECT_TRUE(rig.band.steps[15].lastStepOfChord);
    EXPECT_FALSE(rig.band.steps[14].lastStepOfChord);
    EXPECT_EQ(rig.band.voicingRefreshes, 3);
    EXPECT_EQ(rig.core.playingChordIndex, 2);
}

TEST_F(SequencerTest, AChordOfTheSamePitchesTakesItsOwnLength) {
    rig.core.pages[0].clear();
    // Lengths use the same three-to-a-step units: 24 is 8 steps, and 72 is 24 steps, ending at
    // step 31.
    rig.core.pages[0].addChord(GrChord(0, 0, 0, GrChord::noBass, false, 24));
    rig.core.pages[0].addChord(GrChord(0, 0, 0, GrChord::noBass, false, 72));
    play(0, 33);
    ASSERT_EQ(rig.band.steps.size(), 33u);
    EXPECT_TRUE(rig.band.steps[8].chordStarts);
    // A new chord starts at step 8 even though its pitches do not change, and the first chord's
    // end does not fall on the bar line at step 15.
    EXPECT_FALSE(rig.band.steps[8].chordChanged);
    EXPECT_FALSE(rig.band.steps[15].lastStepOfChord);
    EXPECT_TRUE(rig.band.steps[31].lastStepOfChord);
}

TEST_F(SequencerTest, ArrangingPointsReachedOnABeatTakeOver) {
    // 24 is step 8, the third beat of bar 1.
    const int index = rig.core.pages[0].addPoint(24);  // beat 3 of bar 1
    GrAPoint point = rig.core.pages[0].pointAt(index);
    point.mBass = SectionMode::Break;
    point.cym = 4;
    rig.core.pages[0].replacePoint(index, point);
    play(0, 12);
    EXPECT_TRUE(rig.band.steps[8].pointStarts);
    EXPECT_TRUE(rig.band.steps[8].cymbalPoint);
    EXPECT_FALSE(rig.band.steps[7].pointStarts);
    EXPECT_EQ(rig.activePoint.mBass, SectionMode::Break);
    EXPECT_EQ(rig.activePoint.cym, 4);

    // Locating before the point resets the record; after it, recomputes it.
    rig.transport.locate(4, false);
    EXPECT_EQ(rig.activePoint.mBass, SectionMode::Normal);
    rig.transport.locate(10, false);
    EXPECT_EQ(rig.activePoint.mBass, SectionMode::Break);
    EXPECT_EQ(rig.activePoint.pos, 24);
}

TEST_F(SequencerTest, BrokenSessionsPlayWithoutHanging) {
    struct Case {
        const char* name;
        std::function<void(GrCore&)> damage;
    };
    // clang-format off
    const Case cases[] = {
        {"missing pages", [](GrCore& core) { core.pageSequence.add(99); core.pageSequence.add(-5); }},
        {"loop beyond the song", [](GrCore& core) { core.loopStart = 40; core.loopEnd = 50; core.loopRegionActive = true; }},
        {"loop without a start", [](GrCore& core) { core.loopStart = -1; core.loopEnd = 2; core.loopRegionActive = true; }},
        {"empty pages", [](GrCore& core) { for (GrPage& page : core.pages) page.clear(); }},
        {"playing slot outside", [](GrCore& core) { core.playingSlot = 77; }},
    };
    // clang-format on
    for (int mode = 0; mode < 3; ++mode) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " mode " << mode);
            PlaybackRig r;
            // Each case gets its own rig with two 2-bar pages (64 steps in all), so one case's
            // damage cannot reach the next.
            for (int page = 0; page < 2; ++page) r.fillPage(page, 2);
            r.setSequence({0, 1});
            r.core.loopMode = static_cast<LoopMode>(mode);
            c.damage(r.core);
            r.transport.startAt(0, true, false);
            r.run(60000);
            // A sequence that ends in a slot naming no page has a song length
            // of 0, so Repeat Off stops at once; the rest must just keep
            // playing somewhere inside the pages.
            EXPECT_GE(r.transport.absolutePosition(), 0);
            // Only the bounds are checked, from 0 up to 1024 steps.
            EXPECT_LE(r.transport.absolutePosition(), 4 * 16 * 16);
        }
    }
}

TEST_F(SequencerTest, EditingTheSongBehindThePlayHeadRelocatesToThePage) {
    // play(200, 2) leaves the play head at 201, inside page 3 (steps 192 to 255).
    play(200, 2);
    // The last page shrinks under the play head: the transport goes to its start and keeps running.
    rig.core.pages[3].clear();
    // Once refilled with one bar, page 3 ends at 208. The next step must keep the transport
    // running and the play head below that.
    rig.fillPage(3, 1);
    rig.runSteps(1);
    EXPECT_TRUE(rig.transport.running());
    EXPECT_LT(rig.transport.absolutePosition(), 208);
}

}  // namespace

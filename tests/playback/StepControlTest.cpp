/*
 * Tests StepControl's timing and commands against the rig's manual millisecond clock.
 * rig.clock.advance or set moves time, and rig.transport.clock() reports whether a step fired at
 * that reading. nextStepDue() tells the rig's loop when to wake. Other tests cover stalls, capture
 * mode (which counts calls instead of time), locate, toggle and the play commands, and the
 * precount. The precount runs its own passes, seen through the rig.host.onPass hook, while the rig
 * clock moves on.
 */
#include "playback/StepControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

#include "PlaybackRig.h"

namespace {

// Two 4-bar pages in slots 0 and 1: steps 0 to 63 and 64 to 127.
class StepControlTest : public ::testing::Test {
protected:
    PlaybackRig rig;

    void SetUp() override {
        rig.fillPage(0, 4);
        rig.fillPage(1, 4);
        rig.setSequence({0, 1});
    }
};

TEST_F(StepControlTest, At120BpmAStepFiresEvery125Milliseconds) {
    rig.transport.locate(0, true);
    std::vector<int> fired;
    for (int t = 2; t <= 1000; t += 2) {
        rig.clock.advance(2);
        // Steps fall every 125 ms, at 125, 250, 375 and so on. With 2 ms readings, each fires at
        // the first even reading at or after that time: 126, 250, 376, 500. Hence the 1 ms less on
        // odd indices below.
        if (rig.transport.clock()) fired.push_back(t);
    }
    ASSERT_EQ(fired.size(), 8u);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fired[i], 126 + static_cast<int>(i) * 125 - (i % 2 == 1 ? 1 : 0));
    }
    EXPECT_EQ(rig.transport.pageStep(), 8);
    EXPECT_EQ(rig.transport.styleStep(), 8);
}

TEST_F(StepControlTest, TheNextStepIsDueAtTheReadingWhereTheClockFiresItAndLatenessDoesNotAddUp) {
    struct Case {
        const char* name;
        int tempo, stepsPerBeat;
    };
    const Case cases[] = {{"120 BPM, 4 steps a beat", 120, 4},
                          {"220 BPM, 4 steps a beat", 220, 4},
                          {"97 BPM, 3 steps a beat", 97, 3},
                          {"40 BPM, 2 steps a beat", 40, 2}};
    // Each wake-up comes this late (ms), in turn; late wake-ups fire late but
    // move no later step.
    const int lateness[] = {0, 3, 0, 1, 9, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.core.setStepsPerBeat(c.stepsPerBeat);
        rig.core.setTempo(c.tempo);
        rig.transport.locate(0, true);
        const std::uint32_t start = rig.clock.nowMs();
        // For example, 220 BPM at 4 steps a beat gives 60000 / 880 ≈ 68.18 ms a step.
        const double stepMs = 60000.0 / (c.tempo * c.stepsPerBeat);
        for (int k = 1; k <= 300; ++k) {
            // The loop's passes in between (the usual slices, here 7 ms); each
            // asks again, as the loop does before it sleeps.
            std::optional<std::uint32_t> due = rig.transport.nextStepDue();
            ASSERT_TRUE(due.has_value());
            // Advances in 7 ms slices while the step is more than 8 ms away, asking nextStepDue
            // again after each slice. The clock must not fire during any of these slices.
            while (*due - rig.clock.nowMs() > 8) {
                rig.clock.advance(7);
                ASSERT_FALSE(rig.transport.clock()) << "step " << k;
                due = rig.transport.nextStepDue();
            }
            // The first whole millisecond at or after the step's moment, also
            // when the moment is a whole millisecond itself.
            const double offset = static_cast<double>(*due - start) - k * stepMs;
            ASSERT_GE(offset, -1e-6) << "step " << k;
            ASSERT_LT(offset, 1.0 - 1e-6) << "step " << k;
            rig.clock.set(*due - 1);
            // Checked one millisecond early first, then after the late wake-up, so a step fires
            // exactly from its due reading onward.
            ASSERT_FALSE(rig.transport.clock()) << "step " << k << " one millisecond early";
            rig.clock.set(*due + static_cast<std::uint32_t>(lateness[k % std::size(lateness)]));
            ASSERT_TRUE(rig.transport.clock()) << "step " << k;
        }
    }
}

TEST_F(StepControlTest, NoStepIsDueWhileStoppedOrCapturing) {
    EXPECT_FALSE(rig.transport.nextStepDue().has_value());
    rig.transport.locate(0, true);
    EXPECT_TRUE(rig.transport.nextStepDue().has_value());
    // Capture mode has no due time, since it steps on calls rather than on the clock.
    rig.band.capture = true;
    EXPECT_FALSE(rig.transport.nextStepDue().has_value());
}

TEST_F(StepControlTest, AStoppedClockFiresNothing) {
    rig.clock.advance(1000);
    EXPECT_FALSE(rig.transport.clock());
}

TEST_F(StepControlTest, AStallDropsTheLostTimeAndTheNextStepComesAFullStepLater) {
    rig.transport.locate(0, true);
    rig.clock.advance(100);
    // 100 ms is still short of the first step at 125 ms.
    EXPECT_FALSE(rig.transport.clock());
    const double before = rig.transport.position();
    // At 350 ms the steps at 125 and 250 have both passed. Neither fires, and the position falls
    // back to the last step boundary, 0.0.
    rig.clock.advance(250);
    EXPECT_FALSE(rig.transport.clock()) << "no catch-up burst";
    // The position falls back to the last step boundary, not to 0, so notes
    // scheduled against it stay in step.
    EXPECT_EQ(rig.transport.position(), 0.0);
    EXPECT_LE(rig.transport.position(), before);
    // The next step comes a full 125 ms after the stall: nothing fires at 124 ms, and it fires at
    // 125 ms.
    rig.clock.advance(124);
    EXPECT_FALSE(rig.transport.clock());
    rig.clock.advance(1);
    EXPECT_TRUE(rig.transport.clock());
}

TEST_F(StepControlTest, AStallLateInTheSongKeepsThePositionNearWhereItWas) {
    rig.transport.locate(40, true);
    rig.clock.advance(130);
    // At 130 ms the step after 40 fires, so the position is now 41.
    ASSERT_TRUE(rig.transport.clock());
    rig.clock.advance(60);
    rig.transport.clock();
    // After this 300 ms stall, the position stays on the step boundary at 41 rather than 40 or 0.
    rig.clock.advance(300);
    EXPECT_FALSE(rig.transport.clock());
    EXPECT_EQ(rig.transport.position(), 41.0);
}

TEST_F(StepControlTest, CaptureFiresOneStepPerEightCallsWhateverTheTempo) {
    rig.band.capture = true;
    rig.core.setTempo(220);
    int steps = 0;
    // In capture mode, each call adds one to captureTime and every eighth call fires a step: 80
    // calls give 10 steps, whatever the tempo.
    for (int i = 0; i < 80; ++i) steps += rig.transport.clock() ? 1 : 0;
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(rig.band.captureTime, 80);
    EXPECT_DOUBLE_EQ(rig.transport.position(), 10.0);
}

TEST_F(StepControlTest, LocateFindsTheSlotAndSilencesEverything) {
    // Step 70 is in slot 1 at page step 6. With restart on, the style step is 6 as well, the range
    // ends with the page at 128, and the band is stopped and rewound once each.
    rig.transport.locate(70, false);
    EXPECT_EQ(rig.core.playingSlot, 1);
    EXPECT_EQ(rig.transport.pageStep(), 6);
    EXPECT_EQ(rig.transport.styleStep(), 6);
    EXPECT_EQ(rig.transport.absolutePosition(), 70);
    EXPECT_EQ(rig.transport.rangeEnd(), 128);
    EXPECT_EQ(rig.core.currentChord.variant, -1);
    EXPECT_EQ(rig.band.stopAlls, 1);
    EXPECT_EQ(rig.band.rewinds, 1);
    EXPECT_FALSE(rig.transport.running());

    rig.core.restartStyleOnPageChange = false;
    // With restart off, the style step is the absolute 70. The second argument set to true leaves
    // the transport running.
    rig.transport.locate(70, true);
    EXPECT_EQ(rig.transport.styleStep(), 70);
    EXPECT_TRUE(rig.transport.running());
}

TEST_F(StepControlTest, ToggleOnRestartsAtTheStartOfThePlayingPage) {
    rig.transport.locate(70, true);
    // Toggling off moves the play head back to the playing page's start, 64, and toggling on
    // starts there.
    rig.transport.toggle();
    EXPECT_FALSE(rig.transport.running());
    EXPECT_EQ(rig.transport.absolutePosition(), 64);
    rig.transport.toggle();
    EXPECT_TRUE(rig.transport.running());
    EXPECT_EQ(rig.transport.absolutePosition(), 64);
}

TEST_F(StepControlTest, StartAtSoundsTheFirstStepAtOnce) {
    rig.transport.startAt(16, true, false);
    ASSERT_EQ(rig.band.steps.size(), 1u);
    EXPECT_TRUE(rig.band.steps[0].chordChanged);
    EXPECT_TRUE(rig.band.steps[0].chordStarts);
    // The first step sounds inside startAt, with both chord flags set for the chord at step 16.
    EXPECT_EQ(rig.core.currentChord.root, 1);
    EXPECT_TRUE(rig.transport.running());
}

TEST_F(StepControlTest, PlayCommandsStartWhereTheyShould) {
    struct Case {
        const char* name;
        // Each case is a StepControl member function, called through the pointer.
        void (StepControl::*command)();
        int shownSlot;
        int loopStart;
        int expectedStart;  // -1: nothing starts
    };
    // The loop-start case starts at loopStart 2 × 16 = 32. loopStart −1 means there is none, so
    // nothing starts.
    const Case cases[] = {
        {"actual page", &StepControl::playFromActualPage, 1, -1, 64},
        {"start", &StepControl::playFromStart, 1, -1, 0},
        {"loop start", &StepControl::playFromLoopStart, 0, 2, 32},
        {"no loop start", &StepControl::playFromLoopStart, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own rig, so the running state left by one case cannot reach the next.
        PlaybackRig rig2;
        rig2.fillPage(0, 4);
        rig2.fillPage(1, 4);
        rig2.setSequence({0, 1});
        rig2.core.shownSlot = c.shownSlot;
        rig2.core.loopStart = c.loopStart;
        (rig2.transport.*c.command)();
        EXPECT_EQ(rig2.transport.running(), c.expectedStart >= 0);
        if (c.expectedStart < 0) continue;
        EXPECT_EQ(rig2.transport.absolutePosition(), c.expectedStart);
        (rig2.transport.*c.command)();
        EXPECT_FALSE(rig2.transport.running()) << "a play command while running stops";
    }
}

TEST_F(StepControlTest, PlayFromClickedBeatStartsAtThatBeat) {
    rig.core.shownSlot = 1;
    // 60 in three-to-a-step units is page step 20, so the play head must be at or past 64 + 20.
    rig.transport.playFromClickedBeat(60);  // bar 1, beat 2 of the second page
    EXPECT_TRUE(rig.transport.running());
    EXPECT_EQ(rig.transport.absolutePosition() >= 64 + 20, true);
}

TEST_F(StepControlTest, TwoBarPrecountClicksEightTimesHalfASecondApart) {
    rig.options.precountMode = 2;
    rig.options.precountSound = 3;  // claves
    const std::uint32_t t0 = rig.clock.nowMs();
    std::vector<std::uint32_t> onTimes;
    std::vector<std::uint32_t> offTimes;
    rig.host.onPass = [&] {
        // Times each new drum note against t0 in the pass that sees it. Velocity 0 counts as a
        // click's end.
        while (onTimes.size() + offTimes.size() < rig.band.drumNotes.size()) {
            const auto& note = rig.band.drumNotes[onTimes.size() + offTimes.size()];
            (note.second > 0 ? onTimes : offTimes).push_back(rig.clock.nowMs() - t0);
        }
    };
    rig.transport.playFromStart();
    EXPECT_TRUE(rig.transport.running());
    ASSERT_EQ(rig.band.drumNotes.size(), 16u);
    EXPECT_EQ(rig.band.drumNotes[0], std::make_pair(75, 100));
    EXPECT_EQ(rig.band.drumNotes[1], std::make_pair(75, 0));
    ASSERT_EQ(onTimes.size(), 8u);
    for (std::size_t i = 0; i < onTimes.size(); ++i) {
        SCOPED_TRACE(i);
        // Clicks at 120 BPM fall on the beat, 500 ms apart, and each ends 250 ms after it starts.
        EXPECT_EQ(onTimes[i], i * 500);
        EXPECT_EQ(offTimes[i], i * 500 + 250);
    }
    // playFromStart returns only after the whole count-in: 8 beats × 500 ms = 4000 ms on the rig
    // clock.
    EXPECT_EQ(rig.clock.nowMs() - t0, 4000u);
    // The click volume is set once, to sqrt(0.5) × 127 truncated to 89, and restored once
    // afterward.
    EXPECT_EQ(rig.band.drumVolumes, std::vector<int>{static_cast<int>(std::sqrt(0.5) * 127)});
    EXPECT_EQ(rig.band.drumVolumeRestores, 1);
}

TEST_F(StepControlTest, PrecountLengthFollowsTheMetreAndWaitsFirst) {
    struct Case {
        int mode;
        int stepsPerBar;
        int wait;
        int clicks;
        std::uint32_t ms;
    };
    const Case cases[] = {
        {1, 16, -1, 4, 2000}, {1, 12, -1, 3, 1500}, {2, 12, 1, 6, 500 + 3000}, {1, 16, 3, 4, 2000 + 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bar " << c.stepsPerBar << " wait " << c.wait);
        PlaybackRig r;
        r.fillPage(0, 2);
        r.core.setStepsPerBar(c.stepsPerBar);
        r.options.precountMode = c.mode;
        r.options.precountWait = c.wait;
        const std::uint32_t t0 = r.clock.nowMs();
        EXPECT_TRUE(r.transport.precount());
        EXPECT_EQ(static_cast<int>(r.band.drumNotes.size()), c.clicks * 2);
        EXPECT_EQ(r.clock.nowMs() - t0, c.ms);
    }
}

TEST_F(StepControlTest, CancelledPrecountEndsItsClickAndStartsNothing) {
    rig.options.precountMode = 1;
    rig.host.onPass = [&] {
        // Cancels from inside the precount's own pass once the rig clock reads 5600.
        if (rig.clock.nowMs() >= 5000 + 600) rig.transport.cancelPrecount();
    };
    rig.transport.playFromStart();
    EXPECT_FALSE(rig.transport.running());
    EXPECT_FALSE(rig.transport.precountRunning());
    ASSERT_FALSE(rig.band.drumNotes.empty());
    EXPECT_EQ(rig.band.drumNotes.back().second, 0) << "the sounding click was ended";
    EXPECT_EQ(rig.band.drumVolumeRestores, 1);
    // The cancel flag is cleared on the way out, so the precount() below runs a full count-in and
    // returns true.
    EXPECT_FALSE(rig.transport.precountCancelled());
    // The next play command counts in again.
    rig.host.onPass = nullptr;
    EXPECT_TRUE(rig.transport.precount());
}

TEST_F(StepControlTest, APlayRequestDuringACancelledPrecountIsRefused) {
    rig.options.precountMode = 1;
    bool nestedResult = true;
    rig.host.onPass = [&] {
        if (rig.transport.precountRunning() && rig.clock.nowMs() >= 5000 + 300) {
            rig.transport.cancelPrecount();
            // Asks for a new precount right after cancelling, in the same pass; it must be
            // refused.
            nestedResult = rig.transport.precount();
        }
    };
    rig.transport.playFromStart();
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(rig.transport.running());
}

TEST_F(StepControlTest, WaitForBoundaryStopsOnTheLastStepOfAHalfBeat) {
    rig.transport.startAt(0, true, false);
    rig.transport.waitForBoundary();
    // At 4 steps a beat, a half beat is two steps, and its last step is an odd one.
    EXPECT_EQ(rig.transport.absolutePosition() % 2, 1);
    EXPECT_TRUE(rig.transport.running());
}

}  // namespace

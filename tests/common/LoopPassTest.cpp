/*
 * Tests drive LoopPass through a Recorder that serves as both its engine and its windows and logs
 * every hook it calls, so the order of one pass can be compared as a list of strings. A pass
 * ticks, runs a playback step, delivers input, redraws and then sleeps. The sleep depends on
 * whether the transport plays, whether a timed wait was asked for, and on the next step's
 * deadline. Passes started from inside input, tick or step show which hooks are skipped while they
 * already run above. runModal repeats passes until its predicate holds or quitting is set, and a
 * loop without windows sleeps through the function given to its constructor.
 */
#include "common/LoopPass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

/// Records every step of every pass; input can run a script step.
struct Recorder : LoopEngine, LoopWindows {
    void tick() override {
        log.push_back("tick");
        if (onTick) onTick();
    }
    void playbackStep() override {
        log.push_back("step");
        if (onStep) onStep();
    }
    bool loopPlaying() const override { return playing; }
    bool loopQuitting() const override { return quitting; }
    // The callback is copied and cleared before it runs, so a nested pass that delivers input
    // again finds no script and cannot re-enter it. Calling the copy also keeps the running
    // function alive after the member is reset.
    void deliverInput() override {
        log.push_back("input");
        if (onInput) {
            auto f = onInput;
            onInput = nullptr;
            f();
        }
    }
    void redrawDirty() override { log.push_back("redraw"); }
    void sleepMs(int ms) override { log.push_back("sleep " + std::to_string(ms)); }
    // An empty deadline, the default, leaves the pass to the fixed sleeps of 20 ms stopped and 2
    // ms otherwise.
    std::optional<StepDeadline> nextStepDeadline() const override { return deadline; }
    void sleepUntil(std::uint32_t reading, int ms) override {
        log.push_back("sleep until " + std::to_string(reading) + " (" + std::to_string(ms) + ")");
    }

    std::optional<StepDeadline> deadline;
    std::vector<std::string> log;
    std::function<void()> onInput, onTick, onStep;
    bool playing = false, quitting = false;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(LoopPassTest, APassTicksStepsDeliversRedrawsAndSleepsByTheTransport) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    struct Case {
        const char* name;
        bool playing, timedWait;
        const char* sleep;
    };
    // A stopped loop sleeps 20 ms, while playing or a timed wait shortens the sleep to 2 ms.
    const Case cases[] = {{"stopped", false, false, "sleep 20"},
                          {"playing", true, false, "sleep 2"},
                          {"timed wait while stopped", false, true, "sleep 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.log.clear();
        r.playing = c.playing;
        loop.pass(c.timedWait);
        EXPECT_EQ(r.log, (Log{"tick", "step", "input", "redraw", c.sleep}));
    }
}

TEST(LoopPassTest, HeadlessPassesSleepThroughTheGivenFunction) {
    Recorder r;
    std::vector<int> sleeps;
    // setWindows is never called here, so no input or redraw is logged, and both sleeps reach the
    // lambda: 20 ms stopped, then 2 ms playing.
    LoopPass loop(r, [&](int ms) { sleeps.push_back(ms); });
    loop.pass();
    r.playing = true;
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "tick", "step"}));
    EXPECT_EQ(sleeps, (std::vector<int>{20, 2}));
}

TEST(LoopPassTest, QuittingDuringInputEndsThePassWithoutDrawingOrSleeping) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    // Quitting is raised from inside input, after tick and step have already run.
    r.onInput = [&] { r.quitting = true; };
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "input"}));
}

TEST(LoopPassTest, NestedPassesSkipTheStepsThatAreRunningAboveThem) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    // Input opens a modal wait of two passes: input nests, tick and step run.
    int remaining = 2;
    // The predicate is checked before each nested pass: remaining 2 and 1 give false and run a
    // pass each, then 0 gives true. runModal returns true and the outer pass goes on to redraw and
    // sleep.
    r.onInput = [&] { EXPECT_TRUE(loop.runModal([&] { return remaining-- == 0; })); };
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "input",                        //
                          "tick", "step", "input", "redraw", "sleep 20",  //
                          "tick", "step", "input", "redraw", "sleep 20",  //
                          "redraw", "sleep 20"}));
    // A wait started from inside the tick runs no second tick.
    r.log.clear();
    bool once = true;
    r.onTick = [&] {
        if (!once) return;
        once = false;
        // This timed-wait pass runs inside the outer tick, so it logs step, input, redraw and
        // sleep 2 without a tick of its own. The outer pass then resumes with step and sleeps 20.
        loop.pass(true);
    };
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "input", "redraw", "sleep 2", "step", "input", "redraw", "sleep 20"}));
    // depth() is back to 0 once every nested pass has returned.
    EXPECT_EQ(loop.depth(), 0);
}

TEST(LoopPassTest, RunModalGivesUpWhenTheProgramQuits) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    int passes = 0;
    r.onTick = [&] {
        // The third tick sets quitting, so runModal stops after three passes although its
        // predicate never holds.
        if (++passes == 3) r.quitting = true;
    };
    EXPECT_FALSE(loop.runModal([] { return false; }));
    EXPECT_EQ(passes, 3);
    // modalDepth() drops back to 0 even when the wait ends by quitting.
    EXPECT_EQ(loop.modalDepth(), 0);
}

TEST(LoopPassTest, APlayingPassSleepsUntilTheNextStepWhenThatComesBeforeTheSlice) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    r.playing = true;
    struct Case {
        const char* name;
        std::uint32_t now, due;
        // The remaining time is due minus now. At 1 or 2 ms the loop waits for that reading, at 3
        // ms it sleeps the 1 ms beyond the 2 ms slice, and from 4 ms on it sleeps the slice.
        // Nothing or less than nothing left means no sleep. In the wrap case 0 minus 4294967295 is
        // 1 in 32-bit unsigned arithmetic.
        const char* sleep;  ///< nullptr: no sleep at all
    };
    // clang-format off
    const Case cases[] = {
        {"due in 1 ms: until its reading",          1000, 1001, "sleep until 1001 (1)"},
        {"due with the slice: until its reading",   1000, 1002, "sleep until 1002 (2)"},
        {"due 1 ms after the slice: a shorter one", 1000, 1003, "sleep 1"},
        {"due 2 ms after the slice: the slice",     1000, 1004, "sleep 2"},
        {"due later than the slice: the slice",     1000, 1068, "sleep 2"},
        {"due now: no sleep",                       1000, 1000, nullptr},
        {"already past (a long pass): no sleep",    1000,  997, nullptr},
        {"across the clock's wrap-around",    4294967295u,    0, "sleep until 0 (1)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.log.clear();
        r.deadline = StepDeadline{c.now, c.due};
        loop.pass();
        Log expected{"tick", "step", "input", "redraw"};
        if (c.sleep != nullptr) expected.push_back(c.sleep);
        EXPECT_EQ(r.log, expected);
    }
}

TEST(LoopPassTest, HeadlessPassesWaitForTheStepsReadingWhenTheyCan) {
    Recorder r;
    r.playing = true;
    r.deadline = StepDeadline{500, 501};
    std::vector<std::string> sleeps;
    LoopPass loop(r, [&](int ms) { sleeps.push_back("sleep " + std::to_string(ms)); });
    // Before setSleepUntil a headless loop can only sleep the 1 ms left through the plain
    // function. After it, the same deadline is waited on by its reading.
    loop.pass();
    loop.setSleepUntil([&](std::uint32_t reading, int ms) {
        sleeps.push_back("until " + std::to_string(reading) + " (" + std::to_string(ms) + ")");
    });
    loop.pass();
    EXPECT_EQ(sleeps, (std::vector<std::string>{"sleep 1", "until 501 (1)"}));
}

TEST(LoopPassTest, APassNestedInAStepTakesTheSliceWhenTheDeadlineHasPassed) {
    // It did not run the step, so the deadline is stale: sleeping nothing
    // would spin until the step above returns.
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    r.playing = true;
    // The deadline is 10 ms in the past. The nested pass, started from inside the step, runs its
    // own tick but no step, and sleeps the 2 ms slice. The outer pass then finishes input and
    // redraw with no sleep, because the deadline has passed.
    r.deadline = StepDeadline{1000, 990};
    bool once = true;
    r.onStep = [&] {
        if (!once) return;
        once = false;
        loop.pass(true);
    };
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "tick", "input", "redraw", "sleep 2", "input", "redraw"}));
}

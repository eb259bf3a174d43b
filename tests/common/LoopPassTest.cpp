#include "common/LoopPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// Records every step of every pass; input can run a script step.
struct Recorder : LoopEngine, LoopWindows {
    void tick() override {
        log.push_back("tick");
        if (onTick) onTick();
    }
    void playbackStep() override { log.push_back("step"); }
    bool loopPlaying() const override { return playing; }
    bool loopQuitting() const override { return quitting; }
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

    std::vector<std::string> log;
    std::function<void()> onInput, onTick;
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
        loop.pass(true);
    };
    loop.pass();
    EXPECT_EQ(r.log, (Log{"tick", "step", "input", "redraw", "sleep 2", "step", "input", "redraw", "sleep 20"}));
    EXPECT_EQ(loop.depth(), 0);
}

TEST(LoopPassTest, RunModalGivesUpWhenTheProgramQuits) {
    Recorder r;
    LoopPass loop(r, {});
    loop.setWindows(&r);
    int passes = 0;
    r.onTick = [&] {
        if (++passes == 3) r.quitting = true;
    };
    EXPECT_FALSE(loop.runModal([] { return false; }));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(loop.modalDepth(), 0);
}

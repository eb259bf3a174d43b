#include "platform/audio/SampleScheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr double rate = 48000.0;  // 48 frames a millisecond
constexpr std::int64_t ms = 1000000;

/// A fake synthesizer: it notes the frame of the block each message was
/// applied before, and the order of the messages.
struct FakeSynth {
    SampleScheduler scheduler{rate};
    std::vector<std::int64_t> frames;
    std::vector<int> keys;
    std::int64_t blockStart = 0;

    /// One audio callback of `frames` frames at time `now` (ns).
    void callback(int count, std::int64_t now) {
        std::int64_t cursor = scheduler.framesRendered();
        scheduler.render(
            count, now,
            [&](const TimedMessage& m) {
                frames.push_back(cursor);
                keys.push_back(m.data1);
            },
            [&](int, int n) { cursor += n; });
    }
    void send(std::int64_t when, int key) { ASSERT_TRUE(scheduler.queue().push({when, 0x99, key, 100})); }
};

}  // namespace

TEST(SampleSchedulerTest, MessagesStartInTheBlockOfTheirTimeWhateverTheCallbacksJitter) {
    FakeSynth synth;
    // Periods of 256 frames (5.33 ms) whose callbacks come up to 2 ms late.
    const int jitterUs[] = {0, 2000, 300, 1500, 0, 900, 40, 1999};
    std::int64_t t = 1000 * ms;
    int next = 0;
    std::vector<std::int64_t> wanted;
    for (int period = 0; period < 1300; ++period) {
        const std::int64_t periodStart = 1000 * ms + period * 256 * ms / 48;
        // The program sends the messages a little before they are due.
        while (next < 100 && 1000 * ms + next * std::int64_t{68181818} <= periodStart + 4 * ms) {
            synth.send(1000 * ms + next * std::int64_t{68181818} + 6 * ms, next);
            ++next;
        }
        t = periodStart + jitterUs[period % 8] * 1000;
        synth.callback(256, t);
    }
    ASSERT_EQ(synth.frames.size(), 100u);
    // Frame 0 was due at the earliest callback: 1000 ms. Message k belongs to
    // frame (k * 68.18 ms + 6 ms) * 48; it starts in the 64-frame block that holds it.
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        const double ideal = (k * 68.181818 + 6.0) * 48.0;
        EXPECT_LE(static_cast<double>(synth.frames[static_cast<std::size_t>(k)]), ideal);
        EXPECT_GT(static_cast<double>(synth.frames[static_cast<std::size_t>(k)]), ideal - 64.0);
        EXPECT_EQ(synth.frames[static_cast<std::size_t>(k)] % 64, 0);
    }
}

TEST(SampleSchedulerTest, AMessageForNowWaitsBehindEarlierTimedOnesSoNoNoteHangs) {
    FakeSynth synth;
    synth.callback(64, 0);
    // A note-on timed 6 ms ahead, then its note-off "at once" (a stop).
    synth.send(6 * ms, 60);
    synth.send(1 * ms, 61);
    for (int i = 1; i < 10; ++i) synth.callback(64, i * 64 * ms / 48);
    ASSERT_EQ(synth.keys, (std::vector<int>{60, 61}));
    EXPECT_EQ(synth.frames[0], 6 * 48 / 64 * 64);
    EXPECT_EQ(synth.frames[1], synth.frames[0]);
}

TEST(SampleSchedulerTest, ALateOrFarOffMessagePlaysAtOnceAndBlocksNothing) {
    FakeSynth synth;
    synth.callback(128, 0);
    synth.send(-50 * ms, 1);      // its moment has passed
    synth.send(3600000 * ms, 2);  // an hour ahead: not a time of this clock
    synth.send(1 * ms, 3);
    synth.callback(128, 128 * ms / 48);
    EXPECT_EQ(synth.keys, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(synth.frames, (std::vector<std::int64_t>{128, 128, 128}));
}

TEST(SampleSchedulerTest, AMomentOfTheMillisecondClockMapsToItsMonotonicTime) {
    struct Case {
        const char* name;
        std::int64_t nowNs;
        MidiTime time;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"a little ago", 5003 * ms + 400, {5001, 0.25}, 5001 * ms + ms / 4},
        {"this millisecond", 5003 * ms + 400, {5003, 0.0}, 5003 * ms},
        {"across the wrap of the 32-bit reading",
         (std::int64_t{1} << 32) * ms + 2 * ms,
         {4294967295u, 0.5},
         ((std::int64_t{1} << 32) - 1) * ms + ms / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SampleScheduler::monotonicNs(c.time, c.nowNs), c.expected);
    }
}

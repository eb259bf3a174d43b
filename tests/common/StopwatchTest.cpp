/*
 * Checks Stopwatch against a ManualClock whose reading the test moves by hand. It covers elapsed
 * milliseconds and seconds since construction and since restart(), spans that cross the 32-bit
 * counter's wrap, spans of 2^31 ms and more, and a short run on SystemClock.
 */
#include "common/Stopwatch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/MillisecondClock.h"

TEST(StopwatchTest, MeasuresFromItsStartAndFromEachRestart) {
    ManualClock clock(1000);
    Stopwatch watch(clock);
    EXPECT_EQ(watch.startReading(), 1000u);
    clock.advance(250);
    EXPECT_EQ(watch.elapsedMs(), 250);
    EXPECT_DOUBLE_EQ(watch.elapsedSeconds(), 0.25);
    watch.restart();
    EXPECT_EQ(watch.elapsedMs(), 0);
    clock.advance(1500);
    EXPECT_EQ(watch.elapsedMs(), 1500);
    EXPECT_DOUBLE_EQ(watch.elapsedSeconds(), 1.5);
}

TEST(StopwatchTest, ReadingsThatWrapAroundAreMeasuredAcrossTheWrap) {
    // Advancing 300 ms from UINT32_MAX - 99 wraps the reading to 200, yet the elapsed time stays
    // 300.
    ManualClock clock(UINT32_MAX - 99);  // 100 ms before the counter wraps
    Stopwatch watch(clock);
    clock.advance(300);
    EXPECT_EQ(clock.nowMs(), 200u);
    EXPECT_EQ(watch.elapsedMs(), 300);
    EXPECT_DOUBLE_EQ(watch.elapsedSeconds(), 0.3);
}

TEST(StopwatchTest, ElapsedMillisecondsAreNeverNegative) {
    // Differences of 2^31 ms and more are negative as signed 32-bit numbers;
    // they get 2^31 added, while seconds use the plain unsigned difference.
    struct Case {
        std::uint32_t elapsed;
        int expectedMs;
        double expectedSeconds;
    };
    // 0x7FFFFFFF is kept as it is, 0x80000005 reports 5 ms, and 0xFFFFFFFF reports 0x7FFFFFFF ms.
    // Seconds keep the full unsigned span in every case.
    const Case cases[] = {
        {0x7FFFFFFFu, 0x7FFFFFFF, 2147483.647},
        {0x80000000u, 0, 2147483.648},
        {0x80000005u, 5, 2147483.653},
        {0xFFFFFFFFu, 0x7FFFFFFF, 4294967.295},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        ManualClock clock(123456);
        Stopwatch watch(clock);
        clock.advance(c.elapsed);
        EXPECT_EQ(watch.elapsedMs(), c.expectedMs);
        EXPECT_GE(watch.elapsedMs(), 0);
        EXPECT_NEAR(watch.elapsedSeconds(), c.expectedSeconds, 1e-6);
    }
}

TEST(StopwatchTest, SystemClockMovesForward) {
    SystemClock clock;
    Stopwatch watch(clock);
    EXPECT_GE(watch.elapsedMs(), 0);
    // The upper bound assumes construction and the reading happen within one second of each other.
    EXPECT_LT(watch.elapsedMs(), 1000);
}

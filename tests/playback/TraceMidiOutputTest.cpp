#include <gtest/gtest.h>

#include <sstream>

#include "playback/TraceMidiOutput.h"

namespace {

// The bench splits a step's lateness at the millisecond clock's readings, so
// the trace's whole milliseconds must step with that clock's.
TEST(TraceMidiOutputTest, TimesCountFromTheStartOfTheMillisecondTheTraceBeganIn) {
    std::int64_t now = 12'345;
    std::ostringstream trace;
    TraceMidiOutput device(nullptr, trace, [&now] { return now; });
    device.send(0x99, 42, 100);
    now = 13'020;
    device.send(0x99, 42, 0);
    device.close();
    EXPECT_EQ(trace.str(), "345 153 42 100\n1020 153 42 0\n");
    EXPECT_TRUE(device.good());
}

}  // namespace

#include "common/MillisecondClock.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace {

// The readings are the monotonic clock's milliseconds; steady_clock is that
// clock on Linux, so a reading maps back to an instant of CLOCK_MONOTONIC.
std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void sleepUntilNs(std::int64_t deadline) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadline / 1000000000);
    at.tv_nsec = static_cast<long>(deadline % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
}

}  // namespace

std::uint32_t SystemClock::nowMs() const {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void SystemClock::sleepUntil(std::uint32_t reading, int ms) {
    if (ms <= 0) return;
    const std::int64_t now = monotonicNs();
    const std::int64_t nowMs = now / 1000000;
    const auto ahead = static_cast<std::int32_t>(reading - static_cast<std::uint32_t>(nowMs));
    // Just past: due now. Far off either way: a reading of some other clock.
    if (ahead <= 0 && ahead > -1000) return;
    const bool thisClock = ahead > 0 && ahead <= ms;
    sleepUntilNs(thisClock ? (nowMs + ahead) * 1000000 : now + static_cast<std::int64_t>(ms) * 1000000);
}

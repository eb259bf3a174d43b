#include "common/MillisecondClock.h"

#include <sys/prctl.h>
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

// How long before a reading's deadline a sleep ends to watch the clock.
constexpr std::int64_t spinNs = 200000;

void sleepUntilNs(std::int64_t deadline) {
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadline / 1000000000);
    at.tv_nsec = static_cast<long>(deadline % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
}

// The kernel may end a sleep up to the thread's timer slack late (50 us by
// default) to batch wake-ups; a step deadline wants the least it allows.
void useLeastTimerSlack() {
    thread_local const bool done = [] {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        return true;
    }();
    (void)done;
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
    useLeastTimerSlack();
    if (ahead <= 0 || ahead > ms) {
        sleepUntilNs(now + static_cast<std::int64_t>(ms) * 1000000);
        return;
    }
    // A wake-up comes some tens of microseconds late: wake a little early and
    // watch the clock for the rest (about 0.2 % of a core at 220 BPM).
    const std::int64_t deadline = (nowMs + ahead) * 1000000;
    if (deadline - now > spinNs) sleepUntilNs(deadline - spinNs);
    while (monotonicNs() < deadline) {}
}

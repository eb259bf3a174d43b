#pragma once

#include <cstdint>

#include "common/MillisecondClock.h"

/// One 32-bit reading of a millisecond clock taken at (re)start. Differences
/// are taken modulo 2^32, so a clock that wraps around is measured correctly.
class Stopwatch {
public:
    /// Starts at once. The clock must outlive the stopwatch.
    explicit Stopwatch(const MillisecondClock& clock) : clock_(&clock), start_(clock.nowMs()) {}

    void restart() { start_ = clock_->nowMs(); }

    /// Seconds since the start: the unsigned 32-bit difference × 0.001.
    double elapsedSeconds() const { return static_cast<std::uint32_t>(clock_->nowMs() - start_) * 0.001; }

    /// Milliseconds since the start; a difference that is negative as a signed
    /// 32-bit number gets 2^31 added, so the result is never negative.
    int elapsedMs() const {
        const auto diff = static_cast<std::int32_t>(clock_->nowMs() - start_);
        return diff < 0 ? static_cast<int>(static_cast<std::int64_t>(diff) + (std::int64_t{1} << 31)) : diff;
    }

    std::uint32_t startReading() const { return start_; }
    const MillisecondClock& clock() const { return *clock_; }

private:
    const MillisecondClock* clock_;
    std::uint32_t start_;
};

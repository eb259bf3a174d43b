#pragma once

#include <cstdint>

/// A reading of a millisecond clock that wraps around after 2^32 ms, like the
/// system tick counters the transport was designed around. Injected wherever
/// time matters so that tests can step it by hand.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    /// Milliseconds since an arbitrary start; wraps modulo 2^32.
    virtual std::uint32_t nowMs() const = 0;
};

/// The real clock: a monotonic clock, so wall-clock changes never move playback.
class SystemClock final : public MillisecondClock {
public:
    std::uint32_t nowMs() const override;

    /// Sleeps until this clock reads `reading`, that is until the start of
    /// that millisecond on the monotonic clock, as an absolute deadline (time
    /// spent before the call does not lengthen the wait). A reading already
    /// reached returns at once. A reading further away than `ms` cannot be
    /// this clock's: it sleeps `ms` instead. The last fraction of a
    /// millisecond is spent watching the clock, so the wait ends on time
    /// rather than when the kernel gets round to waking the thread.
    static void sleepUntil(std::uint32_t reading, int ms);
};

/// A clock that moves only when told to; for tests and offline rendering.
class ManualClock final : public MillisecondClock {
public:
    explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t nowMs() const override { return now_; }
    void set(std::uint32_t ms) { now_ = ms; }
    void advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

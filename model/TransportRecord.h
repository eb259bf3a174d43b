#pragma once

#include <cstdint>

/// A plain copy of the transport's state. The session keeps one with every
/// undo snapshot so that undo and redo can put the live transport back where
/// it was; the live transport copies itself into and out of this record.
struct TransportRecord {
    /// Running step count; its whole part is compared with `lastWholeStep`.
    double position = 0.0;
    /// The last whole value of `position` at which a step fired.
    int lastWholeStep = 0;
    /// Steps from the start of the playing slot's page.
    int pageStep = 0;
    /// Steps into the style pattern.
    int styleStep = 0;
    /// Reading of the millisecond clock when the transport's stopwatch last restarted.
    std::uint32_t stopwatchStart = 0;
    /// Elapsed milliseconds at the previous clock call.
    int lastReading = 0;
    bool running = false;
    /// Absolute step at which playback resumes after reaching `rangeEnd`.
    int rangeStart = 0;
    /// Absolute step at which playback wraps (exclusive).
    int rangeEnd = 1;

    bool operator==(const TransportRecord&) const = default;
};

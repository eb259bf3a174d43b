#pragma once

#include <cstdint>
#include <functional>

#include "platform/audio/TimedMessageQueue.h"
#include "playback/MidiOutputDevice.h"

/// Places timed messages in an audio stream. The audio thread renders in
/// synthesis blocks of `blockFrames`; before each block it applies every
/// queued message whose time falls in that block, so a message sounds within
/// one block of its time. Times map to frames through the stream's origin:
/// the earliest moment, over the last second or two, at which a callback's
/// first frame could have been due (the lower edge of the callbacks' timing
/// jitter). Messages keep their order: one never sounds before an earlier one.
class SampleScheduler {
public:
    static constexpr int blockFrames = 64;

    /// Applies one message to the synthesizer.
    using Apply = std::function<void(const TimedMessage&)>;
    /// Renders `frames` frames at offset `offset` of the callback's buffers.
    using Render = std::function<void(int offset, int frames)>;

    explicit SampleScheduler(double sampleRate) : sampleRate_(sampleRate) {}

    TimedMessageQueue& queue() { return queue_; }

    /// One audio callback of `frames` frames, called at monotonic time `nowNs`.
    void render(int frames, std::int64_t nowNs, const Apply& apply, const Render& renderFrames);

    /// The frame at which a message of time `whenNs` starts (before ordering).
    std::int64_t frameOf(std::int64_t whenNs) const;
    /// Frames rendered so far.
    std::int64_t framesRendered() const { return frames_; }

    /// The monotonic time (ns) of a moment of the program's clock (readings
    /// of the monotonic clock's milliseconds), seen from `nowNs`.
    static std::int64_t monotonicNs(MidiTime time, std::int64_t nowNs);

private:
    void updateOrigin(std::int64_t nowNs);

    double sampleRate_;
    TimedMessageQueue queue_;
    std::int64_t frames_ = 0;
    std::int64_t lastFrame_ = 0;
    bool haveOrigin_ = false;
    double origin_ = 0.0;       // ns: the time frame 0 is due
    double bucketMin_ = 0.0;    // lowest origin seen in the current bucket
    double previousMin_ = 0.0;  // and in the bucket before
    std::int64_t bucketStart_ = 0;
};

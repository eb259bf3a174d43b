#include "platform/audio/SampleScheduler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t nsPerMs = 1000000;
// How long one origin estimate is kept: long enough to have seen the audio
// driver's earliest callbacks, short enough to follow the sound card's clock
// drifting against the system's.
constexpr std::int64_t bucketNs = 1000 * nsPerMs;

}  // namespace

std::int64_t SampleScheduler::monotonicNs(MidiTime time, std::int64_t nowNs) {
    const std::int64_t nowMs = nowNs / nsPerMs;
    const auto back = static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs) - time.reading);
    return (nowMs - back) * nsPerMs + static_cast<std::int64_t>(std::llround(time.fraction * nsPerMs));
}

void SampleScheduler::updateOrigin(std::int64_t nowNs) {
    const double origin = static_cast<double>(nowNs) - static_cast<double>(frames_) * 1e9 / sampleRate_;
    if (!haveOrigin_) {
        haveOrigin_ = true;
        bucketMin_ = previousMin_ = origin;
        bucketStart_ = nowNs;
    }
    if (nowNs - bucketStart_ >= bucketNs) {
        previousMin_ = bucketMin_;
        bucketMin_ = origin;
        bucketStart_ = nowNs;
    }
    bucketMin_ = std::min(bucketMin_, origin);
    origin_ = std::min(bucketMin_, previousMin_);
}

std::int64_t SampleScheduler::frameOf(std::int64_t whenNs) const {
    return static_cast<std::int64_t>(std::floor((static_cast<double>(whenNs) - origin_) * sampleRate_ / 1e9));
}

void SampleScheduler::render(int frames, std::int64_t nowNs, const Apply& apply, const Render& renderFrames) {
    updateOrigin(nowNs);
    // A time further ahead than this cannot be meant (a clock mixed up): it
    // plays at once rather than holding back every message behind it.
    const auto farAhead = static_cast<std::int64_t>(sampleRate_);
    // Chunks follow the synthesizer's own blocks, counted from the stream's
    // start, so a message applied before a chunk starts sounding with it.
    for (int offset = 0, count = 0; offset < frames; offset += count) {
        const std::int64_t blockStart = frames_ + offset;
        count = std::min(blockFrames - static_cast<int>(blockStart % blockFrames), frames - offset);
        const std::int64_t blockEnd = blockStart + count;
        while (const TimedMessage* message = queue_.front()) {
            std::int64_t frame = std::max(frameOf(message->whenNs), lastFrame_);
            if (frame > blockEnd + farAhead) frame = blockStart;
            if (frame >= blockEnd) break;
            lastFrame_ = std::max(frame, blockStart);
            apply(*message);
            queue_.pop();
        }
        renderFrames(offset, count);
    }
    frames_ += frames;
}

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

/// One channel message for the audio thread, with the monotonic time (ns)
/// at which it should sound. Status 0xFF asks for a reset of every channel.
struct TimedMessage {
    std::int64_t whenNs = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
};

/// A fixed ring of messages from one producer (the program's thread) to one
/// consumer (the audio thread), without locks or allocation, so the audio
/// thread never waits for the program.
class TimedMessageQueue {
public:
    static constexpr std::size_t capacity = 4096;

    /// False when full (the caller then sends the message another way).
    bool push(const TimedMessage& message) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % capacity;
        if (next == head_.load(std::memory_order_acquire)) return false;
        slots_[tail] = message;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    /// The oldest message, or null when empty; it stays queued until `pop`.
    const TimedMessage* front() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &slots_[head];
    }

    void pop() { head_.store((head_.load(std::memory_order_relaxed) + 1) % capacity, std::memory_order_release); }

private:
    std::array<TimedMessage, capacity> slots_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

#pragma once

#include <cstdint>

/// One captured channel message with its capture time, as capture records it
/// and the file writer takes it.
struct MidiFileEvent {
    std::uint32_t time = 0;   ///< capture time in eighths of a step
    std::uint8_t status = 0;  ///< message type (high nibble) and channel (low nibble)
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;  ///< 0 for two-byte messages

    bool operator==(const MidiFileEvent&) const = default;
};

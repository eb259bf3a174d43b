#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A moment on the program's millisecond clock: a reading and a fraction of
/// the millisecond after it (0 <= fraction < 1).
struct MidiTime {
    std::uint32_t reading = 0;
    double fraction = 0.0;

    bool operator==(const MidiTime&) const = default;
};

/// One opened MIDI output: the built-in synthesizer, an external port, or a
/// device that discards everything. Made by `MidiDeviceList::open`; closing
/// happens in `close` or the destructor.
class MidiOutputDevice {
public:
    virtual ~MidiOutputDevice() = default;

    /// Sends one channel message (two or three bytes). A device that has
    /// gone away drops it quietly.
    virtual void send(int status, int data1, int data2) = 0;

    /// All notes off and controllers reset on every channel.
    virtual void reset() = 0;

    /// The moment the messages that follow belong to (the step the transport
    /// plays); none: as soon as possible. A device that can place messages in
    /// time plays each one a small fixed latency after that moment, so that
    /// the loop's own lateness is not heard; the others ignore it.
    virtual void setEventTime(std::optional<MidiTime> /*time*/) {}

    /// Releases the device; further messages are dropped.
    virtual void close() = 0;

    /// The device's name as the device list shows it.
    virtual std::string name() const = 0;

    /// A note for the user about the device's state, e.g. that the built-in
    /// synthesizer found no audio device; empty when all is well.
    virtual std::string statusText() const { return {}; }
};

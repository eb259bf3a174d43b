#pragma once

#include <string>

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

    /// Releases the device; further messages are dropped.
    virtual void close() = 0;

    /// The device's name as the device list shows it.
    virtual std::string name() const = 0;

    /// A note for the user about the device's state, e.g. that the built-in
    /// synthesizer found no audio device; empty when all is well.
    virtual std::string statusText() const { return {}; }
};

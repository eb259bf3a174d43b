#pragma once

#include <memory>
#include <string>
#include <vector>

#include "playback/MidiOutputDevice.h"

class RtMidiOut;

/// One writable ALSA sequencer or JACK MIDI port, opened through RtMidi.
class RtMidiPortDevice : public MidiOutputDevice {
public:
    enum class Backend { Alsa, Jack };

    /// A port as RtMidi names it, with the backend it belongs to.
    struct Port {
        Backend backend = Backend::Alsa;
        std::string name;
        bool operator==(const Port&) const = default;
    };

    /// The writable ports of the running backends. ALSA is skipped where the
    /// machine has no sequencer, JACK where no server runs.
    static std::vector<Port> listPorts();

    explicit RtMidiPortDevice(Port port);
    ~RtMidiPortDevice() override;
    RtMidiPortDevice(const RtMidiPortDevice&) = delete;
    RtMidiPortDevice& operator=(const RtMidiPortDevice&) = delete;

    /// Connects to the port, found again by name. False when it is gone.
    bool open();

    void send(int status, int data1, int data2) override;
    void reset() override;
    void close() override;
    std::string name() const override { return port_.name; }

private:
    Port port_;
    std::unique_ptr<RtMidiOut> out_;
};

#pragma once

#include <vector>

#include "platform/audio/RtMidiPortDevice.h"
#include "playback/MidiDeviceList.h"

/// The devices of this machine: device 0 is the built-in synthesizer, then
/// the writable ALSA and JACK ports as they were at the last `names` call.
class SystemMidiDevices : public MidiDeviceList {
public:
    Llist<std::string> names() override;
    /// Device 0, or an id that is negative or past the end (the mapper),
    /// opens the built-in synthesizer.
    std::unique_ptr<MidiOutputDevice> open(int id) override;
    void setSoundFont(const std::string& path) override { soundFont_ = path; }

private:
    std::vector<RtMidiPortDevice::Port> ports_;
    std::string soundFont_;
    bool listed_ = false;
};

#pragma once

#include <memory>
#include <string>

#include "common/Llist.h"
#include "playback/MidiOutputDevice.h"

/// The MIDI output devices of the system. Device 0 is the built-in
/// synthesizer, then the external ports; an index that is negative or past
/// the end means the mapper, which opens the built-in synthesizer.
class MidiDeviceList {
public:
    virtual ~MidiDeviceList() = default;

    /// The device names in device order (at most 1000).
    virtual Llist<std::string> names() = 0;

    /// Opens device `id` (or the mapper); null when it cannot be opened.
    virtual std::unique_ptr<MidiOutputDevice> open(int id) = 0;

    /// The sound font the built-in synthesizer tries first at its next
    /// opening (empty: the system's); other devices ignore it.
    virtual void setSoundFont(const std::string& path) { (void)path; }
};

/// The system's devices: the built-in synthesizer (FluidSynth) and the ALSA
/// sequencer and JACK ports that accept MIDI (RtMidi). Defined by the
/// platform layer; the synthesizer uses the system's General MIDI sound font.
std::unique_ptr<MidiDeviceList> createSystemMidiDevices();

/// A device that accepts every message and discards it.
std::unique_ptr<MidiOutputDevice> createNullMidiDevice();

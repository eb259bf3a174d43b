/*
 * Lists and opens this machine's MIDI outputs. names() refreshes the cached port list and puts the
 * built-in synthesizer first, so each port's id is its index plus one. open() lists once if
 * names() was never called, opens a listed port by id, and otherwise builds the synthesizer.
 */
#include "platform/audio/SystemMidiDevices.h"

#include "platform/audio/FluidSynthDevice.h"
#include "platform/audio/NullMidiDevice.h"

Llist<std::string> SystemMidiDevices::names() {
    ports_ = RtMidiPortDevice::listPorts();
    listed_ = true;
    Llist<std::string> list;
    list.add(FluidSynthDevice::kName);
    for (const RtMidiPortDevice::Port& port : ports_) list.add(port.name);
    return list;
}

std::unique_ptr<MidiOutputDevice> SystemMidiDevices::open(int id) {
    if (!listed_) names();
    // Id 1 maps to ports_[0]; a port that is gone returns null instead of falling back to the
    // synthesizer.
    if (id >= 1 && id <= static_cast<int>(ports_.size())) {
        auto device = std::make_unique<RtMidiPortDevice>(ports_[static_cast<std::size_t>(id - 1)]);
        if (!device->open()) return nullptr;
        return device;
    }
    // A chosen sound font that cannot be loaded falls back to the system's.
    std::vector<std::string> fonts;
    // With no chosen font, the list stays empty.
    if (!soundFont_.empty()) {
        fonts.push_back(soundFont_);
        for (const std::string& path : FluidSynthDevice::defaultSoundFonts()) fonts.push_back(path);
    }
    auto synth = std::make_unique<FluidSynthDevice>(fonts);
    if (!synth->open()) return nullptr;
    return synth;
}

std::unique_ptr<MidiDeviceList> createSystemMidiDevices() { return std::make_unique<SystemMidiDevices>(); }

/*
 * Hands out a new silent device, owned by the caller.
 */
#include "platform/audio/NullMidiDevice.h"

#include <memory>

#include "playback/MidiDeviceList.h"

std::unique_ptr<MidiOutputDevice> createNullMidiDevice() { return std::make_unique<NullMidiDevice>(); }

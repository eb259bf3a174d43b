#pragma once

#include <ostream>

class MidiDeviceList;

/// Prints the MIDI output devices as the options number them: -1 for the
/// mapper ("Midi Mapper", which opens the built-in synthesizer), then the
/// devices from 0. Gives the process exit status.
int listDevices(MidiDeviceList& devices, std::ostream& out);

/// The same for the devices of this machine.
int listSystemDevices(std::ostream& out);

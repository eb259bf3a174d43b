/*
 * Prints the devices in the numbering --device accepts: the mapper as -1, then each name by its
 * index, with "(default)" after the one Lmidi::defaultDevice prefers; a preferred index below zero
 * marks the mapper.
 */
#include "app/ListDevices.h"

#include <iomanip>

#include "playback/Lmidi.h"
#include "playback/MidiDeviceList.h"

int listDevices(MidiDeviceList& devices, std::ostream& out) {
    Lmidi midi(&devices);
    const Llist<std::string> names = midi.deviceNames();
    const int preferred = Lmidi::defaultDevice(names);
    out << std::setw(3) << -1 << "  Midi Mapper" << (preferred < 0 ? "  (default)" : "") << "\n";
    for (int i = 0; i <= names.top(); ++i) {
        out << std::setw(3) << i << "  " << names.get(i) << (preferred == i ? "  (default)" : "") << "\n";
    }
    return 0;
}

int listSystemDevices(std::ostream& out) {
    const std::unique_ptr<MidiDeviceList> devices = createSystemMidiDevices();
    return listDevices(*devices, out);
}

#pragma once

#include <string>

/// The channel and name of one instrument's track in an exported MIDI file.
struct ExportingMidi_trackInfo {
    int channel = 0;   ///< 0..15 on the wire
    std::string name;  ///< "Drums" or the General MIDI program name

    bool operator==(const ExportingMidi_trackInfo&) const = default;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "files/MidiFileEvent.h"

/// The name a format 1 track gets for the channel it plays on.
struct MidiFileTrackName {
    int channel = 0;  ///< 0..15 on the wire
    std::string name;

    bool operator==(const MidiFileTrackName&) const = default;
};

/// What the header and the tempo track need to know about the song.
struct MidiFileSettings {
    int format = 0;           ///< 0: one track; anything else: format 1
    int tempo = 120;          ///< beats per minute, clamped to 10..1000 in the file
    int stepsPerBeat = 4;     ///< fixes the ticks per captured eighth of a step
    bool threeBeats = false;  ///< 3/4 time signature instead of 4/4
    bool triplet = false;     ///< triplet style: 32nd-notes field 12 instead of 8

    bool operator==(const MidiFileSettings&) const = default;
};

/// Writes captured events as a Standard MIDI File at 96 ticks per quarter.
///
/// Format 0 holds every event in one track after the time signature and
/// tempo; format 1 has a tempo track and one named track per channel that
/// plays notes, in the order of each channel's first note-on. Only note-on,
/// control change and program change messages are written, each with its
/// status byte (no running status).
class MidiFileExport {
public:
    /// The file's bytes.
    static std::string build(const std::vector<MidiFileEvent>& events, const Llist<MidiFileTrackName>& trackNames,
                             const MidiFileSettings& settings);

    /// Writes the file whole through a temporary file; false (with the old
    /// file untouched, and the reason in `error` when given) when it cannot be
    /// created or written completely.
    static bool write(const std::string& path, const std::vector<MidiFileEvent>& events,
                      const Llist<MidiFileTrackName>& trackNames, const MidiFileSettings& settings,
                      std::string* error = nullptr);

    /// File ticks of a capture time: (96 / stepsPerBeat, whole) * time / 8.
    static std::uint32_t ticksOf(std::uint32_t time, int stepsPerBeat);

    /// The standard variable-length quantity of `value` (at most 0x0FFFFFFF).
    static std::string variableLength(std::uint32_t value);

    /// The report shown when the file could not be written.
    static Llist<std::string> exportFailedReport(const std::string& detail = {});
};

#include "files/MidiFileExport.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "files/format/AtomicFile.h"

namespace {

bool isWritten(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0x90 || kind == 0xB0 || kind == 0xC0;
}

bool isProgramChange(std::uint8_t status) { return (status & 0xF0) == 0xC0; }

void put32(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 24) & 0xFF);
    out += static_cast<char>((value >> 16) & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void putBytes(std::string& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out += static_cast<char>(b);
}

void header(std::string& out, int format, int tracks) {
    out += "MThd";
    put32(out, 6);
    put16(out, static_cast<std::uint32_t>(format));
    put16(out, static_cast<std::uint32_t>(tracks));
    put16(out, 96);
}

void tempoEvents(std::string& out, const MidiFileSettings& settings) {
    const int numerator = settings.threeBeats ? 3 : 4;
    const int thirtySeconds = settings.triplet ? 12 : 8;
    putBytes(out, {0x00, 0xFF, 0x58, 0x04, numerator, 0x02, 0x18, thirtySeconds});
    const int tempo = std::clamp(settings.tempo, 10, 1000);
    const std::uint32_t microseconds = 60000000u / static_cast<std::uint32_t>(tempo);
    putBytes(out, {0x00, 0xFF, 0x51, 0x03, static_cast<int>((microseconds >> 16) & 0xFF),
                   static_cast<int>((microseconds >> 8) & 0xFF), static_cast<int>(microseconds & 0xFF)});
}

// Opens a track chunk with a length to be filled in by `endTrack`; returns
// where the track's bytes start.
std::size_t beginTrack(std::string& out) {
    out += "MTrk";
    put32(out, 0);
    return out.size();
}

// Closes the track begun at `start` with its end-of-track event and writes
// its length, so each track is built in a single pass.
void endTrack(std::string& out, std::size_t start) {
    putBytes(out, {0x00, 0xFF, 0x2F, 0x00});
    std::string length;
    put32(length, static_cast<std::uint32_t>(out.size() - start));
    out.replace(start - 4, 4, length);
}

// Writes the standard variable-length quantity of `value` at `out`; returns
// the end of what it wrote.
char* putVariableLength(char* out, std::uint32_t value) {
    if (value < 0x80) {  // most deltas: one byte
        *out++ = static_cast<char>(value);
        return out;
    }
    value = std::min<std::uint32_t>(value, 0x0FFFFFFF);
    char bytes[4];
    int count = 0;
    bytes[count++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0) bytes[count++] = static_cast<char>((value & 0x7F) | 0x80);
    while (count > 0) *out++ = bytes[--count];
    return out;
}

void putVariableLength(std::string& out, std::uint32_t value) {
    char bytes[4];
    out.append(bytes, putVariableLength(bytes, value));
}

// At most four bytes of delta and three of message per event.
constexpr std::size_t maxEventBytes = 7;

// The place a track has reached: the end of its bytes and the file tick of
// its last event.
struct TrackEnd {
    char* bytes = nullptr;
    std::uint32_t ticks = 0;
};

// Writes one event with its delta in file ticks (`perStep` file ticks per
// step). A time that runs backwards, which capture never produces, is written
// with delta 0 rather than a wrapped number.
inline void putEvent(TrackEnd& track, const MidiFileEvent& event, std::uint64_t perStep) {
    const auto ticks = static_cast<std::uint32_t>(perStep * event.time / 8);
    const std::uint32_t delta = ticks > track.ticks ? ticks - track.ticks : 0;
    track.ticks = std::max(track.ticks, ticks);
    char* out = putVariableLength(track.bytes, delta);
    *out++ = static_cast<char>(event.status);
    *out++ = static_cast<char>(event.data1 & 0x7F);
    if (!isProgramChange(event.status)) *out++ = static_cast<char>(event.data2 & 0x7F);
    track.bytes = out;
}

// File ticks per step: as MidiFileExport::ticksOf, with its division done once.
std::uint64_t fileTicksPerStep(int stepsPerBeat) { return static_cast<std::uint64_t>(96 / std::max(1, stepsPerBeat)); }

std::string trackName(const Llist<MidiFileTrackName>& names, int channel) {
    std::string name;
    for (const MidiFileTrackName& entry : names)
        if (entry.channel == channel) name = entry.name;
    return name;
}

}  // namespace

std::uint32_t MidiFileExport::ticksOf(std::uint32_t time, int stepsPerBeat) {
    return static_cast<std::uint32_t>(fileTicksPerStep(stepsPerBeat) * time / 8);
}

std::string MidiFileExport::variableLength(std::uint32_t value) {
    std::string out;
    putVariableLength(out, value);
    return out;
}

std::string MidiFileExport::build(const std::vector<MidiFileEvent>& events, const Llist<MidiFileTrackName>& trackNames,
                                  const MidiFileSettings& settings) {
    const std::uint64_t perStep = fileTicksPerStep(settings.stepsPerBeat);
    if (settings.format == 0) {
        const auto room = std::make_unique_for_overwrite<char[]>(events.size() * maxEventBytes);
        TrackEnd track{room.get()};
        for (const MidiFileEvent& event : events)
            if (isWritten(event.status)) putEvent(track, event, perStep);
        const std::string_view bytes(room.get(), static_cast<std::size_t>(track.bytes - room.get()));
        std::string out;
        out.reserve(bytes.size() + 64);
        header(out, 0, 1);
        const std::size_t start = beginTrack(out);
        tempoEvents(out, settings);
        out += bytes;
        endTrack(out, start);
        return out;
    }
    // Each channel's events are counted (room for its track), and the
    // channels that play notes are found in the order of their first note-on.
    std::array<std::size_t, 16> counts{};
    for (const MidiFileEvent& event : events) ++counts[event.status & 0x0F];
    int active = 0;  // channels with any event: the search for first notes ends once each has one
    for (const std::size_t count : counts) active += count > 0;
    std::vector<int> channels;
    std::array<bool, 16> playing{};
    for (auto event = events.begin(); event != events.end() && static_cast<int>(channels.size()) < active; ++event) {
        const auto channel = static_cast<std::size_t>(event->status & 0x0F);
        if ((event->status & 0xF0) != 0x90 || playing[channel]) continue;
        playing[channel] = true;
        channels.push_back(static_cast<int>(channel));
    }
    std::size_t total = 0;
    for (const std::size_t count : counts) total += count;
    const auto room = std::make_unique_for_overwrite<char[]>(total * maxEventBytes);
    std::array<char*, 16> starts{};
    std::array<TrackEnd, 16> tracks{};
    char* place = room.get();
    for (std::size_t channel = 0; channel < tracks.size(); ++channel) {
        starts[channel] = place;
        tracks[channel].bytes = place;
        place += counts[channel] * maxEventBytes;
    }
    for (const MidiFileEvent& event : events)
        if (isWritten(event.status)) putEvent(tracks[event.status & 0x0F], event, perStep);
    std::size_t size = 64;
    for (int channel : channels) {
        const auto c = static_cast<std::size_t>(channel);
        size += static_cast<std::size_t>(tracks[c].bytes - starts[c]) + 64;
    }
    std::string out;
    out.reserve(size);
    header(out, 1, static_cast<int>(channels.size()) + 1);
    std::size_t track = beginTrack(out);
    tempoEvents(out, settings);
    endTrack(out, track);
    for (int channel : channels) {
        const auto c = static_cast<std::size_t>(channel);
        track = beginTrack(out);
        const std::string name = trackName(trackNames, channel);
        if (!name.empty()) {
            putBytes(out, {0x00, 0xFF, 0x03});
            putVariableLength(out, static_cast<std::uint32_t>(name.size()));
            out += name;
        }
        out.append(starts[c], tracks[c].bytes);
        endTrack(out, track);
    }
    return out;
}

bool MidiFileExport::write(const std::string& path, const std::vector<MidiFileEvent>& events,
                           const Llist<MidiFileTrackName>& trackNames, const MidiFileSettings& settings,
                           std::string* error) {
    return writeFileAtomically(path, build(events, trackNames, settings), error);
}

Llist<std::string> MidiFileExport::exportFailedReport(const std::string& detail) {
    Llist<std::string> lines;
    lines.add("MIDI export failed.");
    lines.add("");
    if (!detail.empty()) {
        lines.add(detail);
        lines.add("");
    }
    lines.add("Possible reasons include:");
    lines.add("- The MIDI file is being used by another application.");
    lines.add("- Non-English characters in file name or (parent) folder names.");
    lines.add("- Not enough space on the disk or no write access.");
    return lines;
}

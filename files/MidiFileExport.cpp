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

// The events of one track with their deltas in file ticks, written into room
// for `events` events. A time that runs backwards, which capture never
// produces, is written with delta 0 rather than a wrapped number.
class TrackWriter {
public:
    // File ticks per step: as MidiFileExport::ticksOf, with its division done once.
    explicit TrackWriter(int stepsPerBeat = 4) : perStep_(static_cast<std::uint64_t>(96 / std::max(1, stepsPerBeat))) {}

    void reserve(std::size_t events) {
        buffer_ = std::make_unique_for_overwrite<char[]>(events * maxEventBytes);
        end_ = buffer_.get();
    }

    void put(const MidiFileEvent& event) {
        const auto ticks = static_cast<std::uint32_t>(perStep_ * event.time / 8);
        const std::uint32_t delta = ticks > previous_ ? ticks - previous_ : 0;
        previous_ = std::max(previous_, ticks);
        end_ = putVariableLength(end_, delta);
        *end_++ = static_cast<char>(event.status);
        *end_++ = static_cast<char>(event.data1 & 0x7F);
        if (!isProgramChange(event.status)) *end_++ = static_cast<char>(event.data2 & 0x7F);
    }

    std::string_view bytes() const { return {buffer_.get(), static_cast<std::size_t>(end_ - buffer_.get())}; }

private:
    std::uint64_t perStep_;
    std::unique_ptr<char[]> buffer_;
    char* end_ = nullptr;
    std::uint32_t previous_ = 0;
};

// Channels that play at least one note, in the order of their first note-on.
std::vector<int> musicChannels(const std::vector<MidiFileEvent>& events) {
    std::vector<int> channels;
    bool seen[16] = {};
    for (const MidiFileEvent& event : events) {
        if ((event.status & 0xF0) != 0x90) continue;
        const int channel = event.status & 0x0F;
        if (seen[channel]) continue;
        seen[channel] = true;
        channels.push_back(channel);
    }
    return channels;
}

std::string trackName(const Llist<MidiFileTrackName>& names, int channel) {
    std::string name;
    for (const MidiFileTrackName& entry : names)
        if (entry.channel == channel) name = entry.name;
    return name;
}

}  // namespace

std::uint32_t MidiFileExport::ticksOf(std::uint32_t time, int stepsPerBeat) {
    const std::uint64_t perStep = static_cast<std::uint64_t>(96 / std::max(1, stepsPerBeat));
    return static_cast<std::uint32_t>(perStep * time / 8);
}

std::string MidiFileExport::variableLength(std::uint32_t value) {
    std::string out;
    putVariableLength(out, value);
    return out;
}

std::string MidiFileExport::build(const std::vector<MidiFileEvent>& events, const Llist<MidiFileTrackName>& trackNames,
                                  const MidiFileSettings& settings) {
    if (settings.format == 0) {
        TrackWriter writer(settings.stepsPerBeat);
        writer.reserve(events.size());
        for (const MidiFileEvent& event : events)
            if (isWritten(event.status)) writer.put(event);
        std::string out;
        out.reserve(writer.bytes().size() + 64);
        header(out, 0, 1);
        const std::size_t track = beginTrack(out);
        tempoEvents(out, settings);
        out += writer.bytes();
        endTrack(out, track);
        return out;
    }
    // One pass sorts the events into their channels' tracks.
    const std::vector<int> channels = musicChannels(events);
    std::array<std::size_t, 16> counts{};
    for (const MidiFileEvent& event : events)
        if (isWritten(event.status)) ++counts[event.status & 0x0F];
    std::array<TrackWriter, 16> tracks;
    for (std::size_t channel = 0; channel < tracks.size(); ++channel) {
        tracks[channel] = TrackWriter(settings.stepsPerBeat);
        tracks[channel].reserve(counts[channel]);
    }
    for (const MidiFileEvent& event : events)
        if (isWritten(event.status)) tracks[event.status & 0x0F].put(event);
    std::size_t size = 64;
    for (int channel : channels) size += tracks[static_cast<std::size_t>(channel)].bytes().size() + 64;
    std::string out;
    out.reserve(size);
    header(out, 1, static_cast<int>(channels.size()) + 1);
    std::size_t track = beginTrack(out);
    tempoEvents(out, settings);
    endTrack(out, track);
    for (int channel : channels) {
        track = beginTrack(out);
        const std::string name = trackName(trackNames, channel);
        if (!name.empty()) {
            putBytes(out, {0x00, 0xFF, 0x03});
            putVariableLength(out, static_cast<std::uint32_t>(name.size()));
            out += name;
        }
        out += tracks[static_cast<std::size_t>(channel)].bytes();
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

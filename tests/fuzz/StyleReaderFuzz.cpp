// Feeds arbitrary bytes to the style reader: it must reject or read them
// without crashing, hanging or leaking, and what it reads must stay within
// the limits that playback relies on (a grid of the format, at most
// `StyleArp::maxNotes` notes per pattern, each on its pattern with a key and
// velocity MIDI can send).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "styles/StyleFile.h"

namespace {

bool withinLimits(const StyleFile& style) {
    const int beats = style.stepsPerBar / (style.stepsPerBeat > 0 ? style.stepsPerBeat : 1);
    const int s = style.stepsPerBeat;
    if (!(s == 2 || s == 3 || s == 4 || s == 6 || s == 8) || !(beats == 3 || beats == 4)) return false;
    if (style.stepsPerBar != s * beats) return false;
    for (const StyleTrack& track : style.tracks) {
        const StyleArp& arp = track.arp;
        if (arp.length < 1 || arp.length > StyleArp::maxLength || arp.notes.count() > StyleArp::maxNotes) return false;
        for (const StyleNote& note : arp.notes) {
            if (note.pos < 0 || note.pos >= arp.length) return false;
            if (note.key < 0 || note.key > 127 || note.vel < 1 || note.vel > 127) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StyleFile style;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!style.loadFromString(text, 1)) return 0;
    if (!withinLimits(style)) __builtin_trap();
    StyleFile again;
    (void)again.loadFromString(style.saveToString(), 1);
    return 0;
}

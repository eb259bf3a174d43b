/*
 * Checks a style against the StyleRanges limits and returns readable problem lines, at most
 * `maxLines` of them. Collector counts every problem but stores only maxLines - 1. It holds the
 * latest overflowing line aside, so that finish can show it when it is the only one left over, or
 * a count line otherwise. The header is checked first, then each track and each of its notes.
 */
#include "styles/StyleRangeCheck.h"

#include "styles/StyleFile.h"

bool StyleRanges::validStepsPerBeat(int steps) {
    return steps == 2 || steps == 3 || steps == 4 || steps == 6 || steps == 8;
}

namespace {

class Collector {
public:
    // At least one line is allowed, so there is always a slot for the final overflow line.
    explicit Collector(int maxLines) : maxLines_(maxLines < 1 ? 1 : maxLines) {}

    void range(const std::string& where, const char* what, int value, int low, int high) {
        if (value >= low && value <= high) return;
        add(where + what + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
            std::to_string(high));
    }
    void add(std::string line) {
        ++total_;
        // With maxLines 3, two problems are stored and each later one only replaces pending_.
        if (static_cast<int>(lines_.size()) < maxLines_ - 1) lines_.push_back(std::move(line));
        else pending_ = std::move(line);
    }
    std::vector<std::string> finish() {
        const int shown = static_cast<int>(lines_.size());
        // With 5 problems and 2 stored the last line reads "... and 3 more"; with exactly 3, the
        // third problem itself is shown.
        if (total_ == shown + 1) lines_.push_back(pending_);
        else if (total_ > shown) lines_.push_back("... and " + std::to_string(total_ - shown) + " more");
        return std::move(lines_);
    }

private:
    int maxLines_;
    int total_ = 0;
    std::vector<std::string> lines_;
    std::string pending_;
};

std::string lengthText(double len) {
    // std::to_string prints six decimals, so 1.5 becomes "1.500000" and is trimmed to "1.5", and
    // 2.0 to "2".
    std::string text = std::to_string(len);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::vector<std::string> styleRangeProblems(const StyleFile& style, int maxLines) {
    using R = StyleRanges;
    Collector c(maxLines);
    // A line break would end the name's line and damage the file.
    if (style.name.find_first_of("\r\n") != std::string::npos) c.add("The style name holds a line break");
    if (style.styleNumber < 0) c.add("The style has no number");
    // Header problems get an empty location prefix.
    c.range("", "BPM", style.bpm, R::minBpm, R::maxBpm);
    if (!R::validStepsPerBeat(style.stepsPerBeat)) {
        c.add("Steps per beat " + std::to_string(style.stepsPerBeat) + " is not one of 2, 3, 4, 6, 8");
    }
    c.range("", "Steps per bar", style.stepsPerBar, 1, R::maxStepsPerBar);
    c.range("", "Style volume", style.globalVol, 0, R::maxGlobalVol);
    c.range("", "Cymbal interval", style.autoCymbal_nthBar, 0, R::maxAutoCymbal);
    c.range("", "Category", style.category, 0, R::maxCategory);
    if (style.tracks.count() != StyleFile::trackCount) {
        c.add("The style has " + std::to_string(style.tracks.count()) + " tracks instead of 7");
    }
    for (int t = 0; t < style.tracks.count(); ++t) {
        const StyleTrack& track = style.tracks.get(t);
        const std::string where = "Track " + std::to_string(t) + ": ";
        if (t == 0 && track.type != StyleTrack::Drums) c.add(where + "the first track must be the drums");
        c.range(where, "type", track.type, 0, 3);
        // Only the track at index 0 is limited to modes 0 and 1; the other tracks allow 0 to 4.
        c.range(where, "mode", track.mode, 0, t == 0 ? 1 : 4);
        c.range(where, "program", track.prog, 0, 127);
        c.range(where, "volume", track.vol, 0, R::maxTrackVol);
        // -1 is accepted because it marks an unset pan, which LevelApplier replaces with the
        // default.
        c.range(where, "pan", track.pan, -1, 100);
        c.range(where, "key", track.key, R::minTrackKey, R::maxTrackKey);
        c.range(where, "FillBassNotes", track.fillBassNotes, 0, 1);
        c.range(where, "FillSusNotes", track.fillSusNotes, 0, 1);
        c.range(where, "FillEmptyChords", track.fillEmptyChords, 0, 1);
        c.range(where, "layer", track.abc, 0, 3);
        c.range(where, "break length", track.breakLength, 0, R::maxBreakLength);
        c.range(where, "break volume", track.breakVolume, 0, R::maxPercentVolume);
        c.range(where, "sustain volume", track.susVolume, 0, R::maxPercentVolume);
        const StyleArp& arp = track.arp;
        c.range(where, "pattern length", arp.length, 1, R::maxPatternLength);
        c.range(where, "strum height", arp.strumHeight, 0, StyleArp::maxStrumHeight);
        // Reported once per pattern, and every note is still checked below.
        if (arp.notes.count() > R::maxNotesPerPattern) {
            c.add(where + std::to_string(arp.notes.count()) + " notes are more than " +
                  std::to_string(R::maxNotesPerPattern));
        }
        for (const StyleNote& note : arp.notes) {
            // Each note problem names the note in its key;vel;pos;len line form.
            const std::string at = where + "note " + std::to_string(note.key) + ";" + std::to_string(note.vel) + ";" +
                                   std::to_string(note.pos) + ";" + lengthText(note.len) + ": ";
            c.range(at, "key", note.key, 0, 127);
            c.range(at, "velocity", note.vel, 1, 127);
            // The step must lie inside the pattern: from 0 to length - 1.
            c.range(at, "step", note.pos, 0, arp.length - 1);
            // Written as a negation so that a NaN length, which fails every comparison, is
            // reported too.
            if (!(note.len > 0.0 && note.len <= R::maxNoteLength)) {
                c.add(at + "length " + lengthText(note.len) + " is not above 0 and at most " +
                      lengthText(R::maxNoteLength));
            }
        }
    }
    return c.finish();
}

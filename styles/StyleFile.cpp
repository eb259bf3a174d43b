#include "styles/StyleFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/format/AtomicFile.h"
#include "model/GrCore.h"

namespace {

constexpr const char* trackTag = "tracks";

}  // namespace

StyleFile::StyleFile() = default;

void StyleFile::exchange() {
    value("fileVersion", fileVersion);
    value("name", name);
    value("bpm", bpm);
    value("stepsPerBeat", stepsPerBeat);
    value("stepsPerBar", stepsPerBar);
    value("globalVol", globalVol);
    value("autoCymbal_nthBar", autoCymbal_nthBar);
    value("category", category);
    if (isWriting()) {
        objectList(trackTag, tracks);
        return;
    }
    // Only the first seven blocks can survive normalisation (a drum track put
    // in front only pushes more of them out), so later blocks are not built:
    // a damaged file with thousands of blocks costs no more than a scan.
    tracks.clear();
    std::size_t from = 0;
    int begin = 0;
    int end = 0;
    while (tracks.count() < trackCount && findBlock(lines, trackTag, from, begin, end)) {
        StyleTrack track;
        track.setWriting(false);
        track.setDecimalSeparator(decimalSeparator());
        track.lines.setCapacity(end - begin - 1, false);
        for (int i = begin + 1; i < end; ++i) track.lines.add(lines.get(i));
        track.exchange();
        tracks.add(std::move(track));
        from = static_cast<std::size_t>(end) + 1;
    }
}

bool StyleFile::load(const std::string& path, int number) {
    std::string contents;
    if (!readWholeFile(path, contents, maxFileBytes)) {
        reset();
        finishLoading(-1);
        return false;
    }
    return loadFromString(contents, number);
}

bool StyleFile::loadFromString(std::string_view text, int number) {
    reset();
    int begin = 0;
    int end = 0;
    // A file cut short has lost its closing line and would play as silence.
    const bool ok = ::loadFromText(*this, fileTag, text) && findBlock(lines, fileTag, 0, begin, end);
    if (!ok || !headerIsUsable()) {
        reset();
        finishLoading(-1);
        return false;
    }
    keepHeaderWithinLimits();
    for (StyleTrack& track : tracks) track.keepWithinLimits();
    finishLoading(number);
    return true;
}

bool StyleFile::loadHeaderFromString(std::string_view text, int number, int* noteLines) {
    reset();
    std::string_view block;
    if (noteLines != nullptr) *noteLines = 0;
    if (!blockText(text, fileTag, block)) {
        finishLoading(-1);
        return false;
    }
    // The fields exchange() reads before the tracks, looked up the same way.
    const auto found = findValuesIn(block, {"fileVersion", "name", "bpm", "stepsPerBeat", "stepsPerBar", "globalVol",
                                            "autoCymbal_nthBar", "category"});
    int* const fields[] = {&fileVersion,       nullptr,  &bpm, &stepsPerBeat, &stepsPerBar, &globalVol,
                           &autoCymbal_nthBar, &category};
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i]) continue;
        if (fields[i] != nullptr) {
            *fields[i] = textToInt(*found[i]);
        } else {
            name = std::string(*found[i]);
        }
    }
    if (!headerIsUsable()) {
        reset();
        finishLoading(-1);
        return false;
    }
    keepHeaderWithinLimits();
    if (noteLines != nullptr) {
        // A note line holds a ';' and ends with a line break: there are no
        // more of them than half the block's bytes, or than its ';'. The
        // count is made only where the bound could reach a pattern's limit.
        const std::size_t bound = block.size() / 2;
        *noteLines = bound <= static_cast<std::size_t>(StyleArp::maxNotes)
                         ? static_cast<int>(bound)
                         : static_cast<int>(std::count(block.begin(), block.end(), ';'));
    }
    styleNumber = number;
    return true;
}

bool StyleFile::headerIsUsable() {
    // Only the grids of the format place events on whole MIDI file ticks
    // (96 per beat); any other grid is a damaged style.
    const bool knownGrid =
        stepsPerBeat == 2 || stepsPerBeat == 3 || stepsPerBeat == 4 || stepsPerBeat == 6 || stepsPerBeat == 8;
    return knownGrid && (stepsPerBar == 3 * stepsPerBeat || stepsPerBar == 4 * stepsPerBeat);
}

void StyleFile::keepHeaderWithinLimits() {
    bpm = std::clamp(bpm, GrCore::minTempo, GrCore::maxTempo);
    globalVol = std::clamp(globalVol, 0, maxLevel);
    autoCymbal_nthBar = std::clamp(autoCymbal_nthBar, 0, 32);
}

void StyleFile::finishLoading(int number) {
    styleNumber = number;
    normaliseTracks();
    analyse();
    // The lines were only needed to read; the library keeps hundreds of
    // styles and copies the current one, so they are dropped.
    lines.clear();
    for (StyleTrack& track : tracks) {
        track.lines.clear();
        track.arp.lines.clear();
    }
}

bool StyleFile::save(const std::string& path) { return writeFileAtomically(path, saveToString()); }

std::string StyleFile::saveToString() {
    std::string text = ::saveToText(*this, fileTag);
    lines.clear();
    return text;
}

bool StyleFile::isThreeFour() const { return stepsPerBar / std::max(stepsPerBeat, 1) == 3; }

void StyleFile::normaliseTracks() {
    if (!tracks.empty() && tracks.get(0).type != StyleTrack::Drums) tracks.insert(StyleTrack(StyleTrack::Drums), 0);
    for (StyleTrack& track : tracks) {
        if (track.type == StyleTrack::Drums) track.mode = StyleTrack::On;
    }
    while (tracks.count() > trackCount) tracks.remove(tracks.top());
    while (tracks.count() < trackCount) tracks.add(StyleTrack(StyleTrack::Bass));
}

void StyleFile::analyse() {
    const bool newDrumSet = styleNumber >= firstNewDrumSetStyle;
    for (StyleTrack& track : tracks) track.arp.analyse(track.type, newDrumSet);
}

void StyleFile::reset() {
    const char separator = decimalSeparator();
    *this = StyleFile();
    setDecimalSeparator(separator);
}

bool StyleFile::operator==(const StyleFile& other) const {
    return fileVersion == other.fileVersion && name == other.name && bpm == other.bpm &&
           stepsPerBeat == other.stepsPerBeat && stepsPerBar == other.stepsPerBar && globalVol == other.globalVol &&
           autoCymbal_nthBar == other.autoCymbal_nthBar && category == other.category && tracks == other.tracks &&
           styleNumber == other.styleNumber;
}

std::string StyleFile::fileNameFor(int styleNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "%03d.gms", styleNumber);
    return text;
}

std::string StyleFile::backupFileNameFor(int styleNumber, long long timeStamp) {
    char text[64];
    std::snprintf(text, sizeof text, "%03d - %lld.gms", styleNumber, timeStamp);
    return text;
}

/*
 * Holds the session core's behaviour: choice lists, the reset to new-session values, tempo kept in
 * step with its slider, and the mapping from song steps to sequence slots. Slot start steps are
 * cached in `slotStarts_`. `checkedSlotStarts` rebuilds that cache whenever the page-length edit
 * counter, the steps per bar or the sequence differ from what it was built with. A living
 * `SequenceHold` lets `slotStarts` skip the element-by-element sequence comparison. Page codes
 * convert between page indexes and the one-character text of the sequence.
 */
#include "model/GrCore.h"

#include <cctype>
#include <cstddef>

namespace {

// Entry i is choice i+1 of `fadeOutChoices`, after "Off".
constexpr int fadeSeconds[] = {30, 25, 20, 15, 12, 10, 8, 6, 5, 4, 3, 2, 1};
// Entry i follows the seconds entries in `fadeOutChoices`, at choice 14+i.
constexpr int fadeBars[] = {16, 12, 8, 6, 4, 2, 1};
// Entry i matches `cymbalChoices` entry i; 0 is the style's own.
constexpr int cymbalIntervals[] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
constexpr int secondsCount = static_cast<int>(sizeof fadeSeconds / sizeof fadeSeconds[0]);
constexpr int barsCount = static_cast<int>(sizeof fadeBars / sizeof fadeBars[0]);
constexpr int cymbalCount = static_cast<int>(sizeof cymbalIntervals / sizeof cymbalIntervals[0]);

}  // namespace

GrCore::GrCore(const NewSessionDefaults& defaults) {
    buildChoiceLists();
    newSession(defaults);
}

void GrCore::buildChoiceLists() {
    fadeOutBarText = "bar";
    fadeOutSecText = "sec";
    fadeOutFromLastPointText = "From last arrangement point";

    fadeOutChoices.clear();
    fadeOutChoices.add("Off");
    for (int i = 0; i < secondsCount; ++i) {
        // The "-" prefix on the first seconds entry and the first bars entry opens a menu group:
        // "Off", "-30 sec" … "1 sec", "-16 bars" … "1 bar".
        fadeOutChoices.add((i == 0 ? "-" : "") + std::to_string(fadeSeconds[i]) + " " + fadeOutSecText);
    }
    for (int i = 0; i < barsCount; ++i) {
        const bool plural = fadeBars[i] != 1;
        fadeOutChoices.add((i == 0 ? "-" : "") + std::to_string(fadeBars[i]) + " " + fadeOutBarText +
                           (plural ? "s" : ""));
    }

    cymbalChoices.clear();
    for (const char* text : {"-Style's", "-1", "2", "3", "4", "6", "8", "12", "16", "24", "32"}) {
        cymbalChoices.add(text);
    }
}

int GrCore::fadeOutModeOfChoice(int index) {
    // For example, index 1 gives 30 and index 14 gives -16 (the last 16 bars). Index 20 gives -1,
    // while 0 ("Off") or anything above 20 gives 0.
    if (index >= 1 && index <= secondsCount) return fadeSeconds[index - 1];
    if (index > secondsCount && index <= secondsCount + barsCount) return -fadeBars[index - secondsCount - 1];
    return 0;
}

// An index outside the list gives 0, the style's own interval.
int GrCore::cymbalIntervalOfChoice(int index) { return index >= 0 && index < cymbalCount ? cymbalIntervals[index] : 0; }

void GrCore::newSession(const NewSessionDefaults& defaults) {
    sessionMix.reset();
    fadeLevel = 1.0;
    style = defaults.defaultStyle;

    stepsPerBeat_ = 4;
    stepsPerBar_ = 16;
    invalidatePageLengths();
    tempo_ = 120;
    // Flat spelling is stored as 0 and sharp spelling as 1, matching
    // `ChordNameSettings::sharpFlatMode`.
    sharpFlatMode = defaults.flatNotesByDefault ? 0 : 1;
    tempoSlider_ = 0.5;

    playingSlot = 0;
    playingChordIndex = 0;
    shownSlot = 0;
    key = 0;

    // Each page as a new one, in place: a new page would first make the
    // default and scratch elements of its lists, several text objects each.
    for (GrPage& page : pages) {
        page.clear();
        page.lines.clear();
        page.setWriting(true);
        page.setDecimalSeparator(localeDecimalSeparator());
    }

    pageSequence.clear();
    // This keeps the sequence non-empty; a single slot plays page 0.
    pageSequence.add(0);

    loopStart = -1;
    loopEnd = -1;
    loopRegionActive = false;
    loopMode = LoopMode::RepeatAll;
    lastSongLength = -1;
    relocated = false;

    // This runs after the sequence reset, so `shownSlot` 0 resolves to page 0, which gets one
    // default chord.
    pageOfSlot(shownSlot).addChord(GrChord{}, -1);

    sessionNotes.clear();
    for (std::string& link : sessionLinks) link.clear();

    fadeOutMode = 0;
    autoCymbal = true;
    autoCymbal_nthBar = 0;
    cymbalOnPageStart = false;
    rewindStyleInLoops = false;
    restartStyleOnPageChange = true;
    rootlessVoicing = defaults.rootlessVoicing;
    rootlessVoicing_slashChords = defaults.rootlessVoicing_slashChords;
    rootlessVoicing_noBass = defaults.rootlessVoicing_noBass;
    drop2Voicing = defaults.drop2Voicing;
    defaultVoiceLeadingOffset = defaults.defaultVoiceLeadingOffset;
    exportLevelFactor = 1.0;
}

void GrCore::setTempo(int beatsPerMinute) {
    tempo_ = std::clamp(beatsPerMinute, minTempo, maxTempo);
    // The slider is (tempo - 20) × 0.005, so 20 gives 0, 120 gives 0.5 and 220 gives 1.
    tempoSlider_ = std::clamp((tempo_ - minTempo) * 0.005, 0.0, 1.0);
}

void GrCore::setTempoFromSlider(double value) {
    tempoSlider_ = std::clamp(value, 0.0, 1.0);
    // This is the inverse of `setTempo`, rounded to the nearest integer: 0.5 × 200 + 20 + 0.5 =
    // 120.5 gives 120. Because the slider is clamped, the tempo stays within 20-220.
    tempo_ = static_cast<int>(tempoSlider_ * 200.0 + 20.0 + 0.5);
}

void GrCore::setStepsPerBeat(int steps) {
    invalidatePageLengths();
    stepsPerBeat_ = std::clamp(steps, 1, 256);
}

void GrCore::setStepsPerBar(int steps) {
    invalidatePageLengths();
    stepsPerBar_ = std::clamp(steps, 1, 8192);
}

void GrCore::invalidatePageLengths() {
    for (GrPage& page : pages) page.invalidateTotals();
}

int GrCore::pageIndexOfSlot(int slot) const {
    if (!pageSequence.inRange(slot)) return 0;
    const int page = pageSequence.get(slot);
    // A stored page value outside 0-35 plays as page 0.
    return page >= 0 && page < pageCount ? page : 0;
}

const std::vector<int>& GrCore::checkedSlotStarts() const {
    SlotStarts& cache = slotStarts_;
    const std::uint64_t edits = GrPage::lengthEdits();
    // The cache is reused only when nothing it was built from has changed, including every
    // sequence entry.
    if (cache.valid && cache.pageEdits == edits && cache.stepsPerBar == stepsPerBar_ &&
        std::equal(pageSequence.begin(), pageSequence.end(), cache.sequence.begin(), cache.sequence.end())) {
        return cache.starts;
    }
    cache.sequence.assign(pageSequence.begin(), pageSequence.end());
    cache.starts.clear();
    int start = 0;
    // For example, pages of 4 and 2 bars at 16 steps per bar give starts [0, 64, 96].
    for (int slot = 0; slot <= pageSequence.top(); ++slot) {
        cache.starts.push_back(start);
        // A damaged entry plays as page 0, so it counts with that page's
        // length (a length of 0 would end or loop the song before its first step).
        start += pageBars(pageIndexOfSlot(slot)) * stepsPerBar_;
    }
    // The final entry is the song length, which `songLength` reads with `back`.
    cache.starts.push_back(start);
    cache.pageEdits = edits;
    cache.stepsPerBar = stepsPerBar_;
    cache.valid = true;
    return cache.starts;
}

GrCore::SequenceHold::SequenceHold(const GrCore& core) : core_(core) {
    // Brought up to date before the comparison is left out; within another
    // hold it is up to date already (an export holds one for all its steps).
    if (core_.sequenceHolds_.count == 0) core_.checkedSlotStarts();
    // The count is raised only after the refresh, so the outermost hold always starts from a cache
    // that was just checked.
    ++core_.sequenceHolds_.count;
}

GrCore::SequenceHold::~SequenceHold() { --core_.sequenceHolds_.count; }

int GrCore::songLength() const {
    if (pageSequence.empty()) return 0;
    return slotStarts().back();
}

SlotPosition GrCore::locate(int step) const {
    if (pageSequence.empty()) return SlotPosition{};
    const std::vector<int>& starts = slotStarts();
    // The last slot whose start is at or before the step (the song's end, the
    // last entry, is no slot).
    const auto slots = starts.end() - 1;
    // The search excludes the final entry. With starts [0, 64, 96], step 70 gives slot 1 with
    // offset 6. A step of 96 or more stays in the last slot with a larger offset. A negative step
    // finds no slot.
    const auto after = std::upper_bound(starts.begin(), slots, step);
    if (after == starts.begin()) return SlotPosition{};
    const int slot = static_cast<int>(after - starts.begin()) - 1;
    const int start = starts[static_cast<std::size_t>(slot)];
    return SlotPosition{slot, start, step - start};
}

double GrCore::level(bool exporting, int styleGlobalVol) const {
    double result = fadeLevel;
    if (exporting) result *= exportLevelFactor;
    result *= styleGlobalVol / 100.0;
    // Exporting ignores both the mute switch and the master volume.
    result *= exporting ? 1.0 : (muted ? 0.0 : masterVolume);
    return result;
}

char GrCore::pageCode(int pageIndex) {
    if (pageIndex >= 0 && pageIndex <= 8) return static_cast<char>('1' + pageIndex);
    if (pageIndex == 9) return '0';
    if (pageIndex >= 10 && pageIndex < pageCount) return static_cast<char>('A' + pageIndex - 10);
    return '?';
}

int GrCore::pageOfCode(char code) {
    if (code == '0') return 9;
    if (code >= '1' && code <= '9') return code - '1';
    // Lower-case letters are accepted too, so parsing ignores case. Every letter maps to 10-35,
    // which lies within `pageCount`.
    if (code >= 'a' && code <= 'z') return code - 'a' + 10;
    if (code >= 'A' && code <= 'Z') return code - 'A' + 10;
    return -1;
}

std::string GrCore::sequenceText() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(pageSequence.count()));
    // An out-of-range entry plays as page 0, so it is written as page 0.
    for (int slot = 0; slot <= pageSequence.top(); ++slot) text += pageCode(pageIndexOfSlot(slot));
    return text;
}

Llist<int> GrCore::parseSequence(const std::string& text) {
    Llist<int> sequence;
    for (char c : text) {
        const int page = pageOfCode(c);
        // Characters that name no page are dropped: "1 a0" gives [0, 10, 9].
        if (page >= 0) sequence.add(page);
    }
    // An empty result becomes [0], keeping the rule that the sequence is never empty.
    if (sequence.empty()) sequence.add(0);
    return sequence;
}

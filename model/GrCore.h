#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "common/MillisecondClock.h"
#include "model/GrChord.h"
#include "model/GrPage.h"
#include "model/GrSessionMix.h"
#include "model/TransportRecord.h"

/// The option values a new session starts from. The caller copies them from
/// the options, so the session core never reads settings by itself.
struct NewSessionDefaults {
    int defaultStyle = 0;
    bool flatNotesByDefault = true;
    bool rootlessVoicing = true;
    bool rootlessVoicing_slashChords = false;
    bool rootlessVoicing_noBass = false;
    bool drop2Voicing = false;
    int defaultVoiceLeadingOffset = 0;

    bool operator==(const NewSessionDefaults&) const = default;
};

/// Where a step lies in the page sequence.
struct SlotPosition {
    int slot = 0;
    /// The step at which that slot starts.
    int slotStart = 0;
    /// Steps from the slot's start.
    int offset = 0;

    bool operator==(const SlotPosition&) const = default;
};

/// What playback does at the end of the song or page.
enum class LoopMode { RepeatAll = 0, RepeatPage = 1, RepeatOff = 2 };

/// The mode after `mode` in the order All, Page, Off, All...
inline LoopMode nextLoopMode(LoopMode mode) {
    switch (mode) {
        case LoopMode::RepeatAll: return LoopMode::RepeatPage;
        case LoopMode::RepeatPage: return LoopMode::RepeatOff;
        case LoopMode::RepeatOff: break;
    }
    return LoopMode::RepeatAll;
}

/// The session: everything a saved session holds, plus the few values that
/// playback derives from it. Every member is a value, so copying a GrCore is
/// a deep copy; the undo history keeps whole copies.
class GrCore {
public:
    static constexpr int pageCount = 36;
    static constexpr int linkCount = 5;
    /// The page sequence holds at most this many slots.
    static constexpr int maxSlots = 80;
    /// The `fadeOutMode` that fades from the last arrangement point.
    static constexpr int fadeFromLastPoint = 10000;
    static constexpr int minTempo = 20;
    static constexpr int maxTempo = 220;

    /// A session with the new-session defaults of `defaults`.
    explicit GrCore(const NewSessionDefaults& defaults = NewSessionDefaults{});

    /// Resets every session field to its new-session value (master volume,
    /// the locks and the tempo lock survive, as they belong to the user).
    void newSession(const NewSessionDefaults& defaults);

    // --- Tempo ------------------------------------------------------------
    int tempo() const { return tempo_; }
    /// Clamps to 20..220 beats per minute and moves the tempo slider with it.
    void setTempo(int beatsPerMinute);
    /// The tempo as a slider position 0..1.
    double tempoSlider() const { return tempoSlider_; }
    /// Sets the tempo from a slider position (clamped to 0..1).
    void setTempoFromSlider(double value);
    double secondsPerBeat() const { return 60.0 / tempo_; }

    // --- Time grid ----------------------------------------------------------
    int stepsPerBeat() const { return stepsPerBeat_; }
    int stepsPerBar() const { return stepsPerBar_; }
    /// Clamped to 1..256; invalidates the cached page lengths.
    void setStepsPerBeat(int steps);
    /// Clamped to 1..8192; invalidates the cached page lengths.
    void setStepsPerBar(int steps);
    /// True when the grid has three beats per bar.
    bool isThreeFour() const { return stepsPerBar_ / std::max(stepsPerBeat_, 1) == 3; }

    // --- Song position over the page sequence -------------------------------
    /// The page index (0..35) at sequence slot `slot`; 0 when the slot lies
    /// outside the sequence or names no valid page.
    int pageIndexOfSlot(int slot) const;
    GrPage& pageOfSlot(int slot) { return pages[pageIndexOfSlot(slot)]; }
    const GrPage& pageOfSlot(int slot) const { return pages[pageIndexOfSlot(slot)]; }
    /// Length of a page in bars (at least 1).
    int pageBars(int pageIndex) const {
        if (pageIndex < 0 || pageIndex >= pageCount) return 1;
        return std::max(1, pages[pageIndex].barCount());
    }
    /// The step at which slot `slot` starts; 0 for a slot outside the sequence.
    int slotStart(int slot) const {
        if (!pageSequence.inRange(slot)) return 0;
        return slotStarts()[static_cast<std::size_t>(slot)];
    }
    /// Length of the song in steps.
    int songLength() const;
    /// The last slot whose start is at or before `step`; (0, 0, 0) for none.
    SlotPosition locate(int step) const;

    /// While one lives, the slot look-ups above take `pageSequence` as it was
    /// when it was made instead of comparing it with it on every call (page
    /// and bar lengths are still checked). The holder must not edit the
    /// sequence meanwhile: a transport step, which asks several times, holds one.
    /// Holds nest; the outermost takes the sequence as it finds it.
    class SequenceHold {
    public:
        explicit SequenceHold(const GrCore& core);
        ~SequenceHold();
        SequenceHold(const SequenceHold&) = delete;
        SequenceHold& operator=(const SequenceHold&) = delete;

    private:
        const GrCore& core_;
    };
    /// A transport position (steps, with fraction) in bars.
    double positionInBars(double position) const { return position / stepsPerBar_; }
    /// The step of a position in bars (integer part).
    int barsToStep(double bars) const { return static_cast<int>(bars * stepsPerBar_); }

    // --- Levels ---------------------------------------------------------------
    /// The factor applied to every part volume: fade × export factor ×
    /// style volume ÷ 100 × (master volume, or 0 when muted; 1 when exporting).
    double level(bool exporting, int styleGlobalVol) const;

    // --- Fade clock -------------------------------------------------------------
    void restartFadeClock(const MillisecondClock& clock) { fadeClockStart = clock.nowMs(); }
    /// Seconds since the last restart, as the shared stopwatch measures them.
    double fadeClockSeconds(const MillisecondClock& clock) const {
        return static_cast<std::uint32_t>(clock.nowMs() - fadeClockStart) * 0.001;
    }

    // --- Page codes ---------------------------------------------------------------
    /// "1".."9" for pages 0..8, "0" for page 9, "A".."Z" for pages 10..35;
    /// "?" for anything else.
    static char pageCode(int pageIndex);
    /// The page index of a code character, or -1 when it names no page.
    static int pageOfCode(char code);
    /// The sequence as its page codes.
    std::string sequenceText() const;
    /// Parses page codes, skipping other characters; an empty result is [0].
    static Llist<int> parseSequence(const std::string& text);

    // --- Choice lists -----------------------------------------------------------------
    /// The value of `fadeOutMode` for an entry of `fadeOutChoices`.
    static int fadeOutModeOfChoice(int index);
    /// The value of `autoCymbal_nthBar` for an entry of `cymbalChoices`.
    static int cymbalIntervalOfChoice(int index);

    // --- Fields, in the order the session lists them ------------------------------------
    std::string historyLabel;
    std::uint32_t fadeClockStart = 0;
    int lastSongLength = -1;
    bool relocated = false;
    double masterVolume = 1.0;
    bool muted = false;
    GrSessionMix sessionMix;
    bool chordRecheck = false;
    TransportRecord transport;
    std::array<GrPage, pageCount> pages;
    /// The song: page indexes in playing order; never empty.
    Llist<int> pageSequence;
    int playingSlot = 0;
    int playingChordIndex = 0;
    int shownSlot = 0;
    /// Accumulated key shift, 0..11.
    int key = 0;
    int style = 0;
    int sharpFlatMode = 1;
    bool tempoLock = false;
    bool mixerLock = true;
    GrChord currentChord;
    int loopStart = -1;
    int loopEnd = -1;
    bool loopRegionActive = false;
    LoopMode loopMode = LoopMode::RepeatAll;
    Llist<std::string> sessionNotes;
    std::array<std::string, linkCount> sessionLinks;
    std::string fadeOutBarText;
    std::string fadeOutSecText;
    std::string fadeOutFromLastPointText;
    Llist<std::string> fadeOutChoices;
    /// 0 off; n > 0 the last n seconds; n < 0 the last -n bars;
    /// `fadeFromLastPoint` from the last arrangement point.
    int fadeOutMode = 0;
    bool autoCymbal = true;
    bool cymbalOnPageStart = false;
    Llist<std::string> cymbalChoices;
    int autoCymbal_nthBar = 0;
    bool rewindStyleInLoops = false;
    bool restartStyleOnPageChange = true;
    bool rootlessVoicing = true;
    bool rootlessVoicing_slashChords = false;
    bool rootlessVoicing_noBass = false;
    bool drop2Voicing = false;
    int defaultVoiceLeadingOffset = 0;
    double exportLevelFactor = 1.0;
    double fadeLevel = 1.0;

private:
    /// Where each slot starts, worked out again only when the sequence, a
    /// page's length or the bar length changed since: playback asks several
    /// times on every step.
    struct SlotStarts {
        std::uint64_t pageEdits = 0;
        int stepsPerBar = 0;
        bool valid = false;
        std::vector<int> sequence;
        /// One entry per slot, and the song's length last.
        std::vector<int> starts;
    };
    const std::vector<int>& slotStarts() const {
        // Inline for the look-ups within a hold, which most come from.
        const SlotStarts& cache = slotStarts_;
        if (sequenceHolds_.count > 0 && cache.valid && cache.pageEdits == GrPage::lengthEdits() &&
            cache.stepsPerBar == stepsPerBar_ &&
            cache.sequence.size() == static_cast<std::size_t>(pageSequence.count()))
            return cache.starts;
        return checkedSlotStarts();
    }
    const std::vector<int>& checkedSlotStarts() const;
    /// The holds alive on this very object: a copy starts with none.
    struct HoldCount {
        int count = 0;
        HoldCount() = default;
        HoldCount(const HoldCount&) {}
        HoldCount& operator=(const HoldCount&) { return *this; }
    };

    void buildChoiceLists();
    void invalidatePageLengths();

    int stepsPerBeat_ = 4;
    int stepsPerBar_ = 16;
    int tempo_ = 120;
    double tempoSlider_ = 0.5;
    mutable SlotStarts slotStarts_;
    mutable HoldCount sequenceHolds_;
};

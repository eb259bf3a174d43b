#pragma once

#include <cmath>
#include <optional>

#include "playback/Accompaniment.h"

class GrAPoint;
class GrChord;
class GrCore;
class MillisecondClock;

/// The playing range computed for one step: playback wraps from `end`
/// (exclusive) back to `start`, both absolute steps.
struct PlayingRange {
    int start = 0;
    int end = 0;

    bool operator==(const PlayingRange&) const = default;
};

/// The sequencer's reading of the song at the start of a step.
struct RangeCheck {
    PlayingRange range;
    /// The song changed length since the last step: the style step follows
    /// the play head again.
    bool songLengthChanged = false;
    /// ... and the play head stands past its page's end: it goes back to
    /// this step, the start of the page.
    std::optional<int> relocateTo;

    bool operator==(const RangeCheck&) const = default;
};

/// Where the play head goes at the end of a step. The sequencer decides,
/// the transport moves it, in this order.
struct StepMove {
    /// The play head reached the end of the playing range: back to its start.
    std::optional<int> wrapTo;
    /// The song ended in Repeat Off: stop on the last page.
    bool stop = false;
    /// The play head ran past its page: on to the next slot of the sequence.
    bool nextPage = false;

    bool operator==(const StepMove&) const = default;
};

/// The fractional part of a running step count, as fmod(position, 1.0)
/// gives it (the subtraction is exact) without the library call: the
/// transport asks on every step.
inline double stepFraction(double position) { return position - std::trunc(position); }

/// The musical work of a playback step, on the play position the transport
/// keeps: it works out the playing range (song, loop region or page), where
/// the play head goes at the end of a step, the chord and the arranging
/// record in force and the fade-out, and lets the renderers play the step.
/// It never moves the play head itself; the transport (`StepControl::step`)
/// asks it and applies the answers.
class Sequencer {
public:
    /// Every reference must outlive the sequencer; `activePoint` is the
    /// record the renderers read.
    Sequencer(GrCore& core, Accompaniment& band, GrAPoint& activePoint, const MillisecondClock& clock);

    /// The range the play head wraps in, for the position in `transport`.
    /// `pageHold` repeats the playing page.
    RangeCheck playingRange(const TransportRecord& transport, bool pageHold);

    /// Where the play head goes after the step at `transport`, whose range
    /// is already set.
    StepMove endOfStep(const TransportRecord& transport) const;

    /// Works out the chord and the arranging point at `transport` and lets
    /// the band render the step.
    void renderStep(const TransportRecord& transport);

    /// Rebuilds the arranging record from the playing page's points up to
    /// `pageStep`.
    void recomputeArrangement(int pageStep);

    /// Recomputes the fade-out level for the position in `transport`; levels
    /// are resent only when it moved by 0.01 or more. `forced` computes it
    /// even with the fade-out off.
    void computeFade(const TransportRecord& transport, bool forced);

    /// Step within the playing page at which the current chord starts.
    int chordStartStep() const { return chordStartStep_; }
    /// The flags of the last rendered step (for tests and the display).
    const RenderFlags& lastFlags() const { return lastFlags_; }

    /// The fade-out length in steps for the session's mode (0 = no fade).
    int fadeLength() const;

    /// Steps between chord checks: every half beat, so every 3rd step in
    /// triple grids and every 2nd otherwise.
    static int chordCheckGrid(int stepsPerBeat) { return stepsPerBeat % 3 == 0 ? 3 : 2; }

private:
    /// Works out the chord in force; sets the two chord flags.
    void checkChord(RenderFlags& flags, int pageStep);
    /// Makes `chord` the current one; sets whether it changed.
    void takeChord(RenderFlags& flags, const GrChord& chord);
    void checkPoint(RenderFlags& flags, int pageStep);
    /// The page step as ticks into the page.
    int tickOf(int pageStep) const;
    /// Steps of the page in `slot`.
    int pageSteps(int slot) const;

    GrCore& core_;
    Accompaniment& band_;
    GrAPoint& activePoint_;
    const MillisecondClock& clock_;
    int chordStartStep_ = 0;
    RenderFlags lastFlags_;
};

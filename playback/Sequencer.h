#pragma once

#include "playback/Accompaniment.h"

class GrAPoint;
class GrCore;
class StepControl;

/// The playing range computed for one step: playback wraps from `end`
/// (exclusive) back to `start`, both absolute steps.
struct PlayingRange {
    int start = 0;
    int end = 0;

    bool operator==(const PlayingRange&) const = default;
};

/// The playback step: on every pass of the main loop it asks the transport
/// whether a step is due; when one is, it keeps the play head inside the
/// playing range (song, loop region or page), walks the page sequence, works
/// out the chord and the arranging record in force, computes the fade-out and
/// lets the renderers play the step. On every pass it lets the instruments do
/// their timed note work.
class Sequencer {
public:
    /// Every reference must outlive the sequencer; `activePoint` is the
    /// record the renderers read.
    Sequencer(GrCore& core, StepControl& transport, Accompaniment& band, GrAPoint& activePoint);

    /// One pass. `pageHold` repeats the playing page; `force` makes a step
    /// happen without asking the clock.
    void step(bool pageHold, bool force);

    /// Rebuilds the arranging record from the playing page's points up to
    /// the play position.
    void recomputeArrangement();

    /// Recomputes the fade-out level; levels are resent only when it moved
    /// by 0.01 or more. `forced` computes it even with the fade-out off.
    void computeFade(bool forced);

    /// The range the play head wraps in, for the current position.
    PlayingRange playingRange(bool pageHold);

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
    void endOfStep();
    /// Works out the chord in force; sets the two chord flags.
    void checkChord(RenderFlags& flags);
    void checkPoint(RenderFlags& flags);
    int currentTick() const;

    GrCore& core_;
    StepControl& transport_;
    Accompaniment& band_;
    GrAPoint& activePoint_;
    int chordStartStep_ = 0;
    RenderFlags lastFlags_;
};

/*
 * Answers the transport's questions about each step from the song held in `GrCore`. `playingRange`
 * picks the range the head wraps in, `endOfStep` decides whether to wrap, stop or turn the page,
 * and `renderStep` finds the chord and arranging point in force before the band plays the step.
 * The arranging record is shared with the renderers through `activePoint_`, and `chordStartStep_`
 * carries the chord start from step to step. `computeFade` turns the song position into a level
 * and resends the levels only when that level moves.
 */
#include "playback/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/GrAPoint.h"
#include "model/GrChord.h"
#include "model/GrCore.h"
#include "model/GrPage.h"

namespace {

/// Start of the playing slot plus the page step.
int absoluteStep(const GrCore& core, const TransportRecord& transport) {
    return core.slotStart(core.playingSlot) + transport.pageStep;
}

}  // namespace

Sequencer::Sequencer(GrCore& core, Accompaniment& band, GrAPoint& activePoint, const MillisecondClock& clock)
    : core_(core), band_(band), activePoint_(activePoint), clock_(clock) {}

int Sequencer::tickOf(int pageStep) const { return pageStep * GrPage::ticksPerBar / core_.stepsPerBar(); }

int Sequencer::pageSteps(int slot) const { return core_.pageBars(core_.pageIndexOfSlot(slot)) * core_.stepsPerBar(); }

RangeCheck Sequencer::playingRange(const TransportRecord& transport, bool pageHold) {
    // A slot outside the sequence falls back to slot 0 before any slot start is read.
    if (!core_.pageSequence.inRange(core_.playingSlot)) core_.playingSlot = 0;
    const int bar = core_.stepsPerBar();
    const int song = core_.songLength();
    const int pageStart = core_.slotStart(core_.playingSlot);
    const int pageEnd = pageStart + pageSteps(core_.playingSlot);
    const int loopStart = core_.loopStart * bar;
    // Loop bars are inclusive: bars 2..3 at 16 steps a bar give steps 32 up to 64, exclusive.
    int loopEnd = (core_.loopEnd + 1) * bar;
    // The flag is consumed here, so for this one step the loop end is taken as the song end.
    if (core_.relocated) {
        core_.relocated = false;
        loopEnd = song;
    }
    const int head = pageStart + transport.pageStep;
    RangeCheck check;
    if (song != core_.lastSongLength) {
        check.songLengthChanged = true;
        if (head > pageEnd) check.relocateTo = pageStart;
        core_.lastSongLength = song;
    }
    PlayingRange& range = check.range;
    if (pageHold || core_.loopMode == LoopMode::RepeatPage) {
        range = {pageStart, pageEnd};
        // With the page repeated, an active loop region narrows the range to its overlap with the
        // page, but only while the head lies after the loop start and not past the loop end.
        if (core_.loopRegionActive && !(head > pageEnd && loopEnd != head) && loopStart < head && loopEnd >= head) {
            range = {std::max(pageStart, loopStart), std::min(pageEnd, loopEnd)};
        }
    } else {
        range = {0, song};
        // In song play the loop region applies until the head passes its end; either way the end
        // is capped at the song length.
        if (core_.loopRegionActive && loopEnd >= head) range = {loopStart, loopEnd};
        range.end = std::min(range.end, song);
    }
    return check;
}

StepMove Sequencer::endOfStep(const TransportRecord& transport) const {
    StepMove move;
    int slot = core_.playingSlot;
    int pageStep = transport.pageStep;
    // The range end is exclusive, and the wrap target may lie on another page, so the slot and
    // page step come from `locate`.
    if (absoluteStep(core_, transport) >= transport.rangeEnd) {
        move.wrapTo = transport.rangeStart;
        const SlotPosition target = core_.locate(transport.rangeStart);
        slot = target.slot;
        pageStep = target.offset;
        // A range that ends at the active loop region's end counts as a loop, so the head wraps
        // there even in Repeat Off.
        const bool atLoopEnd = core_.loopEnd != -1 && core_.loopRegionActive &&
                               (core_.loopEnd + 1) * core_.stepsPerBar() == transport.rangeEnd;
        // Stopping leaves the head at the start of the last page.
        move.stop = !atLoopEnd && core_.loopMode == LoopMode::RepeatOff && transport.rangeEnd == core_.songLength();
        if (move.stop) return move;
    }
    // This is also checked at a wrap target: a page step at or past the page's length turns the
    // page.
    move.nextPage = pageStep >= pageSteps(slot);
    return move;
}

void Sequencer::renderStep(const TransportRecord& transport) {
    RenderFlags flags;
    const int grid = chordCheckGrid(core_.stepsPerBeat());
    // Chords are looked up on the half-beat grid, for example steps 0, 2 and 4 at 4 steps a beat,
    // or whenever `chordRecheck` asks out of turn.
    if (absoluteStep(core_, transport) % grid == 0 || core_.chordRecheck) {
        core_.chordRecheck = false;
        checkChord(flags, transport.pageStep);
    }
    checkPoint(flags, transport.pageStep);
    const int chordSteps = core_.stepsPerBar() * core_.currentChord.len / GrPage::ticksPerBar;
    // A one-bar chord started at page step 16, with 16 steps a bar, has its last step at 31,
    // because 16 == 31 - 16 + 1.
    flags.lastStepOfChord = chordSteps == transport.pageStep - chordStartStep_ + 1;
    if (flags.chordChanged) band_.refreshVoicing();
    band_.renderStep(flags, transport);
    lastFlags_ = flags;
}

void Sequencer::checkChord(RenderFlags& flags, int pageStep) {
    // The chord in force, referred to rather than copied: a chord is a whole
    // text object, and this runs on every chord-grid step.
    const GrChord* candidate = nullptr;
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    // If no earlier page has a chord either, `candidate` stays null and an empty chord is taken.
    if (page.chordCount() == 0) {
        // A page without chords plays on the last chord of the pages before it.
        for (int slot = core_.playingSlot - 1; slot >= 0; --slot) {
            const GrPage& earlier = core_.pageOfSlot(slot);
            if (earlier.chordCount() > 0) {
                candidate = &earlier.chordRef(earlier.chordCount() - 1);
                break;
            }
        }
    } else {
        const int tick = tickOf(pageStep);
        int start = 0;
        int inForce = 0;
        int inForceStart = 0;
        for (int i = 0; i < page.chordCount(); ++i) {
            // Keeps the last chord starting at or before the tick: with chord lengths 4 and 4 at
            // tick 5, chord 1 is chosen, starting at 4.
            if (start > tick) break;
            inForce = i;
            inForceStart = start;
            if (start == tick) flags.chordStarts = true;
            start += page.chordRef(i).len;  // `chordLength`, for an index known to be in range
        }
        core_.playingChordIndex = inForce;
        chordStartStep_ = inForceStart * core_.stepsPerBar() / GrPage::ticksPerBar;
        candidate = &page.chordRef(inForce);
    }
    if (candidate) {
        takeChord(flags, *candidate);
    } else {
        takeChord(flags, GrChord{});
    }
}

void Sequencer::takeChord(RenderFlags& flags, const GrChord& chord) {
    GrChord& current = core_.currentChord;
    flags.chordChanged = !GrChord::sameChord(chord, current);
    // Most checks find the chord of the last one, and a chord is a whole
    // text object: an equal one is not copied again.
    const bool equal = chord == current && chord.lines == current.lines && chord.isWriting() == current.isWriting() &&
                       chord.decimalSeparator() == current.decimalSeparator();
    if (!equal) current = chord;
}

void Sequencer::checkPoint(RenderFlags& flags, int pageStep) {
    // Points take over on beats only: the page is looked up on those.
    if (pageStep % core_.stepsPerBeat() != 0) return;
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    if (page.pointCount() == 0) return;
    const int index = page.findPoint(tickOf(pageStep));
    if (index < 0) return;
    const GrAPoint& point = page.pointRef(index);
    // Only an arranging point replaces the whole record and signals a start; fill, cymbal and
    // position are taken from any point on the beat.
    if (point.arrangeEnabled) {
        activePoint_ = point;
        flags.pointStarts = true;
    }
    if (point.fillEnabled) flags.cymbalPoint = true;
    activePoint_.fillEnabled = point.fillEnabled;
    activePoint_.cym = point.cym;
    activePoint_.pos = point.pos;
}

void Sequencer::recomputeArrangement(int pageStep) {
    activePoint_ = GrAPoint(0);
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    const int tick = tickOf(pageStep);
    int latest = -1;
    int source = -1;
    // Scanning backwards, `latest` is the last point at or before the tick and `source` is the
    // last of those with arranging on. The record takes its arrangement from `source` and its
    // fill, cymbal and position from `latest`, as `checkPoint` leaves them.
    for (int i = page.pointCount() - 1; i >= 0; --i) {
        const GrAPoint& point = page.pointRef(i);
        if (point.pos > tick) continue;
        if (latest < 0) latest = i;
        if (point.arrangeEnabled) {
            source = i;
            break;
        }
    }
    if (source >= 0) activePoint_ = page.pointRef(source);
    if (latest >= 0) {
        const GrAPoint& point = page.pointRef(latest);
        activePoint_.pos = point.pos;
        activePoint_.fillEnabled = point.fillEnabled;
        activePoint_.cym = point.cym;
    }
}

int Sequencer::fadeLength() const {
    const int mode = core_.fadeOutMode;
    const int song = core_.songLength();
    int length = 0;
    // Positive modes are seconds turned into steps, so 5 at 120 bpm and 4 steps a beat gives 40;
    // negative modes are bars, so -2 at 16 steps a bar gives 32.
    if (mode > 0 && mode != GrCore::fadeFromLastPoint) {
        length = mode * core_.stepsPerBeat() * core_.tempo() / 60;
    } else if (mode < 0) {
        length = -mode * core_.stepsPerBar();
    } else if (mode == GrCore::fadeFromLastPoint) {
        // The last slot whose page has points sets the fade, which runs from that page's last
        // point to the song end.
        for (int slot = core_.pageSequence.top(); slot >= 0; --slot) {
            const GrPage& page = core_.pageOfSlot(slot);
            if (page.pointCount() == 0) continue;
            const int lastPoint = page.pointRef(page.pointCount() - 1).pos;
            length = song - (core_.slotStart(slot) + lastPoint * core_.stepsPerBar() / GrPage::ticksPerBar);
            break;
        }
    }
    return std::min(length, song);
}

void Sequencer::computeFade(const TransportRecord& transport, bool forced) {
    if (!forced && core_.fadeOutMode == 0) return;
    const int song = core_.songLength();
    const int length = fadeLength();
    double x = 0.0;
    // While capturing, the fraction comes from the position's eighths of a step; live, it comes
    // from the fade clock as a share of one step, clamped to 0..1.
    if (band_.capturing()) {
        x = stepFraction(transport.position) + absoluteStep(core_, transport);
    } else {
        const double stepSeconds = 60.0 / (core_.tempo() * core_.stepsPerBeat());
        const double f = std::clamp(core_.fadeClockSeconds(clock_) / stepSeconds, 0.0, 1.0);
        x = absoluteStep(core_, transport) + f;
    }
    double level = 1.0;
    // A linear ramp over the last `length` steps: with song 320 and length 32, position 304 gives
    // a level of 0.5.
    if (length > 0 && x > song - length) level = 1.0 - (x - (song - length)) / length;
    if (std::fabs(level - core_.fadeLevel) >= 0.01) {
        core_.fadeLevel = level;
        band_.applyLevels(false);
    }
}

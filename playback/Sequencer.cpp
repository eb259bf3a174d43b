#include "playback/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "model/GrAPoint.h"
#include "model/GrChord.h"
#include "model/GrCore.h"
#include "model/GrPage.h"
#include "playback/StepControl.h"

Sequencer::Sequencer(GrCore& core, StepControl& transport, Accompaniment& band, GrAPoint& activePoint)
    : core_(core), transport_(transport), band_(band), activePoint_(activePoint) {}

int Sequencer::currentTick() const { return transport_.pageStep() * 48 / core_.stepsPerBar(); }

void Sequencer::step(bool pageHold, bool force) {
    const bool due = force || transport_.clock();
    if (transport_.running()) computeFade(false);
    if (due) {
        if (!band_.capturing()) core_.restartFadeClock(transport_.millisecondClock());
        const PlayingRange range = playingRange(pageHold);
        transport_.setRange(range.start, range.end);
        const double x0 = transport_.fractionalPosition();
        endOfStep();
        if (!transport_.running()) return;
        if (transport_.fractionalPosition() < x0) computeFade(false);

        RenderFlags flags;
        const int g = chordCheckGrid(core_.stepsPerBeat());
        if (transport_.absolutePosition() % g == 0 || core_.chordRecheck) {
            core_.chordRecheck = false;
            checkChord(flags);
        }
        checkPoint(flags);
        const int chordSteps = core_.stepsPerBar() * core_.currentChord.len / 48;
        flags.lastStepOfChord = chordSteps == transport_.pageStep() - chordStartStep_ + 1;
        if (flags.chordChanged) band_.refreshVoicing();
        band_.renderStep(flags, transport_.record());
        lastFlags_ = flags;
    }
    band_.processAll(transport_.position());
}

PlayingRange Sequencer::playingRange(bool pageHold) {
    if (!core_.pageSequence.inRange(core_.playingSlot)) core_.playingSlot = 0;
    const int bar = core_.stepsPerBar();
    const int song = core_.songLength();
    const int d = core_.slotStart(core_.playingSlot);
    const int e = d + core_.pageBars(core_.pageIndexOfSlot(core_.playingSlot)) * bar;
    const int ls = core_.loopStart * bar;
    int le = (core_.loopEnd + 1) * bar;
    if (core_.relocated) {
        core_.relocated = false;
        le = song;
    }
    const int c = transport_.absolutePosition();
    if (song != core_.lastSongLength) {
        if (c > e) transport_.locate(d, false);
        transport_.setStyleStep(core_.restartStyleOnPageChange ? transport_.pageStep()
                                                               : transport_.absolutePosition());
        core_.lastSongLength = song;
    }
    PlayingRange range;
    if (pageHold || core_.loopMode == 1) {
        range = {d, e};
        if (core_.loopRegionActive && !(c > e && le != c) && ls < c && le >= c) {
            range = {std::max(d, ls), std::min(e, le)};
        }
    } else {
        range = {0, song};
        if (core_.loopRegionActive && le >= c) range = {ls, le};
        range.end = std::min(range.end, song);
    }
    return range;
}

void Sequencer::endOfStep() {
    const int s0 = core_.playingSlot;
    const int bar = core_.stepsPerBar();
    if (transport_.absolutePosition() >= transport_.rangeEnd()) {
        const SlotPosition target = core_.locate(transport_.rangeStart());
        core_.playingSlot = target.slot;
        transport_.setPageStep(target.offset);
        recomputeArrangement();
        if (core_.rewindStyleInLoops) transport_.setStyleStep(transport_.pageStep());
        const bool atLoopEnd = core_.loopEnd != -1 && core_.loopRegionActive &&
                               (core_.loopEnd + 1) * bar == transport_.rangeEnd();
        if (!atLoopEnd && core_.loopMode == 2 && transport_.rangeEnd() == core_.songLength()) {
            transport_.toggle();
            transport_.locate(core_.slotStart(core_.pageSequence.top()), false);
            band_.stopAll(true);
        }
    }
    const int pageSteps = core_.pageBars(core_.pageIndexOfSlot(core_.playingSlot)) * bar;
    if (transport_.pageStep() >= pageSteps) {
        core_.playingSlot = core_.playingSlot + 1 > core_.pageSequence.top() ? 0 : core_.playingSlot + 1;
        transport_.setPageStep(0);
        recomputeArrangement();
    }
    if (core_.restartStyleOnPageChange && core_.playingSlot != s0) transport_.setStyleStep(0);
}

void Sequencer::checkChord(RenderFlags& flags) {
    GrChord candidate;
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    if (page.chordCount() == 0) {
        // A page without chords plays on the last chord of the pages before it.
        for (int slot = core_.playingSlot - 1; slot >= 0; --slot) {
            const GrPage& earlier = core_.pageOfSlot(slot);
            if (earlier.chordCount() > 0) {
                candidate = earlier.chordRef(earlier.chordCount() - 1);
                break;
            }
        }
    } else {
        const int t = currentTick();
        int start = 0;
        int inForce = 0;
        int inForceStart = 0;
        for (int i = 0; i < page.chordCount(); ++i) {
            if (start > t) break;
            inForce = i;
            inForceStart = start;
            if (start == t) flags.chordStarts = true;
            start += page.chordLength(i);
        }
        core_.playingChordIndex = inForce;
        chordStartStep_ = inForceStart * core_.stepsPerBar() / 48;
        candidate = page.chordRef(inForce);
    }
    flags.chordChanged = !GrChord::sameChord(candidate, core_.currentChord);
    core_.currentChord = candidate;
}

void Sequencer::checkPoint(RenderFlags& flags) {
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    if (page.pointCount() == 0 || transport_.pageStep() % core_.stepsPerBeat() != 0) return;
    const int index = page.findPoint(currentTick());
    if (index < 0) return;
    const GrAPoint& point = page.pointRef(index);
    if (point.arrangeEnabled) {
        activePoint_ = point;
        flags.pointStarts = true;
    }
    if (point.fillEnabled) flags.cymbalPoint = true;
    activePoint_.fillEnabled = point.fillEnabled;
    activePoint_.cym = point.cym;
    activePoint_.pos = point.pos;
}

void Sequencer::recomputeArrangement() {
    activePoint_ = GrAPoint(0);
    const GrPage& page = core_.pageOfSlot(core_.playingSlot);
    const int t = currentTick();
    int latest = -1;
    int source = -1;
    for (int i = page.pointCount() - 1; i >= 0; --i) {
        const GrAPoint& point = page.pointRef(i);
        if (point.pos > t) continue;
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
    if (mode > 0 && mode != 10000) {
        length = mode * core_.stepsPerBeat() * core_.tempo() / 60;
    } else if (mode < 0) {
        length = -mode * core_.stepsPerBar();
    } else if (mode == 10000) {
        for (int slot = core_.pageSequence.top(); slot >= 0; --slot) {
            const GrPage& page = core_.pageOfSlot(slot);
            if (page.pointCount() == 0) continue;
            const int lastPoint = page.pointRef(page.pointCount() - 1).pos;
            length = song - (core_.slotStart(slot) + lastPoint * core_.stepsPerBar() / 48);
            break;
        }
    }
    return std::min(length, song);
}

void Sequencer::computeFade(bool forced) {
    if (!forced && core_.fadeOutMode == 0) return;
    const int song = core_.songLength();
    const int length = fadeLength();
    double x = 0.0;
    if (band_.capturing()) {
        x = transport_.fractionalPosition();
    } else {
        const double stepSeconds = 60.0 / (core_.tempo() * core_.stepsPerBeat());
        const double f = std::clamp(core_.fadeClockSeconds(transport_.millisecondClock()) / stepSeconds, 0.0, 1.0);
        x = transport_.absolutePosition() + f;
    }
    double level = 1.0;
    if (length > 0 && x > song - length) level = 1.0 - (x - (song - length)) / length;
    if (std::fabs(level - core_.fadeLevel) >= 0.01) {
        core_.fadeLevel = level;
        band_.applyLevels(false);
    }
}

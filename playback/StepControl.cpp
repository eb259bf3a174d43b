#include "playback/StepControl.h"

#include <algorithm>
#include <cmath>

#include "model/DrumKeys.h"
#include "model/GrCore.h"
#include "model/GrPage.h"
#include "playback/Accompaniment.h"
#include "playback/ChordPreview.h"
#include "playback/NoteVisualizer.h"

namespace {

struct PrecountSound {
    int key;
    int velocity;
};

constexpr PrecountSound precountSounds[] = {
    {DrumKey::closedHihat, 85}, {DrumKey::sideStick, 90},      {DrumKey::cowbell, 90},
    {DrumKey::claves, 100},     {DrumKey::highWoodBlock, 100}, {DrumKey::muteTriangle, 105},
};

int clampSound(int sound) { return std::clamp(sound, 0, 5); }

TransportView noView;

}  // namespace

StepControl::StepControl(GrCore& core, GrAPoint& activePoint, Accompaniment& band, PrecountSource precount,
                         const MillisecondClock& clock, NoteVisualizer& visualizer, ChordPreview& chordPreview,
                         WaitPass waitPass)
    : core_(core),
      band_(band),
      precount_(std::move(precount)),
      clock_(&clock),
      visualizer_(visualizer),
      chordPreview_(chordPreview),
      waitPass_(std::move(waitPass)),
      view_(&noView),
      sequencer_(core, band, activePoint, clock) {
    if (!waitPass_) waitPass_ = [] {};
    if (!precount_) precount_ = [] { return PrecountSettings{}; };
    restartStopwatch();
}

int StepControl::precountKey(int sound) { return precountSounds[clampSound(sound)].key; }
int StepControl::precountVelocity(int sound) { return precountSounds[clampSound(sound)].velocity; }

int StepControl::absolutePosition() const { return core_.slotStart(core_.playingSlot) + record_.pageStep; }

double StepControl::fractionalPosition() const { return stepFraction(record_.position) + absolutePosition(); }

int StepControl::elapsedMs() const {
    // The stopwatch's start lives in the record so that undo can copy it.
    const auto diff = static_cast<std::int32_t>(clock_->nowMs() - record_.stopwatchStart);
    return diff < 0 ? static_cast<int>(static_cast<std::int64_t>(diff) + (std::int64_t{1} << 31)) : diff;
}

void StepControl::restartStopwatch() { record_.stopwatchStart = clock_->nowMs(); }

void StepControl::reset() {
    record_.running = false;
    record_.rangeStart = 0;
    record_.rangeEnd = 1;
    locate(0, false);
}

void StepControl::toggle() {
    record_.running = !record_.running;
    locate(core_.slotStart(core_.playingSlot), record_.running);
}

void StepControl::togglePlayback() {
    toggle();
    if (record_.running) {
        startAt(core_.slotStart(core_.playingSlot), false, view_->pageHold());
        view_->redrawPageArea();
        view_->redrawSequenceStrip();
    }
    view_->playingStateChanged(record_.running);
    view_->showPlayButton(record_.running ? PlayButtonLook::Lit : PlayButtonLook::Unlit);
    if (!record_.running) {
        view_->redrawPositionCursor();
        view_->redrawArrangementDisplay();
        view_->redrawTimeDisplay();
    }
}

void StepControl::locate(int step, bool start) {
    const SlotPosition target = core_.locate(step);
    core_.playingSlot = target.slot;
    record_.pageStep = target.offset;
    const int absolute = absolutePosition();
    record_.styleStep = styleStepHere();
    record_.lastWholeStep = absolute;
    record_.position = absolute;
    restartStopwatch();
    record_.lastReading = 0;
    record_.rangeStart = 0;
    record_.rangeEnd = core_.songLength();
    band_.stopAll(true);
    core_.currentChord.variant = -1;
    sequencer_.recomputeArrangement(record_.pageStep);
    band_.rewind();
    if (start) record_.running = true;
    visualizer_.clear();
}

bool StepControl::clock() { return band_.capturing() ? captureClock() : liveClock(); }

bool StepControl::captureClock() {
    const int captureTime = band_.advanceCaptureTime();
    record_.position += 0.125;
    if (captureTime % 8 != 0) return false;
    ++record_.pageStep;
    ++record_.styleStep;
    return true;
}

bool StepControl::liveClock() {
    if (!record_.running) return false;
    const int now = elapsedMs();
    int delta = now - record_.lastReading;
    if (delta > 200 || delta < 0) {
        // A stall (or a clock that went back): drop the lost time instead of
        // catching up, and count the next step a full step length from here.
        // The position only falls back to the last step boundary, never to 0:
        // the instruments have scheduled their note starts and ends against
        // it, and moving it far back would leave sounding notes hanging and
        // let stale notes play much later.
        delta = 0;
        record_.position = record_.lastWholeStep;
    }
    record_.lastReading = now;
    record_.position = advanced(record_.position, delta);
    const int whole = static_cast<int>(record_.position);
    if (whole < record_.lastWholeStep + 1) return false;
    record_.lastWholeStep = whole;
    ++record_.pageStep;
    ++record_.styleStep;
    return true;
}

double StepControl::stepsFor(int deltaMs) const {
    return deltaMs * core_.tempo() * core_.stepsPerBeat() * (1.0 / 60000.0);
}

double StepControl::advanced(double position, int deltaMs) const {
    // The products are not exact in binary and their sum drifts: a step that
    // falls due exactly on a millisecond would come out a hair short of its
    // whole number and fire a millisecond late. Every true position is a
    // multiple of 1/60000 step (whole tempo and steps a beat), so a sum this
    // close to a whole number is that number.
    const double sum = position + stepsFor(deltaMs);
    const double whole = std::round(sum);
    return std::abs(sum - whole) < 1e-6 ? whole : sum;
}

std::optional<std::uint32_t> StepControl::nextStepDue() const {
    if (!record_.running || band_.capturing()) return std::nullopt;
    const double target = record_.lastWholeStep + 1;
    const double perMs = stepsFor(1);
    if (perMs <= 0.0) return std::nullopt;
    // The first whole millisecond after the last reading at which one more
    // clock call reaches the next whole step, found with the very sums the
    // clock will compute, so that rounding cannot make the wake-up one
    // millisecond early. The estimate is off by at most one either way.
    int delta = std::max(1, static_cast<int>(std::ceil((target - record_.position) / perMs)));
    while (delta > 1 && advanced(record_.position, delta - 1) >= target) --delta;
    while (advanced(record_.position, delta) < target) ++delta;
    return record_.stopwatchStart + static_cast<std::uint32_t>(record_.lastReading) + static_cast<std::uint32_t>(delta);
}

void StepControl::startAt(int target, bool start, bool pageHold) {
    if (chordPreview_.stop()) {
        const Stopwatch watch(*clock_);
        waitUntil(watch, 25, false);
    }
    const bool capturing = band_.capturing();
    if (!capturing) core_.restartFadeClock(*clock_);
    if (capturing) {
        core_.fadeLevel = 1.0;
    } else if (core_.fadeOutMode != 0) {
        core_.fadeLevel = -1.0;
        sequencer_.computeFade(record_, true);
    } else {
        core_.fadeLevel = 1.0;
        band_.applyLevels(false);
    }
    locate(target, start);
    core_.relocated = true;
    step(pageHold, start || record_.running);
}

int StepControl::styleStepHere() const {
    return core_.restartStyleOnPageChange ? record_.pageStep : absolutePosition();
}

MidiTime StepControl::eventTime(bool stepFired) const {
    double ms = record_.lastReading;
    const double perMs = stepsFor(1);
    if (stepFired && perMs > 0.0) ms -= std::clamp((record_.position - record_.lastWholeStep) / perMs, 0.0, ms);
    const double whole = std::floor(ms);
    return MidiTime{record_.stopwatchStart + static_cast<std::uint32_t>(whole), ms - whole};
}

void StepControl::step(bool pageHold, bool force) {
    // Asked once a pass: an export runs this on every eighth of a step.
    const bool capturing = band_.capturing();
    bool fired = false;
    if (!force && capturing) {
        fired = captureClock();
        if (!fired) {
            // Seven of every eight passes of an export fall between steps:
            // only the fade and the instruments' due notes, straight away.
            if (record_.running && core_.fadeOutMode != 0) sequencer_.computeFade(record_, false);
            band_.processAll(record_.position);
            return;
        }
    } else if (!force) {
        fired = liveClock();
    }
    const bool due = force || fired;
    // What a playing pass sends belongs to the moment its step fell due (or
    // to this reading); the built-in synthesizer plays it then, a fixed
    // latency later. Whatever is sent outside a pass (a stop, the chord
    // audition) goes at once.
    const bool timed = record_.running && !capturing;
    if (timed) band_.setEventTime(eventTime(due));
    stepSounds(pageHold, due, capturing);
    if (timed) band_.setEventTime(std::nullopt);
}

int StepControl::skipQuietPasses(int limit) {
    // Such a pass only moves the clock by an eighth and lets the band walk
    // (the band skips nothing unless it captures).
    if (record_.running && core_.fadeOutMode != 0) return 0;
    const int skipped = band_.skipQuietPasses(record_.position, limit);
    // Eighths of a step are exact in binary: the same sum as one at a time.
    record_.position += 0.125 * skipped;
    return skipped;
}

void StepControl::stepSounds(bool pageHold, bool due, bool capturing) {
    // Without a fade-out there is nothing to compute (checked here: this
    // runs on every eighth of a step of an export).
    if (record_.running && core_.fadeOutMode != 0) sequencer_.computeFade(record_, false);
    if (due) {
        // A step asks for slot starts several times and edits no sequence.
        const GrCore::SequenceHold hold(core_);
        if (!capturing) core_.restartFadeClock(*clock_);
        const RangeCheck check = sequencer_.playingRange(record_, pageHold);
        if (check.relocateTo) {
            locate(*check.relocateTo, false);
        } else if (check.songLengthChanged) {
            record_.styleStep = styleStepHere();
        }
        record_.rangeStart = check.range.start;
        record_.rangeEnd = check.range.end;
        const StepMove move = sequencer_.endOfStep(record_);
        // Only a move can take the play head back; most steps make none.
        const bool moves = move.wrapTo || move.stop || move.nextPage;
        const double before = moves ? fractionalPosition() : 0.0;
        apply(move);
        if (!record_.running) return;
        // After a wrap the fade level recovers at once.
        if (moves && fractionalPosition() < before) sequencer_.computeFade(record_, false);
        sequencer_.renderStep(record_);
    }
    band_.processAll(record_.position);
}

void StepControl::apply(const StepMove& move) {
    const int slotBefore = core_.playingSlot;
    if (move.wrapTo) {
        const SlotPosition target = core_.locate(*move.wrapTo);
        core_.playingSlot = target.slot;
        record_.pageStep = target.offset;
        sequencer_.recomputeArrangement(record_.pageStep);
        if (core_.rewindStyleInLoops) record_.styleStep = record_.pageStep;
    }
    if (move.stop) {
        toggle();
        locate(core_.slotStart(core_.pageSequence.top()), false);
        band_.stopAll(true);
    }
    if (move.nextPage) {
        core_.playingSlot = core_.playingSlot + 1 > core_.pageSequence.top() ? 0 : core_.playingSlot + 1;
        record_.pageStep = 0;
        sequencer_.recomputeArrangement(0);
    }
    if (core_.restartStyleOnPageChange && core_.playingSlot != slotBefore) record_.styleStep = 0;
}

void StepControl::stopIfRunning() {
    if (record_.running) togglePlayback();
}

void StepControl::playFromActualPage() {
    if (record_.running) {
        togglePlayback();
        return;
    }
    if (!precount()) return;
    startPlayingAt(core_.slotStart(core_.shownSlot));
}

void StepControl::playFromStart() {
    if (record_.running) {
        togglePlayback();
        return;
    }
    view_->closeSelectorPanel();
    if (!precount()) return;
    startPlayingAt(0);
}

void StepControl::playFromLoopStart() {
    if (record_.running) {
        togglePlayback();
        return;
    }
    if (core_.loopStart < 0) return;
    view_->closeSelectorPanel();
    if (!precount()) return;
    startPlayingAt(core_.loopStart * core_.stepsPerBar());
}

void StepControl::startPlayingAt(int step) {
    startAt(step, true, view_->pageHold());
    view_->playingStateChanged(true);
    view_->showPlayButton(PlayButtonLook::Lit);
}

void StepControl::playFromClickedBeat(int ticks) {
    if (precountCancelled_) return;
    clickedPositionPending_ = true;
    const bool withoutPrecount = precount_().mode == 0;
    if (withoutPrecount || precount()) {
        const int step = core_.stepsPerBar() * ticks / GrPage::ticksPerBar;
        startAt(core_.slotStart(core_.shownSlot) + step, true, view_->pageHold());
        if (withoutPrecount) {
            view_->playingStateChanged(true);
            view_->showPlayButton(PlayButtonLook::Lit);
            view_->showPendingMarker(true);
            const Stopwatch watch(*clock_);
            waitUntil(watch, 250, false);
            view_->showPendingMarker(false);
        }
    }
    clickedPositionPending_ = false;
    view_->showPendingMarker(false);
}

bool StepControl::waitUntil(const Stopwatch& watch, int ms, bool cancellable) {
    while (watch.elapsedMs() < ms) {
        waitPass_();
        if (cancellable && precountCancelled_) {
            precountCancelled_ = false;
            return false;
        }
    }
    return true;
}

bool StepControl::precount() {
    if (precountRunning_ || precountCancelled_) return false;
    const PrecountSettings settings = precount_();
    if (settings.mode == 0) return true;
    precountRunning_ = true;
    if (clickedPositionPending_) view_->redrawPageArea();
    stopIfRunning();
    view_->redrawPositionCursor();

    precountClickKey_ = precountKey(settings.sound);
    const int velocity = precountVelocity(settings.sound);
    const int bars = settings.mode == 2 ? 2 : 1;
    const int beatsPerBar = core_.stepsPerBar() / core_.stepsPerBeat();
    const double halfBeatMs = 60000.0 / core_.tempo() * 0.5;

    view_->showPlayButton(PlayButtonLook::Precount);
    if (settings.wait >= 0) {
        const Stopwatch watch(*clock_);
        const int waitMs = static_cast<int>(std::ldexp(250.0, std::min(settings.wait, 8)));
        if (!waitUntil(watch, waitMs, true)) return false;
    }

    const Stopwatch watch(*clock_);
    const double master = core_.muted ? 0.0 : core_.masterVolume;
    band_.setDrumChannelVolume(static_cast<int>(std::sqrt(std::max(0.0, settings.volume)) * master * 127));
    const int clicks = bars * beatsPerBar * 2;
    for (int i = 0; i < clicks; ++i) {
        const bool even = i % 2 == 0;
        if (even) {
            band_.drumNote(precountClickKey_, velocity);
            precountClickSounding_ = true;
        }
        view_->showPlayButton(even ? PlayButtonLook::Lit : PlayButtonLook::Precount);
        if (clickedPositionPending_) view_->showPendingMarker(even);
        if (!even) {
            band_.drumNote(precountClickKey_, 0);
            precountClickSounding_ = false;
        }
        if (!waitUntil(watch, static_cast<int>(std::ceil((i + 1) * halfBeatMs)), true)) return false;
    }
    endPrecount();
    return true;
}

void StepControl::endPrecount() {
    precountRunning_ = false;
    band_.restoreDrumChannelVolume();
    view_->showPlayButton(PlayButtonLook::Unlit);
    view_->redrawArrangementDisplay();
}

void StepControl::cancelPrecount() {
    if (!precountRunning_) return;
    precountCancelled_ = true;
    // A cancel between a click's start and its end would leave it sounding.
    if (precountClickSounding_) {
        band_.drumNote(precountClickKey_, 0);
        precountClickSounding_ = false;
    }
    endPrecount();
}

void StepControl::waitForBoundary() {
    if (!record_.running) return;
    const int g = Sequencer::chordCheckGrid(core_.stepsPerBeat());
    const int p0 = absolutePosition();
    const Stopwatch watch(*clock_);
    while (record_.running && watch.elapsedMs() < 1000) {
        waitPass_();
        const int p = absolutePosition();
        if (p % g + 1 == g || std::abs(p - p0) >= g) break;
    }
}

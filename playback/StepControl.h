#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/MillisecondClock.h"
#include "common/Stopwatch.h"
#include "files/PrecountSettings.h"
#include "model/TransportRecord.h"
#include "playback/Sequencer.h"

class Accompaniment;
class ChordPreview;
class GrAPoint;
class GrCore;
class NoteVisualizer;

/// How the play button is drawn while the transport changes state.
enum class PlayButtonLook { Unlit, Lit, Precount };

/// What the transport shows and asks of the window: the page-hold condition
/// and the redraws it requests. Every member does nothing by default, so the
/// transport of a program without a window (the command line, the tests)
/// keeps the default object; the application's window view extends it.
class TransportView {
public:
    virtual ~TransportView() = default;
    /// True while the display holds the current page (selector open, drag).
    virtual bool pageHold() const { return false; }
    virtual void showPlayButton(PlayButtonLook) {}
    /// The playing state changed (the play button's copy of it).
    virtual void playingStateChanged(bool) {}
    virtual void redrawPositionCursor() {}
    virtual void redrawArrangementDisplay() {}
    virtual void redrawTimeDisplay() {}
    virtual void redrawPageArea() {}
    virtual void redrawSequenceStrip() {}
    /// Draws the marker of a clicked position lit or unlit.
    virtual void showPendingMarker(bool) {}
    virtual void closeSelectorPanel() {}
};

/// The transport: the one owner of the play state. It turns elapsed time into
/// whole steps at the session tempo, keeps the play position (playing slot,
/// page step, style step), holds the range within which playback wraps, and
/// starts, stops and relocates playback. On every pass it asks its sequencer
/// where the play head goes and what each step plays, and applies the answers.
class StepControl {
public:
    /// One pass of a waiting loop (precount, boundary wait): a playback
    /// step, pending window messages, then a sleep of about 2 ms.
    using WaitPass = std::function<void()>;

    /// The count-in settings as they are at the moment of a precount.
    using PrecountSource = std::function<PrecountSettings()>;

    /// Every reference must outlive the transport.
    /// `activePoint` is the arranging record the renderers read.
    StepControl(GrCore& core, GrAPoint& activePoint, Accompaniment& band, PrecountSource precount,
                const MillisecondClock& clock, NoteVisualizer& visualizer, ChordPreview& chordPreview,
                WaitPass waitPass);

    /// The view the transport draws through; it must outlive the transport
    /// or be replaced first. Until set, a view that does nothing.
    void setView(TransportView& view) { view_ = &view; }
    TransportView& view() const { return *view_; }

    bool running() const { return record_.running; }
    /// The transport fields; the session keeps a copy with each undo entry.
    const TransportRecord& record() const { return record_; }
    /// Puts back a copy taken earlier (undo and redo).
    void setRecord(const TransportRecord& record) { record_ = record; }

    /// Running step count (fractional); the instruments time notes against it.
    double position() const { return record_.position; }
    int pageStep() const { return record_.pageStep; }
    int styleStep() const { return record_.styleStep; }
    void setPageStep(int step) { record_.pageStep = step; }
    void setStyleStep(int step) { record_.styleStep = step; }
    int rangeStart() const { return record_.rangeStart; }
    int rangeEnd() const { return record_.rangeEnd; }
    void setRange(int start, int end) {
        record_.rangeStart = start;
        record_.rangeEnd = end;
    }
    /// Start of the playing slot plus the page step.
    int absolutePosition() const;
    /// The fraction of the running count plus the absolute position; for the
    /// display, the fade-out and tempo-independent relocation.
    double fractionalPosition() const;

    /// Stopped, range [0, 1), located at 0.
    void reset();
    /// Inverts running and locates at the start of the playing slot's page.
    void toggle();
    /// The application's start/stop: toggle, and when now running, let the
    /// first step sound at once.
    void togglePlayback();
    /// Moves the play head to `step` (absolute), silencing every part; starts
    /// the transport when `start` is set, never stops it.
    void locate(int step, bool start);
    /// True when a step is due; advances the position. See the comments in
    /// the source for the resynchronisation after a stall.
    bool clock();
    /// The clock reading at which `clock` will next report a step, while the
    /// transport runs live (none when stopped or capturing). It follows the
    /// clock's own arithmetic, so a loop that wakes at that reading finds the
    /// step due; a reading already past means the step is due now.
    std::optional<std::uint32_t> nextStepDue() const;
    /// One pass of the main loop: when a step is due (or `force`), keeps the
    /// play head inside the playing range, walks the page sequence, lets the
    /// sequencer play the step; on every pass lets the instruments do their
    /// timed note work. `pageHold` repeats the playing page.
    void step(bool pageHold, bool force);
    /// During an export: as many of the next `limit` passes as `step` would
    /// spend on nothing (none of them a step, no fade-out to follow, the band
    /// idle) are passed over at once. Returns how many.
    int skipQuietPasses(int limit);
    /// The entry of every play command: relocate, reset the fade and run a
    /// sequencer step at once.
    void startAt(int target, bool start, bool pageHold);

    // The play commands. Each one stops the transport when it runs.
    void playFromActualPage();
    void playFromStart();
    void playFromLoopStart();
    /// Plays from `ticks` into the shown page (`GrPage::ticksPerBar` a bar). Ignored while
    /// a precount was just cancelled.
    void playFromClickedBeat(int ticks);

    /// The count-in before a start. True to go ahead; false when refused or
    /// cancelled. Keeps playback and the display alive while it waits.
    bool precount();
    /// Cancels a running precount (any key or mouse press).
    void cancelPrecount();
    bool precountRunning() const { return precountRunning_; }
    /// True once after a cancel until the next precount request clears it.
    bool precountCancelled() const { return precountCancelled_; }

    /// Waits (at most 1 s) until the play head reaches a beat boundary.
    void waitForBoundary();

    Sequencer& sequencer() { return sequencer_; }
    const Sequencer& sequencer() const { return sequencer_; }
    const MillisecondClock& millisecondClock() const { return *clock_; }

    /// Precount click keys and velocities by the option value 0..5.
    static int precountKey(int sound);
    static int precountVelocity(int sound);

private:
    int elapsedMs() const;
    /// The moment the position passed its last whole step (a step that fired
    /// at this call), else the moment of the last clock reading.
    MidiTime eventTime(bool stepFired) const;
    /// Steps the clock adds for `deltaMs` milliseconds at the session tempo.
    double stepsFor(int deltaMs) const;
    /// The running count `deltaMs` milliseconds on from `position`.
    double advanced(double position, int deltaMs) const;
    void restartStopwatch();
    /// Runs wait passes until `ms` have passed on `watch`; false when a
    /// precount cancel arrived meanwhile (the mark is then cleared).
    bool waitUntil(const Stopwatch& watch, int ms, bool cancellable);
    /// Starts playing at `step` and lights the play button.
    void startPlayingAt(int step);
    void endPrecount();
    void stopIfRunning();
    /// The step's work once the clock has answered.
    void stepSounds(bool pageHold, bool due, bool capturing);
    // The two halves of `clock`: an export counts eighths of a step, live
    // playback reads the stopwatch.
    bool captureClock();
    bool liveClock();
    /// Moves the play head as the sequencer decided at the end of a step.
    void apply(const StepMove& move);
    /// The style step that goes with the play position.
    int styleStepHere() const;

    GrCore& core_;
    Accompaniment& band_;
    PrecountSource precount_;
    const MillisecondClock* clock_;
    NoteVisualizer& visualizer_;
    ChordPreview& chordPreview_;
    WaitPass waitPass_;
    TransportView* view_;
    TransportRecord record_;
    Sequencer sequencer_;
    bool precountRunning_ = false;
    bool precountCancelled_ = false;
    bool precountClickSounding_ = false;
    int precountClickKey_ = 0;
    bool clickedPositionPending_ = false;
};

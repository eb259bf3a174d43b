#pragma once

#include <vector>

#include <functional>
#include <string>

#include "app/AppPaths.h"
#include "app/StyleProgrammer.h"
#include "common/Llist.h"
#include "common/LoopPass.h"
#include "common/MillisecondClock.h"
#include "common/RandomSource.h"
#include "files/GlobalNotes.h"
#include "files/Options.h"
#include "files/PresetProgressions.h"
#include "files/RecentFiles.h"
#include "model/ChordTypes.h"
#include "model/ConfirmRequest.h"
#include "model/GrAPoint.h"
#include "model/GrAPointChoices.h"
#include "model/GrCore.h"
#include "model/GrHistory.h"
#include "model/PageClipboard.h"
#include "playback/BandAccompaniment.h"
#include "playback/ChordPreview.h"
#include "playback/Lmidi.h"
#include "playback/NoteVisualizer.h"
#include "playback/ReferenceTones.h"
#include "playback/StepControl.h"
#include "styles/Arpeggio.h"
#include "styles/ChordVoicing.h"
#include "styles/CustomStyleMixes.h"
#include "styles/Instrument.h"
#include "styles/Styles.h"

/// The window side of the application as the application object sees it:
/// the transport's redraws and page-hold condition, and the window's own
/// parts. Everything does nothing by default; without a window the
/// application object uses such a view (see `HeadlessView`). The window
/// implements it and registers itself with `Grooveloom::setView`.
class AppView : public TransportView {
public:
    /// True while the program is the active application.
    virtual bool isActive() const { return false; }
    /// Asks an OK/Cancel question (style metre conversion); true for OK.
    virtual bool confirm(const Llist<std::string>& lines, bool withCancel) {
        (void)lines;
        (void)withCancel;
        return true;
    }
    /// The display should follow playback to the playing page.
    virtual void showPlayingPage() {}
    /// Position cursor, time display and arrangement display while playing.
    virtual void updatePlayingDisplay() {}
    /// Redraws everything after a style or session change.
    virtual void redrawAll() {}
    /// True while Ctrl or Shift is held.
    virtual bool modifierDown() const { return false; }
    /// An open pop-up menu refreshes its entries.
    virtual void refreshMenu() {}
    /// A style was applied: an open Style Programmer shows it.
    virtual void styleChanged() {}
};

/// The view of a program without a window: draws nothing and answers the
/// metre conversion question through `answer` (an empty function is OK).
class HeadlessView final : public AppView {
public:
    explicit HeadlessView(const ConfirmRequest& answer) : answer_(answer) {}
    bool confirm(const Llist<std::string>& lines, bool withCancel) override {
        return askUser(answer_, lines, withCancel);
    }

private:
    const ConfirmRequest& answer_;
};

/// What the application object is built with.
struct GrooveloomSetup {
    AppPaths paths;
    /// Time base of every stopwatch; must outlive the application object.
    const MillisecondClock* clock = nullptr;
    /// Sleeps `ms` milliseconds (tests advance a manual clock instead).
    std::function<void(int ms)> sleep;
    /// The MIDI output devices (null: none; every message is dropped).
    MidiDeviceList* devices = nullptr;
    /// Write the settings files when the application object ends.
    bool saveSettingsOnExit = true;
};

/// The application object: owns every long-lived object, declared in the
/// order of their creation, so they are built in that order and destroyed in
/// reverse. It brings the MIDI output and the session up and runs the main
/// loop's work without a window: `tick` and `playbackStep` are what the
/// window's main loop calls; `runHeadless` is the loop of the command line.
///
/// The seam with the window: construct, `setView`, `startUp`, attach the
/// window's input and drawing to `loop`, and run `loop.pass()`.
class Grooveloom : public LoopEngine {
public:
    static constexpr int instrumentCount = 7;

    explicit Grooveloom(GrooveloomSetup setup);
    ~Grooveloom() override;
    Grooveloom(const Grooveloom&) = delete;
    Grooveloom& operator=(const Grooveloom&) = delete;

    /// The folders the application was set up with.
    const AppPaths& paths() const { return setup_.paths; }

    /// Registers the window (null to detach: back to the headless view).
    void setView(AppView* view);
    /// The window, or the headless view.
    AppView& view() const { return *view_; }

    /// The start-up routine without its window parts: MIDI output, channels,
    /// tuning, the current style, a new session. Runs once. The window runs
    /// the first-start sound check and opens the command line's session.
    void startUp();
    /// Opens the MIDI device of the options (choosing the default device on
    /// the first start), gives the instruments their channels and sends the
    /// master tuning.
    void bringUpOutput();

    /// One transport/sequencer step; handles the end of playback.
    void playbackStep() override;
    /// One pass of the controller's per-iteration work.
    void tick() override;
    bool loopPlaying() const override { return transport.running(); }
    /// The transport's next step, so that the loop wakes for it.
    std::optional<StepDeadline> nextStepDeadline() const override;
    /// Milliseconds the main loop sleeps after a pass: 2 while playing, 20 when stopped.
    int loopSleepMs() const { return transport.running() ? 2 : 20; }
    /// The page-hold condition: the window holds the current page.
    bool pageHoldCondition() const { return view_->pageHold(); }

    /// A new session; unless `silent` the undo history restarts too.
    void newSession(bool silent);
    /// After the session was replaced: resets the instruments, the style
    /// patterns and the transport, and applies the session's style with its tempo.
    void resetForSession();
    /// Applies style `styleId` (-1 the session's, -2 reload the current style
    /// with its own tempo). With `allowConversion` a change of metre converts
    /// the pages, asking through the view (or `confirmConversion`) first;
    /// false when the user refused.
    bool applyStyle(int styleId, bool setTempo, bool redraw, bool allowConversion);

    /// Plays the session until `stopRequested` answers true, the song ends
    /// (Repeat Off), or `maxSeconds` (when positive) have passed; then stops
    /// with every note ended. The loop's sleeps are the main loop's.
    void runHeadless(double maxSeconds, const std::function<bool()>& stopRequested = {});

    /// What went wrong while the settings and styles were read (a damaged
    /// settings file kept aside, style files left out), one line each, for
    /// the user to be told once at start.
    Llist<std::string> startupNotices() const;

    /// The main window's choice of style `styleNumber`: asks first when the
    /// style programmer holds unsaved edits, then applies the style with its
    /// tempo, converting the pages' metre when needed. False when the user
    /// cancelled either question.
    bool chooseStyle(int styleNumber, UserPrompts& prompts);

    /// Answers the metre conversion question when there is no view.
    ConfirmRequest confirmConversion;

    /// One pass of the transport's timed waits: the loop pass, with the
    /// 2 ms sleep even before the transport runs.
    void waitPass();

private:
    GrooveloomSetup setup_;
    const MillisecondClock& clock_;
    HeadlessView headlessView_{confirmConversion};
    AppView* view_ = &headlessView_;
    bool started_ = false;

public:
    /// The one loop pass of the program; the window attaches its input and
    /// drawing with `loop.setWindows`. Every wait of the program runs it.
    LoopPass loop;

public:
    // The long-lived objects, in the order of their creation.
    Lmidi midi;
    ChordTypes chordTypes;
    PresetProgressions presets{chordTypes};
    GrAPointChoices apointChoices;
    GrAPoint activePoint;
    GrAPoint apointClipboard;
    PageClipboard pageClipboard;
    Styles styles;
    Options options;
    ReferenceTones referenceTones;
    NoteVisualizer visualizer;
    Llist<Instrument> instruments;
    std::vector<Arpeggio> renderers;
    GrCore core;
    ChordVoicing voicing;
    RandomSource random;
    BandAccompaniment band;
    ChordPreview chordPreview;
    StepControl transport;
    RecentFiles recentFiles;
    GlobalNotes globalNotes;
    CustomStyleMixes customStyleMixes;
    GrHistory history;
    StyleProgrammer programmer{*this};

    /// Whether Ctrl or Shift was down at the last poll of the tick.
    bool modifierState() const { return modifierState_; }

private:
    void installHistoryHooks();
    Stopwatch modifierWatch_;
    bool modifierState_ = false;
};

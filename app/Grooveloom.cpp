/*
 * Builds and drives the application object. The constructor creates the members in declaration
 * order, each one receiving the ones built before it, then fills the seven instruments and their
 * renderers and installs the undo hooks. It applies the session's style and starts a silent new
 * session, all without opening the MIDI device. startUp later opens the output once and starts a
 * visible session. applyStyle is the shared step that sets the steps, tempo, instrument patterns
 * and metre conversion, and keeps a running transport on the same bar. The window's loop calls
 * tick and playbackStep, while runHeadless loops without a window, and the destructor silences the
 * device before saving settings.
 */
#include "app/Grooveloom.h"

#include <chrono>
#include <span>
#include <thread>

#include "files/SessionFile.h"
#include "model/MeterConversion.h"

namespace {

// The default sleep when the setup gives none.
void sleepForReal(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A function-local static, so the reference returned when the setup has no clock stays valid for
// the whole program.
const MillisecondClock& requireClock(const GrooveloomSetup& setup) {
    static const SystemClock systemClock;
    return setup.clock != nullptr ? *setup.clock : systemClock;
}

// A settings file of the config folder; empty (no file) without one.
std::string settingsFile(const GrooveloomSetup& setup, const char* name) {
    return setup.paths.configDir.empty() ? std::string() : setup.paths.configFile(name);
}

}  // namespace

// Initializers read setup_, because `setup` has been moved from. The loop's lambda reads
// setup_.sleep at call time, so a default filled in by the body below still takes effect.
Grooveloom::Grooveloom(GrooveloomSetup setup)
    : setup_(std::move(setup)),
      clock_(requireClock(setup_)),
      loop(*this, [this](int ms) { setup_.sleep(ms); }),
      midi(setup_.devices),
      styles(setup_.paths.dataDir.empty() ? std::string() : setup_.paths.shippedStylesDir(),
             setup_.paths.userStylesDir),
      options(setup_.paths.configDir.empty() ? std::string() : setup_.paths.configFile("options.cfg")),
      referenceTones(midi, core, options, clock_, settingsFile(setup_, ReferenceTones::kFileName),
                     setup_.saveSettingsOnExit),
      visualizer(clock_),
      core(SessionFile::newSessionDefaults(options)),
      voicing(chordTypes),
      band(midi, core, instruments, renderers, voicing, activePoint, styles.currentStyle(), random, visualizer),
      chordPreview(midi, core, voicing, styles.currentStyle(), visualizer, options, clock_),
      transport(
          core, activePoint, band, [this] { return options.precountSettings(); }, clock_, visualizer, chordPreview,
          [this] { waitPass(); }),
      recentFiles(settingsFile(setup_, RecentFiles::kFileName)),
      globalNotes(settingsFile(setup_, GlobalNotes::kFileName), setup_.saveSettingsOnExit),
      customStyleMixes(setup_.paths.configDir),
      history(core),
      modifierWatch_(clock_) {
    // The real-time sleepUntil is installed only when both the sleep and the clock are the real
    // ones; a test clock keeps the loop's own waiting.
    if (!setup_.sleep) {
        setup_.sleep = sleepForReal;
        // On the real clock a headless loop waits for the step's own reading.
        if (setup_.clock == nullptr) loop.setSleepUntil(SystemClock::sleepUntil);
    }
    // renderers[i] belongs to instruments[i]; applyStyle relies on the same index when it loads
    // tracks.
    for (int i = 0; i < instrumentCount; ++i) {
        instruments.add(Instrument(i, Lmidi::channelOf(i, options.midiChannels), &midi, &band));
        renderers.emplace_back(i);
    }
    // At this point view_ is still the headless view.
    transport.setView(*view_);
    installHistoryHooks();
    // The MIDI device opens in the start-up routine, once the window shows:
    // loading the built-in synthesizer's sound font takes about a second.
    applyStyle(-1, false, false, false);
    // Silent: the view is not redrawn and the history is not reset.
    newSession(true);
}

void Grooveloom::setView(AppView* view) {
    // A null view puts the headless view back, and the transport is re-pointed to match.
    view_ = view != nullptr ? view : &headlessView_;
    transport.setView(*view_);
}

void Grooveloom::installHistoryHooks() {
    // Every snapshot carries the transport, so undo can put the play head back.
    history.beforeRecord = [this](GrCore& session) { session.transport = transport.record(); };
    history.afterRestore = [this](GrCore& session) {
        // Stop first, so the parts end their notes before the transport state
        // is replaced; the restored state is always a stopped one.
        if (transport.running()) transport.togglePlayback();
        TransportRecord restored = session.transport;
        restored.running = false;
        transport.setRecord(restored);
        // Restored pages start with no selection.
        for (GrPage& page : session.pages) page.deselectAll();
        // Re-applies the restored session's style with a redraw, but without setting the tempo or
        // converting the metre.
        applyStyle(-1, false, true, false);
        view_->redrawAll();
    };
}

Grooveloom::~Grooveloom() {
    // Leave nothing sounding on the device: stop the parts and the audition
    // before the device is reset and closed.
    if (transport.running()) transport.toggle();
    band.stopAll(false);
    chordPreview.stop();
    midi.reset();
    midi.close();
    // Settings are written only after the device is closed, and only when the setup allows it;
    // exports turn this off.
    if (setup_.saveSettingsOnExit) {
        options.save();
        customStyleMixes.save();
    }
}

Llist<std::string> Grooveloom::startupNotices() const {
    Llist<std::string> notices;
    for (const std::string& notice :
         {options.damaged.notice, customStyleMixes.damaged.notice, recentFiles.damaged.notice,
          globalNotes.damaged.notice, referenceTones.damaged.notice, styles.loadNotice()}) {
        // Empty notices are skipped, so the list holds only the problems found, in this fixed
        // order.
        if (!notice.empty()) notices.add(notice);
    }
    return notices;
}

void Grooveloom::bringUpOutput() {
    const Llist<std::string> names = midi.deviceNames();
    // A device of -2 is replaced by the default device among the listed names.
    if (options.midiDevice == -2) options.midiDevice = Lmidi::defaultDevice(names);
    // The sound font goes to the device list before the device opens.
    if (setup_.devices) setup_.devices->setSoundFont(options.soundFont);
    midi.open(options.midiDevice);
    // Channels are recomputed from the options now in force.
    for (int i = 0; i <= instruments.top(); ++i) {
        instruments.at(i).setChannel(Lmidi::channelOf(i, options.midiChannels));
    }
    midi.masterTuning(options.masterTune_cents, options.masterTune_semitones);
}

void Grooveloom::startUp() {
    // Later calls do nothing.
    if (started_) return;
    started_ = true;
    bringUpOutput();
    applyStyle(-1, false, false, false);
    newSession(false);
}

void Grooveloom::newSession(bool silent) {
    // Playback stops before the session is replaced.
    if (transport.running()) transport.togglePlayback();
    core.newSession(SessionFile::newSessionDefaults(options));
    resetForSession();
    if (!silent) {
        view_->redrawAll();
        history.reset("[New session]");
    }
}

void Grooveloom::resetForSession() {
    for (int i = 0; i <= instruments.top(); ++i) instruments.at(i).reset();
    for (Arpeggio& renderer : renderers) renderer.reset();
    transport.reset();
    applyStyle(-1, true, false, false);
}

bool Grooveloom::applyStyle(int styleId, bool setTempo, bool redraw, bool allowConversion) {
    const bool reload = styleId == -2;
    int s = styleId < 0 ? core.style : styleId;
    // If the session's style number is missing, the first loaded style is used. With no styles at
    // all, the number stays as it is.
    if (!reload && !styles.contains(s) && styles.count() > 0) s = styles.headerAt(0).styleNumber;
    const bool from3 = core.isThreeFour();
    const bool to3 = reload ? styles.currentStyle().isThreeFour() : styles.isThreeFour(s);
    // Example: a 4/4 session meeting a 3/4 style, with conversion allowed, sets toThree, which
    // asks first. A 3/4 session meeting a 4/4 style sets toFour, which converts after the style is
    // applied, without asking.
    const bool toThree = allowConversion && to3 && !from3;
    const bool toFour = allowConversion && from3 && !to3;
    const bool active = view_->isActive();
    if (toThree) {
        const ConfirmRequest ask = [this](const Llist<std::string>& lines, bool withCancel) {
            return view_->confirm(lines, withCancel);
        };
        if (!convertSessionMeter(std::span<GrPage>(core.pages), true, ask)) {
            if (redraw && active) view_->redrawAll();
            // A refused conversion returns before the style, tempo or pages change.
            return false;
        }
    }
    // The position is taken in bars before the step sizes change, so a restart lands on the same
    // bar under the new steps per bar.
    const double bars = core.positionInBars(transport.fractionalPosition());
    if (!reload) {
        core.style = s;
        styles.select(s);
    }
    band.stopAll(true);
    core.currentChord.variant = -1;
    core.chordRecheck = true;
    const StyleFile& style = styles.currentStyle();
    core.setStepsPerBeat(style.stepsPerBeat);
    core.setStepsPerBar(style.stepsPerBar);
    // A reload always takes the style's tempo, even when the tempo is locked.
    if ((setTempo && !core.tempoLock) || reload) core.setTempo(style.bpm);
    for (int i = 0; i <= instruments.top(); ++i) instruments.at(i).reset();
    for (Arpeggio& renderer : renderers) renderer.reset();
    // Tracks beyond the instrument count are ignored, and Off tracks load no pattern.
    for (int i = 0; i < style.tracks.count() && i < instruments.count(); ++i) {
        const StyleTrack& track = style.tracks.get(i);
        if (track.mode == StyleTrack::Off) continue;
        instruments.at(i).monophonic = track.type == StyleTrack::Bass;
        instruments.at(i).lowVisual = track.type == StyleTrack::Bass;
        renderers[static_cast<std::size_t>(i)].load(track);
    }
    band.applyLevels(true);
    if (toFour) convertAllPages(std::span<GrPage>(core.pages), false);
    // A running transport restarts at the bar saved above.
    if (transport.running()) transport.startAt(core.barsToStep(bars), false, pageHoldCondition());
    if (redraw && active) view_->redrawAll();
    // styleChanged is called even when no redraw was asked for, so an open Style Programmer
    // follows the style.
    view_->styleChanged();
    return true;
}

bool Grooveloom::chooseStyle(int styleNumber, UserPrompts& prompts) {
    // If the Style Programmer's leave question is refused, the style is left unchanged.
    if (!programmer.confirmLeave(prompts)) return false;
    return applyStyle(styleNumber, true, true, true);
}

void Grooveloom::playbackStep() {
    // No step runs while the MIDI output is capturing.
    if (midi.capturing) return;
    const bool wasRunning = transport.running();
    transport.step(pageHoldCondition(), false);
    // Only the step that ended playback resets the cursor, the displays and the play button.
    if (wasRunning && !transport.running()) {
        view_->redrawPositionCursor();
        view_->redrawArrangementDisplay();
        view_->redrawTimeDisplay();
        view_->showPlayButton(PlayButtonLook::Unlit);
    }
}

void Grooveloom::tick() {
    playbackStep();
    // The shown page follows the playing one unless the page is held.
    if (core.playingSlot != core.shownSlot && !pageHoldCondition()) {
        // The display follows playback; a selection on the page left behind
        // would otherwise be edited unseen.
        core.shownSlot = core.playingSlot;
        core.pageOfSlot(core.shownSlot).deselectAll();
        view_->showPlayingPage();
    }
    if (transport.running()) {
        view_->updatePlayingDisplay();
    } else {
        // The chord audition ticks only while stopped, and the arrangement display is redrawn only
        // when it reports a change.
        chordPreview.tick();
        if (chordPreview.changed) {
            chordPreview.changed = false;
            view_->redrawArrangementDisplay();
        }
    }
    // An inactive program neither polls the modifiers nor refreshes the menu.
    if (!view_->isActive()) return;
    // Ctrl and Shift change what a click on the page does, so the page area
    // shows it; polled at most every 50 ms.
    if (modifierWatch_.elapsedMs() >= 50) {
        const bool down = view_->modifierDown();
        if (down != modifierState_) {
            modifierState_ = down;
            view_->redrawPageArea();
        }
        modifierWatch_.restart();
    }
    view_->refreshMenu();
}

void Grooveloom::waitPass() { loop.pass(true); }

std::optional<StepDeadline> Grooveloom::nextStepDeadline() const {
    const std::optional<std::uint32_t> due = transport.nextStepDue();
    if (!due) return std::nullopt;
    // Pairs the current clock reading with the transport's due time, so the loop can work out how
    // long to wait.
    return StepDeadline{clock_.nowMs(), *due};
}

void Grooveloom::runHeadless(double maxSeconds, const std::function<bool()>& stopRequested) {
    const Stopwatch watch(clock_);
    // The run stops on a stop request, when the loop quits, or after a pass that leaves the
    // transport stopped. A session that is not playing gets exactly one pass.
    while (!(stopRequested && stopRequested()) && !loop.quitting()) {
        loop.pass();
        if (!transport.running()) break;
        if (maxSeconds > 0 && watch.elapsedSeconds() >= maxSeconds) break;
    }
    // Stops the transport and then ends every note, however the loop ended.
    if (transport.running()) transport.togglePlayback();
    band.stopAll(false);
}

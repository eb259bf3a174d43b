/*
 * Connects the Grooveloom engine to the main window. It builds a MainLayout from the options,
 * turns engine state into a MainDisplayModel, repaints the regions named in a bit mask and reports
 * the rectangle it changed. A press goes through PointerGestures, which returns a PressOutcome
 * that applyPick and applyIntent carry out; drag and release then finish the gestures kept in
 * state_. Each edit is first offered to the optional `commands` object through command(). Only
 * when no such object is attached does the code change the engine itself and record an undo entry.
 * Selector panels live in selector_, are built by SelectorPanels and are mirrored into state_ by
 * syncSelector. With a null engine only the title strip responds.
 */
#include "ui/MainDisplay.h"

#include <algorithm>
#include <clocale>

#include "app/AppCommands.h"
#include "app/CommandMenus.h"
#include "app/Grooveloom.h"
#include "ui/PageAreaPainter.h"
#include "ui/SelectorPanels.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

// relayout indexes this array for every i below MainLayout::menuCount, so that count may not
// exceed these five entries.
constexpr const char* menuTitles[] = {"File", "Edit", "Play", "Options", "Help"};

/// The visualizer kinds in the order of the Options menu: full keyboard,
/// compact keyboard, split keyboard, split notes, matrix.
int nextVisualizerKind(int kind) {
    // Any kind outside the listed cases, including 2, goes to 1. A stored value that is out of
    // range therefore rejoins the cycle 1, 0, 4, 3, 2.
    switch (kind) {
        case 1: return 0;
        case 0: return 4;
        case 4: return 3;
        case 3: return 2;
        default: return 1;
    }
}

char decimalSeparator() {
    const std::lconv* conv = std::localeconv();
    // Falls back to '.' when localeconv returns null, or when its decimal point is null or empty.
    return conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
}

}  // namespace

MainDisplay::MainDisplay(Grooveloom* engine, TextRasterizer& fonts, const MillisecondClock& clock, bool wide)
    : engine_(engine), fonts_(fonts), clock_(clock), wide_(wide), bottom_(clock) {
    // Widget actions arrive during bottom_.pointerDown, pointerMove or pointerUp. press, drag and
    // release zero bottomRegions_ around those calls, so it gathers only the regions changed by
    // that one event.
    bottom_.onAction = [this](BottomControls::Action action, double amount) {
        bottomRegions_ |= applyBottomAction(action, amount);
    };
    relayout();
}

// Without an engine, the key-shift, transposing-field and link settings keep their defaults.
void MainDisplay::relayout() {
    LayoutSettings s;
    s.wide = wide_;
    for (int i = 0; i < MainLayout::menuCount; ++i)
        s.menuTitleWidths[static_cast<std::size_t>(i)] = fonts_.textWidth(menuTitles[i], FontSpec{11, false});
    if (engine_) {
        s.keyShiftButtons = engine_->options.keyShiftButtons;
        s.transposingInstrumentField = engine_->options.visualTranspose_selector;
        for (int i = 0; i < MainLayout::linkCount; ++i)
            s.links[static_cast<std::size_t>(i)] = !engine_->core.sessionLinks[static_cast<std::size_t>(i)].empty();
    }
    layout_ = MainLayout(s);
    // The widgets are placed anew only when their places or colours change,
    // so a full redraw in the middle of a fader drag keeps the drag.
    const bool white = !engine_ || engine_->options.whiteModel;
    // The white option is compared on its own because it changes the widget theme but is not among
    // the settings filled in above.
    if (!bottomBuilt_ || !(bottomBuiltFor_ == s) || white != bottomWhite_) {
        bottom_.build(layout_, MainDisplayPainter::bottomTheme(engine_ ? &engine_->options : nullptr));
        bottomBuiltFor_ = s;
        bottomWhite_ = white;
        bottomBuilt_ = true;
    }
    // Pushes the values on every relayout, even when the widgets were kept, so they match the
    // engine.
    syncBottomPanel();
}

// Copies the engine's current levels, tempo, mute state and reset flags into the widgets. Does
// nothing without an engine.
void MainDisplay::syncBottomPanel() {
    if (!engine_) return;
    const GrCore& core = engine_->core;
    BottomControls::Values v;
    v.master = core.masterVolume;
    v.drums = core.sessionMix.volDrums;
    v.bass = core.sessionMix.volBass;
    v.chords = core.sessionMix.volChords;
    v.tempo = core.tempoSlider();
    v.muted = core.muted;
    v.volumesAtDefault = core.sessionMix.sectionAtDefault(GrSessionMix::Drums) &&
                         core.sessionMix.sectionAtDefault(GrSessionMix::Bass) &&
                         core.sessionMix.sectionAtDefault(GrSessionMix::Chords);
    v.tempoAtStyle = core.tempo() == engine_->styles.currentStyle().bpm;
    v.keyAtZero = core.key == 0;
    bottom_.sync(v);
}

// Carries out a bottom-panel widget action and returns the regions to repaint, starting with
// BottomPanel. Each case first offers the edit to command(). Only when that returns false does it
// change GrCore directly. On that path only the section-volume, tempo and reset cases record
// history; master volume and mute do not.
unsigned MainDisplay::applyBottomAction(BottomControls::Action action, double amount) {
    if (!engine_) return 0;
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    using A = BottomControls::Action;
    unsigned regions = BottomPanel;
    // The tempo and key-shift cases clear this flag, so they skip the band level update and the
    // mixChanged callback at the end.
    bool mix = true;
    switch (action) {
        case A::MasterVolume:
            if (!command(CommandId::MasterVolume, {-1, 0, amount})) core.masterVolume = amount;
            break;
        case A::DrumsVolume:
        case A::BassVolume:
        case A::ChordsVolume: {
            // The MixPart value, cast to int, is the second command argument. The same choice
            // selects which session level the direct path writes.
            const MixPart part = action == A::DrumsVolume  ? MixPart::Drums
                                 : action == A::BassVolume ? MixPart::Bass
                                                           : MixPart::Chords;
            if (!command(CommandId::AdjustVolume, {-1, static_cast<int>(part), amount})) {
                double& level = part == MixPart::Drums  ? core.sessionMix.volDrums
                                : part == MixPart::Bass ? core.sessionMix.volBass
                                                        : core.sessionMix.volChords;
                level = amount;
                record(std::string("Adjust ") +
                           (part == MixPart::Drums  ? "drums"
                            : part == MixPart::Bass ? "bass"
                                                    : "chords") +
                           " volume",
                       true);
            }
            break;
        }
        case A::Tempo:
            mix = false;
            if (!command(CommandId::AdjustTempo, {-1, 0, amount})) {
                core.setTempoFromSlider(amount);
                record("Adjust tempo: " + std::to_string(core.tempo()) + " BPM", true);
            }
            regions |= Fields | TimeDisplay;
            break;
        case A::Mute:
            if (!command(CommandId::Mute, {})) core.muted = !core.muted;
            break;
        case A::ResetVolumes:
            if (!command(CommandId::ResetVolumeLevels, {})) {
                core.sessionMix.resetLevels();
                record("Reset volume levels", true);
            }
            break;
        case A::ResetTempo:
            mix = false;
            if (!command(CommandId::ResetTempo, {})) {
                core.setTempo(e.styles.currentStyle().bpm);
                record("Reset tempo: " + std::to_string(core.tempo()) + " BPM", true);
            }
            regions |= Fields | TimeDisplay;
            break;
        case A::ResetKeyShift:
            mix = false;
            if (!command(CommandId::ResetKeyShift, {})) {
                // Transposes every page back by the current key before the key returns to 0. For
                // example, key 5 moves all chords by -5.
                for (GrPage& p : core.pages) p.transposeChords(-core.key, false);
                core.key = 0;
                record("Reset key shift", true);
            }
            regions |= Everything;
            break;
    }
    // Band levels are reapplied only on the direct path, and only for mix actions.
    if (!commands && mix) e.band.applyLevels(false);
    // Resyncs the widgets after every action so they show the values the engine now holds.
    syncBottomPanel();
    // mixChanged is optional and is called only for mix actions.
    if (mix && mixChanged) mixChanged();
    return regions;
}

// Needs a non-null engine. The last argument tells the geometry that a chord is being resized.
PageGeometry MainDisplay::geometry() const {
    const GrCore& core = engine_->core;
    return PageGeometry(layout_, core.pageOfSlot(core.shownSlot), core.isThreeFour(), core.pageSequence.count(),
                        state_.resizeChord >= 0);
}

int MainDisplay::barsBeforeShownSlot() const {
    const GrCore& core = engine_->core;
    // Converts the shown slot's start step into whole bars; the max guards against zero steps per
    // bar. For example, a slot starting at step 64 with 16 steps per bar gives 4.
    return core.slotStart(core.shownSlot) / std::max(core.stepsPerBar(), 1);
}

int MainDisplay::lastBarOfShownPage() const {
    const GrCore& core = engine_->core;
    // Zero-based index of the shown page's last bar.
    return core.pageOfSlot(core.shownSlot).barCount() - 1;
}

// Gathers what the painters read into a MainDisplayModel, which points at engine parts rather than
// holding them. With no engine, only the session name is set.
MainDisplayModel MainDisplay::model() const {
    MainDisplayModel m;
    m.sessionName = sessionName;
    if (!engine_) return m;
    const Grooveloom& e = *engine_;
    m.core = &e.core;
    m.options = &e.options;
    m.styles = &e.styles;
    m.types = &e.chordTypes;
    m.visualizer = &e.visualizer;
    m.playing = e.transport.running();
    m.playPressed = state_.playPressed;
    m.visualizerView.visualTranspose = e.options.visualTranspose;
    m.visualizerView.visualizeMode = e.options.visualizeMode;
    m.visualizerView.running = m.playing;
    m.visualizerView.tempo = e.core.tempo();
    m.barsBeforeSlot = barsBeforeShownSlot();
    m.styleTempo = e.styles.currentStyle().bpm;
    m.shownStyle = shownStyle_;
    m.decimalSeparator = decimalSeparator();
    const int stepsPerBar = std::max(e.core.stepsPerBar(), 1);
    // Seconds per step is seconds per beat divided by steps per beat, with steps per beat floored
    // at 1.
    const double secondsPerStep = e.core.secondsPerBeat() / std::max(e.core.stepsPerBeat(), 1);
    // songLength is counted in steps, so the total is that count times seconds per step.
    m.totalSeconds = e.core.songLength() * secondsPerStep;
    if (m.playing) {
        const double position = e.transport.fractionalPosition();
        m.positionSeconds = position * secondsPerStep;
        // playTick and soundingChord stay at their defaults unless the shown slot is the one
        // playing.
        if (e.core.playingSlot == e.core.shownSlot) {
            // Takes the step position within the slot and scales it to 48 ticks per bar. At 16
            // steps per bar, position 72 in a slot starting at 64 gives 8 × 48 / 16 = 24 ticks.
            m.playTick = (position - e.core.slotStart(e.core.shownSlot)) * 48.0 / stepsPerBar;
            m.soundingChord = e.core.pageOfSlot(e.core.shownSlot).chordIndexAt(static_cast<int>(m.playTick));
        }
    }
    return m;
}

// Maps one region bit to its window rectangle. Any other value, including a mask of several bits,
// gets the whole window.
Rect MainDisplay::regionRect(unsigned region) const {
    const Rect& p = layout_.mainPanel;
    switch (region) {
        // The chord area starts at the top of the bars button, so the button repaints with it.
        case ChordArea: return {p.left + 1, layout_.barsButton.top, p.right - 1, layout_.chordArea.bottom};
        case SequenceStrip:
            // The strip's region starts 14 px above the strip itself.
            return {p.left + 1, layout_.sequenceStrip.top - 14, p.right - 1, layout_.sequenceStrip.bottom};
        case PointRow: return {p.left + 1, layout_.pointRow.top, p.right - 1, layout_.pointRow.bottom};
        case TitleStrip: return layout_.titleStrip;
        case SessionPanel:
            return {layout_.sessionPanel.left - 2, layout_.sessionPanel.top - 2, layout_.sessionPanel.right + 2,
                    layout_.sessionPanel.bottom + 2};
        case Fields:
            return {layout_.styleField.left, layout_.styleField.top, layout_.keyField.right, layout_.keyField.bottom};
        case BottomPanel: return layout_.bottomBand;
        case TimeDisplay: return layout_.timeDisplay;
        // Returns the visualizer rectangle saved by the last paint that drew it.
        case Visualizer: return visualizerRegion_;
        default: return {0, 0, layout_.width - 1, MainLayout::height - 1};
    }
}

// Paints the regions in the mask onto img and returns the union of the rectangles it drew. The
// result is empty when nothing was drawn.
Rect MainDisplay::paint(Limage& img, unsigned regions) {
    if (!img.isValid() || regions == 0) return Rect::empty();
    if (engine_) {
        // A page whose chords reach past its 8 bars is shown, and from then on kept, at 16.
        GrPage& shown = engine_->core.pageOfSlot(engine_->core.shownSlot);
        const int bars = PageGeometry::shownBars(shown);
        // Writes the zoom only when it differs, and before any geometry is built below, so the
        // drawing uses the new bar count.
        if (bars != shown.pageZoom()) shown.setPageZoom(bars);
    }
    MainDisplayPainter painter(img, fonts_, layout_);
    const MainDisplayModel m = model();
    // Everything, or a missing engine, repaints the whole window in one pass: panels, bottom
    // widgets and visualizer, with the open selector last, on top.
    if (regions == Everything || !engine_) {
        painter.drawAll(m, state_, openMenu);
        if (engine_) {
            syncBottomPanel();
            bottom_.paint(img, fonts_);
        }
        visualizerRegion_ = engine_ ? painter.drawVisualizer(m, state_, true) : Rect::none();
        paintSelector(img);
        return regionRect(Everything);
    }
    Rect changed = Rect::empty();
    if (regions & TitleStrip) {
        painter.drawTitleStrip(state_, openMenu);
        changed = changed.united(regionRect(TitleStrip));
    }
    // The session panel holds the visualizer, so both are drawn in full together. Otherwise the
    // time display and the visualizer repaint on their own, and the visualizer gets the flag
    // false.
    if (regions & SessionPanel) {
        painter.drawSessionPanel(m, state_);
        visualizerRegion_ = painter.drawVisualizer(m, state_, true);
        changed = changed.united(regionRect(SessionPanel));
    } else {
        if (regions & TimeDisplay) {
            painter.drawTimeDisplay(m);
            changed = changed.united(regionRect(TimeDisplay));
        }
        if (regions & Visualizer) {
            visualizerRegion_ = painter.drawVisualizer(m, state_, false);
            // Rect::none() means the visualizer drew nothing, so it adds no area.
            if (visualizerRegion_ != Rect::none()) changed = changed.united(visualizerRegion_);
        }
    }
    if (regions & Fields) {
        painter.drawFields(m, state_);
        changed = changed.united(regionRect(Fields));
    }
    // One PageAreaPainter and one geometry serve all three page regions.
    if (regions & (ChordArea | SequenceStrip | PointRow)) {
        const GrCore& core = engine_->core;
        PageAreaPainter page(img, fonts_, engine_->chordTypes, layout_);
        PageAreaView view;
        view.core = &core;
        view.options = &engine_->options;
        view.state = &state_;
        view.textColour = MainDisplayPainter::textColour(engine_->options);
        view.playTick = m.playTick;
        view.soundingChord = m.soundingChord;
        view.barsBeforeSlot = m.barsBeforeSlot;
        const PageGeometry g = geometry();
        // When ChordArea is set, the point row is not drawn on its own; drawPointRow runs only
        // without ChordArea.
        if (regions & ChordArea) {
            page.drawChordArea(view, g);
            changed = changed.united(regionRect(ChordArea));
        } else if (regions & PointRow) {
            page.drawPointRow(view, g);
            changed = changed.united(regionRect(PointRow));
        }
        if (regions & SequenceStrip) {
            page.drawSequenceStrip(view, g);
            changed = changed.united(regionRect(SequenceStrip));
        }
    }
    // Draws the panel background first, then syncs the widgets and paints them over it.
    if (regions & BottomPanel) {
        painter.drawBottomPanel(m);
        syncBottomPanel();
        bottom_.paint(img, fonts_);
        changed = changed.united(regionRect(BottomPanel));
    }
    // The open panel stays on top of whatever was repainted.
    if (selector_.open() && !changed.isEmpty()) {
        paintSelector(img);
        changed = changed.united(selector_.rect());
    }
    return changed;
}

// Draws the open panel using the note spelling and the alternative chord notations from the
// options.
void MainDisplay::paintSelector(Limage& img) {
    if (!selector_.open() || !engine_) return;
    const Options& o = engine_->options;
    selector_.paint(img, fonts_, engine_->chordTypes, MainDisplayPainter::textColour(o), engine_->core.sharpFlatMode,
                    o.altNotation_7s5, o.altNotation_m7b5);
}

// Copies the panel's kind and rectangle into state_, where painters and gestures look for them,
// and then informs the command object.
void MainDisplay::syncSelector() {
    state_.selector = selector_.kind();
    state_.selectorRect = selector_.rect();
    informCommands();
}

// First closes any open panel and clears the chord, slot and point indices, so none carries over.
// For the chord, page and point kinds, an out-of-range index returns at once with the panel
// closed.
void MainDisplay::openSelector(SelectorKind kind, int index) {
    if (!engine_) return;
    GrCore& core = engine_->core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    selector_.close();
    state_.selectorChord = state_.selectorSlot = state_.selectorPoint = -1;
    switch (kind) {
        case SelectorKind::Chord:
            if (index < 0 || index >= page.chordCount()) return;
            page.deselectAll();
            page.setSelected(index, true);
            state_.selectorChord = index;
            // The chord panel reuses the stored full-list choice. It shows its bass row when the
            // chord's bass is not automatic.
            chordFullList_ = engine_->options.extendedChordSelector;
            bassRow_ = !page.chordRef(index).autoBass;
            break;
        case SelectorKind::Page:
            if (index < 0 || index >= core.pageSequence.count()) return;
            state_.selectorSlot = index;
            break;
        case SelectorKind::Point:
            if (index < 0 || index >= page.pointCount()) return;
            state_.selectorPoint = index;
            break;
        // The style panel always opens on its first page.
        case SelectorKind::Style: stylePage_ = 0; break;
        default: break;
    }
    state_.selector = kind;
    // -1 matches no item, so the first click in a new panel cannot count as a second click.
    selector_.lastCode = -1;
    rebuildSelector();
}

// Rebuilds the open panel from the current engine state and needs an engine. The last click code
// and time are saved and restored around the build, so double-click detection survives it.
void MainDisplay::rebuildSelector() {
    Grooveloom& e = *engine_;
    const GrCore& core = e.core;
    const GrPage& page = core.pageOfSlot(core.shownSlot);
    const PageGeometry g = geometry();
    const int lastCode = selector_.lastCode;
    const std::uint32_t lastMs = selector_.lastClickMs;
    switch (state_.selector) {
        case SelectorKind::Style:
            SelectorPanels::buildStyle(selector_, layout_, e.styles, e.options, core, &e.customStyleMixes, stylePage_);
            break;
        case SelectorKind::Tempo: SelectorPanels::buildTempo(selector_, layout_, core); break;
        case SelectorKind::KeyShift: SelectorPanels::buildKeyShift(selector_, layout_, core); break;
        case SelectorKind::Chord: {
            const int chord = state_.selectorChord;
            // A chord, slot or point that no longer has a place in the geometry or on the page
            // closes the panel instead.
            if (chord < 0 || chord >= static_cast<int>(g.chordBoxes().size())) {
                closeSelector();
                return;
            }
            SelectorPanels::buildChord(selector_, layout_, g.chordBoxes()[static_cast<std::size_t>(chord)],
                                       page.chordRef(chord), e.options, e.chordTypes.count(), chordFullList_, bassRow_,
                                       core.sharpFlatMode);
            break;
        }
        case SelectorKind::Page: {
            const int slot = state_.selectorSlot;
            if (slot < 0 || slot >= static_cast<int>(g.slots().size())) {
                closeSelector();
                return;
            }
            SelectorPanels::buildPage(selector_, layout_, g.slots()[static_cast<std::size_t>(slot)], core, slot);
            break;
        }
        case SelectorKind::Point: {
            const int point = state_.selectorPoint;
            if (point < 0 || point >= page.pointCount()) {
                closeSelector();
                return;
            }
            SelectorPanels::buildPoint(selector_, layout_, g.pointX()[static_cast<std::size_t>(point)],
                                       page.pointRef(point), e.apointChoices);
            break;
        }
        // Any other kind, including None, closes the panel.
        default: selector_.close(); break;
    }
    selector_.lastCode = lastCode;
    selector_.lastClickMs = lastMs;
    syncSelector();
}

// Returns whether a panel was open before the call.
bool MainDisplay::closeSelector() {
    const bool wasOpen = selector_.open();
    selector_.close();
    state_.selectorChord = state_.selectorSlot = state_.selectorPoint = -1;
    syncSelector();
    return wasOpen;
}

// Handles a click inside the open panel and returns the regions to repaint; 0 means nothing
// changed.
unsigned MainDisplay::selectorClick(int x, int y, int button) {
    if (!engine_ || !selector_.open()) return 0;
    // Needs a command object. The menu is placed 10 px up and to the left of the pointer.
    if (button == 2 && selector_.kind() == SelectorKind::Point && commands) {
        // The point's own menu, without the item that would open this panel.
        const GrPage& shown = engine_->core.pageOfSlot(engine_->core.shownSlot);
        if (state_.selectorPoint < 0 || state_.selectorPoint >= shown.pointCount()) return 0;
        return runPopup(CommandMenus::arrangementPointMenu(*commands, shown.pointRef(state_.selectorPoint).pos, true),
                        x - 10, y - 10);
    }
    // Apart from that menu, only the left button acts.
    if (button != 1) return 0;
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    const SelectorKind kind = selector_.kind();
    const int code = selector_.hitTest(x, y);
    // Items in group -2 that carry the flash flag blink when hit.
    if (const Sensor* item = selector_.find(code); item && item->group == -2 && item->flash) flashItem(code);
    // The expand control flips the chord list length and stores it in the options, so the next
    // chord panel opens the same way.
    if (kind == SelectorKind::Chord && selector_.hitExpand()) {
        chordFullList_ = !selector_.expanded;
        e.options.extendedChordSelector = chordFullList_;
        rebuildSelector();
        return Everything;
    }
    // A miss is ignored, except in the style panel. There it still updates the click tracking
    // below before applyStyleCode returns 0.
    if (code == -1 && kind != SelectorKind::Style) return 0;
    // A second click on the same item within 0.5 s closes the panel.
    const std::uint32_t now = clock_.nowMs();
    // Unsigned subtraction keeps the interval correct across a wrap of the millisecond counter.
    const bool second = code == selector_.lastCode && now - selector_.lastClickMs < PointerGestures::doubleClickMs;
    // applyStyleCode reads this flag to tell a second click on a style.
    secondClick_ = second;
    selector_.lastCode = code;
    selector_.lastClickMs = now;
    bool close = false;
    switch (kind) {
        case SelectorKind::Tempo:
            // Codes 0 to 39 select 25 + 5 × code BPM, so 0 gives 25 and 39 gives 220.
            if (code < 0 || code > 39) return 0;
            if (!command(CommandId::SelectTempo, {-1, code, 0})) {
                core.setTempo(25 + 5 * code);
                record("Select tempo: " + std::to_string(core.tempo()) + " BPM");
            }
            // The panel closes when the option asks for it or on a second click. The brief showing
            // of the choice happens only in the first case.
            close = e.options.closeTempoSelector || second;
            if (close && !second) showChoiceBeforeClosing();
            break;
        case SelectorKind::KeyShift:
            // The empty branches mean the command object took the edit. Codes 100 and 101 pick
            // flat or sharp spelling, and codes 0 to 11 pick a key.
            if ((code == 100 || code == 101) &&
                command(code == 101 ? CommandId::SharpNotes : CommandId::FlatNotes, {})) {
            } else if (code >= 0 && code <= 11 && command(CommandId::SetKeyShift, {-1, (code + 7) % 12, 0})) {
            } else if (code == 100 || code == 101) {
                core.sharpFlatMode = code == 101 ? 1 : 0;
                record(code == 101 ? "Sharp notes" : "Flat notes");
            } else if (code >= 0 && code <= 11) {
                // Code c selects key (c + 7) mod 12, so code 0 gives 7 and code 5 gives 0.
                const int k = (code + 7) % 12;
                // All pages move by the difference to the new key; going from 3 to 7 moves them by
                // +4.
                const int delta = k - core.key;
                for (GrPage& p : core.pages) p.transposeChords(delta, false);
                core.key = k;
                // Keys above 6 are shown as negative shifts, so 7 reads as -5.
                record("Set key shift: " + std::to_string(k > 6 ? k - 12 : k));
            } else {
                return 0;
            }
            close = e.options.closeKeySelector || second;
            if (close && !second) showChoiceBeforeClosing();
            break;
        case SelectorKind::Chord: return applyChordCode(code);
        case SelectorKind::Point: return applyPointCode(code);
        case SelectorKind::Style: return applyStyleCode(code);
        // Codes below GrCore::pageCount put that page into the slot. Codes 1001 to 1003 cut, copy
        // or paste the content of the slot's page.
        case SelectorKind::Page: {
            const int slot = state_.selectorSlot;
            GrPage& page = core.pageOfSlot(slot);
            if (code >= 0 && code < GrCore::pageCount && command(CommandId::ChangePageSlot, {slot, code, 0})) {
            } else if (code >= 1001 && code <= 1003 && commands) {
                const CommandId id = code == 1001   ? CommandId::CutPageContent
                                     : code == 1002 ? CommandId::CopyPageContent
                                                    : CommandId::PastePageContent;
                command(id, {slot, 0, 0});
            } else if (code >= 0 && code < GrCore::pageCount) {
                // On the direct path the slot gets the page, every page's selection is cleared and
                // playback moves to the slot's start.
                core.pageSequence.at(slot) = code;
                for (GrPage& p : core.pages) p.deselectAll();
                e.transport.locate(core.slotStart(slot), false);
                record(std::string("Change ") + "page" + " slot");
            } else if (code == 1001 && !page.isEmpty()) {
                // Reached only for a page with content. The content goes to the clipboard, and
                // then the page is cleared.
                page.copyAll(e.pageClipboard, core.isThreeFour());
                page.clear();
                record(std::string("Cut ") + "page" + " content");
            } else if (code == 1002) {
                page.copyAll(e.pageClipboard, core.isThreeFour());
            } else if (code == 1003) {
                // Recorded only when pasteReplace reports success.
                if (page.pasteReplace(e.pageClipboard, core.isThreeFour(), ConfirmRequest{}))
                    record(std::string("Paste ") + "page" + " content");
            } else {
                return 0;
            }
            break;
        }
        default: return 0;
    }
    // After a handled click, the panel either closes or is rebuilt to show the new values.
    if (close) closeSelector();
    else rebuildSelector();
    return Everything;
}

// Applies a chord panel code to a copy of the selected chord. Codes 0–40 set the root, 50–90 the
// bass and 100–190 the chord type. 200 and 201 raise or lower the inversion, and 202 toggles the
// bass row.
unsigned MainDisplay::applyChordCode(int code) {
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    const int index = state_.selectorChord;
    if (index < 0 || index >= page.chordCount()) return 0;
    GrChord chord = page.chordAt(index);
    const int offset = e.options.visualTranspose;
    std::string label;
    bool bassOnly = false;
    if (code >= 0 && code <= 40) {
        // The buttons follow the visual transposition, so its offset is added back. Code 3 with
        // offset 2 sets root 5.
        chord.root = (code + offset) % 12;
        if (chord.autoBass) chord.bass = chord.root;
        label = "set root";
    } else if (code >= 50 && code <= 90) {
        const int pc = (code - 50 + offset) % 12;
        bassOnly = true;
        // Picking the bass that already sounds toggles its octave instead of setting it again.
        if (pc == chord.effectiveBass()) {
            chord.bassOctave = !chord.bassOctave;
            label = std::string(chord.bassOctave ? "raise" : "lower") + " bass by an octave";
        } else {
            chord.bass = pc;
            // Choosing the root as the bass makes the bass automatic again.
            chord.autoBass = pc == chord.root;
            label = "set bass";
        }
    } else if (code >= 100 && code <= 190) {
        // Type codes past the number of chord types do nothing.
        if (code - 100 >= e.chordTypes.count()) return 0;
        chord.variant = code - 100;
        label = "set type";
    } else if (code == 200) {
        // Inversions stay within -3 to 3. At a limit the label stays empty and the chord is
        // unchanged.
        if (chord.inversion < 3) {
            ++chord.inversion;
            label = "raise inversion";
        }
    } else if (code == 201) {
        if (chord.inversion >= -2) {
            --chord.inversion;
            label = "lower inversion";
        }
    } else if (code == 202) {
        // Hiding the bass row puts the bass back on the root and makes it automatic.
        bassRow_ = !bassRow_;
        if (!bassRow_) {
            chord.autoBass = true;
            chord.bass = chord.root;
        }
        label = std::string(bassRow_ ? "show" : "hide") + " bass selector";
    } else {
        return 0;
    }
    // With a command object, the edit goes out as EditChord with a ChordEdit kind and value, and
    // the local copy is dropped.
    if (commands) {
        // The table records and auditions; a choice that changes nothing is only heard.
        const GrChord& before = page.chordRef(index);
        ChordEdit edit = ChordEdit::SetType;
        int value = 0;
        if (code >= 0 && code <= 40) edit = ChordEdit::SetRoot, value = chord.root;
        else if (code >= 50 && code <= 90 && chord.bassOctave != before.bassOctave)
            edit = chord.bassOctave ? ChordEdit::RaiseBassOctave : ChordEdit::LowerBassOctave;
        else if (code >= 50 && code <= 90) edit = ChordEdit::SetBass, value = chord.bass;
        else if (code >= 100) edit = ChordEdit::SetType, value = chord.variant;
        else if (code == 200) edit = ChordEdit::RaiseInversion;
        else if (code == 201) edit = ChordEdit::LowerInversion;
        else edit = bassRow_ ? ChordEdit::ShowBassSelector : ChordEdit::HideBassSelector;
        // Only the inversion cases can leave the label empty, and only at their limits.
        if (label.empty()) {
            commands->audition(index, false, true, false, chord.root);
        } else {
            command(CommandId::EditChord, {index, value, static_cast<double>(edit)});
            // Hiding the row while the bass was not automatic also sends SetBassToRoot, matching
            // what the direct path does to the copy.
            if (edit == ChordEdit::HideBassSelector && !before.autoBass)
                command(CommandId::EditChord, {index, 0, static_cast<double>(ChordEdit::SetBassToRoot)});
        }
        rebuildSelector();
        return Everything;
    }
    // On the direct path the chord is replaced and recorded only if it differs.
    if (!(chord == page.chordRef(index))) {
        page.replaceChord(index, chord);
        record("Chord: " + label);
    }
    // Every choice is heard while stopped, even one that changed nothing.
    if (!e.transport.running()) {
        // Bass choices audition the bass alone; every other choice plays the chord.
        e.chordPreview.audition(page.chordRef(index), bassOnly, !bassOnly, false, chord.root);
        state_.lastAuditionedChord = index;
    }
    rebuildSelector();
    return Everything;
}

// Applies a point panel code to a copy of the point. 99 asks for help; 1–3 and 100 open a
// drop-down of modes or cymbal types; 11–14 and 31–33 toggle parts; 20 and 21 toggle the
// modifiers.
unsigned MainDisplay::applyPointCode(int code) {
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    const int index = state_.selectorPoint;
    if (index < 0 || index >= page.pointCount()) return 0;
    if (code == 99) {
        command(CommandId::ArrangementPointHelp, {});
        return Everything;
    }
    GrAPoint p = page.pointAt(index);
    std::string label;
    auto turn = [&](bool& flag, const char* part) {
        flag = !flag;
        label = std::string("turn [") + part + "] " + (flag ? "on" : "off");
    };
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 100: {
            const Llist<std::string>& list = code == 1   ? e.apointChoices.drumModes
                                             : code == 2 ? e.apointChoices.bassModes
                                             : code == 3 ? e.apointChoices.chordModes
                                                         : e.apointChoices.cymbalTypes;
            // The menus list the modes in the order of their stored numbers.
            const int value = code == 1   ? static_cast<int>(p.mDrums)
                              : code == 2 ? static_cast<int>(p.mBass)
                              : code == 3 ? static_cast<int>(p.mChords)
                                          : p.cym;
            // Without a popupMenu callback the drop-down cannot open, and the click does nothing.
            if (!popupMenu) return 0;
            const Rect r = selector_.itemRect(code);
            PopupRequest request;
            request.items = list;
            request.checked = value;
            request.x = r.left;
            request.y = r.bottom + 1;
            // The item's rectangle is kept in dropDownOwner_ while the menu is open and is cleared
            // once a choice is made.
            dropDownOwner_ = r;
            const int chosen = popupMenu(request);
            if (chosen >= 0) dropDownOwner_ = Rect::none();
            // Cancelling, or picking the current value, returns before any edit.
            if (chosen < 0 || chosen == value) return Everything;
            if (code == 1) {
                p.mDrums = static_cast<DrumMode>(chosen);
            } else if (code == 2) {
                p.mBass = static_cast<SectionMode>(chosen);
            } else if (code == 3) {
                p.mChords = static_cast<SectionMode>(chosen);
            } else {
                p.cym = chosen;
            }
            label = code == 1   ? "set drums mode"
                    : code == 2 ? "set bass mode"
                    : code == 3 ? "set chords mode"
                                : "cymbal type";
            break;
        }
        case 11: turn(p.oKick, "k"); break;
        case 12: turn(p.oSnare, "s"); break;
        case 13: turn(p.oHihat, "h"); break;
        case 14: turn(p.oPerc, "+"); break;
        case 31: turn(p.oA, "a"); break;
        case 32: turn(p.oB, "b"); break;
        case 33: turn(p.oC, "c"); break;
        case 20:
            p.arrangeEnabled = !p.arrangeEnabled;
            label = std::string(p.arrangeEnabled ? "enable" : "disable") + " arrange modifier";
            break;
        case 21:
            p.fillEnabled = !p.fillEnabled;
            label = std::string(p.fillEnabled ? "enable" : "disable") + " cymbal modifier";
            break;
        default: return 0;
    }
    // With a command object, the change is sent with the point's position, not its index, along
    // with the new value.
    if (commands) {
        PointEdit edit = PointEdit::Kick;
        int v = 0;
        switch (code) {
            case 1: edit = PointEdit::DrumsMode, v = static_cast<int>(p.mDrums); break;
            case 2: edit = PointEdit::BassMode, v = static_cast<int>(p.mBass); break;
            case 3: edit = PointEdit::ChordsMode, v = static_cast<int>(p.mChords); break;
            case 100: edit = PointEdit::CymbalType, v = p.cym; break;
            case 11: edit = PointEdit::Kick, v = p.oKick; break;
            case 12: edit = PointEdit::Snare, v = p.oSnare; break;
            case 13: edit = PointEdit::Hihat, v = p.oHihat; break;
            case 14: edit = PointEdit::Perc, v = p.oPerc; break;
            case 31: edit = PointEdit::LayerA, v = p.oA; break;
            case 32: edit = PointEdit::LayerB, v = p.oB; break;
            case 33: edit = PointEdit::LayerC, v = p.oC; break;
            case 20: edit = PointEdit::ArrangeModifier, v = p.arrangeEnabled; break;
            default: edit = PointEdit::CymbalModifier, v = p.fillEnabled; break;
        }
        command(CommandId::EditArrangementPoint, {p.pos, static_cast<int>(edit), static_cast<double>(v)});
        rebuildSelector();
        return Everything;
    }
    // On the direct path the edited copy replaces the point, and one history entry is recorded.
    page.replacePoint(index, p);
    record(std::string("Arrangement Point") + ": " + label);
    rebuildSelector();
    return Everything;
}

// Handles style panel codes: negative codes are panel controls, and non-negative codes index the
// styles.
unsigned MainDisplay::applyStyleCode(int code) {
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    Options& o = e.options;
    if (code == -1) return 0;
    if (code == -600) {
        command(CommandId::StyleSelectorHelp, {});
        return Everything;
    }
    // -100 and -101 page forward and back, never below 0. Sort codes map to 1–3 through -code -
    // 299, and clicking the active sort turns sorting off: -301 gives 2, or 0 if 2 was already
    // set. -400 shows every category, and -401 to -408 choose categories 1 to 8; both return to
    // the first page.
    if (code == -100) ++stylePage_;
    else if (code == -101) stylePage_ = std::max(0, stylePage_ - 1);
    else if (code == -200) core.mixerLock = !core.mixerLock;
    else if (code == -201) core.tempoLock = !core.tempoLock;
    else if (code == -500) o.showStyleDetails = !o.showStyleDetails;
    else if (code <= -300 && code >= -302) o.sortStylesBy = o.sortStylesBy == -code - 299 ? 0 : -code - 299;
    else if (code == -400) o.showStyleCategory = 0, stylePage_ = 0;
    else if (code <= -401 && code >= -408) o.showStyleCategory = -code - 400, stylePage_ = 0;
    else if (code >= 0 && code < e.styles.count()) {
        // A second click on the style just chosen only closes the panel.
        if (secondClick_) {
            closeSelector();
            return Everything;
        }
        const StyleFile& style = e.styles.headerAt(code);
        const int number = style.styleNumber;
        const std::string name = style.name;
        if (o.closeStyleSelector) {
            // The field and the panel show the choice for a moment before it is applied.
            shownStyle_ = number;
            showChoiceBeforeClosing();
            shownStyle_ = -1;
        }
        // The first argument is 1 when the click hit the item's detail part.
        if (command(CommandId::SetStyle, {selector_.hitDetail() ? 1 : 0, number, 0})) {
        } else if (e.applyStyle(number, !core.tempoLock, false, true)) {
            bool custom = false;
            // Unless the mixer is locked, a detail click applies the style's custom mix when one
            // is stored; otherwise the levels are reset. Band levels are then applied either way.
            if (!core.mixerLock) {
                custom = selector_.hitDetail() && e.customStyleMixes.apply(number, core.sessionMix);
                if (!custom) core.sessionMix.resetLevels();
                e.band.applyLevels(true);
            }
            record("Set style: " + name + (custom ? " (custom mix)" : ""));
        }
        // With the close option the panel closes after applying; otherwise it is rebuilt to show
        // the choice.
        if (o.closeStyleSelector) {
            closeSelector();
            return Everything;
        }
    } else {
        return 0;
    }
    rebuildSelector();
    return Everything;
}

// Tracks the pointer for hover highlights and returns the regions whose look changes.
unsigned MainDisplay::hover(int x, int y, bool menuVisible) {
    state_.pointerX = x;
    state_.pointerY = y;
    const int title = layout_.menuTitleAt(x, y);
    // Gives 2 for the close glyph, 1 for minimize and 0 for neither.
    const int glyph = layout_.closeGlyph.contains(x, y) ? 2 : layout_.minimizeGlyph.contains(x, y) ? 1 : 0;
    unsigned regions = 0;
    if (title != state_.hoveredMenuTitle || glyph != state_.hoveredGlyph) {
        state_.hoveredMenuTitle = title;
        state_.hoveredGlyph = glyph;
        regions |= TitleStrip;
    }
    if (!engine_) return regions;
    const int oldChord = state_.hoveredChord, oldPoint = state_.hoveredPoint;
    const bool wasInBeats = layout_.beatStrip.contains(x, y);
    // In the returned value, bits 1, 2 and 4 stand for the chord area, the sequence strip and the
    // point row.
    const int redraw = PointerGestures::trackHover(state_, layout_, geometry(), x, y, menuVisible);
    if (redraw & 1) regions |= ChordArea;
    if (redraw & 2) regions |= SequenceStrip;
    if (redraw & 4) regions |= PointRow;
    // Lit boxes and diamonds follow the pointer; the beat strip lights the beat under it.
    if (oldChord != state_.hoveredChord || wasInBeats) regions |= ChordArea;
    if (oldPoint != state_.hoveredPoint) regions |= PointRow;
    return regions;
}

// Needs an engine; merge is passed straight to the history.
void MainDisplay::record(const std::string& label, bool merge) { engine_->history.record(label, merge); }

// Tells the command object which panel is open, which chord it edits, the open point's position
// and whether the bass row shows. command() calls this before every run.
void MainDisplay::informCommands() {
    if (!commands || !engine_) return;
    const GrPage& page = engine_->core.pageOfSlot(engine_->core.shownSlot);
    commands->selectorOpen = selector_.open();
    commands->selectorChord = state_.selector == SelectorKind::Chord ? state_.selectorChord : -1;
    // Stays -1 unless the point panel is open on a valid point.
    commands->pointPanelPos =
        state_.selector == SelectorKind::Point && state_.selectorPoint >= 0 && state_.selectorPoint < page.pointCount()
            ? page.pointRef(state_.selectorPoint).pos
            : -1;
    commands->bassSelectorShown = bassRow_;
}

// Returns false only when no command object is attached, so callers fall back to editing the
// engine. true means the command ran, whatever it did.
bool MainDisplay::command(CommandId id, const CommandArgs& args) {
    if (!commands) return false;
    informCommands();
    commands->run(id, args);
    followCommands();
    return true;
}

void MainDisplay::applyPick(const PressOutcome& out) {
    GrCore& core = engine_->core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    if (out.deselectAll) page.deselectAll();
    // A plain pick on a chord that is already selected keeps the whole selection, so a group can
    // be dragged; release narrows it later if no drag happened.
    if (out.chordPick == 1 && !page.isSelected(out.pickedChord)) {
        page.deselectAll();
        page.setSelected(out.pickedChord, true);
    } else if (out.chordPick == 2) {
        // A range pick selects everything between the anchor and the picked chord, inclusive;
        // without an anchor, the picked chord is used as the anchor. Anchor 1 and pick 4 select
        // chords 1 to 4.
        const int anchor = state_.anchorChord >= 0 ? state_.anchorChord : out.pickedChord;
        page.deselectAll();
        for (int i = std::min(anchor, out.pickedChord); i <= std::max(anchor, out.pickedChord); ++i)
            page.setSelected(i, true);
    }
}

// Runs hover first so the pointer state is current, then lets the gesture rules decide the
// outcome. regions collects what to repaint, and the outcome is returned to the caller.
PressOutcome MainDisplay::press(int x, int y, int button, int modifier, bool menuVisible, unsigned& regions) {
    regions |= hover(x, y, menuVisible);
    if (!engine_) {
        // Without a session only the title strip answers.
        PressOutcome out;
        const int title = layout_.menuTitleAt(x, y);
        // A visible menu is closed by any press before anything else is checked.
        if (menuVisible) out.intent = PressIntent::MenuClosed;
        else if (button == 1 && title >= 0) out.intent = PressIntent::OpenMenu, out.index = title;
        else if (button == 1 && layout_.closeGlyph.contains(x, y)) out.intent = PressIntent::Quit;
        else if (button == 1 && layout_.minimizeGlyph.contains(x, y)) out.intent = PressIntent::Minimize;
        else if (button == 1 && layout_.dragArea.contains(x, y)) out.intent = PressIntent::WindowDrag;
        return out;
    }
    Grooveloom& e = *engine_;
    const GrCore& core = e.core;
    const PageGeometry g = geometry();
    PressInput in;
    in.x = x;
    in.y = y;
    in.button = button;
    in.modifier = modifier;
    in.menuVisible = menuVisible;
    in.playing = e.transport.running();
    in.slotCount = core.pageSequence.count();
    in.currentSlot = core.shownSlot;
    in.loopHelpShown = e.options.loopHintShown;
    in.visualizerShown = e.options.visualizeNotes;
    in.visualizer = visualizerRegion_;
    in.barsBeforeSlot = barsBeforeShownSlot();
    in.lastBarOfPage = lastBarOfShownPage();
    in.nowMs = clock_.nowMs();
    in.chordClipboardCount = e.pageClipboard.page.chordCount();
    // The press rules read and update state_, using the snapshot gathered in `in`.
    const PressOutcome out = PointerGestures::press(state_, layout_, g, in);
    // A press that only closed a menu does nothing more.
    if (out.intent == PressIntent::MenuClosed) return out;
    if (out.closeSelector) {
        closeSelector();
        regions |= Everything;
    }
    // Clicks inside the panel go to selectorClick and nowhere else.
    if (out.intent == PressIntent::SelectorClick) {
        regions |= selectorClick(x, y, button);
        return out;
    }
    if (out.deselectAll || out.chordPick != 0) {
        applyPick(out);
        regions |= ChordArea;
    }
    if (out.toBottomPanel) {
        // The widget set takes its press first and the rules go on after it.
        syncBottomPanel();
        // Zeroed around the widget call so that only this press's actions are counted.
        bottomRegions_ = 0;
        if (bottom_.pointerDown(x, y, button)) regions |= BottomPanel;
        regions |= bottomRegions_;
        bottomRegions_ = 0;
    }
    if (out.pressedPoint >= 0) {
        // The command object is given the pressed point's position.
        if (commands) commands->lastPressedPoint = core.pageOfSlot(core.shownSlot).pointRef(out.pressedPoint).pos;
        regions |= PointRow;
    }
    regions |= applyIntent(out);
    return out;
}

// Carries out the press intent and returns the regions to repaint. Like the other handlers, it
// tries command() before editing directly.
unsigned MainDisplay::applyIntent(const PressOutcome& out) {
    Grooveloom& e = *engine_;
    GrCore& core = e.core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    switch (out.intent) {
        case PressIntent::PlayFromBeat:
            // A running transport is stopped first; playback then starts from the clicked beat.
            if (e.transport.running()) e.transport.togglePlayback();
            e.transport.playFromClickedBeat(out.index);
            return Everything;
        case PressIntent::PlayButton:
            if (!command(CommandId::PlayOrStop, {})) e.transport.playFromActualPage();
            return Everything;
        case PressIntent::ToggleBars:
            if (!command(CommandId::ToggleBars, {})) page.toggleZoom();
            return ChordArea;
        case PressIntent::NextRepeatMode:
            if (!command(CommandId::CycleRepeatMode, {})) {
                core.loopMode = nextLoopMode(core.loopMode);
                record("Select repeat mode", true);
            }
            return SessionPanel;
        case PressIntent::NextPrecountMode:
            // Precount mode cycles through 0, 1 and 2.
            if (!command(CommandId::CyclePrecountMode, {})) e.options.precountMode = (e.options.precountMode + 1) % 3;
            return SessionPanel;
        case PressIntent::CycleVisualizer:
            // Changed directly, with no command and no history entry.
            e.options.visualizeMode = nextVisualizerKind(e.options.visualizeMode);
            return SessionPanel;
        case PressIntent::SelectSlot:
            if (!command(CommandId::SelectSlot, {out.index, 0, 0})) {
                core.shownSlot = out.index;
                e.transport.locate(core.slotStart(out.index), false);
            }
            return Everything;
        case PressIntent::LoopDrag:
            // The loop starts as the single pressed bar. drag widens it around the anchor, and
            // release commits it.
            core.loopStart = core.loopEnd = out.index;
            core.loopRegionActive = true;
            state_.loopDragging = true;
            state_.loopAnchorBar = out.index;
            return ChordArea;
        case PressIntent::OpenStyleSelector: openSelector(SelectorKind::Style); return Everything;
        case PressIntent::OpenTempoSelector: openSelector(SelectorKind::Tempo); return Everything;
        case PressIntent::OpenKeySelector: openSelector(SelectorKind::KeyShift); return Everything;
        case PressIntent::OpenChordSelector:
            openSelector(SelectorKind::Chord, out.index);
            if (out.audition && !e.transport.running())
                e.chordPreview.audition(page.chordRef(out.index), false, true, false, 0);
            return Everything;
        case PressIntent::AuditionChord:
            if (!e.transport.running()) e.chordPreview.audition(page.chordRef(out.index), false, true, false, 0);
            return 0;
        case PressIntent::OpenPageSelector: openSelector(SelectorKind::Page, out.index); return Everything;
        case PressIntent::OpenSession: command(CommandId::OpenSession, {}); return Everything;
        case PressIntent::OpenLink: command(CommandId::OpenSessionLink, {out.index, 0, 0}); return Everything;
        case PressIntent::ReferenceTones: command(CommandId::ReferenceTones, {}); return Everything;
        case PressIntent::OpenPointPanel: openSelector(SelectorKind::Point, out.index); return Everything;
        case PressIntent::AddChord: {
            const int chords = page.chordCount();
            if (command(CommandId::AddChord, {})) {
                // Opens the new chord only if the command really added one.
                if (page.chordCount() > chords) openSelector(SelectorKind::Chord, page.chordCount() - 1);
                return Everything;
            }
            const int bars = PageGeometry::shownBars(page);
            // Free ticks are counted at 48 per bar. 8 bars give 384, so a page holding 360 leaves
            // 24, and the new chord, a copy of the last one, is cut to at most 24.
            const int free = bars * 48 - page.totalLength();
            if (free < 1) return 0;
            // An empty page adds a default chord.
            GrChord chord = page.chordCount() > 0 ? page.chordAt(page.chordCount() - 1) : GrChord();
            chord.selected = false;
            chord.len = std::min(chord.len, free);
            page.deselectAll();
            page.addChord(chord);
            record("Add chord");
            openSelector(SelectorKind::Chord, page.chordCount() - 1);
            return Everything;
        }
        case PressIntent::AddSlot: {
            // No slot is added once PointerGestures::maxSlots is reached.
            if (core.pageSequence.count() >= PointerGestures::maxSlots) return 0;
            if (!command(CommandId::AddPageToSequence, {})) {
                // The new slot repeats the last slot's page and becomes the shown slot.
                core.pageSequence.add(core.pageSequence.get(core.pageSequence.count() - 1));
                core.shownSlot = core.pageSequence.count() - 1;
                record(std::string("Add ") + "page" + " to sequence");
            }
            openSelector(SelectorKind::Page, core.shownSlot);
            return Everything;
        }
        case PressIntent::AddPoint:
            // The point panel opens on the index of the point found at that position.
            if (command(CommandId::AddArrangementPoint, {out.index, 0, 0})) {
                openSelector(SelectorKind::Point, page.findPoint(out.index));
                return Everything;
            }
            openSelector(SelectorKind::Point, page.addPoint(out.index));
            record(std::string("Add ") + "arrangement point");
            return Everything;
        case PressIntent::TempoPlus:
        case PressIntent::TempoMinus:
            if (!command(out.intent == PressIntent::TempoPlus ? CommandId::TempoUp : CommandId::TempoDown, {})) {
                core.setTempo(core.tempo() + (out.intent == PressIntent::TempoPlus ? 1 : -1));
                record("+/- tempo: " + std::to_string(core.tempo()) + " BPM", true);
            }
            return Fields | BottomPanel | TimeDisplay;
        case PressIntent::KeyPlus:
        case PressIntent::KeyMinus: {
            const int step = out.intent == PressIntent::KeyPlus ? 1 : -1;
            if (command(step > 0 ? CommandId::KeyShiftUp : CommandId::KeyShiftDown, {})) return Everything;
            for (GrPage& p : core.pages) p.transposeChords(step, false);
            // Wraps into 0–11, so key 0 minus 1 gives 11.
            core.key = ((core.key + step) % 12 + 12) % 12;
            record("+/- key shift", true);
            return Everything;
        }
        case PressIntent::ChordMenu:
        case PressIntent::PointMenu:
        case PressIntent::NewPointMenu:
        case PressIntent::LoopMenu:
        case PressIntent::LoopHelp:
        case PressIntent::PageMenu:
        case PressIntent::SlotMenu:
        case PressIntent::PasteMenu:
        // contextMenu handles every menu intent.
        case PressIntent::TransposingMenu: return contextMenu(out);
        default: return 0;
    }
}

// Handles pointer motion while a button is held and returns the regions to repaint. The first
// active gesture wins, in this order: bottom widget, chord resize, chord drag, point drag, loop
// drag.
unsigned MainDisplay::drag(int x, int y, int modifier) {
    (void)modifier;
    unsigned regions = hover(x, y, false);
    if (!engine_) return regions;
    if (bottom_.holding()) {
        bottomRegions_ = 0;
        bottom_.pointerMove(x, y);
        regions |= bottomRegions_;
        bottomRegions_ = 0;
        return regions;
    }
    GrCore& core = engine_->core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    const PageGeometry g = geometry();
    if (state_.resizeChord >= 0 && state_.resizeChord < page.chordCount()) {
        const int chord = state_.resizeChord;
        // A resize is accepted only if the length changes and the page total stays within
        // GrPage::maxTicks.
        const int len = g.resizeLength(x, page, chord);
        const int old = page.chordLength(chord);
        if (len != old && page.totalLength() - old + len <= GrPage::maxTicks &&
            command(CommandId::ResizeChord, {chord, len, 0})) {
            regions |= ChordArea | TimeDisplay;
        } else if (len != old && page.totalLength() - old + len <= GrPage::maxTicks) {
            GrChord c = page.chordAt(chord);
            c.len = len;
            page.replaceChord(chord, c);
            record("Resize chord");
            regions |= ChordArea | TimeDisplay;
        }
    } else if (state_.chordPressed) {
        // The drag starts only once startsDrag accepts the distance from the press x; until then
        // the drop index is not updated.
        if (!state_.chordDragging && PointerGestures::startsDrag(state_.pressX, x)) state_.chordDragging = true;
        if (state_.chordDragging) {
            const int drop = g.dropIndexAt(x, page);
            if (drop != state_.dropIndex) {
                state_.dropIndex = drop;
                regions |= ChordArea;
            }
        }
    } else if (state_.pressedPoint >= 0) {
        // The first move turns a pressed point into a drag. The target is read from the hover
        // state at release.
        if (!state_.pointDragging) {
            state_.pointDragging = true;
            state_.dragSourcePoint = state_.pressedPoint;
        }
        regions |= PointRow | ChordArea;
    } else if (state_.loopDragging) {
        // The bar under the pointer, limited to the shown page, plus the bars before it gives a
        // bar counted over the whole song.
        const int bar = g.barAt(x, lastBarOfShownPage()) + barsBeforeShownSlot();
        // Ordered around the anchor, so dragging left works: anchor 5 and bar 2 give a loop from 2
        // to 5.
        const int start = std::min(state_.loopAnchorBar, bar), end = std::max(state_.loopAnchorBar, bar);
        if (start != core.loopStart || end != core.loopEnd) {
            core.loopStart = start;
            core.loopEnd = end;
            regions |= ChordArea;
        }
    }
    return regions;
}

// Finishes the current gesture, commits drops and loop edits, and then clears every gesture field
// in state_.
unsigned MainDisplay::release(int x, int y, int button, int modifier) {
    unsigned regions = 0;
    if (!engine_) return regions;
    // Unlike drag, a held widget does not end the handling here; the rest of the release still
    // runs.
    if (bottom_.holding()) {
        bottomRegions_ = 0;
        if (bottom_.pointerUp(x, y, button)) regions |= BottomPanel;
        regions |= bottomRegions_;
        bottomRegions_ = 0;
    }
    GrCore& core = engine_->core;
    GrPage& page = core.pageOfSlot(core.shownSlot);
    const int chord = geometry().chordAt(x, y);
    const bool dragging = state_.chordDragging || state_.pointDragging || state_.resizeChord >= 0;
    const bool noneOpen = state_.selector == SelectorKind::None;
    // A plain click on one of several selected chords, with no drag and no panel open, narrows the
    // selection to that chord.
    if (button == 1 && modifier == 0 && chord >= 0 && !dragging && noneOpen && page.isSelected(chord) &&
        page.selectedCount() > 1) {
        page.deselectAll();
        page.setSelected(chord, true);
        regions |= ChordArea;
    }
    // Modifier 1 toggles the clicked chord's selection.
    if (button == 1 && modifier == 1 && chord >= 0 && !dragging && noneOpen) {
        page.setSelected(chord, !page.isSelected(chord));
        regions |= ChordArea;
    }
    if (state_.resizeChord >= 0) regions |= ChordArea;
    if (state_.chordDragging && state_.dropIndex >= 0 &&
        command(state_.copyOnDrop ? CommandId::CopyChordsTo : CommandId::MoveChords, {state_.dropIndex, 0, 0})) {
        regions |= ChordArea | TimeDisplay;
    } else if (state_.chordDragging && state_.dropIndex >= 0) {
        const int count = page.selectedCount();
        const GrPage before = page;
        // On the direct path, page.paste moves or copies the selected chords to the drop index,
        // after the clipboard is given the page's three-four flag.
        engine_->pageClipboard.threeFour = core.isThreeFour();
        page.paste(state_.dropIndex, true, !state_.copyOnDrop, engine_->pageClipboard, core.isThreeFour(),
                   ConfirmRequest{});
        // Recorded only if the page changed; two or more chords give a plural label.
        if (!(page == before)) {
            record(std::string(state_.copyOnDrop ? "Copy chord" : "Move chord") + (count >= 2 ? "s" : ""));
            regions |= TimeDisplay;
        }
        regions |= ChordArea;
    }
    if (state_.pointDragging && state_.dragSourcePoint >= 0 && state_.dragSourcePoint < page.pointCount()) {
        // The drop target is the position under the pointer, as tracked by hover.
        const int target = state_.hoveredPosition;
        GrAPoint point = page.pointAt(state_.dragSourcePoint);
        // Modifier 1 or copyOnDrop copies the point instead of moving it.
        const bool copy = modifier == 1 || state_.copyOnDrop;
        const bool panelOpen = state_.selector == SelectorKind::Point;
        if (target >= 0 && target != point.pos &&
            command(copy ? CommandId::CopyArrangementPointTo : CommandId::MoveArrangementPoint,
                    {point.pos, target, 0})) {
            // An open point panel follows the point to its new position.
            if (panelOpen) openSelector(SelectorKind::Point, page.findPoint(target));
        } else if (target >= 0 && target != point.pos && !commands) {
            // A point already at the target is replaced, and a move also removes the source point.
            const int existing = page.findPoint(target);
            if (existing >= 0) page.removePoint(existing);
            if (!copy) page.removePoint(page.findPoint(point.pos));
            point.pos = target;
            page.replacePoint(page.addPoint(target), point);
            record(std::string(copy ? "Copy" : "Move") + (existing >= 0 ? " (overwrite) " : " ") + "arrangement point");
        }
        regions |= ChordArea;
    }
    if (state_.loopDragging) {
        // The loop region is committed once, at release, either as a command or as a history
        // entry.
        if (!command(CommandId::SetLoopRegion, {core.loopStart, core.loopEnd, 0})) record("Set loop region");
        regions |= ChordArea;
    }
    if (state_.playPressed) regions |= BottomPanel;
    // Every gesture field is reset, whichever gesture ended.
    state_.resizeChord = -1;
    state_.chordPressed = state_.chordDragging = false;
    state_.dropIndex = -1;
    state_.copyOnDrop = false;
    state_.pressedPoint = -1;
    state_.pointDragging = false;
    state_.dragSourcePoint = -1;
    state_.loopDragging = false;
    state_.playPressed = false;
    return regions;
}

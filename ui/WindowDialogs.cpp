/*
 * Builds the program's modal dialogs on one shared TFdialog and reuses a few owned controls (line
 * editor, multi-line editor, list box) across them. Each entry method calls setUp, adds widgets
 * bound directly to fields of app_.options or app_.core, installs callbacks, then blocks in
 * dialog_.show. Settings dialogs first take a Snapshot and apply each change live through
 * onVariable_ or a Box's choose callback, often recording a history entry; a negative show result
 * restores the snapshot and rewinds the history to its mark. Value boxes live in boxes_, indexed
 * by slot, and point at the dialog's ValueBox widgets, so setUp and showSettings clear them
 * between dialogs.
 */
#include "ui/WindowDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "app/Grooveloom.h"
#include "app/HotKeys.h"
#include "app/WebPages.h"
#include "playback/Lmidi.h"
#include "ui/LoopHelpAnimation.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TextEdit.h"

namespace {

// Left offset in pixels for most widgets and lists in every dialog.
constexpr int margin = 25;

// Copies each C string into a new std::string entry, keeping the given order.
Llist<std::string> listOf(std::initializer_list<const char*> texts) {
    Llist<std::string> out;
    for (const char* t : texts) out.add(t);
    return out;
}

// Strips the single leading '-' that menuItems puts on an entry that starts a group, e.g. "-2
// bars" becomes "2 bars"; an empty string is returned unchanged.
std::string withoutDash(const std::string& s) { return !s.empty() && s[0] == '-' ? s.substr(1) : s; }

std::string onOff(bool on) { return on ? "on" : "off"; }

// Only positive values get a '+': 3 gives "+3", 0 gives "0", -2 keeps its own sign as "-2".
std::string signedText(int v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

}  // namespace

// text_ refers to the caller's TextServices, or to the object's own localText_ when null, so the
// editors below always get a service. The child windows and shared controls are created once here
// and reused by every dialog.
WindowDialogs::WindowDialogs(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts,
                             const MillisecondClock& clock, TextServices* text)
    : app_(app),
      windows_(windows),
      fonts_(fonts),
      clock_(clock),
      text_(text ? *text : static_cast<TextServices&>(localText_)),
      dialog_(windows, fonts, app.loop, clock) {
    mixer_ = std::make_unique<TFmixer>(app, windows, fonts, clock);
    programmer_ = std::make_unique<TFprogrammer>(app.programmer, &windows, fonts);
    notes_ = std::make_unique<TFnotes>(app, windows, fonts, clock, text_);
    lineEdit_ = std::make_unique<TextEdit>(fonts_, text_, false);
    multiEdit_ = std::make_unique<TextEdit>(fonts_, text_, true);
    list_ = std::make_unique<ListBox>(fonts_, clock_);
    dialog_.applicationTitle = "Grooveloom";
}

// Sends note-offs for a test chord that may still be sounding, so no note is left hanging on the
// output.
WindowDialogs::~WindowDialogs() { endTestChord(); }

// The silver theme follows the whiteModel option; every other dialog uses the dark one.
Theme WindowDialogs::theme() const { return app_.options.whiteModel ? Theme::silver() : Theme::dark(); }

// Drops boxes_ and onVariable_ first, because both refer to widgets and locals of the previous
// dialog. The About dialog always gets the light theme.
void WindowDialogs::setUp(int width, int height, const std::string& title, int kind) {
    boxes_.clear();
    onVariable_ = nullptr;
    dialog_.setTheme(kind == TFdialog::kindAbout ? Theme::light() : theme());
    dialog_.setUp(width, height, title, kind);
    // The dialog reports which ValueBox was clicked; the matching Box gives its items and current
    // index.
    dialog_.chooseValue = [this](ValueBox& box, const Rect& screen) {
        for (Box& b : boxes_) {
            if (b.box != &box) continue;
            const Llist<std::string> items = b.items();
            int chosen = -1;
            // An external chooser, when set, picks from a list near the clicked box.
            if (chooseFromList) {
                chosen = chooseFromList(items, b.current(), screen);
            } else if (items.count() > 0) {
                // Without a chooser the box cycles: with 3 items and current 2, (2+1)%3 gives 0; a
                // current of -1 (no match) gives item 0.
                chosen = (std::max(b.current(), -1) + 1) % items.count();
            }
            // Out-of-range results, such as -1 from a dismissed chooser, change nothing.
            if (chosen >= 0 && chosen < items.count()) chooseValue(b.slot, chosen);
            return;
        }
    };
    // Handlers receive the address of the changed variable and compare it with field addresses.
    dialog_.onChange = [this](const void* v) {
        if (onVariable_) onVariable_(v);
    };
    dialog_.openLink = [this](const std::string& link) {
        if (openLink) openLink(link);
    };
}

// Any change in the dialog redraws the main window, whichever variable it was.
void WindowDialogs::redrawMainOnChange() {
    onVariable_ = [this](const void*) {
        if (redrawMain) redrawMain();
    };
}

// Copies all options plus the core fields that the Play menu dialogs edit, and holds a mark of the
// history position so restore can drop later entries.
WindowDialogs::Snapshot WindowDialogs::take() const {
    const GrCore& c = app_.core;
    Snapshot s{app_.options, HeldMark(app_.history)};
    s.fadeOutMode = c.fadeOutMode;
    s.autoCymbal = c.autoCymbal;
    s.cymbalOnPageStart = c.cymbalOnPageStart;
    s.rewindStyleInLoops = c.rewindStyleInLoops;
    s.restartStyleOnPageChange = c.restartStyleOnPageChange;
    s.autoCymbal_nthBar = c.autoCymbal_nthBar;
    s.rootlessVoicing = c.rootlessVoicing;
    s.rootlessVoicing_slashChords = c.rootlessVoicing_slashChords;
    s.drop2Voicing = c.drop2Voicing;
    s.defaultVoiceLeadingOffset = c.defaultVoiceLeadingOffset;
    return s;
}

void WindowDialogs::restore(const Snapshot& s) {
    // Assigns only the OptionValues part of the options, so whatever else Options holds stays as
    // it is.
    static_cast<OptionValues&>(app_.options) = s.options;
    GrCore& c = app_.core;
    // Computed before the fields are overwritten, since it compares current against saved values;
    // voicing is refreshed only when one of these three flags actually differs.
    const bool voicing = c.rootlessVoicing != s.rootlessVoicing ||
                         c.rootlessVoicing_slashChords != s.rootlessVoicing_slashChords ||
                         c.drop2Voicing != s.drop2Voicing;
    c.fadeOutMode = s.fadeOutMode;
    c.autoCymbal = s.autoCymbal;
    c.cymbalOnPageStart = s.cymbalOnPageStart;
    c.rewindStyleInLoops = s.rewindStyleInLoops;
    c.restartStyleOnPageChange = s.restartStyleOnPageChange;
    c.autoCymbal_nthBar = s.autoCymbal_nthBar;
    c.rootlessVoicing = s.rootlessVoicing;
    c.rootlessVoicing_slashChords = s.rootlessVoicing_slashChords;
    c.drop2Voicing = s.drop2Voicing;
    c.defaultVoiceLeadingOffset = s.defaultVoiceLeadingOffset;
    if (voicing) app_.band.refreshVoicing();
    // The entries recorded while the dialog was open go too; the music plays on.
    app_.history.rewind(s.history.mark);
    // Master tuning is sent again because the Reference Tones dialog may have changed it live.
    app_.midi.masterTuning(app_.options.masterTune_cents, app_.options.masterTune_semitones);
    if (redrawMain) redrawMain();
}

// Runs a settings dialog; a negative result (the dialog closed without a button, as closeDialog
// does with -1) restores the snapshot. boxes_ is cleared afterwards so no pointer to a gone
// ValueBox is kept.
int WindowDialogs::showSettings(const Snapshot& s, const std::string& b1, const std::string& b2,
                                const std::string& b3) {
    const int result = dialog_.show(b1, b2, b3);
    if (result < 0) restore(s);
    boxes_.clear();
    return result;
}

// Marks each entry that starts a group with a leading '-', e.g. a group-starting "Off" becomes
// "-Off".
Llist<std::string> WindowDialogs::menuItems(const OptionChoices& choices) {
    Llist<std::string> items;
    for (int i = 0; i < choices.count(); ++i) items.add((choices.get(i).startsGroup ? "-" : "") + choices.get(i).text);
    return items;
}

// The slot is the Box's index in boxes_, which chooseValue and valueText look up. The returned
// reference holds only until the next addBox, since push_back may move the elements.
WindowDialogs::Box& WindowDialogs::addBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                                          std::function<Llist<std::string>()> items, std::function<int()> current,
                                          std::function<void(int)> choose, std::function<std::string()> text) {
    const int slot = static_cast<int>(boxes_.size());
    // Default text is the current item without its group dash, or empty when the current index is
    // outside the list.
    if (!text) {
        text = [items, current] {
            const Llist<std::string> list = items();
            const int i = current();
            return i >= 0 && i < list.count() ? withoutDash(list.get(i)) : std::string();
        };
    }
    // The box shows the text at creation; refreshBoxes updates it later.
    ValueBox& vb = dialog_.addValueBox(x, y, labelWidth, boxWidth, caption, text(), slot);
    boxes_.push_back(Box{slot, &vb, std::move(items), std::move(current), std::move(choose), std::move(text)});
    return boxes_.back();
}

// Captures pointers to the choice list and the field, so both must outlive the dialog. Choosing
// stores the entry's value, not its index, and reports the field through onVariable_ like a check
// box would.
WindowDialogs::Box& WindowDialogs::addChoiceBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                                                const OptionChoices& choices, int* field) {
    const OptionChoices* list = &choices;
    return addBox(
        x, y, labelWidth, boxWidth, caption, [list] { return menuItems(*list); },
        [list, field] { return Options::choiceIndex(*list, *field); },
        [this, list, field](int i) {
            *field = list->get(i).value;
            onVariable_ ? onVariable_(field) : void();
        },
        [list, field] { return Options::choiceText(*list, *field); });
}

// Both slot and index are bounds-checked; afterwards every box is refreshed, because one choice
// can change another box's text (cents and Freq in Reference Tones).
void WindowDialogs::chooseValue(int slot, int index) {
    if (slot < 0 || slot >= static_cast<int>(boxes_.size())) return;
    Box& b = boxes_[static_cast<std::size_t>(slot)];
    if (index < 0 || index >= b.items().count()) return;
    b.choose(index);
    refreshBoxes();
}

// Text shown in a box, or empty for an unknown slot.
std::string WindowDialogs::valueText(int slot) const {
    return slot >= 0 && slot < static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(slot)].box->value()
                                                               : std::string();
}

void WindowDialogs::refreshBoxes() {
    for (Box& b : boxes_) b.box->setValue(b.text());
}

// Adds a history entry with the given merge flag and redraws the main window.
void WindowDialogs::record(const std::string& label, bool merge) {
    app_.history.record(label, merge);
    if (redrawMain) redrawMain();
}

// Closing with -1 counts as cancel in the settings dialogs, which then restore their snapshot.
void WindowDialogs::closeDialog() {
    if (dialog_.visible()) dialog_.close(-1);
}

// --- Play menu ----------------------------------------------------------------------------------------

std::string WindowDialogs::fadeOutText(int mode) {
    if (mode == 0) return "Off";
    if (mode == GrCore::fadeFromLastPoint) return "From last arrangement point";
    if (mode > 0) return std::to_string(mode) + " sec";
    const int bars = -mode;
    return std::to_string(bars) + " bar" + (bars >= 2 ? "s" : "");
}

// Parses an entry back into a mode: "-8 bars" loses its dash, 8 is read before the space and the
// "bar" unit makes it -8; "10 sec" gives 10. Text without a space or with any other unit gives 0.
int WindowDialogs::fadeOutValueOf(const std::string& entry) {
    const std::string text = withoutDash(entry);
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return 0;  // "Off"
    const int n = std::atoi(text.substr(0, space).c_str());
    const std::string unit = text.substr(space + 1);
    if (unit.rfind("bar", 0) == 0) return -n;
    if (unit.rfind("sec", 0) == 0) return n;
    return 0;
}

// Fade out time is chosen from the core's own choice list; each entry is parsed to find the one
// matching the current mode.
void WindowDialogs::fadeOut() {
    const Snapshot s = take();
    setUp(297, 160, "Fade Out", 9);
    GrCore& core = app_.core;
    addBox(
        margin, 50, 70, 160, "Fade out time", [&core] { return core.fadeOutChoices; },
        [&core] {
            for (int i = 0; i < core.fadeOutChoices.count(); ++i)
                if (fadeOutValueOf(core.fadeOutChoices.get(i)) == core.fadeOutMode) return i;
            // No matching entry leaves the box at -1, and its text then comes from fadeOutText.
            return -1;
        },
        [this, &core](int i) {
            const std::string entry = withoutDash(core.fadeOutChoices.get(i));
            // The mode is parsed from the chosen entry, and the history label uses the entry's
            // text.
            core.fadeOutMode = fadeOutValueOf(entry);
            record("Fade out: " + entry, false);
        },
        [&core] { return fadeOutText(core.fadeOutMode); });
    showSettings(s, "OK");
}

// Auto cymbal and style restart options, each applied to the core at once and recorded in the
// history.
void WindowDialogs::accompaniment() {
    const Snapshot s = take();
    setUp(400, 264, "Accompaniment", 10);
    GrCore& core = app_.core;
    dialog_.addText(margin, 50, "^Auto cymbal", -1, -1, 350);
    dialog_.addCheck(margin, 80, "Every n-th bar", &core.autoCymbal);
    addBox(
        200, 80, 0, 170, "", [&core] { return core.cymbalChoices; },
        [&core] {
            for (int i = 0; i < core.cymbalChoices.count(); ++i)
                if (GrCore::cymbalIntervalOfChoice(i) == core.autoCymbal_nthBar) return i;
            // An interval matching no choice selects the first entry instead of none.
            return 0;
        },
        [this, &core](int i) {
            core.autoCymbal_nthBar = GrCore::cymbalIntervalOfChoice(i);
            record("Auto cymbal every n-th bar: " + withoutDash(core.cymbalChoices.get(i)), true);
        },
        [this, &core] {
            // A non-zero interval shows its number; 0 shows the style's own interval, e.g.
            // "Style's default: 4", or "off" when the style has none.
            if (core.autoCymbal_nthBar != 0) return std::to_string(core.autoCymbal_nthBar);
            const int own = app_.styles.currentStyle().autoCymbal_nthBar;
            return "Style's default: " + (own > 0 ? std::to_string(own) : std::string("off"));
        });
    dialog_.addCheck(margin, 110, "On page start", &core.cymbalOnPageStart);
    dialog_.addCheck(margin, 150, "Restart music style on page change", &core.restartStyleOnPageChange);
    dialog_.addCheck(margin, 180, "Repeat music style segment in loops", &core.rewindStyleInLoops);
    dialog_.addHelpGlyph(370, 184,
                         {"If enabled, the accompaniment pattern will be synchronized to the song position "
                          "whenever a loop restarts (similarly to a CD player).",
                          "If disabled (default), the accompaniment pattern will loop independently (i.e. it will "
                          "play its full length pattern regardless of the",
                          "loop length), which usually sounds more natural when the loop is not a multiple of the "
                          "pattern length.",
                          "This setting has no effect on the page sequence outside loops."});
    // Each check box is told apart by its field's address and gets its own history label with "on"
    // or "off".
    onVariable_ = [this, &core](const void* v) {
        if (v == &core.autoCymbal) record("Auto cymbal every n-th bar: " + onOff(core.autoCymbal), true);
        if (v == &core.cymbalOnPageStart) record("Auto cymbal on page start: " + onOff(core.cymbalOnPageStart), true);
        if (v == &core.restartStyleOnPageChange)
            record("Restart music style on page change: " + onOff(core.restartStyleOnPageChange), true);
        if (v == &core.rewindStyleInLoops)
            record("Repeat music style segment in loops: " + onOff(core.rewindStyleInLoops), true);
    };
    showSettings(s, "OK");
}

void WindowDialogs::chordVoicing() {
    const Snapshot s = take();
    setUp(420, 294, "Chord Voicing", 11);
    GrCore& core = app_.core;
    dialog_.addCheck(margin, 50, "Use rootless voicing for chords defined by more than 4 notes", &core.rootlessVoicing);
    dialog_.addCheck(68, 80, "Even for slash chords", &core.rootlessVoicing_slashChords);
    dialog_.addCheck(margin, 120, "Open harmony (drop 2 voicing + raised voice leading)", &core.drop2Voicing);
    // Thirteen entries from "-6" to "+6"; the index is the offset plus 6, clamped so an offset of
    // 9 shows as index 12 ("+6"), and choosing index 0 stores -6.
    addBox(
        margin, 160, 240, 60, "Default voice leading - semitone shift",
        [] {
            Llist<std::string> items;
            for (int v = -6; v <= 6; ++v) items.add(signedText(v));
            return items;
        },
        [&core] { return std::clamp(core.defaultVoiceLeadingOffset, -6, 6) + 6; },
        [this, &core](int i) {
            core.defaultVoiceLeadingOffset = i - 6;
            app_.band.refreshVoicing();
            record("Chord voicing options", true);
        });
    ScButton& setDefault = dialog_.addPushButton(margin, 200, 104, "Set As Default");
    dialog_.addHelpGlyph(390, 32,
                         {"Grooveloom uses 4 note voicings for all chords (except for power chords). This means "
                          "that if a chord is defined by",
                          "more than 4 notes, some notes have to be omitted. With rootless voicing the root is left "
                          "out of the chord voicing",
                          "(the bass plays it anyway), so that the characteristic notes of the chord can be kept.",
                          "Without rootless voicing the fifth and then other notes are left out instead.",
                          "By default rootless voicing is enabled."});
    // Only the Set As Default button is handled; without askYesNo the answer counts as no and
    // nothing is stored.
    dialog_.onButton = [this, &core, &setDefault](ScButton& b) {
        if (&b != &setDefault) return;
        const bool yes = askYesNo ? askYesNo({"Use the current chord voicing settings as the default settings for "
                                              "new sessions?"})
                                  : false;
        if (!yes) return;
        // Copies the session's voicing values, including the no-bass flag that has no check here,
        // into the option defaults.
        Options& o = app_.options;
        o.default_rootlessVoicing = core.rootlessVoicing;
        o.default_rootlessVoicing_slashChords = core.rootlessVoicing_slashChords;
        o.default_rootlessVoicing_noBass = core.rootlessVoicing_noBass;
        o.default_drop2Voicing = core.drop2Voicing;
        o.default_defaultVoiceLeadingOffset = core.defaultVoiceLeadingOffset;
    };
    // Every check box change rebuilds the voicing and records one history label.
    onVariable_ = [this](const void*) {
        app_.band.refreshVoicing();
        record("Chord voicing options", true);
    };
    showSettings(s, "OK");
}

// --- Options menu ---------------------------------------------------------------------------------------

void WindowDialogs::precount() {
    // Three choice boxes and a volume fader, all bound straight to options; cancel restores them
    // from the snapshot.
    const Snapshot s = take();
    setUp(310, 240, "Precount", 12);
    Options& o = app_.options;
    addChoiceBox(margin, 50, 36, 80, "Mode", o.precountModeChoices, &o.precountMode);
    addChoiceBox(margin, 80, 36, 80, "Sound", o.precountSoundChoices, &o.precountSound);
    addChoiceBox(margin, 110, 36, 80, "Wait", o.precountWaitChoices, &o.precountWait);
    dialog_.addFader(200, 40, 50, "Volume", &o.precountVolume);
    showSettings(s, "OK");
}

// Redraws the main window on every change, and once more after the dialog closes either way.
void WindowDialogs::visualTranspose() {
    const Snapshot s = take();
    setUp(477, 205, "Visual Transpose", 14);
    Options& o = app_.options;
    addChoiceBox(margin, 50, 220, 200, "Show chords for transposing instrument", o.visualTransposeChoices,
                 &o.visualTranspose);
    dialog_.addCheck(margin, 90, "Transposing instrument selector on main display", &o.visualTranspose_selector);
    redrawMainOnChange();
    showSettings(s, "OK");
    if (redrawMain) redrawMain();
}

// Mode and sound are stored as choice values in the options; the volume fader is bound to its own
// field.
void WindowDialogs::chordAudition() {
    const Snapshot s = take();
    setUp(430, 240, "Chord Audition", 15);
    Options& o = app_.options;
    dialog_.addText(margin, 40, "You can always Alt+click buttons in the chord selector");
    dialog_.addText(margin, 58, "or Alt+click the chord itself to hear the full chord.");
    addChoiceBox(margin, 90, 50, 100, "Mode", o.chordAuditionModeChoices, &o.chordAudition_modeIdx);
    addChoiceBox(margin, 120, 50, 100, "Sound", o.chordAuditionSoundChoices, &o.chordAudition_soundIdx);
    dialog_.addFader(260, 80, 50, "Volume", &o.chordAudition_volume);
    showSettings(s, "OK");
}

// Both notation checks change how chord names are drawn, hence the redraws.
void WindowDialogs::chordSymbols() {
    const Snapshot s = take();
    setUp(477, 190, "Chord Symbols", 16);
    Options& o = app_.options;
    dialog_.addCheck(margin, 50, "Use compact notation for the half diminished seventh chord", &o.altNotation_m7b5);
    dialog_.addCheck(margin, 80, "Use +7 to notate the augmented seventh chord (instead of 7#5)", &o.altNotation_7s5);
    redrawMainOnChange();
    showSettings(s, "OK");
    if (redrawMain) redrawMain();
}

// Keyboard and split-notes display options; each change redraws the main window.
void WindowDialogs::visualizerOptions() {
    const Snapshot s = take();
    setUp(477, 220, "Musical Note Visualizer", 18);
    Options& o = app_.options;
    dialog_.addCheck(margin, 50, "Indicate middle C on piano keyboard", &o.noteVisualizer_keyboard_showC4);
    dialog_.addCheck(margin, 80, "Indicate visual transpose on piano keyboard",
                     &o.noteVisualizer_keyboard_showVisualTranspose);
    addChoiceBox(margin, 120, 300, 110, "'Split Notes' visualization: highlight musical note symbols",
                 o.splitNotesHighlightChoices, &o.noteVisualizer_splitNotes_highlightMode);
    dialog_.addHelpGlyph(447, 32,
                         {"In the 'Split Keyboard' and 'Split Notes' visualization modes, musical notes are "
                          "separated based on",
                          "their function: the bass notes are shown on the left (or lower) part, the chord notes "
                          "on the right",
                          "(or upper) part. Highlighting marks the notes of the chord that sounds now,",
                          "so that they can be told apart from the notes that only continue."});
    redrawMainOnChange();
    showSettings(s, "OK");
}

void WindowDialogs::moreOptions() {
    // The snapshot is taken once, before the loop, so cancelling after any number of reopenings
    // returns to the state before the first opening.
    const Snapshot s = take();
    bool reopen = true;
    while (reopen) {
        reopen = false;
        Options& o = app_.options;
        // The dialog is rebuilt on each pass because its theme and whether the gradient check
        // exists depend on the options being edited.
        setUp(600, 420, "Options", 19);
        dialog_.addCheck(margin, 50, "Flat notes by default in new session", &o.flatNotesByDefault);
        dialog_.addCheck(margin, 80, "Warning before deleting an unsaved session", &o.warnSessionDelete);
        dialog_.addCheck(margin, 110, "ESC key can be used to exit program", &o.hitEscToQuitProgram);
        dialog_.addText(margin, 170, "Single click closes");
        {
            // The label joins its three checks with a bracket of lines.
            const int labelEnd = margin + fonts_.textWidth("Single click closes", FontSpec{11, false});
            const int bracket = 141;
            dialog_.addLine(labelEnd + 5, 181, 149, 181);
            dialog_.addLine(bracket, 181, bracket, 241);
            dialog_.addLine(bracket, 211, 149, 211);
            dialog_.addLine(bracket, 241, 149, 241);
        }
        dialog_.addCheck(150, 170, "Style selector", &o.closeStyleSelector);
        dialog_.addCheck(150, 200, "Tempo selector", &o.closeTempoSelector);
        dialog_.addCheck(150, 230, "Key shift selector", &o.closeKeySelector);
        dialog_.addHelpGlyph(290, 174,
                             {"If enabled, the 'Style' / 'Tempo' / 'Key shift' selector closes automatically after "
                              "selecting an item (e.g. music style).",
                              "If disabled, the selector stays open so that you can try several items,",
                              "and you close it with a click outside it or with Esc."});
        dialog_.addCheck(margin, 290, "Show bar numbers", &o.displayBarNumbers);
        addChoiceBox(180, 290, 0, 100, "", o.barNumberFreqChoices, &o.barNumberFreqIdx);
        dialog_.addCheck(margin, 320, "Show bars", &o.displayBars);

        const int rx = 330;
        dialog_.addText(rx, 54, "Model");
        dialog_.addCheck(rx + 60, 50, "Silver", &o.whiteModel);
        dialog_.addCheck(rx + 60, 80, "Wide", &o.wideModel);
        dialog_.addCheck(rx, 110, "Key shift buttons", &o.keyShiftButtons);
        addChoiceBox(rx, 170, 105, 104, "Display text color", o.displayTextColorChoices, &o.displayTextColor);
        addChoiceBox(rx, 200, 105, 104, "Chord colors", o.chordColoringChoices, &o.chordColoring);
        // The gradient only means something while chords are coloured by a spectrum.
        if (o.chordColoring >= 2) {
            dialog_.addCheck(rx + 20, 228, "Color gradient for slash chords", &o.biColor);
            dialog_.addLine(rx + 6, 220, rx + 6, 239);
            dialog_.addLine(rx + 6, 239, rx + 19, 239);
        }
        addChoiceBox(rx, 260, 105, 104, "Chord & page look", o.chordLookChoices, &o.chordLook);
        addChoiceBox(rx, 290, 105, 104, "Chord cursor", o.cursorModeChoices, &o.cursorMode);

        // Options that change the layout relayout the main window and close this dialog with 0
        // after setting reopen, so the loop builds it again; the theme from whiteModel takes
        // effect that way.
        onVariable_ = [this, &o, &reopen](const void* v) {
            const bool layout = v == &o.whiteModel || v == &o.displayTextColor || v == &o.wideModel ||
                                v == &o.displayBarNumbers || v == &o.displayBars || v == &o.barNumberFreqIdx ||
                                v == &o.chordColoring;
            if (layout) {
                if (relayoutMain) relayoutMain();
                reopen = true;
                dialog_.close(0);
                return;
            }
            // These change only the main window, so this dialog stays open.
            if (v == &o.keyShiftButtons || v == &o.biColor || v == &o.chordLook) {
                if (relayoutMain) relayoutMain();
            }
        };
        // A result of 0 with reopen still false ends the loop and keeps the changes.
        const int result = dialog_.show("OK");
        boxes_.clear();
        if (result < 0) {
            // Cancel restores the snapshot and lays the main window out again for the restored
            // options.
            restore(s);
            if (relayoutMain) relayoutMain();
            return;
        }
    }
}

void WindowDialogs::referenceTones() {
    // The reference tone fields are saved separately because the Snapshot does not cover them;
    // they are put back only on cancel.
    const Snapshot s = take();
    ReferenceTones& r = app_.referenceTones;
    const int tone = r.actualTone, patch = r.patch, interval = r.interval;
    const bool octave = r.octave;
    const double volume = r.volume;
    // The fader value is cents/100 + 0.5: 0 cents gives 0.5, +20 cents gives 0.7.
    double shift = app_.options.masterTune_cents * 0.01 + 0.5;

    setUp(400, 400, "Reference Tones", 13);
    static const char* names[] = {"E4", "B3", "G3", "D3", "A2", "E2", "Custom", "Silence"};
    // Eight radio options store the index 0 to 7 in actualTone.
    for (int i = 0; i < 8; ++i) dialog_.addOption(margin, 50 + 26 * i, names[i], &r.actualTone, i);
    addBox(
        170, 50, 80, 100, "Instrument",
        [] {
            return listOf({"Guitar", "Piano", "EPiano"});
        },
        [&r] { return r.patch; },
        [&r](int i) {
            r.patch = i;
            r.start();
        });
    dialog_.addCheck(170, 80, "Octave", &r.octave);
    addBox(
        170, 110, 80, 100, "Repeat", [&r] { return r.intervalTexts; }, [&r] { return r.interval; },
        [&r](int i) { r.interval = i; });
    dialog_.addText(170, 154, "Volume");
    dialog_.addFader(240, 150, -101, "Volume", &r.volume);
    Options& o = app_.options;
    addChoiceBox(170, 200, 40, 60, "Cents", o.masterTuneCentsChoices, &o.masterTune_cents);
    addChoiceBox(170, 230, 40, 60, "Semi", o.masterTuneSemitonesChoices, &o.masterTune_semitones);
    // Freq has no items and current -1, so it can never be chosen; it only shows the tuning text,
    // refreshed by retune.
    addBox(
        170, 260, 40, 100, "Freq", [] { return Llist<std::string>{}; }, [] { return -1; }, [](int) {},
        [&o] { return o.masterTuneText(); });
    dialog_.addText(170, 304, "A440 Shift");
    dialog_.addFader(240, 300, -101, "A440 Shift", &shift);

    // Sends the new tuning, updates the Freq text and redraws the main display.
    auto retune = [this, &o] {
        app_.midi.masterTuning(o.masterTune_cents, o.masterTune_semitones);
        refreshBoxes();
        if (redrawMain) redrawMain();
    };
    // The fader and the cents box are kept in step both ways: a fader at 0.73 gives lround(23.0) =
    // 23 cents, and new cents move the fader back. Volume is set without restarting; any other
    // reported change restarts the tone.
    onVariable_ = [this, &r, &o, &shift, retune](const void* v) {
        if (v == &shift) {
            o.masterTune_cents = static_cast<int>(std::lround((shift - 0.5) * 100));
            retune();
        } else if (v == &o.masterTune_cents || v == &o.masterTune_semitones) {
            shift = o.masterTune_cents * 0.01 + 0.5;
            dialog_.widgets().refresh(&shift);
            retune();
        } else if (v == &r.volume) {
            r.setVolume();
        } else {
            r.start();
        }
    };
    // Up adds 7 modulo 8, one step back (0 wraps to 7); down adds 1 (7 wraps to 0). T closes with
    // 0, which keeps the settings.
    dialog_.onKey = [this, &r](int key, const InputState&) {
        if (key == KeyCode::up || key == KeyCode::down) {
            r.actualTone = (r.actualTone + (key == KeyCode::up ? 7 : 1)) % 8;
            dialog_.widgets().refresh(&r.actualTone);
            r.start();
            return true;
        }
        if (key == 'T' || key == 't') {
            dialog_.close(0);
            return true;
        }
        return false;
    };
    // The dialog's timer drives the tone repetition while it waits.
    dialog_.onTick = [&r] { r.tick(); };
    dialog_.setTimer(true);
    r.start();
    const int result = showSettings(s, "OK");
    // The tone is stopped whichever way the dialog closed.
    r.stop();
    if (result < 0) {
        r.actualTone = tone;
        r.patch = patch;
        r.interval = interval;
        r.octave = octave;
        r.volume = volume;
    }
}

bool WindowDialogs::output() {
    const Snapshot s = take();
    Options& o = app_.options;
    // MIDI device, channels and sound font; the result says whether the output must be brought up
    // again.
    setUp(540, 354, "Grooveloom Output", 17);
    int x = margin;
    for (const char* box : {"MIDI", "Audio", "Grooveloom", "Synthesizer"}) {
        dialog_.addText(x, 46, std::string("^") + box);
        x += 120;
    }
    dialog_.addText(margin, 80, "Grooveloom supports MIDI output and MIDI export but no audio output. A General MIDI");
    dialog_.addText(margin, 96, "compatible software or hardware synthesizer connected as a MIDI output device is");
    dialog_.addText(margin, 112, "required to produce sound in real time.");
    // Wider labels than the boxes' 101 pixels: our font runs wider.
    addBox(
        margin, 150, 125, 194, "MIDI output device",
        [this] {
            Llist<std::string> items;
            items.add("Midi Mapper");
            if (deviceNames)
                for (const std::string& n : deviceNames()) items.add(n);
            return items;
        },
        [&o] { return o.midiDevice + 1; }, [&o](int i) { o.midiDevice = i - 1; });
    addChoiceBox(margin, 180, 125, 194, "MIDI channels used", o.midiChannelsChoices, &o.midiChannels);
    // The built-in synthesizer's sound font: the button names the file chosen.
    auto fontName = [&o] {
        // Shows only the part after the last '/'; with no '/' rfind gives npos, plus 1 wraps to 0,
        // and the whole string is shown.
        return o.soundFont.empty() ? std::string("System sound font") : o.soundFont.substr(o.soundFont.rfind('/') + 1);
    };
    dialog_.addText(margin, 214, "Soundfont");
    ScButton& font = dialog_.addPushButton(margin + 125, 210, 194, fontName());
    dialog_.addText(margin + 125, 236, "(for the built-in synthesizer, \".sf2\" or \".sf3\")");
    // Choosing a file stores its path at once and renames the button; no choice leaves both
    // unchanged.
    dialog_.onButton = [this, &font, fontName](ScButton& b) {
        if (&b != &font || !chooseSoundFont) return;
        if (const std::optional<std::string> path = chooseSoundFont()) {
            app_.options.soundFont = *path;
            font.setCaption(fontName());
        }
    };
    const int result = showSettings(s, "Test...", "OK");
    if (result < 0) return false;
    // Compares only the OptionValues part with the snapshot, so any option changed here counts.
    const bool changed = !(s.options == static_cast<const OptionValues&>(o));
    if (changed) {
        // A new device or sound must not leave notes hanging on the old one.
        if (app_.transport.running()) app_.transport.togglePlayback();
        app_.midi.reset();
    }
    // Result 0 is the Test button: the output is brought up first if needed, then the sound test
    // runs, and the call reports false.
    if (result == 0) {
        if (changed) app_.bringUpOutput();
        soundTest();
        return false;
    }
    return changed;
}

// --- Help menu ---------------------------------------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> WindowDialogs::hotKeyRows() {
    // The key map's own help list, so the dialog never tells another story than the keys.
    std::vector<std::pair<std::string, std::string>> rows;
    // Each row pairs an action with its keys, in the help list's order.
    for (const HotKeyHelp& row : hotKeyHelp()) rows.emplace_back(row.action, row.keys);
    return rows;
}

void WindowDialogs::hotKeys() {
    const auto rows = hotKeyRows();
    // 50 pixels above the rows, 16 per row and 80 for the buttons: 20 rows give 450.
    const int height = 50 + 16 * static_cast<int>(rows.size()) + 80;
    setUp(440, height, "Hot Keys", 20);
    int y = 46;
    for (const auto& [action, key] : rows) {
        dialog_.addText(margin, y, action);
        dialog_.addText(280, y, key);
        y += 16;
    }
    dialog_.show("OK");
}

// Uses the standard MIDI messages: program change to 0, controller 7 (channel volume) to 110, then
// note-ons at velocity 96 for a C major chord around middle C (60). The start time lets the sound
// test end the chord after two seconds.
void WindowDialogs::playTestChord() {
    endTestChord();
    testChannel_ = Lmidi::uiTonesChannel(app_.options.midiChannels);
    app_.midi.send(0xC0 | testChannel_, 0, 0);
    app_.midi.send(0xB0 | testChannel_, 7, 110);
    testKeys_ = {48, 60, 64, 67, 72};
    for (int key : testKeys_) app_.midi.send(0x90 | testChannel_, key, 96);
    testChordAt_ = clock_.nowMs();
    // The program of the interface tones changed behind the reference tones' back.
    app_.midi.setUiToneProgram(-1, testChannel_);
}

// A testChannel_ below 0 means no chord is sounding, so calling this twice sends the note-offs
// only once.
void WindowDialogs::endTestChord() {
    if (testChannel_ < 0) return;
    for (int key : testKeys_) app_.midi.send(0x80 | testChannel_, key, 0);
    testKeys_.clear();
    testChannel_ = -1;
}

void WindowDialogs::soundTest() {
    // Runs until the user leaves with OK or by closing; Output... opens the output settings and
    // then the test again.
    for (;;) {
        setUp(470, 271, "MIDI Output Test", 21);
        dialog_.addText(margin, 46, "^Did you hear a piano chord?", 13);
        dialog_.addText(margin, 80, "If not, please check the volume and mute controls in your system's mixer,");
        dialog_.addText(margin, 96, "corresponding to 'Synthesizer' or 'Grooveloom', depending on your system.");
        dialog_.addText(margin, 112,
                        "If there is still no sound, press 'Output...' below to go to MIDI output settings,");
        dialog_.addText(margin, 128, "choose the built-in synthesizer (\"Midi Mapper\") as the MIDI output device,");
        dialog_.addText(margin, 144, "or choose another working MIDI device you may have installed.");
        // "Play Again" plays without closing, so the three buttons are the dialog's own.
        const int y = 271 - 48;
        ScButton& ok = dialog_.addPushButton(470 - 352, y, TFdialog::buttonWidth, "OK");
        ScButton& again =
            dialog_.addPushButton(470 - 352 + TFdialog::buttonStep, y, TFdialog::buttonWidth, "Play Again");
        ScButton& out =
            dialog_.addPushButton(470 - 352 + 2 * TFdialog::buttonStep, y, TFdialog::buttonWidth, "Output...");
        bool pending = false;
        std::uint32_t askedAt = 0;
        // OK returns 0 and Output... returns 2; Play Again only ends the chord and asks for a new
        // one.
        dialog_.onButton = [&](ScButton& b) {
            if (&b == &ok) dialog_.close(0);
            if (&b == &out) dialog_.close(2);
            if (&b == &again) {
                endTestChord();
                pending = true;
                askedAt = clock_.nowMs();
            }
        };
        dialog_.onShown = [this] { playTestChord(); };
        // The new chord starts on a tick at least 50 ms after the request, so its note-ons never
        // arrive together with the note-offs; any chord ends after 2000 ms.
        dialog_.onTick = [&] {
            if (pending && clock_.nowMs() - askedAt >= 50) {
                pending = false;
                playTestChord();
            }
            if (testChannel_ >= 0 && clock_.nowMs() - testChordAt_ >= 2000) endTestChord();
        };
        dialog_.setTimer(true);
        // Any other result, including a close without a button, ends the test.
        const int result = dialog_.show("", "", "");
        endTestChord();
        if (result == 2) {
            // The output is brought up only when output() reports a change.
            if (output()) app_.bringUpOutput();
            continue;
        }
        return;
    }
}

// Runs once per options file: stops playback, tests the output, re-applies the style, then marks
// the check as done.
void WindowDialogs::soundCheck() {
    if (app_.options.soundCheckDone) return;
    if (app_.transport.running()) app_.transport.togglePlayback();
    soundTest();
    app_.applyStyle(-1, false, false, false);
    app_.options.soundCheckDone = true;
}

void WindowDialogs::outOfTune() {
    setUp(640, 240, "Out of tune", 22);
    int y = 46;
    for (const char* line :
         {"If the MIDI output of Grooveloom seems to be out of tune, then this might be related to one of the "
          "following reasons:",
          "- The master tune is not at A = 440 Hz (see 'Reference Tones...' in Options menu).",
          "- Visual transpose is set for a transposing instrument (see 'Visual Transpose...' in Options menu).",
          "- The key shift of the session moves every chord (see the key shift selector).",
          "- The synthesizer itself is tuned away from A = 440 Hz."}) {
        dialog_.addText(margin, y, line);
        y += 20;
    }
    dialog_.show("OK");
}

void WindowDialogs::about() {
    // Uses the light theme through the About kind in setUp.
    setUp(425, 316, "About", TFdialog::kindAbout);
    dialog_.addText(16, 40, "^Grooveloom", 24);
    dialog_.addText(16, 90, "Version " + WebPages::programVersion());
    dialog_.addText(16, 116,
                    "Library: " + std::to_string(app_.styles.styleCount()) + " music styles (" +
                        std::to_string(app_.styles.totalNotes()) + " notes in " +
                        std::to_string(app_.styles.totalTracks()) + " tracks)");
    dialog_.addText(16, 160, "For news, updates, support, and more visit:");
    // Without a site of its own the build's home page is a section of the
    // shipped help page: the link names it and opens its full address.
    const WebPages pages{WebPages::helpFileIn(app_.paths().dataDir), WebPages::builtInSite()};
    const std::string site = WebPages::builtInSite();
    // A leading '~' makes the line a link; its label is the site, or a help-page name when the
    // site is empty.
    dialog_.addText(16, 180, "~" + (site.empty() ? std::string("Grooveloom home page (help)") : site));
    // The link hook is replaced only while the dialog is shown: it ignores the clicked text and
    // opens the home address. It captures the local pages by reference, so the old hook is put
    // back before pages goes away.
    const auto forward = dialog_.openLink;
    dialog_.openLink = [this, &pages](const std::string&) {
        if (openLink) openLink(pages.address(WebPages::home));
    };
    dialog_.show("OK");
    dialog_.openLink = forward;
}

void WindowDialogs::loopHelp() {
    setUp(395, 370, "Loop", 25);
    dialog_.addText(16, 38, "^Defining a loop:");
    dialog_.addText(16, 58, "Click on the bar (below the chords) where you want the loop to start");
    dialog_.addText(16, 74, "and drag the mouse to the bar where you want the loop to end.");
    dialog_.addText(16, 100, "Right-click on any bar to access further functions.");
    // Kept in a member because the dialog holds a reference to the control after addControl.
    loopPicture_ = std::make_unique<LoopHelpAnimation>(16, 121);
    LoopHelpAnimation& picture = *loopPicture_;
    dialog_.addControl(picture);
    // The picture moves on while the dialog waits, at most one frame every 15 ms.
    const std::uint32_t start = clock_.nowMs();
    std::uint32_t lastFrame = start;
    // The phase is the elapsed time in seconds: 1500 ms after opening gives 1.5.
    dialog_.onTick = [&] {
        const std::uint32_t now = clock_.nowMs();
        if (now - lastFrame < 15) return;
        lastFrame = now;
        picture.setPhase(LoopHelpAnimation::phaseAt((now - start) * 0.001));
    };
    dialog_.setTimer(true);
    dialog_.show("OK");
    // The tick handler captures locals by reference, so the timer and handler are removed before
    // they go out of scope.
    dialog_.setTimer(false);
    dialog_.onTick = nullptr;
}

// --- Edit menu ------------------------------------------------------------------------------------------------

std::optional<int> WindowDialogs::transpose(bool selectedOnly) {
    const int width = 330;
    setUp(width, 443, "Transpose", 7);
    // Selected-chords mode starts with the target on Selected chords; otherwise on All pages.
    int semitones = 0, target = selectedOnly ? 2 : 0;
    int appliedSemitones = 0, appliedTarget = target;
    static const char* captions[] = {"0",
                                     "1",
                                     "2",
                                     "3 - minor third",
                                     "4 - major third",
                                     "5 - perfect fourth",
                                     "6",
                                     "7 - perfect fifth",
                                     "8",
                                     "9 - major sixth",
                                     "10",
                                     "11 - major seventh"};
    dialog_.addText(margin, 50, "Transpose by semitones:");
    for (int i = 0; i < 12; ++i) dialog_.addOption(margin, 80 + 23 * i, captions[i], &semitones, i);
    // The Apply to column starts halfway across, level with the tenth semitone row.
    const int ax = width / 2 + 16, ay = 50 + 9 * 23;
    dialog_.addText(ax, ay, "Apply to:");
    dialog_.addOption(ax, ay + 30, "All pages", &target, 0);
    dialog_.addOption(ax, ay + 53, "Actual page", &target, 1);
    dialog_.addOption(ax, ay + 76, "Selected chords", &target, 2);
    GrCore& core = app_.core;
    // A shift of 0 does nothing; target 0 moves every page, otherwise only the shown page, limited
    // to selected chords when the target is 2.
    auto apply = [&core](int by, int on) {
        if (by == 0) return;
        if (on == 0) {
            for (GrPage& p : core.pages) p.transposeChords(by, false);
        } else {
            core.pageOfSlot(core.shownSlot).transposeChords(by, on == 2);
        }
    };
    // Live preview: going from 3 to 5 on all pages undoes +3 with -3 and then applies +5, so the
    // chords are moved only once in total.
    onVariable_ = [&](const void*) {
        // Take back what was applied, then apply the new choice.
        apply(-appliedSemitones, appliedTarget);
        apply(semitones, target);
        appliedSemitones = semitones;
        appliedTarget = target;
        if (redrawMain) redrawMain();
    };
    const int result = dialog_.show("OK", "Cancel");
    // Cancel or close undoes the preview; OK with 0 semitones also returns nothing, otherwise the
    // applied shift.
    if (result != 0) {
        apply(-appliedSemitones, appliedTarget);
        if (redrawMain) redrawMain();
        return std::nullopt;
    }
    if (appliedSemitones == 0) return std::nullopt;
    return appliedSemitones;
}

std::optional<std::string> WindowDialogs::sequenceText(const std::string& current) {
    setUp(548, 172, "Edit Page Sequence", 8);
    dialog_.addText(margin, 54, "Page sequence:");
    // Rectangles are inclusive: right is left + width - 1, so the editor is 390 by 22 pixels.
    lineEdit_->setRect({130, 50, 130 + 390 - 1, 50 + 22 - 1});
    lineEdit_->setMaxLength(80);
    // Cut to the 80-character limit so the editor's text never exceeds its maximum.
    lineEdit_->setText(current.substr(0, 80));
    dialog_.addControl(*lineEdit_);
    dialog_.host().setFocus(lineEdit_.get());
    const int result = dialog_.show("OK", "Cancel");
    // Any result but OK leaves the sequence unchanged.
    if (result != 0) return std::nullopt;
    return lineEdit_->text();
}

std::optional<int> WindowDialogs::history() {
    setUp(280, 547, "History", 5);
    GrHistory& h = app_.history;
    std::vector<std::string> lines;
    // One list line per history entry, with the current one selected.
    for (int i = 0; i < h.entryCount(); ++i) lines.push_back(h.entryLabel(i));
    list_->setRect({margin, 40, 280 - margin - 1, 547 - 70});
    list_->setItems(lines);
    list_->select(h.currentIndex());
    // Selecting jumps at once; Enter or a double-click closes the dialog.
    list_->onSelect = [this, &h](int index) {
        // The history moves at once, so the user sees and hears each state.
        if (index != h.currentIndex()) h.jumpTo(index);
        if (redrawMain) redrawMain();
    };
    list_->onActivate = [this](int) { dialog_.close(0); };
    dialog_.addControl(*list_);
    dialog_.host().setFocus(list_.get());
    dialog_.show("OK");
    list_->onSelect = nullptr;
    list_->onActivate = nullptr;
    // Returns the position reached, whichever way the dialog closed, since every jump has already
    // happened.
    return h.currentIndex();
}

std::optional<DialogRunner::PresetChoice> WindowDialogs::presetProgression() {
    setUp(560, 495, "Preset Chord Progressions", 6);
    Llist<int> indexes;
    // windowLines fills indexes with the preset number of each line, so the last chosen preset is
    // preselected.
    const Llist<std::string> lines = app_.presets.windowLines(indexes);
    std::vector<std::string> items;
    int selected = 0;
    for (int i = 0; i < lines.count(); ++i) {
        items.push_back(" " + lines.get(i));
        if (indexes.get(i) == presetIndex_) selected = i;
    }
    list_->setRect({margin, 40, 560 - margin - 1, 495 - 100});
    list_->setItems(items);
    list_->select(selected);
    list_->onSelect = nullptr;
    list_->onActivate = [this](int) { dialog_.close(0); };
    dialog_.addControl(*list_);
    dialog_.host().setFocus(list_.get());
    dialog_.addText(margin, 495 - 90,
                    "Double-click items (or use arrow keys + Enter) to replace page. Press O to reopen window.");
    const int result = dialog_.show("Replace Page", "Add To Page", "Cancel");
    list_->onActivate = nullptr;
    // 0 replaces the page, 1 adds to it; Cancel, a close, or no valid selection returns nothing.
    if (result != 0 && result != 1) return std::nullopt;
    const int line = list_->selected();
    if (line < 0 || line >= indexes.count()) return std::nullopt;
    // Remembered so the next opening selects the same preset.
    presetIndex_ = indexes.get(line);
    return PresetChoice{presetIndex_, result == 0};
}

bool WindowDialogs::sessionLinks(int focus) {
    setUp(548, 229, "Session File Links", 3);
    GrCore& core = app_.core;
    // Edits a copy of the links; the session changes only on OK.
    std::array<std::string, GrCore::linkCount> links = core.sessionLinks;
    // Out-of-range focus values open the first or last tab.
    int tab = std::clamp(focus, 0, GrCore::linkCount - 1);
    std::vector<std::string> labels;
    for (int i = 0; i < GrCore::linkCount; ++i) labels.push_back("Link " + std::to_string(i + 1));
    TabStrip& tabs = dialog_.addTabs(margin, 34, 548 - 2 * margin, labels, &tab);
    // The tab strip's own handler still runs; one shared editor then saves the old tab's text and
    // loads the new tab's.
    const std::function<void(int, int)> showTab = tabs.onSwitch;
    tabs.onSwitch = [&, showTab](int from, int to) {
        if (showTab) showTab(from, to);
        links[static_cast<std::size_t>(from)] = lineEdit_->text();
        lineEdit_->setText(links[static_cast<std::size_t>(to)]);
    };
    dialog_.addText(margin, 84, "File name:");
    lineEdit_->setRect({100, 80, 548 - margin - 1, 80 + 22 - 1});
    lineEdit_->setMaxLength(1000);
    lineEdit_->setText(links[static_cast<std::size_t>(tab)]);
    dialog_.addControl(*lineEdit_);
    ScButton& clear = dialog_.addPushButton(100, 112, 104, "Clear");
    ScButton& select = dialog_.addPushButton(212, 112, 104, "Select File");
    ScButton& test = dialog_.addPushButton(324, 112, 104, "Test");
    dialog_.addHelpGlyph(548 - 30, 116,
                         {"You can store a link to a file or web page in your Grooveloom session.",
                          "If a link is specified, a 'link' sensor will be shown above the session name (on the "
                          "main display).",
                          "This sensor lets you open the file or web page with one click."});
    // Clear empties the editor, Select File puts the chosen path in it, and Test opens the link or
    // asks for one when empty.
    dialog_.onButton = [&](ScButton& b) {
        if (&b == &clear) lineEdit_->setText("");
        if (&b == &select && chooseLinkFile) {
            if (const std::optional<std::string> path = chooseLinkFile()) lineEdit_->setText(*path);
        }
        if (&b == &test) {
            if (lineEdit_->text().empty()) {
                dialog_.helpMessage({"Please browse for a file or enter/paste an internet address."});
            } else if (openLink) {
                openLink(lineEdit_->text());
            }
        }
    };
    dialog_.host().setFocus(lineEdit_.get());
    const int result = dialog_.show("OK", "Cancel");
    if (result != 0) return false;
    // The open tab's text is stored before comparing; true only when some link actually changed.
    links[static_cast<std::size_t>(tab)] = lineEdit_->text();
    if (links == core.sessionLinks) return false;
    core.sessionLinks = links;
    if (redrawMain) redrawMain();
    return true;
}

// --- File menu ----------------------------------------------------------------------------------------------------

bool WindowDialogs::midiExportSettings() {
    // Export settings edit the options live; any result but Select File restores them and returns
    // false.
    const Snapshot s = take();
    setUp(540, 354, "Export To MIDI File", 0);
    Options& o = app_.options;
    int x = margin;
    for (const char* box : {"Silence", "Precount", "Music"}) {
        dialog_.addText(x, 42, std::string("^") + box);
        x += 110;
    }
    dialog_.addCheck(margin, 80, "MIDI channel settings (instrument, volume, pan)", &o.exportToMidi_settings);
    dialog_.addCheck(margin, 110, "Normalize volume levels", &o.exportToMidi_normalize);
    dialog_.addCheck(margin, 140, "Silence", &o.exportToMidi_silence);
    addChoiceBox(150, 140, 0, 90, "", o.exportToMidiSilenceBarsChoices, &o.exportToMidi_silenceBars);
    dialog_.addCheck(margin, 170, "Precount", &o.exportToMidi_precount);
    addChoiceBox(150, 170, 0, 90, "", o.exportToMidiPrecountBarsChoices, &o.exportToMidi_precountBars);
    dialog_.addOption(margin, 210, "All instruments in one track (format 0)", &o.exportToMidi_format, 0);
    dialog_.addOption(margin, 240, "Each instrument in a separate track (format 1)", &o.exportToMidi_format, 1);
    const int result = dialog_.show("Select File", "Cancel");
    boxes_.clear();
    if (result != 0) {
        restore(s);
        return false;
    }
    return true;
}

bool WindowDialogs::textExportSettings() {
    // Same pattern as the MIDI export, with only check boxes.
    const Snapshot s = take();
    Options& o = app_.options;
    setUp(442, 248, "Export Chords To Text File", 1);
    dialog_.addCheck(margin, 50, "Page sequence + unique pages (as opposed to all chords in series)",
                     &o.exportToText_pages);
    dialog_.addCheck(margin, 80, "Indicate bars and beats:", &o.exportToText_bars);
    ScButton& four = dialog_.addCheck(margin + 43, 110, "Limit bars per line to 4", &o.exportToText_4bars);
    ScButton& dots = dialog_.addCheck(margin + 43, 140, "Beat symbol is dot (instead of slash)", &o.exportToText_dots);
    // The two sub-options are enabled only while bars and beats are indicated; this runs once at
    // start and after every change.
    auto dim = [&] {
        four.setEnabled(o.exportToText_bars);
        dots.setEnabled(o.exportToText_bars);
    };
    dim();
    onVariable_ = [&](const void*) { dim(); };
    const int result = dialog_.show("Select File", "Cancel");
    if (result != 0) {
        restore(s);
        return false;
    }
    return true;
}

void WindowDialogs::showGlobalNotes() {
    // Notes are joined with '\n' for editing and split again on OK; Cancel leaves them untouched.
    setUp(450, 310, "Global Notes", TFdialog::kindMultiLineEditor);
    std::string text;
    const Llist<std::string>& notes = app_.globalNotes.notes;
    for (int i = 0; i < notes.count(); ++i) text += (i ? "\n" : "") + notes.get(i);
    multiEdit_->setRect({margin, 34, 450 - margin - 1, 310 - 60});
    multiEdit_->setMaxLength(100000);
    multiEdit_->setText(text);
    dialog_.addControl(*multiEdit_);
    dialog_.host().setFocus(multiEdit_.get());
    if (dialog_.show("OK", "Cancel") != 0) return;
    Llist<std::string> lines;
    const std::string& edited = multiEdit_->text();
    std::size_t start = 0;
    // Splits on every '\n', keeping empty lines: "a\n\nb" gives "a", "", "b", and a trailing
    // newline adds an empty last line.
    for (;;) {
        const std::size_t nl = edited.find('\n', start);
        lines.add(edited.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // An empty text splits into one empty line, which is dropped so no notes stay an empty list.
    if (lines.count() == 1 && lines.get(0).empty()) lines.clear();
    app_.globalNotes.notes = lines;
}

/*
 * Turns menu, hotkey and window commands into edits of the shown page, the page sequence, the loop
 * and the mix, and records undoable edits by label in the history. Each CommandId maps to a
 * CommandRow holding member pointers for the handler, the enabled test, the checked test and the
 * menu text. run, enabled, checked and menuItem all pass the row's fixed value into the arguments
 * first. Handlers mostly follow one order: change app_.core through page(), redraw the affected
 * areas, then call record. Selector, panel and clipboard flags kept here are shared by the
 * handlers and by the predicates that enable their menu items. A SessionFile owned here calls back
 * into this object for dialogs, prompts and session resets.
 */
#include "app/AppCommands.h"

#include <algorithm>
#include <cmath>

#include "app/Grooveloom.h"
#include "app/WebPages.h"
#include "files/ChordTextExport.h"
#include "files/MidiFileExport.h"
#include "playback/MidiExport.h"

namespace {

std::string baseName(const std::string& path) {
    // Only '/' counts as a separator, so "dir/take.grs" gives "take.grs" and a path with no slash
    // comes back whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    // A path without '/' gives an empty folder, and "/x" also gives an empty folder because the
    // slash is at index 0.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Counts of 0 and 1 both keep the singular label, so deleting one chord records "Delete chord" and
// deleting three records "Delete chords".
std::string plural(const std::string& label, int count) { return count >= 2 ? label + "s" : label; }

// The line a failure report puts above the usual reasons: the file, and the
// system's own reason ("No space left on device") when there is one.
std::string failureDetail(const std::string& path, const std::string& reason) {
    return reason.empty() ? path : path + ": " + reason;
}

// "Grooveloom Session (*.grs)| *.grs" gives the name and the extension.
void splitFilter(const std::string& filter, std::string& name, std::string& extension) {
    // For "Grooveloom Session (*.grs)| *.grs", name stops before " (*." to give "Grooveloom
    // Session", and the extension is everything after the last "*.", which is "grs". Without "
    // (*." the whole filter becomes the name, and without "*." the extension is empty.
    const std::size_t open = filter.find(" (*.");
    name = filter.substr(0, open);
    const std::size_t star = filter.rfind("*.");
    extension = star == std::string::npos ? std::string() : filter.substr(star + 2);
}

}  // namespace

// Passes *this as the session's host, so SessionFile reaches back into this class for prompts,
// file dialogs and resets. The samples folder is handed over only when a data folder is
// configured; otherwise SessionFile gets an empty samples path.
AppCommands::AppCommands(Grooveloom& app, UserPrompts& prompts, DialogRunner& dialogs)
    : app_(app), prompts_(prompts), dialogs_(dialogs) {
    session_ = std::make_unique<SessionFile>(app_.core, app_.options, app_.styles, app_.history, *this,
                                             app_.paths().dataDir.empty() ? std::string() : app_.paths().samplesDir(),
                                             app_.paths().documentsDir);
}

AppCommands::~AppCommands() = default;

// --- Dispatch ----------------------------------------------------------------

namespace {

// A row with a fixed value (one of several menu items sharing a handler) passes it on.
CommandArgs withFixedValue(const CommandRow& r, CommandArgs args) {
    // A negative fixedValue means the row has none, and the caller's value passes through
    // unchanged.
    if (r.fixedValue >= 0) args.value = r.fixedValue;
    return args;
}

}  // namespace

// Pending notes-window edits are taken even when the command then turns out to be disabled or to
// have no handler. In both of those cases run returns false without calling anything.
bool AppCommands::run(CommandId id, const CommandArgs& given) {
    const CommandRow& r = row(id);
    const CommandArgs args = withFixedValue(r, given);
    // Typing waiting in the notes window belongs before whatever the command does.
    dialogs_.takePendingEdits();
    if (r.run == nullptr || !enabled(id, args)) return false;
    (this->*r.run)(args);
    return true;
}

bool AppCommands::enabled(CommandId id, const CommandArgs& given) const {
    const CommandRow& r = row(id);
    // A row with no enabled test counts as always enabled. The test sees the arguments after the
    // row's fixed value has been applied, just as the handler will.
    return r.enabled == nullptr || (this->*r.enabled)(withFixedValue(r, given));
}

bool AppCommands::checked(CommandId id, const CommandArgs& given) const {
    const CommandRow& r = row(id);
    // A row with no checked test is never checked.
    return r.checked != nullptr && (this->*r.checked)(withFixedValue(r, given));
}

// Builds the text the menu layer reads: "@" in front marks a disabled item, then "$" marks a
// checked radio item and "#" any other checked item. A disabled, checked radio item "Repeat All|R"
// comes out as "@$Repeat All|R".
std::string AppCommands::menuItem(CommandId id, const CommandArgs& given) const {
    const CommandRow& r = row(id);
    const CommandArgs args = withFixedValue(r, given);
    std::string text = r.text != nullptr ? (this->*r.text)(args) : std::string(r.menuText);
    std::string marks = enabled(id, args) ? "" : "@";
    if (checked(id, args)) marks += r.mark == CommandMark::Radio ? "$" : "#";
    return marks + text;
}

bool AppCommands::keyDown(const KeyPress& key) {
    // Alt combinations are left to the platform. Any key except Shift or Control cancels a running
    // precount, and every key stops the chord preview.
    if (key.alt) return false;
    if (key.code != HotKeyCode::shift && key.code != HotKeyCode::control) app_.transport.cancelPrecount();
    app_.chordPreview.stop();
    // Escape with the selector open only closes it and returns false, so no Escape hotkey runs on
    // that press.
    if (key.code == HotKeyCode::escape && selectorOpen) {
        closeSelector();
        return false;
    }
    bool ran = false;
    // Every matching hotkey runs, not only the first. run is called before the || so that a match
    // is never skipped once ran is already true. Quit is skipped unless the hitEscToQuitProgram
    // option is set.
    for (const HotKey& hotKey : hotKeyMap()) {
        if (!hotKey.matches(key)) continue;
        if (hotKey.command == CommandId::Quit && !app_.options.hitEscToQuitProgram) continue;
        ran = run(hotKey.command) || ran;
    }
    return ran;
}

void AppCommands::pointerDown() {
    // A pointer press has the same side effects as a key press: the precount is cancelled and the
    // chord preview stops.
    app_.transport.cancelPrecount();
    app_.chordPreview.stop();
}

// --- Helpers -------------------------------------------------------------------

GrPage& AppCommands::page() { return app_.core.pageOfSlot(app_.core.shownSlot); }
// Each page command acts on the page that the shown sequence slot points to, not on a fixed page
// number.
const GrPage& AppCommands::page() const { return app_.core.pageOfSlot(app_.core.shownSlot); }

// Ticks per beat as used by split: 16 when the core is in three-four, otherwise 12.
int AppCommands::beatTicks() const { return app_.core.isThreeFour() ? 16 : 12; }

void AppCommands::closeSelector() {
    // Clears the chosen chord and the arrangement-point panel position along with the open flag,
    // so later commands that fall back on selectorChord or pointPanelPos find nothing.
    selectorOpen = false;
    selectorChord = -1;
    pointPanelPos = -1;
    app_.view().closeSelectorPanel();
}

void AppCommands::stopIfPlaying() {
    // The toggle is called only while the transport is running, so this never starts playback.
    if (app_.transport.running()) app_.transport.togglePlayback();
}

// With merge true, the label is passed to the history along with a request to merge with the
// previous entry. The tempo, volume, repeat and key-shift steps use this.
void AppCommands::record(const std::string& label, bool merge) { app_.history.record(label, merge); }

void AppCommands::pageChanged() {
    app_.view().redrawPageArea();
    app_.view().redrawTimeDisplay();
}

void AppCommands::report(const Llist<std::string>& lines) { show(lines); }

GrAPoint* AppCommands::pointAt(int pos) {
    // Returns nullptr when no point sits at pos. Otherwise it returns a writable pointer into the
    // page's point list.
    const int index = page().findPoint(pos);
    if (index < 0) return nullptr;
    return &const_cast<GrAPoint&>(page().pointRef(index));
}

// --- SessionHost ------------------------------------------------------------------

void AppCommands::stopPlayback() { stopIfPlaying(); }
// Forgets the selector chord, the open panel and the last pressed point before the app resets, so
// none of them can point into the new session.
void AppCommands::sessionReset() {
    selectorChord = -1;
    pointPanelPos = -1;
    lastPressedPoint = -1;
    app_.resetForSession();
}
// Lets the style programmer ask about unsaved style edits. A false result stops the session action
// that asked.
bool AppCommands::confirmStyleEdits() { return app_.programmer.confirmLeave(prompts_); }

// The arguments -1, false, false, false are passed through unchanged to applyStyle, the same call
// MIDI export makes after it finishes.
void AppCommands::applySessionStyle() { app_.applyStyle(-1, false, false, false); }
void AppCommands::refresh() { app_.view().redrawAll(); }

// Only the file-name part of request.fileName is proposed; the folder goes separately. A cancelled
// dialog gives an empty string, which is all SessionFile receives.
std::string AppCommands::chooseFileToOpen(const FileDialogRequest& request) {
    FileChoice choice;
    choice.title = request.title;
    splitFilter(request.filter, choice.filterName, choice.extension);
    choice.folder = request.folder;
    choice.proposedName = baseName(request.fileName);
    return prompts_.chooseFile(choice).value_or(std::string());
}

// Same as chooseFileToOpen but with save set, so the prompt layer shows a save dialog.
std::string AppCommands::chooseFileToSave(const FileDialogRequest& request) {
    FileChoice choice;
    choice.save = true;
    choice.title = request.title;
    splitFilter(request.filter, choice.filterName, choice.extension);
    choice.folder = request.folder;
    choice.proposedName = baseName(request.fileName);
    return prompts_.chooseFile(choice).value_or(std::string());
}

// Any answer other than yes or no, including closing the prompt, counts as Cancel.
SaveChangesAnswer AppCommands::askSaveChanges(const std::string& question) {
    Prompt prompt;
    prompt.title = "Grooveloom";
    prompt.lines.push_back(question);
    prompt.buttons = PromptButtons::yesNoCancel;
    switch (prompts_.ask(prompt)) {
        case PromptAnswer::yes: return SaveChangesAnswer::Yes;
        case PromptAnswer::no: return SaveChangesAnswer::No;
        default: return SaveChangesAnswer::Cancel;
    }
}

// The first line becomes the title and the rest the body. An empty list gives the title
// "Grooveloom" and no body lines.
void AppCommands::show(const Llist<std::string>& lines) {
    Prompt prompt;
    prompt.title = lines.empty() ? std::string("Grooveloom") : lines.get(0);
    for (int i = 1; i < lines.count(); ++i) prompt.lines.push_back(lines.get(i));
    prompts_.ask(prompt);
}

void AppCommands::addRecentFile(const std::string& path) { app_.recentFiles.addRecent(path); }
void AppCommands::removeRecentFile(const std::string& path) { app_.recentFiles.removeRecent(path); }

// --- Session and windows -------------------------------------------------------------

void AppCommands::newSession(const CommandArgs&) { session_->newSession(false); }
// The dialog starts in the samples when the session folder holds no session.
void AppCommands::openSession(const CommandArgs&) { session_->openSession("", 2); }
// Same entry point as openSession but with 1 in place of 2 as the second argument.
void AppCommands::openSamples(const CommandArgs&) { session_->openSession("", 1); }

void AppCommands::recentFiles(const CommandArgs& args) {
    // A negative index means no recent entry was named, so the list dialog asks for one.
    // Cancelling it ends the command.
    int index = args.index;
    if (index < 0) {
        const std::optional<int> chosen = dialogs_.recentFile(app_.recentFiles.entries());
        if (!chosen) return;
        index = *chosen;
    }
    openRecent({index, 0, 0.0});
}

void AppCommands::openRecent(const CommandArgs& args) {
    const Llist<std::string> entries = app_.recentFiles.entries();
    // Re-reads the list and checks the index against it, so a stale index from a menu or the
    // dialog is ignored rather than opening the wrong file.
    if (args.index < 0 || args.index >= entries.count()) return;
    session_->openSession(entries.get(args.index));
}

void AppCommands::saveSession(const CommandArgs&) { session_->saveSession(); }
void AppCommands::saveAs(const CommandArgs&) { session_->saveSessionAs(); }

// Both branches end up preferring the last export folder, then the last session folder, then the
// documents folder. Text export gets there by overwriting in rising priority, MIDI export by
// returning the first non-empty one.
std::string AppCommands::exportStartFolder(bool textExport) const {
    const Options& o = app_.options;
    if (textExport) {
        // The documents folder, replaced by the session folder, replaced in turn by the export folder.
        std::string folder = app_.paths().documentsDir;
        if (!o.lastSessionFolder.empty()) folder = o.lastSessionFolder;
        if (!o.lastExportFolder.empty()) folder = o.lastExportFolder;
        return folder;
    }
    if (!o.lastExportFolder.empty()) return o.lastExportFolder;
    if (!o.lastSessionFolder.empty()) return o.lastSessionFolder;
    return app_.paths().documentsDir;
}

std::string AppCommands::proposedName(const std::string& extension) const {
    // The extension of the session file is swapped: "song.grs" gives "song.mid". A name whose only
    // dot is at the front, like ".grs", keeps it and gives ".grs.mid". A session without a file
    // name proposes nothing.
    const std::string name = baseName(session_->fileName());
    if (name.empty()) return {};
    const std::size_t dot = name.find_last_of('.');
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + "." + extension;
}

void AppCommands::rememberExportFolder(const std::string& path) { app_.options.lastExportFolder = folderOf(path); }

void AppCommands::exportMidi(const CommandArgs&) {
    // Playback is stopped before export. A cancelled settings dialog or file dialog ends the
    // command before anything is written.
    closeSelector();
    stopIfPlaying();
    if (!dialogs_.midiExportSettings()) return;
    FileChoice choice{true, "Export To MIDI File", "MIDI Files", "mid", exportStartFolder(false), proposedName("mid")};
    const std::optional<std::string> path = prompts_.chooseFile(choice);
    if (!path) return;
    MidiExport exporter(app_.midi, app_.core, app_.transport, app_.band, app_.instruments, app_.styles.currentStyle());
    // The exporter calls this back, so the current style is reapplied through the same call the
    // session uses after loading.
    exporter.reapplyStyle = [this] { app_.applyStyle(-1, false, false, false); };
    // The folder is remembered before writing, so it is kept even when the export then fails.
    rememberExportFolder(*path);
    std::string reason;
    if (!exporter.exportFile(*path, MidiExportSettings::fromOptions(app_.options), &reason)) {
        report(MidiFileExport::exportFailedReport(failureDetail(*path, reason)));
    }
    // The window is redrawn whether or not the export succeeded.
    refresh();
}

void AppCommands::exportChordText(const CommandArgs&) {
    if (!dialogs_.textExportSettings()) return;
    FileChoice choice{true,  "Export Chords As Text", "Text Documents",
                      "txt", exportStartFolder(true), proposedName("txt")};
    const std::optional<std::string> path = prompts_.chooseFile(choice);
    if (!path) return;
    ChordNameSettings naming;
    // The chart spells chords with the session's sharp/flat mode and the visual-transpose and 7#5
    // notation options, so the text reads like the screen.
    naming.sharpFlatMode = app_.core.sharpFlatMode;
    naming.visualTransposeKey = app_.options.visualTranspose;
    naming.altNotation7s5 = app_.options.altNotation_7s5;
    const ChordTextSession chart = ChordTextExport::fromCore(app_.core, app_.chordTypes, naming, session_->fileName(),
                                                             app_.styles.currentStyle().name);
    const Llist<std::string> lines =
        ChordTextExport::exportChordsText(chart, ChordTextSettings::fromOptions(app_.options));
    // A chart that could not be written must not pass for a written one.
    std::string reason;
    if (!ChordTextExport::write(*path, lines, &reason)) {
        report(SessionFile::saveFailedReport(failureDetail(*path, reason)));
        return;
    }
    // Unlike MIDI export, the folder is remembered only after a successful write.
    rememberExportFolder(*path);
}

void AppCommands::sessionNotes(const CommandArgs&) { dialogs_.showSessionNotes(); }
void AppCommands::globalNotes(const CommandArgs&) { dialogs_.showGlobalNotes(); }
void AppCommands::mixer(const CommandArgs&) { dialogs_.showMixer(); }

void AppCommands::sessionLinks(const CommandArgs& args) {
    // History gets an entry only when the links dialog reports a change.
    if (dialogs_.sessionLinks(args.index)) record("Edit session links");
}

void AppCommands::openSessionLink(const CommandArgs& args) {
    // The index must name one of GrCore::linkCount link slots. A non-empty link that the platform
    // opens ends the command there.
    if (args.index < 0 || args.index >= GrCore::linkCount) return;
    const std::string& link = app_.core.sessionLinks[static_cast<std::size_t>(args.index)];
    if (!link.empty() && prompts_.openExternal(link)) return;
    // An empty link, or one that could not be opened, stops playback and opens the links dialog on
    // that slot so it can be set.
    stopIfPlaying();
    sessionLinks({args.index, 0, 0.0});
}

void AppCommands::quit(const CommandArgs&) {
    // The open dialog is closed first. quitRequested is only set, never cleared here, and it stays
    // false if either question is cancelled.
    dialogs_.closeDialog();
    // Unsaved style edits are asked about first, then the session.
    if (app_.programmer.confirmLeave(prompts_) && session_->confirmDiscard()) quitRequested = true;
}

void AppCommands::referenceTones(const CommandArgs&) {
    closeSelector();
    stopIfPlaying();
    // Tones sound only for the length of the dialog call and are stopped once it returns.
    app_.referenceTones.start();
    dialogs_.referenceTones();
    app_.referenceTones.stop();
}

void AppCommands::history(const CommandArgs&) {
    closeSelector();
    stopIfPlaying();
    const std::optional<int> entry = dialogs_.history();
    // A cancelled history dialog leaves the history as it is.
    if (entry) app_.history.jumpTo(*entry);
}

void AppCommands::presetProgressions(const CommandArgs& args) {
    if (selectorOpen) closeSelector();
    std::optional<DialogRunner::PresetChoice> choice;
    // A caller-supplied index skips the dialog, and its value 0 means replace the page while any
    // other value means add to it.
    if (args.index >= 0) {
        choice = DialogRunner::PresetChoice{args.index, args.value == 0};
    } else {
        choice = dialogs_.presetProgression();
    }
    if (!choice) return;
    Llist<GrChord> chords;
    // An empty progression ends the command with no change and no history entry.
    app_.presets.presetProgression(choice->index, true, chords);
    if (chords.empty()) return;
    int ticks = 0;
    for (const GrChord& chord : chords) ticks += chord.len;
    // Room is checked only when adding: the page's current length plus the progression's summed
    // chord lengths may not exceed GrPage::maxTicks. Replacing needs no check.
    if (!choice->replace && page().totalLength() + ticks > GrPage::maxTicks) {
        prompts_.ask(Prompt{"Grooveloom", {noRoomForPreset}, PromptButtons::ok});
        return;
    }
    page().setContent(chords, choice->replace, app_.activePoint);
    // In three-four, every page in the session is converted after the content is set, not just the
    // shown one.
    if (app_.core.isThreeFour()) {
        for (GrPage& p : app_.core.pages) p.convertMeter(true);
    }
    pageChanged();
    record(std::string("Preset progression - ") + (choice->replace ? "Replace" : "Add to") + " page");
}

void AppCommands::undo(const CommandArgs&) {
    closeSelector();
    app_.history.undo();
}

void AppCommands::redo(const CommandArgs&) {
    closeSelector();
    app_.history.redo();
}

// --- Chords ----------------------------------------------------------------------------

void AppCommands::cutChords(const CommandArgs&) {
    const int count = page().selectedCount();
    page().copySelected(app_.pageClipboard, app_.core.isThreeFour());
    page().deleteSelected();
    pageChanged();
    record(plural("Cut chord", count));
}

void AppCommands::copyChords(const CommandArgs&) { page().copySelected(app_.pageClipboard, app_.core.isThreeFour()); }

void AppCommands::pasteAt(int index, bool emptyFirst) {
    // The clipboard count is taken up front for the label, and the page is copied whole so that a
    // failed or declined paste, including an emptying done by emptyFirst, can be rolled back.
    const int count = app_.pageClipboard.page.chordCount();
    const GrPage before = page();
    // All pages lose their selection, so afterwards only what the paste selects stays selected. A
    // rollback restores the shown page, not the selections on other pages.
    for (GrPage& p : app_.core.pages) p.deselectAll();
    if (emptyFirst) page().clear(app_.activePoint);
    // Any confirmation the paste needs becomes a prompt. Only an OK answer lets it go on, and
    // withCancel chooses between OK/Cancel and a lone OK.
    ConfirmRequest ask = [this](const Llist<std::string>& lines, bool withCancel) {
        Prompt prompt;
        prompt.title = "Grooveloom";
        prompt.lines.assign(lines.begin(), lines.end());
        prompt.buttons = withCancel ? PromptButtons::okCancel : PromptButtons::ok;
        return prompts_.ask(prompt) == PromptAnswer::ok;
    };
    if (!page().paste(index, false, false, app_.pageClipboard, app_.core.isThreeFour(), ask)) {
        page() = before;
        return;
    }
    pageChanged();
    record(plural("Paste chord", count));
}

void AppCommands::pasteChords(const CommandArgs& args) { pasteAt(args.index, false); }
void AppCommands::pasteReplacingPage(const CommandArgs&) { pasteAt(-1, true); }
void AppCommands::pasteOnLeft(const CommandArgs& args) { pasteAt(args.index, false); }
// Pastes after the given chord. A negative index is passed on as -1, the same value pasteAtEnd
// uses.
void AppCommands::pasteOnRight(const CommandArgs& args) { pasteAt(args.index < 0 ? -1 : args.index + 1, false); }
void AppCommands::pasteAtEnd(const CommandArgs&) { pasteAt(-1, false); }

void AppCommands::selectAllChords(const CommandArgs&) {
    page().selectAll();
    app_.view().redrawPageArea();
}

void AppCommands::deleteChords(const CommandArgs&) {
    // The selection wins. Without one, the chord open in the selector is deleted and the selector
    // closed. With neither, nothing is recorded.
    int count = page().selectedCount();
    if (count > 0) {
        page().deleteSelected();
    } else if (selectorChord >= 0 && selectorChord < page().chordCount()) {
        page().deleteChord(selectorChord);
        closeSelector();
        count = 1;
    } else {
        return;
    }
    pageChanged();
    record(plural("Delete chord", count));
}

void AppCommands::deleteArrangementPoint(const CommandArgs& args) {
    // The position comes from the arguments, then the open point panel, then the last pressed
    // point. The first non-negative one is used.
    const int pos = args.index >= 0 ? args.index : pointPanelPos >= 0 ? pointPanelPos : lastPressedPoint;
    const int index = pos >= 0 ? page().findPoint(pos) : -1;
    if (index < 0) return;
    page().removePoint(index);
    // The selector is closed only when the point panel was open, and the last pressed point is
    // forgotten because its point is gone.
    if (pointPanelPos >= 0) closeSelector();
    lastPressedPoint = -1;
    app_.view().redrawArrangementDisplay();
    app_.view().redrawPageArea();
    record("Delete arrangement point");
}

void AppCommands::addChord(const CommandArgs&) {
    GrPage& p = page();
    // The new chord copies the last chord's settings, or a default chord on an empty page, but
    // never its selection.
    GrChord chord = p.chordCount() > 0 ? p.chordAt(p.chordCount() - 1) : GrChord();
    chord.selected = false;
    // Free space is measured against the page's zoom times ticksPerBar. With none left the command
    // does nothing, otherwise the length is cut to fit. For example, 3 ticks free and a 12-tick
    // last chord give a 3-tick chord.
    const int free = p.pageZoom() * GrPage::ticksPerBar - p.totalLength();
    if (free < 1) return;
    chord.len = std::min(chord.len, free);
    p.addChord(chord);
    // The selector opens on the newly appended chord.
    selectorChord = p.chordCount() - 1;
    selectorOpen = true;
    pageChanged();
    record("Add chord");
}

void AppCommands::insertChord(const CommandArgs& args) {
    GrPage& p = page();
    // Insertion is limited by GrPage::maxTicks rather than the zoomed width. A full page gets a
    // message instead of silently doing nothing.
    const int free = GrPage::maxTicks - p.totalLength();
    if (free < 1) {
        Prompt prompt;
        prompt.title = "Grooveloom";
        prompt.lines.push_back(noRoomToInsert);
        prompts_.ask(prompt);
        return;
    }
    GrChord chord;
    chord.len = std::min(chord.len, free);
    p.addChord(chord, args.index);
    pageChanged();
    record("Insert chord");
}

void AppCommands::splitChord(const CommandArgs&) {
    GrPage& p = page();
    // splitAllowed guarantees exactly one selected chord longer than one beat. The first half is
    // the chord's half-length rounded to whole beats, with ties going up. With beat 12: a length
    // of 48 gives 24+24, 36 gives 24+12, and 30 gives 12+18.
    const int index = p.selectedRange().first;
    GrChord first = p.chordAt(index);
    const int beat = beatTicks();
    const int half = (first.len + beat) / (2 * beat) * beat;
    GrChord second = first;
    second.len = first.len - half;
    second.selected = false;
    first.len = half;
    p.replaceChord(index, first);
    // The second half goes in right after the first, unselected, so only the first half stays
    // selected.
    p.addChord(second, index + 1);
    pageChanged();
    record("Split chord");
}

void AppCommands::changeChord(const CommandArgs& args) {
    // Only the selection and the selector change, so no history entry is made.
    if (args.index < 0 || args.index >= page().chordCount()) return;
    page().deselectAll();
    page().setSelected(args.index, true);
    selectorChord = args.index;
    selectorOpen = true;
    app_.view().redrawPageArea();
}

void AppCommands::transposeAll(const CommandArgs&) {
    const std::optional<int> semitones = dialogs_.transpose(false);
    // A cancelled dialog or a shift of 0 leaves the session and the history untouched.
    if (!semitones || *semitones == 0) return;
    for (GrPage& p : app_.core.pages) p.transposeChords(*semitones, false);
    pageChanged();
    record("Transpose");
}

void AppCommands::transposeSelected(const CommandArgs&) {
    const std::optional<int> semitones = dialogs_.transpose(true);
    if (!semitones || *semitones == 0) return;
    page().transposeChords(*semitones, true);
    pageChanged();
    record("Transpose");
}

void AppCommands::editChord(const CommandArgs& args) {
    // The chord comes from the arguments or else from the selector. amount carries the kind of
    // edit and value its parameter.
    const int index = args.index >= 0 ? args.index : selectorChord;
    if (index < 0 || index >= page().chordCount()) return;
    GrChord chord = page().chordAt(index);
    const int v = args.value;
    std::string what;
    bool bass = false;
    bool full = false;
    bool root = false;
    switch (static_cast<ChordEdit>(static_cast<int>(args.amount))) {
        case ChordEdit::SetRoot:
            // followUp is set when the new root equals the old one, meaning the same root was
            // chosen again.
            app_.chordPreview.followUp = chord.root == pitchClassOf(v);
            chord.root = pitchClassOf(v);
            what = "set root";
            root = true;
            break;
        case ChordEdit::SetBass:
            chord.bass = pitchClassOf(v);
            // Choosing the root note as bass marks the bass as automatic again.
            chord.autoBass = chord.bass == chord.root;
            what = "set bass";
            bass = true;
            break;
        case ChordEdit::RaiseBassOctave:
            chord.bassOctave = true;
            what = "raise bass by an octave";
            bass = true;
            break;
        case ChordEdit::LowerBassOctave:
            chord.bassOctave = false;
            what = "lower bass by an octave";
            bass = true;
            break;
        case ChordEdit::SetType:
            // The type index is held inside the ChordTypes row table.
            chord.variant = std::clamp(v, 0, ChordTypes::rowCount - 1);
            what = "set type";
            full = true;
            break;
        case ChordEdit::RaiseInversion:
            ++chord.inversion;
            what = "raise inversion";
            full = true;
            break;
        case ChordEdit::LowerInversion:
            --chord.inversion;
            what = "lower inversion";
            full = true;
            break;
        // The selector-visibility cases change no chord field, yet the chord is still written back
        // and an entry is recorded.
        case ChordEdit::HideBassSelector:
            bassSelectorShown = false;
            what = "hide bass selector";
            break;
        case ChordEdit::ShowBassSelector:
            bassSelectorShown = true;
            what = "show bass selector";
            break;
        case ChordEdit::SetBassToRoot:
            chord.autoBass = true;
            chord.bass = chord.root;
            what = "set bass to root";
            bass = true;
            break;
    }
    page().replaceChord(index, chord);
    pageChanged();
    record("Chord: " + what);
    // A stopped transport gets an audition of the edited part. The flags say whether the bass, the
    // full chord or the root changed.
    if (!app_.transport.running()) audition(index, bass, full, root, chord.root);
}

void AppCommands::audition(int index, bool bass, bool full, bool root, int rootPitch) {
    if (app_.transport.running()) return;
    // A negative index falls back on the selector's chord. An index outside the page does nothing.
    const int i = index >= 0 ? index : selectorChord;
    if (i < 0 || i >= page().chordCount()) return;
    // core.currentChord is set to the chord before the preview plays it.
    app_.core.currentChord = page().chordAt(i);
    app_.chordPreview.audition(app_.core.currentChord, bass, full, root, rootPitch);
}

void AppCommands::resizeChord(const CommandArgs& args) {
    GrPage& p = page();
    if (args.index < 0 || args.index >= p.chordCount()) return;
    GrChord chord = p.chordAt(args.index);
    // Room is maxTicks minus the other chords' total. For example, a 20-tick chord on a page
    // totalling 100 may grow to maxTicks minus 80. The new length is clamped to at least 1 tick
    // and at most that room.
    const int room = GrPage::maxTicks - (p.totalLength() - chord.len);
    const int length = std::clamp(args.value, 1, room);
    // An unchanged length records nothing.
    if (length == chord.len) return;
    chord.len = length;
    p.replaceChord(args.index, chord);
    pageChanged();
    record("Resize chord");
}

void AppCommands::moveChords(const CommandArgs& args) {
    const int count = page().selectedCount();
    if (count == 0) return;
    // The empty ConfirmRequest leaves no way to ask the user. A refused move records nothing.
    if (!page().paste(args.index, true, true, app_.pageClipboard, app_.core.isThreeFour(), {})) return;
    pageChanged();
    record(plural("Move chord", count));
}

void AppCommands::copyChordsTo(const CommandArgs& args) {
    const int count = page().selectedCount();
    if (count == 0) return;
    // Every confirmation the paste raises is answered no, so a copy that would need one is
    // refused.
    const ConfirmRequest refuse = [](const Llist<std::string>&, bool) { return false; };
    if (!page().paste(args.index, true, false, app_.pageClipboard, app_.core.isThreeFour(), refuse)) return;
    pageChanged();
    record(plural("Copy chord", count));
}

// --- Pages and sequence -------------------------------------------------------------------

void AppCommands::clearPage(const CommandArgs&) {
    page().clear(app_.activePoint);
    pageChanged();
    record("Clear page");
}

void AppCommands::toggleBars(const CommandArgs&) {
    // The bar view is not session content, so no history entry is made.
    page().toggleZoom();
    app_.view().redrawPageArea();
}

void AppCommands::addPageToSequence(const CommandArgs&) {
    Llist<int>& sequence = app_.core.pageSequence;
    // Appends a copy of the last slot's page number and shows the new last slot. top() is the last
    // valid slot index.
    sequence.add(sequence.get(sequence.top()));
    app_.core.shownSlot = sequence.top();
    selectorOpen = true;
    app_.view().redrawSequenceStrip();
    record("Add page to sequence");
}

void AppCommands::insertPageIntoSequence(const CommandArgs& args) {
    Llist<int>& sequence = app_.core.pageSequence;
    // A negative index means the shown slot, and a larger one is held to the last slot. The slot's
    // page number is duplicated in place.
    const int slot = args.index < 0 ? app_.core.shownSlot : std::min(args.index, sequence.top());
    sequence.insert(sequence.get(slot), slot);
    app_.view().redrawSequenceStrip();
    record("Insert page into sequence");
}

void AppCommands::deletePageFromSequence(const CommandArgs& args) {
    Llist<int>& sequence = app_.core.pageSequence;
    const int slot = args.index < 0 ? app_.core.shownSlot : args.index;
    // Only an index above the last slot is rejected here. After removal, the shown and playing
    // slots are pulled back to a slot that still exists.
    if (slot > sequence.top()) return;
    sequence.remove(slot);
    app_.core.shownSlot = std::min(app_.core.shownSlot, sequence.top());
    app_.core.playingSlot = std::min(app_.core.playingSlot, sequence.top());
    app_.view().redrawSequenceStrip();
    pageChanged();
    record("Delete page from sequence");
}

void AppCommands::changePageSlot(const CommandArgs& args) {
    Llist<int>& sequence = app_.core.pageSequence;
    const int slot = args.index < 0 ? app_.core.shownSlot : args.index;
    // value is the page number for the slot and must lie in 0..pageCount-1. Selections on all
    // pages are cleared, the slot is shown, and the transport moves to the slot's start.
    if (slot > sequence.top() || args.value < 0 || args.value >= GrCore::pageCount) return;
    sequence.at(slot) = args.value;
    for (GrPage& p : app_.core.pages) p.deselectAll();
    app_.core.shownSlot = slot;
    app_.transport.locate(app_.core.slotStart(slot), false);
    app_.view().redrawSequenceStrip();
    pageChanged();
    record("Change page slot");
}

void AppCommands::cutPageContent(const CommandArgs&) {
    // Whole-page content uses its own clipboard and flag, separate from the chord clipboard of
    // cut/copy/paste chords.
    page().copyAll(pageContentClipboard, app_.core.isThreeFour());
    pageContentClipboardFull = true;
    page().clear(app_.activePoint);
    pageChanged();
    record("Cut page content");
}

void AppCommands::copyPageContent(const CommandArgs&) {
    page().copyAll(pageContentClipboard, app_.core.isThreeFour());
    pageContentClipboardFull = true;
}

void AppCommands::pastePageContent(const CommandArgs&) {
    const ConfirmRequest ask = [this](const Llist<std::string>& lines, bool withCancel) {
        Prompt prompt{
            "Grooveloom", {lines.begin(), lines.end()}, withCancel ? PromptButtons::okCancel : PromptButtons::ok};
        return prompts_.ask(prompt) == PromptAnswer::ok;
    };
    // A declined or failed replace records nothing.
    if (!page().pasteReplace(pageContentClipboard, app_.core.isThreeFour(), ask)) return;
    pageChanged();
    record("Paste page content");
}

void AppCommands::editSequenceText(const CommandArgs&) {
    // Cancelling keeps the sequence. A parsed sequence may be shorter, so both slot indices are
    // clamped to its last slot.
    const std::optional<std::string> text = dialogs_.sequenceText(app_.core.sequenceText());
    if (!text) return;
    app_.core.pageSequence = GrCore::parseSequence(*text);
    app_.core.shownSlot = std::min(app_.core.shownSlot, app_.core.pageSequence.top());
    app_.core.playingSlot = std::min(app_.core.playingSlot, app_.core.pageSequence.top());
    app_.view().redrawSequenceStrip();
    pageChanged();
    record("Edit page sequence as text");
}

void AppCommands::clearSequence(const CommandArgs&) {
    // An emptied sequence always gets back one slot showing page 0, and both slot indices return
    // to it.
    app_.core.pageSequence.clear();
    app_.core.pageSequence.add(0);
    app_.core.shownSlot = 0;
    app_.core.playingSlot = 0;
    app_.view().redrawSequenceStrip();
    pageChanged();
    record("Clear page sequence");
}

void AppCommands::changePage(const CommandArgs& args) {
    // The window opens the page selector on the slot; the session is not touched.
    if (args.index < 0 || args.index > app_.core.pageSequence.top()) return;
    selectorOpen = true;
}

void AppCommands::selectSlot(const CommandArgs& args) {
    // Showing a slot and moving the transport to its start is navigation only, so no history entry
    // is made.
    if (args.index < 0 || args.index > app_.core.pageSequence.top()) return;
    app_.core.shownSlot = args.index;
    app_.transport.locate(app_.core.slotStart(args.index), false);
    app_.view().redrawSequenceStrip();
    app_.view().redrawPageArea();
}

// --- Music settings -------------------------------------------------------------------------

void AppCommands::setStyle(const CommandArgs& args) {
    // A refused style change ends the command. With the mixer lock on, the session mix keeps its
    // levels.
    if (!app_.chooseStyle(args.value, prompts_)) return;
    bool custom = false;
    if (!app_.core.mixerLock) {
        // index 1 asks for the style's saved custom mix when one exists. Otherwise the levels are
        // reset. The label says "(custom mix)" only when applying it succeeded.
        if (args.index == 1 && app_.customStyleMixes.has(app_.core.style)) {
            custom = app_.customStyleMixes.apply(app_.core.style, app_.core.sessionMix);
        } else {
            app_.core.sessionMix.resetLevels();
        }
        applyLevels();
    }
    record("Set style: " + app_.styles.currentStyle().name + (custom ? " (custom mix)" : ""));
}

void AppCommands::selectTempo(const CommandArgs& args) {
    // value counts 5 BPM steps from 25: 0 gives 25 and 19 gives 120. The label shows the tempo as
    // the core stored it.
    app_.core.setTempo(25 + 5 * args.value);
    record("Select tempo: " + std::to_string(app_.core.tempo()) + " BPM");
}

void AppCommands::setTempoMerged(int tempo, const std::string& prefix) {
    app_.core.setTempo(tempo);
    record(prefix + std::to_string(app_.core.tempo()) + " BPM", true);
}

void AppCommands::tempoUp(const CommandArgs&) {
    closeSelector();
    setTempoMerged(app_.core.tempo() + 1, "+/- tempo: ");
}

void AppCommands::tempoDown(const CommandArgs&) {
    closeSelector();
    setTempoMerged(app_.core.tempo() - 1, "+/- tempo: ");
}

void AppCommands::adjustTempo(const CommandArgs& args) {
    const double v = std::clamp(args.amount, 0.0, 1.0);
    // The slider fraction maps to 20..220 BPM and is rounded, then an odd result is bumped up to
    // even. For example, 0.5 gives 120 and 0.123 gives 45, which becomes 46.
    int tempo = static_cast<int>(20 + 200 * v + 0.5);
    if (tempo % 2 != 0) ++tempo;
    setTempoMerged(tempo, "Adjust tempo: ");
}

// Resets to the current style's own tempo.
void AppCommands::resetTempo(const CommandArgs&) { setTempoMerged(app_.styles.currentStyle().bpm, "Reset tempo: "); }

void AppCommands::transposeEverything(int semitones) {
    for (GrPage& p : app_.core.pages) p.transposeChords(semitones, false);
    pageChanged();
}

void AppCommands::setKeyShift(const CommandArgs& args) {
    const int k = pitchClassOf(args.value);
    // Every page is transposed by the difference between the new and old key, so moving from key 2
    // to 5 shifts all chords up by 3.
    transposeEverything(k - app_.core.key);
    app_.core.key = k;
    // Keys above 6 are labelled as downward shifts: 9 appears as -3.
    record("Set key shift: " + std::to_string(k > 6 ? k - 12 : k));
}

void AppCommands::flatNotes(const CommandArgs&) {
    app_.core.sharpFlatMode = 0;
    app_.view().redrawPageArea();
    record("Flat notes");
}

void AppCommands::sharpNotes(const CommandArgs&) {
    app_.core.sharpFlatMode = 1;
    app_.view().redrawPageArea();
    record("Sharp notes");
}

void AppCommands::keyShiftUp(const CommandArgs&) {
    closeSelector();
    transposeEverything(1);
    app_.core.key = pitchClassOf(app_.core.key + 1);
    record("+/- key shift", true);
}

void AppCommands::keyShiftDown(const CommandArgs&) {
    closeSelector();
    transposeEverything(-1);
    app_.core.key = pitchClassOf(app_.core.key - 1);
    record("+/- key shift", true);
}

void AppCommands::resetKeyShift(const CommandArgs&) {
    closeSelector();
    // Transposing by minus the stored key undoes every key shift before the key returns to 0.
    transposeEverything(-app_.core.key);
    app_.core.key = 0;
    record("Reset key shift", true);
}

void AppCommands::applyLevels() { app_.band.applyLevels(false); }

void AppCommands::adjustVolume(const CommandArgs& args) {
    GrSessionMix& mix = app_.core.sessionMix;
    const double v = std::clamp(args.amount, 0.0, 1.0);
    // value picks the part and amount the level. A value matching no part changes nothing and
    // records nothing.
    switch (static_cast<MixPart>(args.value)) {
        case MixPart::Drums:
            mix.volDrums = v;
            applyLevels();
            record("Adjust drums volume", true);
            break;
        case MixPart::Bass:
            mix.volBass = v;
            applyLevels();
            record("Adjust bass volume", true);
            break;
        case MixPart::Chords:
            mix.volChords = v;
            applyLevels();
            record("Adjust chords volume", true);
            break;
    }
}

void AppCommands::masterVolume(const CommandArgs& args) {
    // Master volume and mute are not recorded in the history.
    app_.core.masterVolume = std::clamp(args.amount, 0.0, 1.0);
    applyLevels();
}

void AppCommands::mute(const CommandArgs&) {
    app_.core.muted = !app_.core.muted;
    applyLevels();
}

void AppCommands::resetVolumeLevels(const CommandArgs&) {
    app_.core.sessionMix.resetLevels();
    applyLevels();
    record("Reset volume levels", true);
}

void AppCommands::setRepeat(LoopMode mode) {
    app_.core.loopMode = mode;
    record("Select repeat mode", true);
}

void AppCommands::cycleRepeatMode(const CommandArgs&) { setRepeat(nextLoopMode(app_.core.loopMode)); }
void AppCommands::repeatAll(const CommandArgs&) { setRepeat(LoopMode::RepeatAll); }
void AppCommands::repeatPage(const CommandArgs&) { setRepeat(LoopMode::RepeatPage); }
void AppCommands::repeatOff(const CommandArgs&) { setRepeat(LoopMode::RepeatOff); }

void AppCommands::cyclePrecountMode(const CommandArgs&) {
    // Cycles 0, 1, 2, 0. An out-of-range stored mode is clamped first, so 7 goes to 0 and -1 goes
    // to 1.
    app_.options.precountMode = (std::clamp(app_.options.precountMode, 0, 2) + 1) % 3;
}

void AppCommands::setTransposingInstrument(const CommandArgs& args) {
    app_.options.visualTranspose = pitchClassOf(args.value);
    app_.view().redrawPageArea();
}

// --- Transport and loop ------------------------------------------------------------------------

void AppCommands::playOrStop(const CommandArgs&) { app_.transport.playFromActualPage(); }

void AppCommands::playFromActualPage(const CommandArgs&) {
    // Playback is stopped first so that the transport then starts afresh from the shown page.
    stopIfPlaying();
    app_.transport.playFromActualPage();
}

void AppCommands::startOrStop(const CommandArgs&) {
    // The selector closes only when this press is about to start playback.
    if (!app_.transport.running()) closeSelector();
    app_.transport.playFromStart();
}

void AppCommands::playFromStart(const CommandArgs&) {
    stopIfPlaying();
    closeSelector();
    app_.transport.playFromStart();
}

void AppCommands::loopStartOrStop(const CommandArgs&) {
    // The selector closes only when playback is stopped and a loop start exists.
    if (!app_.transport.running() && app_.core.loopStart >= 0) closeSelector();
    app_.transport.playFromLoopStart();
}

void AppCommands::playFromLoopStart(const CommandArgs&) {
    stopIfPlaying();
    closeSelector();
    app_.transport.playFromLoopStart();
}

void AppCommands::stop(const CommandArgs&) { stopIfPlaying(); }

void AppCommands::toggleLoop(const CommandArgs&) {
    app_.core.loopRegionActive = !app_.core.loopRegionActive;
    app_.view().redrawPageArea();
    record(std::string(app_.core.loopRegionActive ? "Activate" : "Deactivate") + " loop");
}

void AppCommands::clearLoop(const CommandArgs&) {
    app_.core.loopStart = -1;
    app_.core.loopEnd = -1;
    app_.core.loopRegionActive = false;
    app_.view().redrawPageArea();
    record("Clear loop");
}

void AppCommands::loopFromThisBar(const CommandArgs& args) {
    GrCore& core = app_.core;
    // lastBar is the song's last whole bar index. For example, 64 steps at 16 per bar give bar 3,
    // and an index of 7 is clamped to 3.
    const int lastBar = core.songLength() / core.stepsPerBar() - 1;
    core.loopStart = std::clamp(args.index, 0, std::max(lastBar, 0));
    // A missing loop end becomes the last bar, and an end before the new start is pulled up to it.
    // A song shorter than one bar gives lastBar -1, so the start becomes 0 and the end is raised
    // to 0.
    if (core.loopEnd < 0) core.loopEnd = lastBar;
    if (core.loopEnd < core.loopStart) core.loopEnd = core.loopStart;
    core.loopRegionActive = true;
    app_.view().redrawPageArea();
    record("Set loop start");
}

void AppCommands::loopToThisBar(const CommandArgs& args) {
    GrCore& core = app_.core;
    const int lastBar = core.songLength() / core.stepsPerBar() - 1;
    core.loopEnd = std::clamp(args.index, 0, std::max(lastBar, 0));
    // A missing loop start becomes bar 0, and a start after the new end is pulled back to it.
    if (core.loopStart < 0) core.loopStart = 0;
    if (core.loopEnd < core.loopStart) core.loopStart = core.loopEnd;
    core.loopRegionActive = true;
    app_.view().redrawPageArea();
    record("Set loop end");
}

void AppCommands::setLoopRegion(const CommandArgs& args) {
    GrCore& core = app_.core;
    // The two bars may come in either order. A negative lower bar rejects the region.
    const int a = std::min(args.index, args.value);
    const int b = std::max(args.index, args.value);
    if (a < 0) return;
    core.loopStart = a;
    core.loopEnd = b;
    core.loopRegionActive = true;
    app_.view().redrawPageArea();
    record("Set loop region");
}

void AppCommands::loopHelp(const CommandArgs&) {
    dialogs_.loopHelp();
    // The loop hint counts as shown once the help has been opened.
    app_.options.loopHintShown = true;
}

// --- Arrangement points ------------------------------------------------------------------------------

void AppCommands::addArrangementPoint(const CommandArgs& args) {
    // Positions outside 0..maxTicks-1 or already holding a point are ignored. The new point's
    // panel opens on it.
    if (args.index < 0 || args.index >= GrPage::maxTicks || page().findPoint(args.index) >= 0) return;
    page().addPoint(args.index);
    pointPanelPos = args.index;
    lastPressedPoint = args.index;
    selectorOpen = true;
    app_.view().redrawArrangementDisplay();
    app_.view().redrawPageArea();
    record("Add arrangement point");
}

void AppCommands::editArrangementPoint(const CommandArgs& args) {
    const int pos = args.index >= 0 ? args.index : pointPanelPos;
    GrAPoint* point = pointAt(pos);
    if (point == nullptr) return;
    // amount carries the new setting and value says which field of the point it goes to.
    const int v = static_cast<int>(args.amount);
    // Sets a part switch from v, where any non-zero v means on, and returns the label, for example
    // "turn [k] on".
    const auto turn = [&](bool& part, const char* name) {
        part = v != 0;
        return std::string("turn ") + name + " " + (part ? "on" : "off");
    };
    std::string what;
    switch (static_cast<PointEdit>(args.value)) {
        case PointEdit::DrumsMode:
            // Modes and the cymbal type are clamped to their ranges, and the variation choices are
            // held at 0 or above.
            point->mDrums = static_cast<DrumMode>(std::clamp(v, 0, 2)), what = "set drums mode";
            break;
        case PointEdit::BassMode:
            point->mBass = static_cast<SectionMode>(std::clamp(v, 0, 3)), what = "set bass mode";
            break;
        case PointEdit::ChordsMode:
            point->mChords = static_cast<SectionMode>(std::clamp(v, 0, 3)), what = "set chords mode";
            break;
        case PointEdit::Kick: what = turn(point->oKick, "[k]"); break;
        case PointEdit::Snare: what = turn(point->oSnare, "[s]"); break;
        case PointEdit::Hihat: what = turn(point->oHihat, "[h]"); break;
        case PointEdit::Perc: what = turn(point->oPerc, "[+]"); break;
        case PointEdit::LayerA: what = turn(point->oA, "[a]"); break;
        case PointEdit::LayerB: what = turn(point->oB, "[b]"); break;
        case PointEdit::LayerC: what = turn(point->oC, "[c]"); break;
        case PointEdit::ArrangeModifier:
            point->arrangeEnabled = v != 0;
            what = std::string(v != 0 ? "enable" : "disable") + " arrange modifier";
            break;
        case PointEdit::CymbalModifier:
            point->fillEnabled = v != 0;
            what = std::string(v != 0 ? "enable" : "disable") + " cymbal modifier";
            break;
        case PointEdit::CymbalType: point->cym = std::clamp(v, 0, 7), what = "cymbal type"; break;
        case PointEdit::KickChoice: point->kickChoice = std::max(v, 0), what = "set kick variation"; break;
        case PointEdit::SnareChoice: point->snareChoice = std::max(v, 0), what = "set snare variation"; break;
        case PointEdit::SnareSoundChoice: point->snareSoundChoice = std::max(v, 0), what = "set snare sound"; break;
        case PointEdit::HihatChoice: point->hihatChoice = std::max(v, 0), what = "set hi-hat variation"; break;
        case PointEdit::GateChoice: point->gateChoice = std::max(v, 0), what = "set chord gate"; break;
    }
    app_.view().redrawArrangementDisplay();
    record("Arrangement Point: " + what);
}

void AppCommands::cutArrangementPoint(const CommandArgs& args) {
    const int index = page().findPoint(args.index);
    app_.apointClipboard = page().pointAt(index);
    // This flag alone enables pasting of arrangement points.
    pointClipboardFull = true;
    page().removePoint(index);
    app_.view().redrawArrangementDisplay();
    record("Cut arrangement point");
}

void AppCommands::copyArrangementPoint(const CommandArgs& args) {
    app_.apointClipboard = page().pointAt(page().findPoint(args.index));
    pointClipboardFull = true;
}

void AppCommands::pasteArrangementPoint(const CommandArgs& args) {
    if (args.index < 0 || args.index >= GrPage::maxTicks) return;
    const bool existing = page().findPoint(args.index) >= 0;
    GrAPoint point = app_.apointClipboard;
    point.pos = args.index;
    // The clipboard point gets the target position, then goes into the slot whose index addPoint
    // returns. The label tells whether a point already sat there.
    page().replacePoint(page().addPoint(args.index), point);
    app_.view().redrawArrangementDisplay();
    record(std::string(existing ? "Paste (Replace) " : "Paste ") + "arrangement point");
}

void AppCommands::arrangementPreset(const CommandArgs& args) {
    if (args.index < 0 || args.index >= GrPage::maxTicks || args.value < 0 || args.value >= GrAPoint::presetCount)
        return;
    const bool existing = page().findPoint(args.index) >= 0;
    const int index = page().addPoint(args.index);
    GrAPoint point = page().pointAt(index);
    // Starts from the point already at the position, or from a freshly added one, and applies the
    // chosen preset to it.
    point.applyPreset(args.value);
    page().replacePoint(index, point);
    app_.view().redrawArrangementDisplay();
    record(std::string(existing ? "Edit" : "Add") + " arrangement point (select preset)");
}

void AppCommands::openArrangementPoint(const CommandArgs& args) {
    // The window opens the panel on the point; the session is not touched.
    pointPanelPos = args.index;
    lastPressedPoint = args.index;
    selectorOpen = true;
}

void AppCommands::dropArrangementPoint(const CommandArgs& args, bool copy) {
    GrPage& p = page();
    // The moved or copied point is read before any removal. A point at the target is overwritten.
    GrAPoint point = p.pointAt(p.findPoint(args.index));
    const int existing = p.findPoint(args.value);
    if (existing >= 0) p.removePoint(existing);
    // The source is looked up again by position because the earlier removal may have shifted point
    // indices.
    if (!copy) p.removePoint(p.findPoint(args.index));
    point.pos = args.value;
    p.replacePoint(p.addPoint(args.value), point);
    // An open panel follows its point to where it was dropped.
    if (pointPanelPos == args.index) pointPanelPos = args.value;
    if (lastPressedPoint == args.index) lastPressedPoint = args.value;
    app_.view().redrawArrangementDisplay();
    app_.view().redrawPageArea();
    record(std::string(copy ? "Copy" : "Move") + (existing >= 0 ? " (overwrite) " : " ") + "arrangement point");
}

void AppCommands::moveArrangementPoint(const CommandArgs& args) { dropArrangementPoint(args, false); }
void AppCommands::copyArrangementPointTo(const CommandArgs& args) { dropArrangementPoint(args, true); }

Prompt AppCommands::arrangementPointHelpText() {
    Prompt help;
    help.title = std::string("Help: ") + "Arrangement Point";
    help.lines = {
        "Select mode or enable/disable parts of 'Drums', 'Bass' and 'Chords' independently:",
        "",
        "      Parts of 'Drums':",
        "      [ k ] : kick drum",
        "      [ s ] : snare drum",
        "      [ h ] : hi-hat",
        "      [ + ] : other percussion",
        "",
        "      Typical parts of 'Chords' (depending on actual music style):",
        "      [ a ] : pad",
        "      [ b ] : rhythmic part",
        "      [ c ] : arpeggio",
        "",
        "To access further functions and presets, right-click in the window or on the arrangement point (diamond "
        "shape) below it.",
        "",
        "For more, choose Help in the Help menu and read \"Arrangement points\".",
    };
    return help;
}

void AppCommands::arrangementPointHelp(const CommandArgs&) { prompts_.ask(arrangementPointHelpText()); }

Prompt AppCommands::styleSelectorHelpText() {
    Prompt help;
    help.title = "Help: Style Selector";
    help.lines = {
        "TIME SIGNATURES:",
        "Styles without a mark are in 4/4; \"3/4\" marks a waltz metre, \"T\" a triplet feel and \"16T\" "
        "sixteenth-note triplets.",
        "",
        "CLASSIC VIEW:",
        "Click the lit sort button (Name, Tempo or Time Sign.) again to turn sorting off: the styles are then "
        "listed in library order.",
        "",
        "LOCK MIXER:",
        "When on, choosing a style keeps the volume levels of drums, bass and chords.",
        "",
        "LOCK TEMPO:",
        "When on, choosing a style keeps the session's tempo; when off, the tempo becomes the style's own.",
    };
    return help;
}

void AppCommands::styleSelectorHelp(const CommandArgs&) { prompts_.ask(styleSelectorHelpText()); }

// --- Dialogs and options ---------------------------------------------------------------------------------

void AppCommands::fadeOut(const CommandArgs&) { dialogs_.fadeOut(); }
void AppCommands::accompaniment(const CommandArgs&) { dialogs_.accompaniment(); }
void AppCommands::chordVoicing(const CommandArgs&) { dialogs_.chordVoicing(); }
void AppCommands::precountDialog(const CommandArgs&) { dialogs_.precount(); }
void AppCommands::visualTranspose(const CommandArgs&) { dialogs_.visualTranspose(); }
void AppCommands::chordAudition(const CommandArgs&) { dialogs_.chordAudition(); }
void AppCommands::chordSymbols(const CommandArgs&) { dialogs_.chordSymbols(); }
void AppCommands::visualizerOptions(const CommandArgs&) { dialogs_.visualizerOptions(); }
void AppCommands::moreOptions(const CommandArgs&) { dialogs_.moreOptions(); }
void AppCommands::styleProgrammer(const CommandArgs&) { dialogs_.showStyleProgrammer(); }
void AppCommands::hotKeys(const CommandArgs&) { dialogs_.hotKeys(); }
void AppCommands::soundTest(const CommandArgs&) { dialogs_.soundTest(); }
void AppCommands::outOfTune(const CommandArgs&) { dialogs_.outOfTune(); }
void AppCommands::about(const CommandArgs&) { dialogs_.about(); }

void AppCommands::output(const CommandArgs&) {
    // The output is brought up again only when the dialog reports a change.
    if (dialogs_.output()) app_.bringUpOutput();
}

void AppCommands::noteVisualizer(const CommandArgs&) {
    app_.options.visualizeNotes = !app_.options.visualizeNotes;
    refresh();
}

void AppCommands::visualizerKind(const CommandArgs& args) {
    // Choosing a visualizer kind also turns the visualizer on.
    app_.options.visualizeNotes = true;
    app_.options.visualizeMode = args.value;
    refresh();
}

void AppCommands::showChordNotesInSelector(const CommandArgs&) {
    app_.options.displayChordNotesInChordSelector = !app_.options.displayChordNotesInChordSelector;
}

void AppCommands::showActualTotalTime(const CommandArgs&) {
    app_.options.displayTime = !app_.options.displayTime;
    refresh();
}

void AppCommands::showBarNumbers(const CommandArgs&) {
    app_.options.displayBarNumbers = !app_.options.displayBarNumbers;
    app_.view().redrawPageArea();
}

namespace {

WebPages webPagesOf(const Grooveloom& app) {
    // The links are built from the help file in the data folder and the built-in site.
    return WebPages(WebPages::helpFileIn(app.paths().dataDir), WebPages::builtInSite());
}

}  // namespace

void AppCommands::help(const CommandArgs&) {
    stopIfPlaying();
    prompts_.openExternal(webPagesOf(app_).helpFile());
}

void AppCommands::website(const CommandArgs& args) {
    static const char* const pages[] = {WebPages::home, WebPages::videos, WebPages::contact};
    const WebPages web = webPagesOf(app_);
    // value 0..2 opens the home, videos or contact page. Any other value opens the update page for
    // this program version.
    prompts_.openExternal(args.value >= 0 && args.value < 3 ? web.address(pages[args.value])
                                                            : web.updatePage(WebPages::programVersion()));
}

// --- Predicates and texts --------------------------------------------------------------------------------

bool AppCommands::hasRecentFiles(const CommandArgs&) const { return !app_.recentFiles.empty(); }
bool AppCommands::hasSelection(const CommandArgs&) const { return page().selectedCount() > 0; }
// Mirrors deleteChords: it is enabled either by a selection or by a chord open in the selector.
bool AppCommands::canDeleteChords(const CommandArgs&) const {
    return page().selectedCount() > 0 || (selectorChord >= 0 && selectorChord < page().chordCount());
}
bool AppCommands::clipboardHasChords(const CommandArgs&) const { return app_.pageClipboard.page.chordCount() > 0; }
bool AppCommands::pageHasChords(const CommandArgs&) const { return page().chordCount() > 0; }
bool AppCommands::pageNotEmpty(const CommandArgs&) const { return !page().isEmpty(); }
bool AppCommands::canUndo(const CommandArgs&) const { return app_.history.canUndo(); }
bool AppCommands::canRedo(const CommandArgs&) const { return app_.history.canRedo(); }
bool AppCommands::splitAllowed(const CommandArgs&) const {
    // Exactly one chord must be selected and it must be longer than one beat, which is the
    // precondition splitChord relies on.
    return page().selectedCount() == 1 && page().chordLength(page().selectedRange().first) > beatTicks();
}
bool AppCommands::playing(const CommandArgs&) const { return app_.transport.running(); }
bool AppCommands::loopSet(const CommandArgs&) const { return app_.core.loopStart >= 0 && app_.core.loopEnd >= 0; }
bool AppCommands::loopStartSet(const CommandArgs&) const { return app_.core.loopStart >= 0; }
// maxSlots caps the sequence length for the add and insert commands.
bool AppCommands::slotsBelowMax(const CommandArgs&) const { return app_.core.pageSequence.count() < maxSlots; }
bool AppCommands::severalSlots(const CommandArgs&) const { return app_.core.pageSequence.count() > 1; }
bool AppCommands::repeatIsAll(const CommandArgs&) const { return app_.core.loopMode == LoopMode::RepeatAll; }
bool AppCommands::repeatIsPage(const CommandArgs&) const { return app_.core.loopMode == LoopMode::RepeatPage; }
bool AppCommands::repeatIsOff(const CommandArgs&) const { return app_.core.loopMode == LoopMode::RepeatOff; }
bool AppCommands::visualizerShown(const CommandArgs&) const { return app_.options.visualizeNotes; }
bool AppCommands::visualizerIs(const CommandArgs& args) const { return app_.options.visualizeMode == args.value; }
bool AppCommands::chordNotesShown(const CommandArgs&) const { return app_.options.displayChordNotesInChordSelector; }
bool AppCommands::timeShown(const CommandArgs&) const { return app_.options.displayTime; }
bool AppCommands::barNumbersShown(const CommandArgs&) const { return app_.options.displayBarNumbers; }
bool AppCommands::pointExists(const CommandArgs& args) const { return page().findPoint(args.index) >= 0; }
bool AppCommands::pointClipboardHasPoint(const CommandArgs&) const { return pointClipboardFull; }
// Mirrors dropArrangementPoint: the source must hold a point and the target must be a different
// position in 0..maxTicks-1.
bool AppCommands::pointDropAllowed(const CommandArgs& args) const {
    return page().findPoint(args.index) >= 0 && args.value >= 0 && args.value < GrPage::maxTicks &&
           args.value != args.index;
}
bool AppCommands::pageContentNotEmpty(const CommandArgs&) const { return !page().isEmpty(); }
bool AppCommands::pageContentClipboardHasContent(const CommandArgs&) const { return pageContentClipboardFull; }

std::string AppCommands::undoText(const CommandArgs&) const {
    // The text after "|" is the shortcut, and the last undoable label goes into the menu text.
    return app_.history.canUndo() ? "Undo: " + app_.history.undoLabel() + "|Ctrl+Z" : "Undo|Ctrl+Z";
}
std::string AppCommands::redoText(const CommandArgs&) const {
    return app_.history.canRedo() ? "Redo: " + app_.history.redoLabel() + "|Ctrl+Y" : "Redo|Ctrl+Y";
}
std::string AppCommands::playActualText(const CommandArgs&) const {
    // The "@" after "|" dims the shortcut while the transport runs.
    return std::string("Play From Actual Page|") + (app_.transport.running() ? "@" : "") + "Space";
}
std::string AppCommands::playStartText(const CommandArgs&) const {
    return std::string("Play From Start|") + (app_.transport.running() ? "@" : "") + "Home";
}
std::string AppCommands::playLoopText(const CommandArgs&) const {
    return std::string("Play From Loop Start|") + (app_.transport.running() ? "@" : "") + "Enter";
}
// The shortcut R is shown undimmed only on the mode the R key selects next.
std::string AppCommands::repeatAllText(const CommandArgs&) const {
    return std::string("Repeat All|") + (app_.core.loopMode != LoopMode::RepeatOff ? "@" : "") + "R";
}
std::string AppCommands::repeatPageText(const CommandArgs&) const {
    return std::string("Repeat ") + "Page" + "|" + (app_.core.loopMode != LoopMode::RepeatAll ? "@" : "") + "R";
}
std::string AppCommands::repeatOffText(const CommandArgs&) const {
    return std::string("Repeat Off|") + (app_.core.loopMode != LoopMode::RepeatPage ? "@" : "") + "R";
}
std::string AppCommands::toggleLoopText(const CommandArgs&) const {
    return std::string(app_.core.loopRegionActive ? "Deactivate" : "Activate") + " Loop|L";
}
std::string AppCommands::pasteAtEndText(const CommandArgs&) const {
    return plural("Paste Chord", app_.pageClipboard.page.chordCount());
}
std::string AppCommands::pastePointText(const CommandArgs& args) const {
    return std::string("Paste ") + (page().findPoint(args.index) >= 0 ? "(Replace) " : "") + "Arrangement Point";
}

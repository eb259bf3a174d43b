#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandId.h"
#include "app/DialogRunner.h"
#include "app/HotKeys.h"
#include "app/UserPrompts.h"
#include "files/SessionFile.h"
#include "model/GrCore.h"
#include "model/PageClipboard.h"

class AppCommands;
class Grooveloom;

/// How a menu item shows the state of its command.
enum class CommandMark { None, Check, Radio };

/// One row of the command table: everything a menu, a key or a button needs
/// to know about a command, so that a caption or a check mark lives in one place.
struct CommandRow {
    CommandId id = CommandId::Count;
    /// The menu text: caption, then "|" and the shortcut when it has one.
    /// Empty for commands that no menu offers.
    const char* menuText = "";
    void (AppCommands::*run)(const CommandArgs&) = nullptr;
    /// Null: always enabled.
    bool (AppCommands::*enabled)(const CommandArgs&) const = nullptr;
    /// Null: never checked.
    bool (AppCommands::*checked)(const CommandArgs&) const = nullptr;
    CommandMark mark = CommandMark::None;
    /// The history label, or its fixed first part when the label carries a
    /// value; empty when the command records nothing.
    const char* undoLabel = "";
    /// Menu text that depends on the state (Undo: label, Activate/Deactivate).
    std::string (AppCommands::*text)(const CommandArgs&) const = nullptr;
    /// When not negative, the `value` every call of this row passes on (menu
    /// items that share a handler, such as the visualizer kinds).
    int fixedValue = -1;
};

/// Every command of the main window, run on the application object. It owns
/// the session's file flows and the clipboards; questions, reports and file
/// choices go through `UserPrompts`, dialogs through `DialogRunner`, so the
/// whole set runs headless.
class AppCommands : public SessionHost {
public:
    /// The objects must outlive the commands. `documentsFolder` and
    /// `samplesFolder` are where file dialogs start.
    AppCommands(Grooveloom& app, UserPrompts& prompts, DialogRunner& dialogs);
    ~AppCommands() override;
    AppCommands(const AppCommands&) = delete;
    AppCommands& operator=(const AppCommands&) = delete;

    /// The row of `id`.
    static const CommandRow& row(CommandId id);
    /// All rows, in CommandId order.
    static const std::vector<CommandRow>& table();

    /// Runs `id` when it is enabled; false when it was not.
    bool run(CommandId id, const CommandArgs& args = {});
    bool enabled(CommandId id, const CommandArgs& args = {}) const;
    bool checked(CommandId id, const CommandArgs& args = {}) const;
    /// The menu item text with its markers: "@" when disabled, "#" or "$"
    /// when checked, then the caption (and "|" shortcut).
    std::string menuItem(CommandId id, const CommandArgs& args = {}) const;

    /// A key press on the main window (no dialog visible): cancels a running
    /// precount, stops an audition, closes an open selector on Esc, then runs
    /// every command of the key map that matches. True when a command ran.
    bool keyDown(const KeyPress& key);
    /// A pointer press on the main window: cancels a precount, stops an audition.
    void pointerDown();
    /// The main window's close request: closes an open dialog, asks to save
    /// changes, and sets the quit flag when the user agreed.
    void closeRequest() {
        dialogs_.takePendingEdits();
        quit({});
    }

    /// Plays chord `index` of the shown page (-1: the chord the chord
    /// selector edits) while stopped: it becomes the session's current chord.
    void audition(int index, bool bass, bool full, bool root, int rootPitch);

    SessionFile& session() { return *session_; }
    Grooveloom& app() { return app_; }
    const Grooveloom& app() const { return app_; }

    /// Set when a close request or Exit was confirmed: the main loop ends.
    bool quitRequested = false;

    // Display state the window keeps the commands informed of.
    /// A selector panel is open.
    bool selectorOpen = false;
    /// The chord the chord selector edits, -1 none.
    int selectorChord = -1;
    /// The position of the arrangement point whose panel is open, -1 none.
    int pointPanelPos = -1;
    /// The position of the arrangement point last pressed, -1 none.
    int lastPressedPoint = -1;
    /// The chord selector shows its bass row.
    bool bassSelectorShown = true;

    /// The arrangement-point clipboard holds a point.
    bool pointClipboardFull = false;
    /// The page clipboard (cut and paste of a whole page's content).
    PageClipboard pageContentClipboard;
    bool pageContentClipboardFull = false;

    /// The message shown when a page has no room for another chord.
    static constexpr const char* noRoomToInsert = "There is not enough free space on this page to insert a new chord.";
    static constexpr const char* noRoomForPreset =
        "There is not enough free space on actual page to add this chord progression.";
    static constexpr int maxSlots = 80;
    /// The help message of the arrangement-point panel's "?" item.
    static Prompt arrangementPointHelpText();
    /// The help message of the style selector's "?" item.
    static Prompt styleSelectorHelpText();

    // SessionHost: the session flows ask through the prompts.
    void stopPlayback() override;
    void sessionReset() override;
    void applySessionStyle() override;
    void refresh() override;
    std::string chooseFileToOpen(const FileDialogRequest& request) override;
    std::string chooseFileToSave(const FileDialogRequest& request) override;
    SaveChangesAnswer askSaveChanges(const std::string& question) override;
    void show(const Llist<std::string>& lines) override;
    void addRecentFile(const std::string& path) override;
    void removeRecentFile(const std::string& path) override;
    bool confirmStyleEdits() override;

    // Handlers (the table's rows point at them).
    void newSession(const CommandArgs&);
    void openSession(const CommandArgs&);
    void openSamples(const CommandArgs&);
    void recentFiles(const CommandArgs&);
    void openRecent(const CommandArgs&);
    void saveSession(const CommandArgs&);
    void saveAs(const CommandArgs&);
    void exportMidi(const CommandArgs&);
    void exportChordText(const CommandArgs&);
    void sessionNotes(const CommandArgs&);
    void sessionLinks(const CommandArgs&);
    void openSessionLink(const CommandArgs&);
    void globalNotes(const CommandArgs&);
    void quit(const CommandArgs&);
    void mixer(const CommandArgs&);
    void referenceTones(const CommandArgs&);
    void history(const CommandArgs&);
    void presetProgressions(const CommandArgs&);
    void undo(const CommandArgs&);
    void redo(const CommandArgs&);
    void cutChords(const CommandArgs&);
    void copyChords(const CommandArgs&);
    void pasteChords(const CommandArgs&);
    void pasteReplacingPage(const CommandArgs&);
    void selectAllChords(const CommandArgs&);
    void deleteChords(const CommandArgs&);
    void deleteArrangementPoint(const CommandArgs&);
    void addChord(const CommandArgs&);
    void insertChord(const CommandArgs&);
    void splitChord(const CommandArgs&);
    void changeChord(const CommandArgs&);
    void transposeAll(const CommandArgs&);
    void transposeSelected(const CommandArgs&);
    void editChord(const CommandArgs&);
    void resizeChord(const CommandArgs&);
    void moveChords(const CommandArgs&);
    void copyChordsTo(const CommandArgs&);
    void pasteOnLeft(const CommandArgs&);
    void pasteOnRight(const CommandArgs&);
    void pasteAtEnd(const CommandArgs&);
    void clearPage(const CommandArgs&);
    void toggleBars(const CommandArgs&);
    void addPageToSequence(const CommandArgs&);
    void insertPageIntoSequence(const CommandArgs&);
    void deletePageFromSequence(const CommandArgs&);
    void changePageSlot(const CommandArgs&);
    void cutPageContent(const CommandArgs&);
    void copyPageContent(const CommandArgs&);
    void pastePageContent(const CommandArgs&);
    void editSequenceText(const CommandArgs&);
    void clearSequence(const CommandArgs&);
    void selectSlot(const CommandArgs&);
    void changePage(const CommandArgs&);
    void setStyle(const CommandArgs&);
    void selectTempo(const CommandArgs&);
    void tempoUp(const CommandArgs&);
    void tempoDown(const CommandArgs&);
    void adjustTempo(const CommandArgs&);
    void resetTempo(const CommandArgs&);
    void setKeyShift(const CommandArgs&);
    void flatNotes(const CommandArgs&);
    void sharpNotes(const CommandArgs&);
    void keyShiftUp(const CommandArgs&);
    void keyShiftDown(const CommandArgs&);
    void resetKeyShift(const CommandArgs&);
    void adjustVolume(const CommandArgs&);
    void masterVolume(const CommandArgs&);
    void mute(const CommandArgs&);
    void resetVolumeLevels(const CommandArgs&);
    void cycleRepeatMode(const CommandArgs&);
    void repeatAll(const CommandArgs&);
    void repeatPage(const CommandArgs&);
    void repeatOff(const CommandArgs&);
    void cyclePrecountMode(const CommandArgs&);
    void setTransposingInstrument(const CommandArgs&);
    void playOrStop(const CommandArgs&);
    void playFromActualPage(const CommandArgs&);
    void startOrStop(const CommandArgs&);
    void playFromStart(const CommandArgs&);
    void loopStartOrStop(const CommandArgs&);
    void playFromLoopStart(const CommandArgs&);
    void stop(const CommandArgs&);
    void toggleLoop(const CommandArgs&);
    void clearLoop(const CommandArgs&);
    void loopFromThisBar(const CommandArgs&);
    void loopToThisBar(const CommandArgs&);
    void setLoopRegion(const CommandArgs&);
    void loopHelp(const CommandArgs&);
    void addArrangementPoint(const CommandArgs&);
    void editArrangementPoint(const CommandArgs&);
    void cutArrangementPoint(const CommandArgs&);
    void copyArrangementPoint(const CommandArgs&);
    void pasteArrangementPoint(const CommandArgs&);
    void arrangementPreset(const CommandArgs&);
    void openArrangementPoint(const CommandArgs&);
    void moveArrangementPoint(const CommandArgs&);
    void copyArrangementPointTo(const CommandArgs&);
    void arrangementPointHelp(const CommandArgs&);
    void styleSelectorHelp(const CommandArgs&);
    void fadeOut(const CommandArgs&);
    void accompaniment(const CommandArgs&);
    void chordVoicing(const CommandArgs&);
    void precountDialog(const CommandArgs&);
    void visualTranspose(const CommandArgs&);
    void chordAudition(const CommandArgs&);
    void chordSymbols(const CommandArgs&);
    void output(const CommandArgs&);
    void noteVisualizer(const CommandArgs&);
    void visualizerKind(const CommandArgs&);
    void visualizerOptions(const CommandArgs&);
    void showChordNotesInSelector(const CommandArgs&);
    void showActualTotalTime(const CommandArgs&);
    void showBarNumbers(const CommandArgs&);
    void moreOptions(const CommandArgs&);
    void styleProgrammer(const CommandArgs&);
    void help(const CommandArgs&);
    void hotKeys(const CommandArgs&);
    void soundTest(const CommandArgs&);
    void outOfTune(const CommandArgs&);
    void about(const CommandArgs&);
    void website(const CommandArgs&);

    // Predicates.
    bool always(const CommandArgs&) const { return true; }
    bool hasRecentFiles(const CommandArgs&) const;
    bool hasSelection(const CommandArgs&) const;
    bool canDeleteChords(const CommandArgs&) const;
    bool clipboardHasChords(const CommandArgs&) const;
    bool pageHasChords(const CommandArgs&) const;
    bool pageNotEmpty(const CommandArgs&) const;
    bool canUndo(const CommandArgs&) const;
    bool canRedo(const CommandArgs&) const;
    bool splitAllowed(const CommandArgs&) const;
    bool playing(const CommandArgs&) const;
    bool loopSet(const CommandArgs&) const;
    bool loopStartSet(const CommandArgs&) const;
    bool slotsBelowMax(const CommandArgs&) const;
    bool severalSlots(const CommandArgs&) const;
    bool repeatIsAll(const CommandArgs&) const;
    bool repeatIsPage(const CommandArgs&) const;
    bool repeatIsOff(const CommandArgs&) const;
    bool visualizerShown(const CommandArgs&) const;
    bool visualizerIs(const CommandArgs&) const;
    bool chordNotesShown(const CommandArgs&) const;
    bool timeShown(const CommandArgs&) const;
    bool barNumbersShown(const CommandArgs&) const;
    bool pointExists(const CommandArgs&) const;
    bool pointClipboardHasPoint(const CommandArgs&) const;
    /// A point is at `index` and `value` is another position on the page.
    bool pointDropAllowed(const CommandArgs&) const;
    bool pageContentNotEmpty(const CommandArgs&) const;
    bool pageContentClipboardHasContent(const CommandArgs&) const;

    // Menu texts that follow the state.
    std::string undoText(const CommandArgs&) const;
    std::string redoText(const CommandArgs&) const;
    std::string playActualText(const CommandArgs&) const;
    std::string playStartText(const CommandArgs&) const;
    std::string playLoopText(const CommandArgs&) const;
    std::string repeatAllText(const CommandArgs&) const;
    std::string repeatPageText(const CommandArgs&) const;
    std::string repeatOffText(const CommandArgs&) const;
    std::string toggleLoopText(const CommandArgs&) const;
    std::string pasteAtEndText(const CommandArgs&) const;
    std::string pastePointText(const CommandArgs&) const;

private:
    GrPage& page();
    const GrPage& page() const;
    int beatTicks() const;
    void closeSelector();
    void stopIfPlaying();
    void record(const std::string& label, bool merge = false);
    void pageChanged();
    void pasteAt(int index, bool emptyFirst);
    void transposeEverything(int semitones);
    void setTempoMerged(int tempo, const std::string& prefix);
    void applyLevels();
    void setRepeat(LoopMode mode);
    std::string exportStartFolder(bool textExport) const;
    std::string proposedName(const std::string& extension) const;
    void rememberExportFolder(const std::string& path);
    void report(const Llist<std::string>& lines);
    GrAPoint* pointAt(int pos);
    void dropArrangementPoint(const CommandArgs& args, bool copy);

    Grooveloom& app_;
    UserPrompts& prompts_;
    DialogRunner& dialogs_;
    std::unique_ptr<SessionFile> session_;
};

#pragma once

#include <string>
#include <vector>

#include "app/CommandId.h"
#include "common/Llist.h"
#include "model/GrCore.h"

/// What a menu item does. The command layer maps each to its action.
// clang-format off
enum class MenuCommand {
    None,
    // File
    NewSession, OpenSession, OpenSamples, RecentFiles, SaveSession, SaveAs, ExportMidi, ExportChordText,
    SessionNotes, SessionLinks, GlobalNotes, Exit,
    // Edit
    Undo, Redo, History, PresetProgressions, TransposeAll, ClearPage, CutChords, CopyChords, PasteChords,
    DeleteChords, SelectAllChords, EditSequenceText, ClearSequence,
    // Play
    PlayFromActualPage, PlayFromStart, PlayFromLoopStart, Stop, RepeatAll, RepeatPage, RepeatOff, FadeOut, Mixer,
    Accompaniment, ChordVoicing,
    // Options
    Precount, ReferenceTones, VisualTranspose, ChordAudition, ChordSymbols, Output, NoteVisualizer,
    VisualizerFullPiano, VisualizerCompact, VisualizerSplitKeyboard, VisualizerSplitNotes, VisualizerMatrix,
    VisualizerOptions, ShowChordNotesInSelector, ShowActualTotalTime, ShowBarNumbers, MoreOptions,
    // Help
    Help, HotKeys, NoSound, OutOfTune, About, WebsiteHeading, WebsiteHome, WebsiteVideos, WebsiteSupport,
    CheckForUpdates,
    // Chord and page area
    ChangeChord, TransposeSelected, SplitChord, InsertChord, DeleteChord, CutChord, CopyChord, PasteOnLeft,
    PasteOnRight, PasteAtEnd,
    // Loop
    LoopFromThisBar, LoopToThisBar, ToggleLoop, ClearLoop,
    // Page sequence
    ChangePage, InsertPageIntoSequence, DeletePageFromSequence,
    // Arrangement points
    EditAPoint, CutAPoint, CopyAPoint, PasteAPoint, DeleteAPoint, APointPresetsHeading, APointPreset,
    // Lists: the argument is the index of the chosen entry
    RecentFile, Choice
};
// clang-format on

/// One item's identity: the command and, for list items, an index.
struct MenuEntry {
    MenuCommand command = MenuCommand::None;
    int argument = 0;
    /// A menu built from the command table names its command here instead.
    CommandId id = CommandId::Count;
    CommandArgs args = {};
    bool operator==(const MenuEntry&) const = default;
};

/// A menu ready to show: the item texts in the menu language and what each does.
struct MenuList {
    Llist<std::string> items;
    std::vector<MenuEntry> entries;
    int checkedIndex = -1;

    void add(const std::string& text, MenuCommand command, int argument = 0) {
        items.add(text);
        entries.push_back({command, argument});
    }
    void addCommand(const std::string& text, CommandId id, const CommandArgs& args) {
        items.add(text);
        entries.push_back({MenuCommand::None, 0, id, args});
    }
    /// The entry of a shown menu's result; None for −1 or out of range.
    MenuEntry entryAt(int index) const {
        return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)]
                                                                      : MenuEntry{};
    }
};

/// The state the menus show. Whoever opens a menu fills in what it knows.
struct MenuState {
    bool recentFilesEmpty = true;
    std::string undoLabel;  ///< label of the entry to undo; empty when none
    std::string redoLabel;
    bool canUndo = false;
    bool canRedo = false;
    bool pageEmpty = true;
    bool hasSelection = false;
    int selectedCount = 0;
    bool clipboardEmpty = true;
    int clipboardCount = 0;
    bool pageHasChords = false;
    bool playing = false;
    bool loopSet = false;
    bool loopActive = false;
    LoopMode repeatMode = LoopMode::RepeatAll;
    bool visualizerShown = false;
    int visualizerKind = 0;
    bool showChordNotesInSelector = false;
    bool showActualTotalTime = false;
    bool showBarNumbers = false;
    bool splitAllowed = false;  ///< exactly one chord selected and longer than one beat
    int sequenceSlots = 1;
};

/// The item lists of every menu, built from the state given.
class MenuContents {
public:
    static MenuList fileMenu(const MenuState& state);
    static MenuList editMenu(const MenuState& state);
    static MenuList playMenu(const MenuState& state);
    static MenuList optionsMenu(const MenuState& state);
    static MenuList helpMenu();
    static MenuList chordMenu(const MenuState& state);
    static MenuList pageAreaMenu(const MenuState& state);
    /// Empty when the clipboard holds no chords.
    static MenuList addBoxMenu(const MenuState& state);
    static MenuList loopMenu(const MenuState& state);
    static MenuList sequenceSlotMenu(const MenuState& state);
    /// `presetLabels` as the presets name themselves (with their "#" mark);
    /// `groupStarts` the indexes that begin a new group.
    static MenuList arrangementPointMenu(bool existing, bool panelOpen, bool clipboardEmpty,
                                         const std::vector<std::string>& presetLabels,
                                         const std::vector<int>& groupStarts);
    static MenuList recentFilesMenu(const std::vector<std::string>& names);
    /// A drop-down list with the current entry marked by "$".
    static MenuList choiceMenu(const std::vector<std::string>& names, int current);

    /// The web address of the update page for a program version.
    static std::string updatePage(const std::string& version) { return "/update" + version + ".html"; }
};

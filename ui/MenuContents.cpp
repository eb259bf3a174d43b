/*
 * Builds the item lists of the application's menus and context menus. Each item pairs a marked-up
 * text with a MenuCommand, and the list menus add an index. Item state is written into the text
 * from a MenuState snapshot: "-" opens a separator line before the item, "@" dims, "$" marks the
 * radio choice, "#" marks a check, and "|" separates the hotkey text. The ">" and "^" prefixes are
 * passed through as they stand. Each function is static and builds a fresh list, and nothing is
 * kept between calls.
 */
#include "ui/MenuContents.h"

#include <algorithm>

namespace {

// Each helper returns either its marker or "", so callers can concatenate it unconditionally. A
// separator "-" is always placed before these markers.
std::string dim(bool disabled) { return disabled ? "@" : ""; }
std::string radio(bool on) { return on ? "$" : ""; }
std::string check(bool on) { return on ? "#" : ""; }

// The chord clipboard items shared by the Edit menu and the page area menu;
// `separator` starts them with a separator line.
void addChordClipboardItems(MenuList& m, const MenuState& s, bool separator) {
    // Only the first item takes the separator. Cut, Copy and Delete are dimmed without a
    // selection, Paste is dimmed with an empty clipboard, and Select All is dimmed on a page
    // without chords.
    m.add((separator ? "-" : "") + dim(!s.hasSelection) + "Cut Chords|Ctrl+X", MenuCommand::CutChords);
    m.add(dim(!s.hasSelection) + "Copy Chords|Ctrl+C", MenuCommand::CopyChords);
    m.add(dim(s.clipboardEmpty) + "Paste Chords|Ctrl+V", MenuCommand::PasteChords);
    m.add(dim(!s.hasSelection) + "Delete Chords|Del", MenuCommand::DeleteChords);
    m.add(dim(!s.pageHasChords) + "Select All Chords On Page|Ctrl+A", MenuCommand::SelectAllChords);
}

// The page sequence text items that close both the Edit menu and the sequence slot menu.
void addSequenceTextItems(MenuList& m) {
    // Gives "-Edit Page Sequence As Text..." with a separator in front, followed by "Clear Page
    // Sequence".
    m.add(std::string("-Edit ") + "Page" + " Sequence As Text...", MenuCommand::EditSequenceText);
    m.add(std::string("Clear ") + "Page" + " Sequence", MenuCommand::ClearSequence);
}

}  // namespace

MenuList MenuContents::fileMenu(const MenuState& s) {
    MenuList m;
    m.add("New|Ctrl+N", MenuCommand::NewSession);
    m.add("Open...|Ctrl+O", MenuCommand::OpenSession);
    m.add("Open Samples...", MenuCommand::OpenSamples);
    // Recent Files is the only item here that depends on the state; it is dimmed while the list is
    // empty.
    m.add(dim(s.recentFilesEmpty) + "Recent Files...", MenuCommand::RecentFiles);
    m.add("-Save|Ctrl+S", MenuCommand::SaveSession);
    m.add("Save As...", MenuCommand::SaveAs);
    m.add("Export To MIDI File...", MenuCommand::ExportMidi);
    m.add("Export Chords To Text File...", MenuCommand::ExportChordText);
    m.add("-Session Notes...|N", MenuCommand::SessionNotes);
    m.add("Session File Links...", MenuCommand::SessionLinks);
    m.add("Global Notes...", MenuCommand::GlobalNotes);
    m.add("-Exit", MenuCommand::Exit);
    return m;
}

MenuList MenuContents::editMenu(const MenuState& s) {
    MenuList m;
    // Gives "Undo: <label>|Ctrl+Z" when undo is possible, otherwise a fixed dimmed "@Undo|Ctrl+Z".
    // The std::string wrap gives both branches of the conditional one type.
    m.add(s.canUndo ? "Undo: " + s.undoLabel + "|Ctrl+Z" : std::string("@Undo|Ctrl+Z"), MenuCommand::Undo);
    m.add(s.canRedo ? "Redo: " + s.redoLabel + "|Ctrl+Y" : std::string("@Redo|Ctrl+Y"), MenuCommand::Redo);
    m.add("History...|H", MenuCommand::History);
    m.add("-Preset Chord Progressions...|O", MenuCommand::PresetProgressions);
    m.add("Transpose...", MenuCommand::TransposeAll);
    // "Clear Page" is dimmed on an empty page. The clipboard items follow with a leading
    // separator, and the sequence text items close the menu.
    m.add(dim(s.pageEmpty) + "Clear " + "Page", MenuCommand::ClearPage);
    addChordClipboardItems(m, s, true);
    addSequenceTextItems(m);
    return m;
}

MenuList MenuContents::playMenu(const MenuState& s) {
    MenuList m;
    // Here the dim marker follows "|", so it applies to the hotkey text while playing, in the same
    // way as on the R items below.
    m.add("Play From Actual Page|" + dim(s.playing) + "Space", MenuCommand::PlayFromActualPage);
    m.add("Play From Start|" + dim(s.playing) + "Home", MenuCommand::PlayFromStart);
    // Two separate conditions apply: the whole item is dimmed without a loop, and its Enter hotkey
    // text is dimmed while playing.
    m.add(dim(!s.loopSet) + "Play From Loop Start|" + dim(s.playing) + "Enter", MenuCommand::PlayFromLoopStart);
    m.add(dim(!s.playing) + "Stop|Space", MenuCommand::Stop);
    // R is shown undimmed only on the mode the R key selects next.
    m.add("-" + radio(s.repeatMode == LoopMode::RepeatAll) + "Repeat All|" + dim(s.repeatMode != LoopMode::RepeatOff) +
              "R",
          MenuCommand::RepeatAll);
    // In RepeatAll mode, only this item's R is undimmed: the item above checks for a mode other
    // than Off and the item below checks for a mode other than Page. So the undimmed R moves Off →
    // All → Page → Off.
    m.add(radio(s.repeatMode == LoopMode::RepeatPage) + "Repeat " + "Page" + "|" +
              dim(s.repeatMode != LoopMode::RepeatAll) + "R",
          MenuCommand::RepeatPage);
    m.add(radio(s.repeatMode == LoopMode::RepeatOff) + "Repeat Off|" + dim(s.repeatMode != LoopMode::RepeatPage) + "R",
          MenuCommand::RepeatOff);
    m.add("-Fade Out...", MenuCommand::FadeOut);
    m.add("Mixer...|M", MenuCommand::Mixer);
    m.add("Accompaniment...", MenuCommand::Accompaniment);
    m.add("Chord Voicing...", MenuCommand::ChordVoicing);
    return m;
}

MenuList MenuContents::optionsMenu(const MenuState& s) {
    MenuList m;
    m.add("Precount...", MenuCommand::Precount);
    m.add("Reference Tones...|T", MenuCommand::ReferenceTones);
    m.add("Visual Transpose...", MenuCommand::VisualTranspose);
    m.add("Chord Audition...", MenuCommand::ChordAudition);
    m.add("Chord Symbols...", MenuCommand::ChordSymbols);
    m.add("Output...", MenuCommand::Output);
    m.add("-" + check(s.visualizerShown) + "Musical Note Visualizer", MenuCommand::NoteVisualizer);
    // The kind values appear in the order 1, 0, 4, 3, 2. Each item is radio-marked only when
    // visualizerKind equals its own value, so any other value marks none of them.
    m.add(">" + radio(s.visualizerKind == 1) + "Full Piano Keyboard", MenuCommand::VisualizerFullPiano);
    m.add(">" + radio(s.visualizerKind == 0) + "Compact Keyboard", MenuCommand::VisualizerCompact);
    m.add(">" + radio(s.visualizerKind == 4) + "Split Keyboard", MenuCommand::VisualizerSplitKeyboard);
    m.add(">" + radio(s.visualizerKind == 3) + "Split Notes", MenuCommand::VisualizerSplitNotes);
    m.add(">" + radio(s.visualizerKind == 2) + "Note-Octave Matrix", MenuCommand::VisualizerMatrix);
    m.add("Musical Note Visualizer Options...", MenuCommand::VisualizerOptions);
    m.add("-" + check(s.showChordNotesInSelector) + "Show Chord Notes In Chord Selector",
          MenuCommand::ShowChordNotesInSelector);
    m.add(check(s.showActualTotalTime) + "Show Actual & Total Time", MenuCommand::ShowActualTotalTime);
    m.add(check(s.showBarNumbers) + "Show Bar Numbers", MenuCommand::ShowBarNumbers);
    m.add("-More...", MenuCommand::MoreOptions);
    return m;
}

// Takes no state; its items are never dimmed or marked.
MenuList MenuContents::helpMenu() {
    MenuList m;
    m.add("Help", MenuCommand::Help);
    m.add("Hot Keys", MenuCommand::HotKeys);
    m.add("Troubleshooting - No Sound", MenuCommand::NoSound);
    m.add("Troubleshooting - Out Of Tune", MenuCommand::OutOfTune);
    m.add("About", MenuCommand::About);
    // The heading carries a command of its own, WebsiteHeading, and starts with a separator.
    m.add("-^W e b s i t e :", MenuCommand::WebsiteHeading);
    m.add("-Home", MenuCommand::WebsiteHome);
    m.add("Videos", MenuCommand::WebsiteVideos);
    m.add("Support", MenuCommand::WebsiteSupport);
    m.add("Check For Updates", MenuCommand::CheckForUpdates);
    return m;
}

MenuList MenuContents::chordMenu(const MenuState& s) {
    MenuList m;
    m.add("Change Chord...", MenuCommand::ChangeChord);
    m.add("Transpose...", MenuCommand::TransposeSelected);
    // Split is dimmed when the state disallows it, and both paste items are dimmed with an empty
    // clipboard.
    m.add(dim(!s.splitAllowed) + "Split", MenuCommand::SplitChord);
    m.add("-Insert", MenuCommand::InsertChord);
    m.add("Delete", MenuCommand::DeleteChord);
    m.add("-Cut", MenuCommand::CutChord);
    m.add("Copy", MenuCommand::CopyChord);
    m.add(dim(s.clipboardEmpty) + "Paste" + " On Left", MenuCommand::PasteOnLeft);
    m.add(dim(s.clipboardEmpty) + "Paste" + " On Right", MenuCommand::PasteOnRight);
    return m;
}

MenuList MenuContents::pageAreaMenu(const MenuState& s) {
    MenuList m;
    // The same five clipboard items as in the Edit menu, without the leading separator.
    addChordClipboardItems(m, s, false);
    return m;
}

MenuList MenuContents::addBoxMenu(const MenuState& s) {
    MenuList m;
    // Returns an empty list with an empty clipboard or a count below 1. Otherwise it returns one
    // item, "Paste Chord" for a count of one and "Paste Chords" for two or more.
    if (s.clipboardEmpty || s.clipboardCount < 1) return m;
    m.add(std::string("Paste Chord") + (s.clipboardCount > 1 ? "s" : ""), MenuCommand::PasteAtEnd);
    return m;
}

MenuList MenuContents::loopMenu(const MenuState& s) {
    MenuList m;
    m.add("Loop From This Bar", MenuCommand::LoopFromThisBar);
    m.add("Loop To This Bar", MenuCommand::LoopToThisBar);
    // The label names the opposite of the current state, for example "-Activate Loop|L" while the
    // loop is inactive.
    m.add(std::string("-") + (s.loopActive ? "Deactivate" : "Activate") + " Loop|L", MenuCommand::ToggleLoop);
    m.add(dim(!s.loopSet) + "Clear Loop|C", MenuCommand::ClearLoop);
    return m;
}

MenuList MenuContents::sequenceSlotMenu(const MenuState& s) {
    MenuList m;
    m.add("Change Page...", MenuCommand::ChangePage);
    // Insert is dimmed at 80 or more slots and Delete at 1 or fewer. For example, a one-slot
    // sequence dims only Delete.
    m.add("-" + dim(s.sequenceSlots >= 80) + "Insert " + "Page" + " Into Sequence",
          MenuCommand::InsertPageIntoSequence);
    m.add(dim(s.sequenceSlots <= 1) + "Delete " + "Page" + " From Sequence", MenuCommand::DeletePageFromSequence);
    addSequenceTextItems(m);
    return m;
}

MenuList MenuContents::arrangementPointMenu(bool existing, bool panelOpen, bool clipboardEmpty,
                                            const std::vector<std::string>& presetLabels,
                                            const std::vector<int>& groupStarts) {
    MenuList m;
    const std::string name = "Arrangement Point";
    // Edit appears only for an existing point whose panel is not open, and Cut, Copy and Delete
    // appear only for an existing point. For a new point the menu is just Paste, the heading and
    // the presets.
    if (existing && !panelOpen) m.add("Edit " + name + "...", MenuCommand::EditAPoint);
    if (existing) {
        m.add("-Cut " + name, MenuCommand::CutAPoint);
        m.add("Copy " + name, MenuCommand::CopyAPoint);
    }
    // Paste is always present. It reads "Paste (Replace) Arrangement Point" on an existing point
    // and is dimmed with an empty clipboard.
    m.add(dim(clipboardEmpty) + "Paste " + (existing ? "(Replace) " : "") + name, MenuCommand::PasteAPoint);
    if (existing) m.add("-Delete " + name, MenuCommand::DeleteAPoint);
    m.add("-^A r r a n g e m e n t   P r e s e t s :", MenuCommand::APointPresetsHeading);
    for (int i = 0; i < static_cast<int>(presetLabels.size()); ++i) {
        // Index 0 never gets a separator. With groupStarts {0, 3} and five presets, only preset 3
        // starts with "-". Duplicates in groupStarts change nothing, and each item carries its
        // preset index i.
        const bool groupStart = i > 0 && std::find(groupStarts.begin(), groupStarts.end(), i) != groupStarts.end();
        // The separator goes in front of the preset's own markers, which the
        // menu language reads after "-".
        m.add((groupStart ? "-" : "") + presetLabels[static_cast<std::size_t>(i)], MenuCommand::APointPreset, i);
    }
    return m;
}

MenuList MenuContents::recentFilesMenu(const std::vector<std::string>& names) {
    MenuList m;
    // Item i carries index i, so the choice maps straight back into names. An empty vector gives
    // an empty menu.
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        m.add(names[static_cast<std::size_t>(i)], MenuCommand::RecentFile, i);
    return m;
}

MenuList MenuContents::choiceMenu(const std::vector<std::string>& names, int current) {
    MenuList m;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        m.add((i == current ? "$" : "") + names[static_cast<std::size_t>(i)], MenuCommand::Choice, i);
    return m;
}

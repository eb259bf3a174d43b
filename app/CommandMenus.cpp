/*
 * Builds the main window's menus as lists of items, each pairing a text with a CommandId and its
 * arguments. Most texts come from AppCommands::menuItem, so the state the commands see at build
 * time shapes them. A leading '-' on a text puts a line above the item. The bar menus are fixed
 * lists. The menus for a clicked chord, bar, slot or arrangement position carry that number in
 * their items' index, and the arrangement menu also changes with whether a point exists there.
 */
#include "app/CommandMenus.h"

#include "app/Grooveloom.h"

namespace {

using C = CommandId;

// Adds the item of `id`; `separator` draws a line above it.
void add(CommandMenu& menu, const AppCommands& commands, C id, bool separator = false, CommandArgs args = {}) {
    // The same arguments go to menuItem and into the item, so the text shown and the command run
    // refer to the same target.
    menu.push_back({(separator ? "-" : "") + commands.menuItem(id, args), id, args});
}

// Shared by the Edit menu and the page-area menu; only the first item, CutChords, can take the
// separator.
void addChordClipboardItems(CommandMenu& m, const AppCommands& c, bool separator) {
    add(m, c, C::CutChords, separator);
    add(m, c, C::CopyChords);
    add(m, c, C::PasteChords);
    add(m, c, C::DeleteChords);
    add(m, c, C::SelectAllChords);
}

}  // namespace

CommandMenu CommandMenus::fileMenu(const AppCommands& c) {
    CommandMenu m;
    add(m, c, C::NewSession);
    add(m, c, C::OpenSession);
    add(m, c, C::OpenSamples);
    add(m, c, C::RecentFiles);
    add(m, c, C::SaveSession, true);
    add(m, c, C::SaveAs);
    add(m, c, C::ExportMidi);
    add(m, c, C::ExportChordText);
    add(m, c, C::SessionNotes, true);
    add(m, c, C::SessionLinks);
    add(m, c, C::GlobalNotes);
    add(m, c, C::Quit, true);
    return m;
}

CommandMenu CommandMenus::editMenu(const AppCommands& c) {
    CommandMenu m;
    add(m, c, C::Undo);
    add(m, c, C::Redo);
    add(m, c, C::History);
    add(m, c, C::PresetProgressions, true);
    add(m, c, C::TransposeAll);
    add(m, c, C::ClearPage);
    addChordClipboardItems(m, c, true);
    add(m, c, C::EditSequenceText, true);
    add(m, c, C::ClearSequence);
    return m;
}

CommandMenu CommandMenus::playMenu(const AppCommands& c) {
    CommandMenu m;
    add(m, c, C::PlayFromActualPage);
    add(m, c, C::PlayFromStart);
    add(m, c, C::PlayFromLoopStart);
    add(m, c, C::Stop);
    add(m, c, C::RepeatAll, true);
    add(m, c, C::RepeatPage);
    add(m, c, C::RepeatOff);
    add(m, c, C::FadeOut, true);
    add(m, c, C::Mixer);
    add(m, c, C::Accompaniment);
    add(m, c, C::ChordVoicing);
    return m;
}

CommandMenu CommandMenus::optionsMenu(const AppCommands& c) {
    CommandMenu m;
    add(m, c, C::Precount);
    add(m, c, C::ReferenceTones);
    add(m, c, C::VisualTranspose);
    add(m, c, C::ChordAudition);
    add(m, c, C::ChordSymbols);
    add(m, c, C::Output);
    add(m, c, C::NoteVisualizer, true);
    // The five visualizer kinds follow NoteVisualizer, each with '>' put in front of the text that
    // menuItem gave.
    for (C kind : {C::VisualizerFullPiano, C::VisualizerCompact, C::VisualizerSplitKeyboard, C::VisualizerSplitNotes,
                   C::VisualizerMatrix}) {
        add(m, c, kind);
        m.back().text = ">" + m.back().text;
    }
    add(m, c, C::VisualizerOptions);
    add(m, c, C::ShowChordNotesInSelector, true);
    add(m, c, C::ShowActualTotalTime);
    add(m, c, C::ShowBarNumbers);
    add(m, c, C::MoreOptions, true);
    add(m, c, C::StyleProgrammer, true);
    return m;
}

CommandMenu CommandMenus::helpMenu(const AppCommands& c) {
    CommandMenu m;
    add(m, c, C::Help);
    add(m, c, C::HotKeys);
    add(m, c, C::SoundTest);
    add(m, c, C::OutOfTune);
    add(m, c, C::About);
    add(m, c, C::WebsiteHeading, true);
    add(m, c, C::WebsiteHome, true);
    add(m, c, C::WebsiteVideos);
    add(m, c, C::WebsiteSupport);
    add(m, c, C::CheckForUpdates);
    return m;
}

// Any index other than 0 to 3, negative ones included, gives the Help menu.
CommandMenu CommandMenus::barMenu(const AppCommands& c, int index) {
    switch (index) {
        case 0: return fileMenu(c);
        case 1: return editMenu(c);
        case 2: return playMenu(c);
        case 3: return optionsMenu(c);
        default: return helpMenu(c);
    }
}

CommandMenu CommandMenus::chordMenu(const AppCommands& c, int chord) {
    CommandMenu m;
    const CommandArgs at{chord, 0, 0.0};
    add(m, c, C::ChangeChord, false, at);
    add(m, c, C::TransposeSelected, false, at);
    add(m, c, C::SplitChord, false, at);
    add(m, c, C::InsertChord, true, at);
    // Delete, Cut and Copy use fixed texts instead of menuItem's. The '-' on Cut draws the line
    // between Delete and Cut.
    m.push_back({"Delete", C::DeleteChords, at});
    m.push_back({"-Cut", C::CutChords, at});
    m.push_back({"Copy", C::CopyChords, at});
    add(m, c, C::PasteOnLeft, false, at);
    add(m, c, C::PasteOnRight, false, at);
    return m;
}

CommandMenu CommandMenus::pageAreaMenu(const AppCommands& c) {
    CommandMenu m;
    addChordClipboardItems(m, c, false);
    return m;
}

CommandMenu CommandMenus::loopMenu(const AppCommands& c, int bar) {
    CommandMenu m;
    const CommandArgs at{bar, 0, 0.0};
    add(m, c, C::LoopFromThisBar, false, at);
    add(m, c, C::LoopToThisBar, false, at);
    // The loop switch reads as the state it would give; it stays readable
    // when no loop is set, as the key L does nothing then.
    m.push_back({"-" + c.menuItem(C::ToggleLoop).substr(c.enabled(C::ToggleLoop) ? 0 : 1), C::ToggleLoop, at});
    add(m, c, C::ClearLoop, false, at);
    return m;
}

CommandMenu CommandMenus::sequenceSlotMenu(const AppCommands& c, int slot) {
    CommandMenu m;
    const CommandArgs at{slot, 0, 0.0};
    add(m, c, C::ChangePage, false, at);
    add(m, c, C::InsertPageIntoSequence, true, at);
    add(m, c, C::DeletePageFromSequence, false, at);
    add(m, c, C::EditSequenceText, true, at);
    add(m, c, C::ClearSequence, false, at);
    return m;
}

CommandMenu CommandMenus::addBoxMenu(const AppCommands& c) {
    CommandMenu m;
    // While PasteAtEnd is disabled the menu stays empty.
    if (c.enabled(C::PasteAtEnd)) add(m, c, C::PasteAtEnd);
    return m;
}

// Preset 0 opens the first group with no line above it, and each listed start gets a separator:
// preset 4 gives true, preset 5 false.
bool CommandMenus::presetStartsGroup(int preset) {
    // Normal | sustains | breaks | drum breaks and Break All | two parts | one part | Silence.
    for (int start : {1, 4, 7, 12, 15, 18})
        if (preset == start) return true;
    return false;
}

CommandMenu CommandMenus::arrangementPointMenu(const AppCommands& c, int pos, bool panelOpen) {
    CommandMenu m;
    const CommandArgs at{pos, 0, 0.0};
    // The point is looked up on the page of the shown slot; findPoint gives a negative index when
    // no point sits at pos.
    const GrPage& page = c.app().core.pageOfSlot(c.app().core.shownSlot);
    const int index = page.findPoint(pos);
    const bool existing = index >= 0;
    // Open is left out while the point's panel is already open. Cut, Copy and Delete need an
    // existing point, while Paste is offered either way.
    if (existing && !panelOpen) add(m, c, C::OpenArrangementPoint, false, at);
    if (existing) {
        add(m, c, C::CutArrangementPoint, true, at);
        add(m, c, C::CopyArrangementPoint, false, at);
    }
    add(m, c, C::PasteArrangementPoint, false, at);
    if (existing) m.push_back({"-Delete Arrangement Point", C::DeleteArrangementPoint, at});
    // A heading item whose id is Count, the value past the last action and the same as an item's
    // default id; its '-' starts a new group.
    m.push_back({"-^A r r a n g e m e n t   P r e s e t s :", C::Count, at});
    // A new point shows the marks of a default point: "Normal" is checked.
    const GrAPoint shown = existing ? page.pointRef(index) : GrAPoint(pos);
    for (int preset = 0; preset < GrAPoint::presetCount; ++preset) {
        // Each preset item carries the preset number in value: preset 3 at position 8 gives index
        // 8, value 3.
        m.push_back({(presetStartsGroup(preset) ? "-" : "") + shown.presetLabel(preset, true), C::ArrangementPreset,
                     CommandArgs{pos, preset, 0.0}});
    }
    return m;
}

CommandMenu CommandMenus::transposingInstrumentMenu(const AppCommands& c) {
    CommandMenu m;
    const Options& o = c.app().options;
    // Each choice becomes an item whose value is the choice's own value, with index -1. The one
    // equal to the current visualTranspose gets the '$' mark.
    for (const OptionChoice& choice : o.visualTransposeChoices) {
        m.push_back({(choice.value == o.visualTranspose ? "$" : "") + choice.text, C::SetTransposingInstrument,
                     CommandArgs{-1, choice.value, 0.0}});
    }
    return m;
}

#pragma once

#include <string>
#include <vector>

#include "app/AppCommands.h"

/// One item of a menu built from the command table: its text in the menu
/// language (separator, "@", "#", "$", caption "|" shortcut) and the command
/// it runs.
struct CommandMenuItem {
    std::string text;
    CommandId id = CommandId::Count;
    CommandArgs args;
};

using CommandMenu = std::vector<CommandMenuItem>;

/// The menus of the main window, their texts and marks taken from the
/// command table in the state the commands see now.
class CommandMenus {
public:
    static CommandMenu fileMenu(const AppCommands& commands);
    static CommandMenu editMenu(const AppCommands& commands);
    static CommandMenu playMenu(const AppCommands& commands);
    static CommandMenu optionsMenu(const AppCommands& commands);
    static CommandMenu helpMenu(const AppCommands& commands);
    /// The menu bar's menu `index` (0 File ... 4 Help).
    static CommandMenu barMenu(const AppCommands& commands, int index);
    /// Right click on chord `chord` of the shown page.
    static CommandMenu chordMenu(const AppCommands& commands, int chord);
    /// Right click in the page area away from the chords.
    static CommandMenu pageAreaMenu(const AppCommands& commands);
    /// Right click on the bar ruler at `bar`.
    static CommandMenu loopMenu(const AppCommands& commands, int bar);
    /// Right click on sequence slot `slot`.
    static CommandMenu sequenceSlotMenu(const AppCommands& commands, int slot);
    /// Right click on the ghost box after the last chord: empty while the
    /// chord clipboard is empty (no menu then).
    static CommandMenu addBoxMenu(const AppCommands& commands);
    /// Right click on the arrangement point at `pos`, on an empty position
    /// `pos` of the row, or in the point's open panel (`panelOpen`).
    static CommandMenu arrangementPointMenu(const AppCommands& commands, int pos, bool panelOpen);
    /// The transposing instruments, the current one marked.
    static CommandMenu transposingInstrumentMenu(const AppCommands& commands);
    /// Indexes of the arrangement presets that begin a group of the menu.
    static bool presetStartsGroup(int preset);
};

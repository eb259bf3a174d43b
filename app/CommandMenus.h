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
};

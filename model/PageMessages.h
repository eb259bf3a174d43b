#pragma once

#include <string>

#include "common/Llist.h"

/// The texts of the page messages, one element per line of the message box.

/// Shown (OK only) when a paste would make a page longer than 16 bars.
Llist<std::string> pasteCapacityMessage();

/// Shown (OK only) when a preset progression does not fit on the page.
Llist<std::string> presetCapacityMessage();

/// Asked (OK and Cancel) before 4/4 clipboard content that cannot be aligned
/// to 3/4 as it stands is pasted into a 3/4 session.
Llist<std::string> clipboardConflictMessage(int chordConflicts, int pointConflicts);

/// Asked (OK and Cancel) before a session whose pages hold bars that cannot be
/// aligned to 3/4 is converted to 3/4.
Llist<std::string> meterConversionMessage(int chordConflicts, int pointConflicts);

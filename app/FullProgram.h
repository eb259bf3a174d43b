#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

// The `grooveloom` command is a small program that does the headless work
// itself (help, version, MIDI, text and session exports) and hands every
// other command to the full program (window, built-in synthesizer, MIDI
// ports) by replacing itself with it. A version line or an export thus loads
// none of the window's and sound's shared libraries.

/// Whether `commandLine` needs the full program: the window (no action),
/// --play, --list-devices, or an export rendered by the synthesizer (.wav).
bool needsFullProgram(const CommandLine& commandLine);

/// The full program: the first of `candidates` (paths relative to the folder
/// of `self`, the running program) that is an executable file; empty when
/// none is.
std::string findFullProgram(const std::string& self, const std::vector<std::string>& candidates);

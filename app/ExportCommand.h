#pragma once

#include <ostream>

#include "app/AppPaths.h"
#include "app/CommandLine.h"

/// `grooveloom -o OUT SESSION.grs`: opens the session with no window and no
/// audio device, applies --style and --tempo as the set-style and tempo
/// commands would (a metre conversion is answered with OK), and writes OUT by
/// its extension: .mid (Standard MIDI File with the export settings of the
/// options, --midi-format overriding the format), .txt (chord text), .grs
/// (the session as the program saves it) or .wav (audio rendered offline).
/// --seed makes the accompaniment's random choices repeatable.
///
/// Reports go to `err`; returns the exit status: 0 written, 1 failed, 2 for
/// an output type it cannot write.
int runExportCommand(const CommandLine& commandLine, const AppPaths& paths, std::ostream& out, std::ostream& err);

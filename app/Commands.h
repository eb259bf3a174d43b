#pragma once

#include <ostream>

#include "app/CommandLine.h"

/// Carries out a parsed command line; returns the process exit status
/// (0 success, 1 failure reported on `err`).
int runCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

#pragma once

#include <string>

/// The General MIDI name of program `program` (0..127), empty otherwise.
std::string generalMidiProgramName(int program);

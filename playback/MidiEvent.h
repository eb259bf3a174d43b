#pragma once

#include "files/MidiFileEvent.h"

/// One captured channel message with its capture time. The same record as the
/// file writer's, so a whole capture is handed to it without a copy.
using MidiEvent = MidiFileEvent;

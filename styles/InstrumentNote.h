#pragma once

/// One note of an instrument, scheduled or sounding. Times are transport
/// positions in steps.
struct InstrumentNote {
    int key = 0;           ///< MIDI key 0..127
    int velocity = 0;      ///< 1..127
    double start = 0.0;    ///< position of the note-on
    double end = -1.0;     ///< position of the note-off, -1 for none scheduled
    bool low = false;      ///< the note belongs to its track's low register
    bool started = false;  ///< its note-on has been sent

    bool operator==(const InstrumentNote&) const = default;
};

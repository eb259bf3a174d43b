#pragma once

class GrSessionMix;

/// What the instruments read from the rest of the program while they play:
/// the transport position that times their notes, the session mix that
/// shapes drum velocities, the solo track of the style programmer, and the
/// note visualizer that wants to hear about every pitched note-on.
class InstrumentContext {
public:
    virtual ~InstrumentContext() = default;

    /// The current transport position in steps (fractional).
    virtual double transportPosition() const = 0;

    /// The session mix in force (its drum-class values are read per note).
    virtual const GrSessionMix& sessionMix() const = 0;

    /// The track heard alone (others are held at volume 5), -1 for none.
    virtual int soloTrack() const { return -1; }

    /// Called for every note-on of a non-drum instrument, with the note's own
    /// low-register flag and the instrument's default one; the visualizer
    /// picks one of the two by its split setting.
    virtual void noteStruck(int key, bool noteLow, bool instrumentLow) {
        (void)key;
        (void)noteLow;
        (void)instrumentLow;
    }

    /// Called whenever an instrument schedules a note or is asked for the
    /// pedal: its next work may now come sooner than the context knew.
    virtual void noteScheduled() {}
};

#pragma once

#include "common/Llist.h"
#include "common/MillisecondClock.h"
#include "common/Stopwatch.h"

/// Answers whether an accompaniment part still holds a key (sounding or kept by
/// the sustain pedal), so that held keys stay dimly lit instead of fading out.
class HeldKeys {
public:
    virtual ~HeldKeys() = default;
    /// With `split` only parts on the chosen side count (the bass side when
    /// `bassSide` is set, the chord side otherwise).
    virtual bool holdsKey(int key, bool split, bool bassSide) const = 0;
};

/// What the brightness of a key depends on besides the strikes themselves.
struct NoteVisualizerView {
    int visualTranspose = 0;         ///< option: key of the transposing instrument, 0..11
    int visualizeMode = 0;           ///< option: 2 and 3 fade a little faster
    bool running = false;            ///< transport state; while stopped struck keys stay lit
    int tempo = 120;                 ///< beats per minute
    const HeldKeys* held = nullptr;  ///< null: no key counts as held
};

/// Remembers when each MIDI key was last struck, by any part, by a bass part
/// and by a chord part, and turns the time since into a brightness 0..1 for
/// the keyboard drawing. Drums are never recorded.
class NoteVisualizer {
public:
    /// Marks a key that was never struck.
    static constexpr double neverStruck = -1e12;

    /// The clock must outlive the visualizer.
    explicit NoteVisualizer(const MillisecondClock& clock);

    /// Restarts the time base and forgets every strike.
    void clear();

    /// Records a strike of `key` (0..127; others are ignored) by a bass part or
    /// by a chord part.
    void strike(int key, bool bass);

    /// Brightness 0..1 of `key`. With `transpose` the visual transpose of the
    /// view is added first; with `split` only the bass (`bassSide`) or the
    /// chord strikes count.
    double brightness(int key, bool transpose, bool split, bool bassSide, const NoteVisualizerView& view) const;

    /// Stopwatch seconds of the key's last strike in the chosen list.
    double strikeTime(int key, bool split, bool bassSide) const;

private:
    const Llist<double>& listFor(bool split, bool bassSide) const;

    Stopwatch stopwatch_;
    Llist<double> all_;
    Llist<double> bass_;
    Llist<double> chord_;
};

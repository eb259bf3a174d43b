#pragma once

#include "common/Llist.h"
#include "common/MillisecondClock.h"
#include "common/Stopwatch.h"

class ChordVoicing;
class GrChord;
class GrCore;
class Lmidi;
class NoteVisualizer;
class Options;
class StyleFile;

/// One note of an audition still to be struck.
struct ChordPreviewNote {
    int key = 0;
    int velocity = 90;
    double due = -1.0;      ///< seconds on the audition's stopwatch
    bool bassMark = false;  ///< lit as a bass key in the visualizer

    bool operator==(const ChordPreviewNote&) const = default;
};

/// Lets the user hear a chord while editing with playback stopped: the chord
/// (or only its new bass note or root) on the UI tones channel, as a block
/// chord, an arpeggio or a harp strum. The controller's tick strikes the
/// queued notes and cuts the audition off after 10 seconds.
class ChordPreview {
public:
    /// Modes (option `chordAudition_modeIdx`).
    enum Mode { Off = 0, Chord = 1, Arpeggio = 2 };
    /// Sounds (option `chordAudition_soundIdx`).
    enum Sound { AcousticPiano = 0, ElectricPiano = 1, OrchestralHarp = 2 };

    /// Every reference must outlive the audition. The style is the current
    /// style object (its tracks shape the voicing).
    ChordPreview(Lmidi& midi, GrCore& core, ChordVoicing& voicing, const StyleFile& style, NoteVisualizer& visualizer,
                 const Options& options, const MillisecondClock& clock);

    /// Plays `chord` after making it the session's current chord. `bass`
    /// sounds its bass note, `full` the whole chord, `root` the root
    /// `rootPitch` alone (or the whole chord when picked again within 0.5 s).
    /// The caller makes sure the transport is stopped.
    void audition(const GrChord& chord, bool bass, bool full, bool root, int rootPitch);
    /// Strikes the queued notes that are due; stops after 10 s.
    void tick();
    /// Silences a running audition; true when one was running.
    bool stop();

    bool sounding() const { return sounding_; }
    const Llist<ChordPreviewNote>& pendingNotes() const { return pending_; }
    /// The UI tones channel on the wire for the current channel option.
    int channel() const;

    double volume = 0.5;  ///< 0..1
    int mode = Chord;
    int sound = AcousticPiano;
    /// Something was struck or stopped; the controller redraws and clears it.
    bool changed = false;
    /// The user picked the value the chord already has (see `audition`).
    bool followUp = false;
    /// Plays even in mode Off, and never as an arpeggio.
    bool forced = false;

    /// Copies mode, sound and volume from the options.
    void takeOptions();

private:
    void strike(int key, int velocity, bool bassMark);

    Lmidi& midi_;
    GrCore& core_;
    ChordVoicing& voicing_;
    const StyleFile& style_;
    NoteVisualizer& visualizer_;
    const Options& options_;
    Stopwatch stopwatch_;
    bool sounding_ = false;
    double soundLevel_ = 1.0;
    Llist<ChordPreviewNote> pending_;
};

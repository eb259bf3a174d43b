#pragma once

#include <vector>

#include "styles/StyleNote.h"
#include "styles/StyleTrack.h"

class ChordVoicing;
class GrAPoint;
class GrCore;
class Instrument;
class RandomSource;
class StyleFile;

/// What a renderer reads on every step; all of it is owned elsewhere.
struct RenderContext {
    /// Steps since the style pattern last restarted.
    int styleStep = 0;
    /// Steps since the current page started.
    int pageStep = 0;
    /// The transport position in steps, with its fraction.
    double position = 0.0;
    /// The arrangement settings in force.
    const GrAPoint& record;
    /// The session: the current chord, the cymbal settings, the grid and the mix.
    const GrCore& core;
    /// The current style (its grid and automatic-cymbal interval).
    const StyleFile& style;
    const ChordVoicing& voicing;
    RandomSource& random;
};

/// The renderer of one style track. Once per step it decides, from the
/// track's pattern, the chord, the arrangement point and the session's
/// settings, which notes start now, and hands them to its instrument.
class Arpeggio {
public:
    /// Notes one step may collect before the note list grows; patterns are
    /// short, so the list never allocates while playing.
    static constexpr int reservedNotes = 64;

    explicit Arpeggio(int index);

    /// Every field to its reset value; the track becomes a silent default.
    void reset();
    /// Takes a copy of `track` with its pattern and derived values.
    void load(const StyleTrack& track);
    /// After a locate: the next step is not a part change, and no chord hit is pending.
    void rewind();

    /// One step. The voicing has been refreshed already when `chordChanged`.
    /// An unloaded renderer does nothing.
    void renderStep(const RenderContext& context, Instrument& instrument, bool chordChanged, bool chordStarts,
                    bool pointStarts, bool cymbalPoint, bool lastStepOfChord);

    int index() const { return index_; }
    bool loaded() const { return loaded_; }
    bool fresh() const { return fresh_; }
    bool cymbalStruck() const { return cymbalStruck_; }
    bool lowPlayed() const { return lowPlayed_; }
    int hitStep() const { return hitStep_; }
    int hitLength() const { return hitLength_; }
    const StyleTrack& track() const { return track_; }

    /// The gate of `gateChoice` for style step `styleStep` on a grid of
    /// `stepsPerBeat` and `stepsPerBar`: which beats of the bar let chords through.
    static bool gateOpen(int gateChoice, int styleStep, int stepsPerBeat, int stepsPerBar);

private:
    void pitchedStep(const RenderContext& context, Instrument& instrument, bool a, bool b, bool c, bool last);
    void collectNormal(const RenderContext& context, int p, int split, bool a, bool b, bool last);
    void collectHeld(const RenderContext& context, int m, int split);
    void addEmptyChordHit(const RenderContext& context, int p, bool b, bool last);
    void playPitched(const RenderContext& context, Instrument& instrument, int key, int velocity, double length,
                     bool low);

    int index_;
    bool loaded_ = false;
    bool fresh_ = true;
    bool cymbalStruck_ = false;
    bool lowPlayed_ = false;
    int hitStep_ = -1;
    int hitLength_ = 0;
    int lastSectionMode_ = 0;
    bool lastLayerOn_ = false;
    StyleTrack track_;
    /// The notes of the current step; cleared, never shrunk.
    std::vector<StyleNote> notes_;
};

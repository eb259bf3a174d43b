#pragma once

#include <span>
#include <vector>

#include "model/GrAPoint.h"
#include "styles/Instrument.h"
#include "styles/StyleNote.h"
#include "styles/StyleTrack.h"

class ChordVoicing;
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
    /// An unloaded renderer does nothing. Inline: the band steps seven
    /// renderers on every step, and most of their steps play nothing.
    void renderStep(const RenderContext& context, Instrument& instrument, bool chordChanged, bool chordStarts,
                    bool pointStarts, bool cymbalPoint, bool lastStepOfChord) {
        if (!loaded_) return;
        if (track_.type == StyleTrack::Drums) {
            drumStep(context, instrument, chordStarts, pointStarts, cymbalPoint);
            return;
        }
        if (!chordChanged && !chordStarts && quietStep(context, instrument)) return;
        pitchedStep(context, instrument, chordChanged, chordStarts, pointStarts, lastStepOfChord);
    }

    int index() const { return index_; }
    bool loaded() const { return loaded_; }
    bool fresh() const { return fresh_; }
    bool cymbalStruck() const { return cymbalStruck_; }
    bool lowPlayed() const { return lowPlayed_; }
    int hitStep() const { return hitStep_; }
    int hitLength() const { return hitLength_; }
    const StyleTrack& track() const { return track_; }
    /// The pattern's notes on `patternStep` (0 .. length - 1), in pattern
    /// order; none outside the pattern.
    std::span<const StyleNote> stepNotes(int patternStep) const;

    /// The gate of `gateChoice` for style step `styleStep` on a grid of
    /// `stepsPerBeat` and `stepsPerBar`: which beats of the bar let chords through.
    static bool gateOpen(int gateChoice, int styleStep, int stepsPerBeat, int stepsPerBar);

    /// Whether the arrangement's layer switch lets `track` play: always for
    /// the bass; [a] or [b] for those layers, [c] for any other chord track.
    static bool layerSwitchOn(const GrAPoint& record, const StyleTrack& track) {
        if (track.type == StyleTrack::Bass) return true;
        // A track without a layer follows switch [c] here but fader [a] for its
        // level (`LevelApplier::layerFactor`); the two rules are meant to differ.
        if (track.abc == StyleTrack::LayerA) return record.oA;
        if (track.abc == StyleTrack::LayerB) return record.oB;
        return record.oC;
    }

private:
    // A step without a chord start or change on which the pitched step would
    // change nothing and play nothing: the part stays Normal with its layer
    // as it was, nothing asks for a restart, and its pattern step is empty.
    // Tracks that give empty chords a hit never have one.
    bool quietStep(const RenderContext& context, const Instrument& instrument) const {
        if (!quietSteps_ || fresh_ || instrument.retrigger) return false;
        const GrAPoint& record = context.record;
        const SectionMode mode = track_.type == StyleTrack::Bass ? record.mBass : record.mChords;
        if (mode != SectionMode::Normal || lastSectionMode_ != SectionMode::Normal) return false;
        if (layerSwitchOn(record, track_) != lastLayerOn_) return false;
        int step = context.styleStep % track_.arp.length;
        if (step < 0) step += track_.arp.length;
        return stepStart_[static_cast<std::size_t>(step)] == stepStart_[static_cast<std::size_t>(step) + 1];
    }
    void drumStep(const RenderContext& context, Instrument& instrument, bool chordStarts, bool pointStarts,
                  bool cymbalPoint);
    void pitchedStep(const RenderContext& context, Instrument& instrument, bool chordChanged, bool chordStarts,
                     bool pointStarts, bool lastStepOfChord);
    void collectNormal(const RenderContext& context, int patternStep, int split, bool chordChanged, bool chordStarts,
                       bool lastStepOfChord);
    void collectHeld(const RenderContext& context, SectionMode mode, int split);
    void addEmptyChordHit(const RenderContext& context, int patternStep, bool chordStarts, bool lastStepOfChord);
    void playPitched(const RenderContext& context, Instrument& instrument, int key, int velocity, double length,
                     bool low);
    // Builds the pattern's notes by step from `track_`; wherever `track_`
    // changes (it is private, so load and reset only).
    void indexPattern();
    // Appends the pattern's notes on `patternStep`, in pattern order.
    void addStepNotes(int patternStep);

    int index_;
    bool loaded_ = false;
    bool fresh_ = true;
    bool cymbalStruck_ = false;
    bool lowPlayed_ = false;
    int hitStep_ = -1;
    int hitLength_ = 0;
    SectionMode lastSectionMode_ = SectionMode::Normal;
    bool lastLayerOn_ = false;
    StyleTrack track_;
    /// The notes of the current step; cleared, never shrunk.
    std::vector<StyleNote> notes_;
    /// The pattern's notes grouped by step, each group in pattern order:
    /// step s holds byStep_[stepStart_[s] .. stepStart_[s + 1]). Every step
    /// would otherwise scan the whole pattern.
    std::vector<StyleNote> byStep_;
    std::vector<int> stepStart_;
    /// A pitched track with a pattern and no hits for empty chords: its
    /// steps may be quiet (see `quietStep`).
    bool quietSteps_ = false;
};

#pragma once

struct RenderContext;
class Arpeggio;
class Instrument;
struct StyleNote;
class StyleTrack;

/// The drum step of the drum track's renderer: the pattern filtered by the
/// arrangement's drum-part switches, the point, automatic and page-start
/// cymbals, the kick, snare and hi-hat variations, the snare sound and the
/// break hits. It lives for one step; its only lasting state is the
/// renderer's cymbal-struck flag, which it recomputes.
class DrumRenderer {
public:
    /// `pattern`, when given, is the renderer holding `track`: its notes by
    /// step spare a walk over the whole pattern on every step.
    DrumRenderer(const RenderContext& context, const StyleTrack& track, Instrument& instrument, bool& cymbalStruck,
                 const Arpeggio* pattern = nullptr);

    void step(bool chordStarts, bool pointStarts, bool cymbalPoint);

    /// Accent of sixteenth `c` within its beat for kick and snare variations.
    static double kickSnareAccent(int c);
    /// Accent of sixteenth `c` within its beat for hi-hat variations.
    static double hihatAccent(int c);

private:
    bool cymbals(bool cymbalPoint);
    void patternNote(const StyleNote& note);
    void drumNote(int key, int velocity);
    void variations();
    void kickVariation(int v, int c);
    void snareVariation(int v, int c);
    void hihatVariation(int v, int c);
    void snareSound(double f, int velocity);
    bool randomBeat(int c, double p0, double p1, double p2, double p3);
    bool improv(int c, bool sixteenths, bool variantB);

    const RenderContext& context_;
    const StyleTrack& track_;
    Instrument& instrument_;
    bool& cymbalStruck_;
    const Arpeggio* pattern_;
};

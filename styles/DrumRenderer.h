#pragma once

struct RenderContext;
class Instrument;
class StyleTrack;

/// The drum step of the drum track's renderer: the pattern filtered by the
/// arrangement's drum-part switches, the point, automatic and page-start
/// cymbals, the kick, snare and hi-hat variations, the snare sound and the
/// break hits. It lives for one step; its only lasting state is the
/// renderer's cymbal-struck flag, which it recomputes.
class DrumRenderer {
public:
    DrumRenderer(const RenderContext& context, const StyleTrack& track, Instrument& instrument, bool& cymbalStruck);

    void step(bool chordStarts, bool pointStarts, bool cymbalPoint);

    /// Accent of sixteenth `c` within its beat for kick and snare variations.
    static double kickSnareAccent(int c);
    /// Accent of sixteenth `c` within its beat for hi-hat variations.
    static double hihatAccent(int c);

private:
    bool cymbals(bool cymbalPoint);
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
};

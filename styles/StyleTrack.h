#pragma once

#include "files/format/TextStream.h"
#include "styles/StyleArp.h"

/// One part of a style: its General MIDI program, mixing values, the switches
/// the renderer reads and its pattern. Stored as a block "tracks".
class StyleTrack : public TextStream {
public:
    /// Values of `type`.
    enum Type { Drums = 0, Bass = 1, MappedChords = 2, VoicedChords = 3 };
    /// Values of `mode`.
    enum Mode { Off = 0, On = 1, Sus = 2, Hit = 3, Inf = 4 };
    /// Values of `abc`: the chord layer the track belongs to.
    enum Layer { NoLayer = 0, LayerA = 1, LayerB = 2, LayerC = 3 };

    StyleTrack();
    explicit StyleTrack(int type);

    int type = Bass;
    int mode = Off;
    /// General MIDI program 0-127.
    int prog = 0;
    /// Track volume in percent.
    int vol = 100;
    /// Pan 0 (left) to 100 (right); -1 = the default pan of the track index.
    int pan = -1;
    /// Transposition in semitones added to every note the track plays.
    int key = 0;
    int fillBassNotes = 1;
    int fillSusNotes = 1;
    int fillEmptyChords = 0;
    int abc = NoLayer;
    /// Note length in steps in Break mode; 0 or less = automatic.
    int breakLength = 0;
    /// Velocity percent in Break mode.
    int breakVolume = 100;
    /// Velocity percent in Sustain mode.
    int susVolume = 100;
    StyleArp arp;

    /// 1000 for bass tracks (every bass note counts as low), 60 otherwise.
    int splitKey() const { return type == Bass ? 1000 : 60; }
    /// After reading: program, volumes, pan, key shift and the pattern within
    /// their ranges (a damaged file may hold any integer).
    void keepWithinLimits();

    /// Writes or reads the track. Reading derives the layer from the mode when
    /// the file gives none.
    void exchange() override;

    /// Equal when every stored field and the pattern are equal.
    bool operator==(const StyleTrack& other) const;
};

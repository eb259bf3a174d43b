#pragma once

#include "playback/NoteVisualizer.h"
#include "ui/toolkit/Rect.h"

class Limage;
class TextRasterizer;

/// The settings the note visualizer is drawn with.
struct VisualizerLook {
    /// 0 compact keyboard, 1 full piano keyboard, 2 note-octave matrix,
    /// 3 split notes, 4 split keyboard.
    int kind = 0;
    int textColour = 0;
    int visualTranspose = 0;
    bool showC4 = true;
    bool showVisualTranspose = true;
    /// Split notes: 0 Off, 1 Chord, 2 Bass, 3 On.
    int highlightMode = 3;
    int sharpFlatMode = 1;
    /// Draw the side labels of the split notes (on a full redraw).
    bool sideLabels = true;
};

/// Draws the note visualizer into the session panel in one of its five
/// kinds, lighting each key or cell by its brightness.
class NoteVisualizerPainter {
public:
    static constexpr int light = 0x00E8FF;  // red 255, green 232, blue 0

    /// `right` is the right edge of the main panel and `top` its top.
    NoteVisualizerPainter(Limage& img, TextRasterizer& fonts, int right, int top)
        : img_(img), fonts_(fonts), right_(right), y0_(top + 26) {}

    /// Draws the kind and returns its region (for hit tests and copying).
    /// When `panel` (an open selector's rectangle) reaches down to the band,
    /// drawing is clipped to the part right of it.
    Rect draw(const NoteVisualizer& model, const NoteVisualizerView& view, const VisualizerLook& look,
              const Rect& panel = Rect::none());
    /// The region a kind covers, without drawing.
    Rect region(int kind) const;

private:
    Rect keyboard(const NoteVisualizer& model, const NoteVisualizerView& view, const VisualizerLook& look, bool full);
    Rect splitKeyboard(const NoteVisualizer& model, const NoteVisualizerView& view, const VisualizerLook& look);
    Rect matrix(const NoteVisualizer& model, const NoteVisualizerView& view, const VisualizerLook& look);
    Rect splitNotes(const NoteVisualizer& model, const NoteVisualizerView& view, const VisualizerLook& look);
    void transposeMark(int a, int m, int colour);
    void roundCorners(int left, int right, int top, int bottom);
    void fillExclusive(int x1, int y1, int x2, int y2, int colour);

    Limage& img_;
    TextRasterizer& fonts_;
    int right_;
    int y0_;
};

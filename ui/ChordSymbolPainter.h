#pragma once

#include <string>

#include "ui/toolkit/Rect.h"

class ChordTypes;
class GrChord;
class Limage;
class TextRasterizer;

/// How a chord symbol is spelled on screen.
struct ChordSymbolStyle {
    int sharpFlatMode = 1;
    int visualTranspose = 0;
    bool altNotation7s5 = true;
    /// "m7b5" and "m9b5" with the half-diminished sign.
    bool altNotationM7b5 = true;
};

/// Draws chord symbols as a musician writes them: the root letter large,
/// its accidental as a drawn sign, the quality smaller beside it (drawn
/// signs for flats, sharps, diminished and half-diminished), and a slash
/// bass on a line below. Three sizes; the largest that fits is used.
class ChordSymbolPainter {
public:
    static constexpr int sizeCount = 3;

    ChordSymbolPainter(TextRasterizer& fonts, const ChordTypes& types) : fonts_(fonts), types_(types) {}

    /// Width of the symbol at size level 0 (largest) to 2 (smallest).
    int width(const GrChord& chord, const ChordSymbolStyle& style, int level);
    /// The largest level whose symbol fits `maxWidth`; the smallest when none does.
    int fittingLevel(const GrChord& chord, const ChordSymbolStyle& style, int maxWidth);
    /// Draws with the top-left of the root letter at (x, y).
    void draw(Limage& img, int x, int y, const GrChord& chord, const ChordSymbolStyle& style, int level, int colour);
    /// Only the quality of chord type `variant` (as in the chord selector's grid), at `pixelHeight`.
    int drawQuality(Limage* img, int x, int y, int variant, const ChordSymbolStyle& style, int pixelHeight, int colour);

private:
    /// Lays the symbol out, drawing when `img` is given; returns the width.
    int layout(Limage* img, int x, int y, const GrChord& chord, const ChordSymbolStyle& style, int level, int colour);
    /// A note name with its accidental drawn as a sign; returns the width.
    int noteName(Limage* img, int x, int y, const std::string& name, int pixelHeight, bool bold, int colour);

    TextRasterizer& fonts_;
    const ChordTypes& types_;
};

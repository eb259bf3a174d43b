#pragma once

#include "ui/ChordSymbolPainter.h"
#include "ui/DisplayState.h"
#include "ui/MainLayout.h"
#include "ui/PageGeometry.h"

class ChordTypes;
class GrCore;
class Limage;
class Options;
class TextRasterizer;

/// What the page area shows besides the session itself.
struct PageAreaView {
    const GrCore* core = nullptr;
    const Options* options = nullptr;
    const DisplayState* state = nullptr;
    int textColour = 0;
    /// The shown page is playing: the position on it in ticks, else −1.
    double playTick = -1;
    /// Index of the chord sounding on the shown page, or −1.
    int soundingChord = -1;
    /// Bars of the sequence before the shown slot (loop bars count from the song's start).
    int barsBeforeSlot = 0;
};

/// Draws the page area of the main display: the chord boxes with their
/// symbols, the ghost box and drop marker, the bar ruler with the loop and
/// the chord cursor, the arrangement-point row with its diamonds, the bars
/// button and the page-sequence strip.
class PageAreaPainter {
public:
    /// The dark face of the display panel.
    static int background();

    PageAreaPainter(Limage& img, TextRasterizer& fonts, const ChordTypes& types, const MainLayout& layout)
        : img_(img), fonts_(fonts), types_(types), layout_(layout), symbols_(fonts, types) {}

    /// The chord area's band with everything drawn over it.
    void drawChordArea(const PageAreaView& view, const PageGeometry& page);
    void drawPointRow(const PageAreaView& view, const PageGeometry& page);
    void drawSequenceStrip(const PageAreaView& view, const PageGeometry& page);
    /// The band the chord area's redraw covers (the point row and the ruler included).
    Rect chordAreaBand() const;

    static ChordSymbolStyle symbolStyle(const GrCore& core, const Options& options);

private:
    void drawChordBox(const PageAreaView& view, const Rect& box, int index, bool lit);
    void drawGhost(const PageAreaView& view, const Rect& box, bool lit);
    void drawDropMarker(const PageAreaView& view, const PageGeometry& page);
    void drawRuler(const PageAreaView& view, const PageGeometry& page);
    void drawBarsButton(const PageAreaView& view, const PageGeometry& page);

    Limage& img_;
    TextRasterizer& fonts_;
    const ChordTypes& types_;
    const MainLayout& layout_;
    ChordSymbolPainter symbols_;
};

/*
 * Paints the page area of the session panel: the chord boxes over their bar grid, the ruler with
 * the loop, bar numbers and play cursor, the arrangement-point row, the bars button and the
 * page-sequence strip. Positions come from a PageGeometry and the fixed rectangles in layout_.
 * What to highlight comes from the chord data, options and DisplayState reached through the
 * PageAreaView. drawChordArea draws the chord band and then the ruler, point row and bars button;
 * drawSequenceStrip is drawn separately. Ticks count 48 to a bar throughout.
 */
#include "ui/PageAreaPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "files/Options.h"
#include "model/ChordTypes.h"
#include "model/GrCore.h"
#include "ui/DisplayColours.h"
#include "ui/DisplayGlyphs.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

constexpr int white = Colours::make(255, 255, 255);
constexpr int black = Colours::make(0, 0, 0);

int centredTextX(TextRasterizer& fonts, const Rect& r, const std::string& text, const FontSpec& font) {
    // With r 40 wide and text 20 wide this gives r.left + 10; text wider than r starts left of
    // r.left.
    return r.left + (r.width() - fonts.textWidth(text, font)) / 2;
}

}  // namespace

int PageAreaPainter::background() { return Colours::make(20, 22, 29); }

// Note spelling comes from the session; visual transposition and the two alternative notations
// come from the options.
ChordSymbolStyle PageAreaPainter::symbolStyle(const GrCore& core, const Options& options) {
    ChordSymbolStyle s;
    s.sharpFlatMode = core.sharpFlatMode;
    s.visualTranspose = options.visualTranspose;
    s.altNotation7s5 = options.altNotation_7s5;
    s.altNotationM7b5 = options.altNotation_m7b5;
    return s;
}

Rect PageAreaPainter::chordAreaBand() const {
    return {layout_.mainPanel.left + 1, layout_.barsButton.top, layout_.mainPanel.right - 1, layout_.chordArea.bottom};
}

void PageAreaPainter::drawChordArea(const PageAreaView& view, const PageGeometry& page) {
    const GrCore& core = *view.core;
    const GrPage& shown = core.pageOfSlot(core.shownSlot);
    const DisplayState& state = *view.state;
    const Rect& area = layout_.chordArea;
    const int base = DisplayColours::baseColour(view.textColour);
    // Clears the full inside width of the main panel over the chord area's rows before anything is
    // drawn.
    img_.fillRect({layout_.mainPanel.left + 1, area.top, layout_.mainPanel.right - 1, area.bottom}, background());

    // The bar grid behind the boxes, finer at the beats.
    for (int bar = 0; bar <= page.bars(); ++bar) {
        // Bar lines sit at multiples of 48 ticks; the line for the page's end is clamped to
        // area.right so it stays inside the area.
        const int x = std::min(page.xOfTick(bar * 48), area.right);
        img_.drawLine(x, area.top, x, area.top + 94, Colours::scale(base, 0.32));
    }
    // Short beat ticks, one every beatTicks, fill rows 92–94 at the foot of the bar lines.
    for (int tick = 0; tick < page.pageTicks(); tick += page.beatTicks()) {
        const int x = page.xOfTick(tick);
        img_.drawLine(x, area.top + 92, x, area.top + 94, Colours::scale(base, 0.32));
    }

    const auto& boxes = page.chordBoxes();
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        drawChordBox(view, boxes[static_cast<std::size_t>(i)], i, false);
    // The ghost box is drawn only when the geometry gave a real, non-empty rectangle.
    if (!page.ghostBox().isEmpty() && page.ghostBox() != Rect::none())
        drawGhost(view, page.ghostBox(), state.addChordHovered);

    // The beat under the pointer lights up for a click that plays from there.
    if (state.pointerY >= 0 && layout_.beatStrip.contains(state.pointerX, state.pointerY) && !state.chordDragging &&
        state.resizeChord < 0) {
        // A beat lights only for a pointer inside the beat strip while no chord is dragged or
        // resized; beatAt gives −1 where there is no beat.
        const int beat = page.beatAt(state.pointerX, state.pointerY);
        if (beat >= 0) {
            // The highlight runs from the beat's x to one column before the next beat, 34 rows
            // down the strip, with each pixel blended with white at strength 56.
            const Rect lit{page.xOfTick(beat), layout_.beatStrip.top, page.xOfTick(beat + page.beatTicks()) - 1,
                           layout_.beatStrip.top + 33};
            for (int y = lit.top; y <= lit.bottom; ++y)
                for (int x = lit.left; x <= lit.right; ++x) img_.blendPixel(x, y, white, 56);
        }
    }
    if (state.chordDragging && state.dropIndex >= 0) drawDropMarker(view, page);

    // Dotted lines from the arrangement points that lie past the chords.
    const int lastRight = boxes.empty() ? area.left - 3 : boxes.back().right;
    for (int i = 0; i < static_cast<int>(page.pointX().size()); ++i) {
        const int x = page.pointX()[static_cast<std::size_t>(i)];
        if (x <= lastRight + 2) continue;
        const bool bright = i == state.hoveredPoint || (state.pointDragging && i == state.dragSourcePoint);
        // The hovered or dragged point's line uses 1.5 of the base colour, the others 0.75; dots
        // are 5 pixels apart, from 5 below the area top to 14 above its bottom.
        const int c = Colours::scale(base, bright ? 1.5 : 0.75);
        for (int y = area.top + 5; y <= area.bottom - 14; y += 5) img_.setPixel(x, y, c);
    }
    (void)shown;
    drawRuler(view, page);
    drawPointRow(view, page);
    drawBarsButton(view, page);
}

void PageAreaPainter::drawChordBox(const PageAreaView& view, const Rect& box, int index, bool) {
    const GrCore& core = *view.core;
    const Options& o = *view.options;
    const DisplayState& state = *view.state;
    const GrPage& page = core.pageOfSlot(core.shownSlot);
    const GrChord& chord = page.chordRef(index);
    const int look = o.chordLook;
    // The colour follows the root's pitch class after visual transposition, so transposing the
    // display recolours the boxes.
    const int rootPc = chord.displayRoot(o.visualTranspose);
    int fill = DisplayColours::chordColour(o.chordColoring, look, view.textColour, index, rootPc);
    const bool selected = chord.selected;
    const bool hovered = index == state.hoveredChord;
    const bool editing = state.selector == SelectorKind::Chord && index == state.selectorChord;
    const bool sounding = index == view.soundingChord;
    // The lift factors multiply: a box that is hovered, sounding and selected is scaled by
    // 1.12·1.3·1.25 ≈ 1.82.
    double lift = 1.0;
    if (hovered) lift *= 1.12;
    if (sounding) lift *= 1.3;
    if (selected) lift *= 1.25;
    fill = Colours::scale(fill, lift);
    // The radius is 1 for boxes under 7 pixels wide; otherwise it is half the width up to 5, so an
    // 8-pixel box gets 4.
    const int radius = box.width() < 7 ? 1 : std::min(5, box.width() / 2);

    const bool spectrum =
        o.chordColoring == DisplayColours::Spectrum || o.chordColoring == DisplayColours::PastelSpectrum;
    const int bassPc = chord.displayBass(o.visualTranspose);
    // The Cool look draws a dark body at 45% with a bright frame at 140%; the other looks fill
    // solid.
    if (look == DisplayColours::Cool) {
        DisplayGlyphs::fillRoundRect(img_, box, radius, Colours::scale(fill, 0.45));
        DisplayGlyphs::frameRoundRect(img_, box, radius, Colours::scale(fill, 1.4));
    } else {
        DisplayGlyphs::fillRoundRect(img_, box, radius, fill);
        // Only with two-colour boxes on and a spectrum colouring does a chord whose bass differs
        // from its root get the split colour.
        if (o.biColor && spectrum && bassPc != rootPc) {
            // A slash chord: the bass's colour on top, fading into the root's.
            const int bassFill = Colours::scale(
                DisplayColours::chordColour(o.chordColoring, look, view.textColour, index, bassPc), lift);
            const int h = box.height();
            // For an 80-pixel-high box, topRows is 13 and the fade runs from row 13 down to row 60
            // of the box.
            const int topRows = static_cast<int>(h * 0.15 + 1);
            const int fadeEnd = box.top + static_cast<int>(h * 0.75);
            const int inset = radius;
            // Together the two rectangles cover the top band but leave out the radius-sized corner
            // squares, so the rounded corners from fillRoundRect stay intact.
            img_.fillRect({box.left + inset, box.top, box.right - inset, box.top + topRows - 1}, bassFill);
            img_.fillRect({box.left, box.top + inset, box.right, box.top + topRows - 1}, bassFill);
            img_.gradient(box.left, box.top + topRows, box.right, fadeEnd, bassFill, fill, false);
        }
        if (look == DisplayColours::Classic) {
            // A light top edge and a darker foot give the box some depth.
            img_.drawLine(box.left + radius, box.top, box.right - radius, box.top, Colours::scale(fill, 1.35));
            // The foot covers the rows from 10 above the bottom down to the radius, 2 pixels in
            // from each side, at 88% brightness.
            img_.fillRect({box.left + 2, box.bottom - 10, box.right - 2, box.bottom - radius},
                          Colours::scale(fill, 0.88));
        } else if (look == DisplayColours::Arc) {
            for (int x = box.left + 2; x <= box.right - 2; ++x) {
                const double t = (x - box.left) / static_cast<double>(std::max(1, box.width()));
                // The sheen follows half a sine: 2 rows below the top at the box's ends and 8 rows
                // down at its middle.
                const int y = box.top + 2 + static_cast<int>(6 * std::sin(t * std::numbers::pi));
                img_.blendPixel(x, y, white, 70);
            }
        }
    }
    if (selected) DisplayGlyphs::frameRoundRect(img_, box, radius, white);
    // The editing frame is inset by one pixel so it stays visible inside the white selection
    // frame.
    if (editing) {
        DisplayGlyphs::frameRoundRect(img_, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, radius,
                                      Colours::scale(view.textColour, 1.3));
    }
    const int textColour = look == DisplayColours::Cool ? Colours::scale(fill, 1.7) : Colours::make(250, 250, 250);
    const ChordSymbolStyle style = symbolStyle(core, o);
    const int avail = box.width() - 8;
    // A box under 14 pixels wide leaves under 6 pixels for the symbol and gets no text. Otherwise
    // fittingLevel chooses how much of the symbol fits, and the clip keeps it inside the box.
    if (avail < 6) return;
    const int level = symbols_.fittingLevel(chord, style, avail);
    Rect clip = box;
    const Rect saved = img_.clip();
    img_.setClip(saved.intersected(clip));
    symbols_.draw(img_, box.left + 5, box.top + 5, chord, style, level, textColour);
    img_.setClip(saved);
}

void PageAreaPainter::drawGhost(const PageAreaView& view, const Rect& box, bool lit) {
    const int base = DisplayColours::baseColour(view.textColour);
    const int radius = box.width() < 7 ? 1 : std::min(5, box.width() / 2);
    if (lit) DisplayGlyphs::fillRoundRect(img_, box, radius, Colours::scale(base, 0.35));
    DisplayGlyphs::frameRoundRect(img_, box, radius, Colours::scale(base, lit ? 0.9 : 0.45));
    const FontSpec font{30, false};
    const int colour = Colours::scale(base, view.options->chordLook == DisplayColours::Cool ? 1.3 : 0.7);
    const int h = fonts_.lineHeight(font);
    const Rect saved = img_.clip();
    img_.setClip(saved.intersected(box));
    // The plus is centred across the box, set 4 pixels below a full line height from the bottom,
    // and clipped to the box.
    img_.drawText(fonts_, centredTextX(fonts_, box, "+", font), box.bottom - h + 4, "+", font,
                  lit ? Colours::scale(colour, 1.5) : colour);
    img_.setClip(saved);
}

void PageAreaPainter::drawDropMarker(const PageAreaView& view, const PageGeometry& page) {
    const DisplayState& state = *view.state;
    const auto& boxes = page.chordBoxes();
    // Nothing is drawn when the page has no boxes, even with a drop index set.
    if (boxes.empty()) return;
    // A drop index at or past the box count means the end, so the marker goes 3 pixels right of
    // the last box.
    const int x = state.dropIndex < static_cast<int>(boxes.size())
                      ? boxes[static_cast<std::size_t>(state.dropIndex)].left
                      : boxes.back().right + 3;
    const int top = layout_.chordArea.top, bottom = top + 94;
    auto marker = [&](int dx, int colour) {
        img_.fillRect({x + dx, top, x + dx + 1, bottom}, colour);
        std::vector<Point> flag{{x + dx, top}, {x + dx + 14, top}, {x + dx, top + 14}};
        img_.fillPolygon(flag, colour);
    };
    // Black copies one pixel to each side of the coloured marker outline it.
    marker(-1, black);
    marker(1, black);
    marker(0, Colours::scale(view.textColour, 1.3));
    if (state.copyOnDrop) DisplayGlyphs::plus(img_, x + 20, top + 5, 7, Colours::scale(view.textColour, 1.3));
}

void PageAreaPainter::drawRuler(const PageAreaView& view, const PageGeometry& page) {
    const GrCore& core = *view.core;
    const Options& o = *view.options;
    const Rect& r = layout_.ruler;
    const int base = DisplayColours::baseColour(view.textColour);
    img_.fillRect(r, Colours::scale(base, 0.18));

    // The loop's bars on this page (loop bars count from the start of the song).
    if (core.loopStart >= 0 && core.loopEnd >= 0) {
        // Loop bars are shifted by the bars before this page and clamped to it. With 8 bars
        // before, 8 on the page and a loop from 5 to 10, bars 0 to 2 are marked. A loop lying
        // wholly on other pages makes from exceed to, and nothing is drawn.
        const int from = std::max(core.loopStart - view.barsBeforeSlot, 0);
        const int to = std::min(core.loopEnd - view.barsBeforeSlot, page.bars() - 1);
        if (from <= to) {
            const Rect band{page.xOfTick(from * 48), r.top, std::min(page.xOfTick((to + 1) * 48) - 1, r.right),
                            r.bottom};
            // An active loop is amber and an inactive one a dim base shade; it is drawn as a top
            // stripe with a two-pixel post at each end.
            const int loopColour = core.loopRegionActive ? Colours::make(222, 170, 60) : Colours::scale(base, 0.55);
            img_.fillRect({band.left, r.top + 1, band.right, r.top + 3}, loopColour);
            img_.fillRect({band.left, r.top + 1, band.left + 1, r.bottom}, loopColour);
            img_.fillRect({band.right - 1, r.top + 1, band.right, r.bottom}, loopColour);
        }
    }
    const FontSpec numberFont{9, false};
    for (int bar = 0; bar < page.bars(); ++bar) {
        const int x = page.xOfTick(bar * 48);
        if (o.displayBars) img_.drawLine(x, r.top, x, r.bottom, Colours::scale(base, 0.7));
        if (!o.displayBarNumbers) continue;
        // n is the bar's number in the song, counting from 1. Mode 1 shows bars 1, 3, 5…, mode 2
        // bars 1, 5, 9…, mode 3 every eighth bar, mode 4 only the page's first bar, and any other
        // value every bar.
        const int n = view.barsBeforeSlot + bar + 1;
        bool show = true;
        switch (o.barNumberFreqIdx) {
            case 1: show = (n - 1) % 2 == 0; break;
            case 2: show = (n - 1) % 4 == 0; break;
            case 3: show = (n - 1) % 8 == 0; break;
            case 4: show = bar == 0; break;
            default: break;
        }
        if (show)
            img_.drawText(fonts_, x + 3, r.top, std::to_string(n), numberFont, Colours::scale(view.textColour, 0.8));
    }

    // A negative playTick draws neither the chord cursor nor the play line.
    if (view.playTick < 0) return;
    // The chord cursor under the sounding chord, pulsing with the beat when asked.
    const auto& boxes = page.chordBoxes();
    if (o.cursorMode != 0 && view.soundingChord >= 0 && view.soundingChord < static_cast<int>(boxes.size())) {
        const Rect& b = boxes[static_cast<std::size_t>(view.soundingChord)];
        double f = 1.0;
        // Mode 0 draws no chord cursor. Mode 2 dims it by a cosine over each beat: f is 1 at phase
        // 0, and at phase one half it is 1 − 2c, 0.7 in four-four and 0.74 in three-four.
        if (o.cursorMode == 2) {
            const double c = core.isThreeFour() ? 0.13 : 0.15;
            const double phase = view.playTick / page.beatTicks();
            f = 1 - c * (1 - std::cos(2 * std::numbers::pi * phase));
        }
        img_.fillRect({b.left, r.top + 4, b.right, r.bottom - 3}, Colours::scale(view.textColour, f));
    }
    const int x = page.xOfTick(static_cast<int>(view.playTick));
    img_.fillRect({x, r.top, x + 1, r.bottom}, white);
}

void PageAreaPainter::drawPointRow(const PageAreaView& view, const PageGeometry& page) {
    const GrCore& core = *view.core;
    const GrPage& shown = core.pageOfSlot(core.shownSlot);
    const DisplayState& state = *view.state;
    const Rect& row = layout_.pointRow;
    const int base = DisplayColours::baseColour(view.textColour);
    img_.fillRect({layout_.mainPanel.left + 1, row.top, layout_.mainPanel.right - 1, row.bottom}, background());
    // The caption stands at the row's left end; a diamond there (a point at
    // the page start, the usual case) would hide it, so it moves right of
    // the diamonds it would touch.
    const FontSpec captionFont{11, false};
    const int captionWidth = fonts_.textWidth("Chords", captionFont);
    int captionX = 46;
    // Each diamond reaches 9 pixels either side of its point; if that overlaps the caption, the
    // caption moves 12 pixels right of the point. With a point at 50 and a 40-pixel caption at 46,
    // the caption moves to 62, and a later point it then overlaps moves it again.
    for (const int x : page.pointX()) {
        if (x - 9 <= captionX + captionWidth && x + 9 >= captionX) captionX = x + 12;
    }
    img_.drawText(fonts_, captionX, 205, "Chords", captionFont, view.textColour);
    const int cy = (row.top + row.bottom) / 2;
    for (int i = 0; i < static_cast<int>(page.pointX().size()); ++i) {
        const int x = page.pointX()[static_cast<std::size_t>(i)];
        // A hovered, pressed or dragged point is drawn with the text colour and white instead of
        // the dimmed base colour and the text colour.
        const bool active =
            i == state.hoveredPoint || i == state.pressedPoint || (state.pointDragging && i == state.dragSourcePoint);
        // A point standing at the hovered position also gets a larger outer diamond.
        const bool marked = shown.pointRef(i).pos == state.hoveredPosition;
        DisplayGlyphs::diamond(img_, x, cy, 8, active ? view.textColour : Colours::scale(base, 0.95),
                               active ? white : view.textColour);
        if (marked) DisplayGlyphs::diamond(img_, x, cy, 10, -1, Colours::scale(view.textColour, 0.6));
    }
    const int pos = state.hoveredPosition;
    if (pos < 0) return;
    const int existing = shown.findPoint(pos);
    // While dragging, a ghost shows whenever the pointer is off the dragged point's own position;
    // otherwise it shows only where no point exists yet.
    const bool ghost = state.pointDragging ? shown.pointRef(state.dragSourcePoint).pos != pos : existing < 0;
    if (!ghost) return;
    // The position in ticks maps linearly onto the ruler and is rounded: 192 ticks on an 8-bar
    // page is 4/8 of the way, the ruler's middle.
    const int x = static_cast<int>(layout_.ruler.left +
                                   pos / 48.0 / page.bars() * (layout_.ruler.right - layout_.ruler.left) + 0.5);
    DisplayGlyphs::diamond(img_, x, cy, 8, state.pointDragging ? Colours::scale(base, 0.6) : -1,
                           Colours::scale(view.textColour, 0.75));
    // Dragging onto an existing point's position labels the ghost "overwrite", first in black at
    // the nine offsets around it as a halo, then in a bright base shade.
    if (state.pointDragging && existing >= 0) {
        const FontSpec font{11, false};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                img_.drawText(fonts_, x - 23 + dx, row.top + 7 + dy, "overwrite", font, black);
        img_.drawText(fonts_, x - 23, row.top + 7, "overwrite", font, Colours::scale(base, 2.2));
    }
}

void PageAreaPainter::drawBarsButton(const PageAreaView& view, const PageGeometry& page) {
    const Rect& b = layout_.barsButton;
    const int base = DisplayColours::baseColour(view.textColour);
    // The square is cleared first so that the corners outside the rounded shape show the
    // background.
    img_.fillRect(b, background());
    DisplayGlyphs::fillRoundRect(img_, b, 2, Colours::scale(base, 0.42));
    // Any bar count other than 16 is labelled "8 Bars".
    const std::string text = page.bars() == 16 ? "16 Bars" : "8 Bars";
    const FontSpec font{10, false};
    img_.drawText(fonts_, centredTextX(fonts_, b, text, font), b.top + (b.height() - fonts_.lineHeight(font)) / 2, text,
                  font, view.textColour);
}

void PageAreaPainter::drawSequenceStrip(const PageAreaView& view, const PageGeometry& page) {
    const GrCore& core = *view.core;
    const DisplayState& state = *view.state;
    const Rect& strip = layout_.sequenceStrip;
    const int base = DisplayColours::baseColour(view.textColour);
    // Clears from 14 pixels above the strip to take in the caption.
    img_.fillRect({layout_.mainPanel.left + 1, strip.top - 14, layout_.mainPanel.right - 1, strip.bottom},
                  background());
    img_.drawText(fonts_, strip.left, strip.top - 14, std::string("Page") + "s", FontSpec{10, false},
                  Colours::scale(view.textColour, 0.7));
    const FontSpec font{11, true};
    for (int i = 0; i < static_cast<int>(page.slots().size()); ++i) {
        const Rect& r = page.slots()[static_cast<std::size_t>(i)];
        // The shown slot is drawn in the full base colour with white text and the others at 53%
        // with base-coloured text. Each slot shows the one-character code of its page.
        const bool current = i == core.shownSlot;
        DisplayGlyphs::fillRoundRect(img_, r, 2, current ? base : Colours::scale(base, 0.53));
        const std::string code(1, GrCore::pageCode(core.pageIndexOfSlot(i)));
        img_.drawText(fonts_, centredTextX(fonts_, r, code, font), r.top + (r.height() - fonts_.lineHeight(font)) / 2,
                      code, font, current ? white : base);
    }
    const Rect& add = page.addBox();
    // The add box lights only when hovered with no chord selector open, no point being dragged and
    // fewer than 80 slots; at 80 it stays an outline.
    const bool lit = state.addSlotHovered && state.selector != SelectorKind::Chord && !state.pointDragging &&
                     static_cast<int>(page.slots().size()) < 80;
    if (lit) DisplayGlyphs::fillRoundRect(img_, add, 2, Colours::scale(base, 0.8));
    else DisplayGlyphs::frameRoundRect(img_, add, 2, Colours::scale(base, 0.4));
    // The plus is at most 9 pixels and at most 4 less than the add box's width.
    DisplayGlyphs::plus(img_, add.centreX(), add.centreY(), std::min(9, add.width() - 4),
                        lit ? white : Colours::scale(base, 0.6));
}

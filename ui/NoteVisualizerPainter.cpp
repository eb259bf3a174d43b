/*
 * Paints the note visualizer band, which lies 26 pixels below the main panel's top and is placed
 * at a fixed offset from its right edge. draw picks one of five painters by VisualizerLook::kind
 * and can clip away an open selector panel. Each painter asks the NoteVisualizer model for a
 * brightness per MIDI key, mixes that key's resting grey towards the yellow light colour by that
 * amount, and returns the rectangle it covered. region repeats those rectangles without drawing,
 * so hit tests and copies match what draw returned.
 */
#include "ui/NoteVisualizerPainter.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/ChordTypes.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

constexpr int black = 0;

/// The screen blend of a text colour over a background: the names are
/// written over the cells so that they lighten them, never darken.
int screen(int source, int background) {
    const Rgb s = Colours::split(source), d = Colours::split(background);
    // Each channel becomes a + (1 − a/255)·b, which is never below either input: a text channel of
    // 128 over a background of 128 gives about 192.
    auto ch = [](int a, int b) { return Colours::channel(a + (1 - a / 255.0) * b); };
    return Colours::make(ch(s.red, d.red), ch(s.green, d.green), ch(s.blue, d.blue));
}

// Picks the five sharps of the octave by pitch class, with 0 as C: key 61 gives 1 and is black,
// key 60 gives 0 and is white.
bool isBlack(int key) {
    const int pc = key % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

}  // namespace

// Fills the rectangle with x2 and y2 excluded, so fillExclusive(x, y, x+8, y+20) covers eight
// columns and twenty rows; nothing is drawn when either span is zero or negative.
void NoteVisualizerPainter::fillExclusive(int x1, int y1, int x2, int y2, int colour) {
    if (x2 <= x1 || y2 <= y1) return;
    img_.fillRect({x1, y1, x2 - 1, y2 - 1}, colour);
}

// Draws a small T: a bar from a−2 to a+3 on row m−2 and a stem down column a from that row to m+3.
void NoteVisualizerPainter::transposeMark(int a, int m, int colour) {
    img_.drawLine(a - 2, m - 2, a + 3, m - 2, colour);
    img_.drawLine(a, m - 2, a, m + 3, colour);
}

// Copies the colour just left of the band onto its four corner pixels so the band looks rounded;
// the left neighbour's colour serves the right corners too. Where pixel gives a negative value,
// that pair of corners is left as drawn.
void NoteVisualizerPainter::roundCorners(int left, int right, int top, int bottom) {
    const int topColour = img_.pixel(left - 1, top);
    const int bottomColour = img_.pixel(left - 1, bottom);
    if (topColour >= 0) {
        img_.setPixel(left, top, topColour);
        img_.setPixel(right, top, topColour);
    }
    if (bottomColour >= 0) {
        img_.setPixel(left, bottom, bottomColour);
        img_.setPixel(right, bottom, bottomColour);
    }
}

// Must agree with the rectangle each painter returns: kind 0 spans right_ − 42·8 − 14 to right_ −
// 16, the last painted white-key column. Kind 3 starts 55 pixels left of the matrix to take in the
// side labels, and any kind above 3 falls to the split keyboard, as in draw.
Rect NoteVisualizerPainter::region(int kind) const {
    switch (kind) {
        case 0: return {right_ - 42 * 8 - 14, y0_, right_ - 14 - 2, y0_ + 19};
        case 1: return {right_ - 52 * 10 - 14, y0_, right_ - 14 - 2, y0_ + 19};
        case 2: return {right_ - 350, y0_, right_ - 15, y0_ + 20};
        case 3: return {right_ - 350 - 55, y0_, right_ - 350 + 335, y0_ + 20};
        default: return {right_ - 274, y0_, right_ - 274 + 260, y0_ + 19};
    }
}

Rect NoteVisualizerPainter::draw(const NoteVisualizer& model, const NoteVisualizerView& view,
                                 const VisualizerLook& look, const Rect& panel) {
    const Rect saved = img_.clip();
    // The panel counts only when it is a real, non-empty rectangle whose top is at or above the
    // band's last row. Drawing is then limited to the columns right of panel.right, inside
    // whatever clip was already set, and the old clip is put back afterwards.
    const bool clipped = panel != Rect::none() && !panel.isEmpty() && panel.top <= y0_ + 19;
    if (clipped) img_.setClip(saved.intersected({panel.right + 1, 0, img_.width() - 1, img_.height() - 1}));
    Rect r;
    // Kind 4, and any unknown value, draws the split keyboard.
    switch (look.kind) {
        case 0: r = keyboard(model, view, look, false); break;
        case 1: r = keyboard(model, view, look, true); break;
        case 2: r = matrix(model, view, look); break;
        case 3: r = splitNotes(model, view, look); break;
        default: r = splitKeyboard(model, view, look); break;
    }
    if (clipped) img_.setClip(saved);
    return r;
}

Rect NoteVisualizerPainter::keyboard(const NoteVisualizer& model, const NoteVisualizerView& view,
                                     const VisualizerLook& look, bool full) {
    // The full piano runs 88 keys from MIDI 21, with 52 white keys 10 pixels wide. The compact one
    // runs 72 keys from 24, six octaves from a C, with 42 white keys 8 pixels wide. Both end 14
    // pixels short of right_.
    const int k0 = full ? 21 : 24;
    const int n = full ? 88 : 72;
    const int w = full ? 10 : 8;
    const int whiteCount = full ? 52 : 42;
    // Resting colours: c0 is the text colour at 60% and white keys are 75% of that. A key with
    // brightness b ≥ 0.001 is mixed from there towards light by b.
    const int c0 = Colours::scale(look.textColour, 0.6);
    const int wk = Colours::scale(c0, 0.75);
    const int x0 = right_ - whiteCount * w - 14;
    const int y0 = y0_;
    // The mark goes on every key whose pitch class equals look.visualTranspose, and only when that
    // value is non-zero and the mark is shown.
    const bool markTranspose = look.visualTranspose != 0 && look.showVisualTranspose;

    int x = x0;
    for (int key = k0; key < k0 + n; ++key) {
        if (isBlack(key)) continue;
        const double b = model.brightness(key, false, false, false, view);
        // Because the right edge is excluded, a white key paints w−1 columns, which leaves a
        // one-pixel seam between neighbours.
        fillExclusive(x, y0, x + w - 1, y0 + 20, b >= 0.001 ? Colours::mix(wk, light, b) : wk);
        if (markTranspose && key % 12 == look.visualTranspose) transposeMark(x + w / 2 - 1, y0 + 16, black);
        // Key 60 gets a small C drawn from three lines when showC4 is on.
        if (key == 60 && look.showC4) {
            const int cx = x + (full ? 3 : 2), cy = y0 + 14;
            img_.drawLine(cx, cy, cx + 4, cy, black);
            img_.drawLine(cx - 1, cy + 1, cx - 1, cy + 4, black);
            img_.drawLine(cx, cy + 4, cx + 4, cy + 4, black);
        }
        x += w;
    }
    // x now stands one key past the last white key, whose last painted column is x−2.
    const int lastRight = x - 2;
    // Black keys over the boundaries between their two white neighbours.
    x = x0;
    const int hw = w / 2 - 1;
    for (int key = k0; key < k0 + n; ++key) {
        if (!isBlack(key)) {
            x += w;
            continue;
        }
        // x advances only on white keys, so at a black key it holds the left edge of the next
        // white key, the seam the black key straddles. hw is 3 on the compact keyboard and 4 on
        // the full one.
        const int g = x;
        const double b = model.brightness(key, false, false, false, view);
        const bool lit = b >= 0.001;
        // The lit inner part is one pixel narrower on each side and one row shorter, so a black
        // rim stays around the light.
        fillExclusive(g - hw, y0, g + hw - 1, y0 + 13, black);
        if (lit) fillExclusive(g - hw + 1, y0, g + hw - 2, y0 + 12, Colours::mix(wk, light, b));
        // On an unlit black key the mark uses c0, because black would not show there.
        if (markTranspose && key % 12 == look.visualTranspose) transposeMark(g - 1, y0 + 3, lit ? black : c0);
    }
    roundCorners(x0, lastRight, y0, y0 + 19);
    return {x0, y0, lastRight, y0 + 19};
}

Rect NoteVisualizerPainter::splitKeyboard(const NoteVisualizer& model, const NoteVisualizerView& view,
                                          const VisualizerLook& look) {
    // Folds keys 24 to 107 into one maximum per pitch class: cv from brightness without the last
    // flag, bv with it.
    std::array<double, 12> cv{}, bv{};
    for (int key = 24; key <= 107; ++key) {
        cv[static_cast<std::size_t>(key % 12)] =
            std::max(cv[static_cast<std::size_t>(key % 12)], model.brightness(key, false, true, false, view));
        bv[static_cast<std::size_t>(key % 12)] =
            std::max(bv[static_cast<std::size_t>(key % 12)], model.brightness(key, false, true, true, view));
    }
    const int c0 = Colours::scale(look.textColour, 0.6);
    const int wk = Colours::scale(c0, 0.75);
    const int x0 = right_ - 274;
    const int y0 = y0_;
    const int w = 16;
    const bool markTranspose = look.visualTranspose != 0 && look.showVisualTranspose;
    auto value = [&](int position) {
        const std::size_t p = static_cast<std::size_t>(position % 12);
        // Positions 0–11 form the left octave and show bv; positions 12–23 form the right octave
        // and show cv.
        return position < 12 ? bv[p] : cv[p];
    };
    // White keys; the second octave starts after a gap of 36 pixels.
    std::array<int, 24> boundary{};
    int x = x0;
    // White keys are 16 pixels wide, so the left octave covers x0 to about x0+111. At position 12
    // a 36-pixel hatch of every second column is drawn, and the right octave starts at x0+148.
    for (int position = 0; position < 24; ++position) {
        if (position == 12) {
            for (int gx = x; gx < x + 36; gx += 2) img_.drawLine(gx, y0, gx, y0 + 20, wk);
            x += 36;
        }
        // The boundary is stored before the black-key skip, so a black position records the left
        // edge of the white key after it, the seam it is drawn over.
        boundary[static_cast<std::size_t>(position)] = x;
        if (isBlack(position % 12)) continue;
        const double b = value(position);
        fillExclusive(x, y0, x + w - 1, y0 + 20, b >= 0.001 ? Colours::mix(wk, light, b) : wk);
        if (markTranspose && position % 12 == look.visualTranspose) transposeMark(x + 7, y0 + 16, black);
        x += w;
    }
    for (int position = 0; position < 24; ++position) {
        if (!isBlack(position % 12)) continue;
        const int g = boundary[static_cast<std::size_t>(position)];
        const double b = value(position);
        const bool lit = b >= 0.001;
        // Black keys are 11 columns by 13 rows around that seam, with the lit part inset by one
        // pixel, as on the plain keyboard.
        fillExclusive(g - 6, y0, g + 5, y0 + 13, black);
        if (lit) fillExclusive(g - 5, y0, g + 4, y0 + 12, Colours::mix(wk, light, b));
        if (markTranspose && position % 12 == look.visualTranspose) transposeMark(g - 1, y0 + 3, lit ? black : c0);
    }
    // Each octave gets its own rounded corners, because the hatch between them belongs to neither.
    roundCorners(x0, x0 + 111, y0, y0 + 19);
    roundCorners(x0 + 148, x0 + 259, y0, y0 + 19);
    return {x0, y0, x0 + 260, y0 + 19};
}

Rect NoteVisualizerPainter::matrix(const NoteVisualizer& model, const NoteVisualizerView& view,
                                   const VisualizerLook& look) {
    const int c0 = Colours::scale(look.textColour, 0.6);
    const int g = Colours::scale(c0, 0.75);
    const int x0 = right_ - 350, y0 = y0_;
    // The grid has twelve 28-pixel columns, one per pitch class from C, split by eleven darker
    // lines. It has seven 3-pixel rows, one per octave of keys 24 to 107, with the lowest octave
    // at the bottom.
    img_.fillRect({x0, y0, x0 + 334, y0 + 19}, g);
    for (int i = 1; i <= 11; ++i) img_.drawLine(x0 + 28 * i - 1, y0, x0 + 28 * i - 1, y0 + 19, Colours::scale(g, 0.8));
    for (int key = 24; key <= 107; ++key) {
        const double b = model.brightness(key, true, false, false, view);
        if (b < 0.001) continue;
        // For key 60, p = 0 and r = 3, so y = y0+8. The full-bright rows are y0+9 and y0+10, and
        // the half-bright rows y0+8 and y0+11 soften them.
        const int p = key % 12, r = (key - 24) / 12;
        const int x = x0 + 28 * p, y = y0 + 20 - 3 * (r + 1);
        const int full = Colours::mix(g, light, b), half = Colours::mix(g, light, b * 0.5);
        img_.drawLine(x, y + 1, x + 27, y + 1, full);
        img_.drawLine(x, y + 2, x + 27, y + 2, full);
        // The half-bright rows would land at y0−1 for the top octave and at y0+20 for the bottom
        // one, outside the band, so those two are skipped.
        if (r != 6) img_.drawLine(x, y, x + 27, y, half);
        if (r != 0) img_.drawLine(x, y + 3, x + 27, y + 3, half);
    }
    roundCorners(x0, x0 + 334, y0, y0 + 19);
    const FontSpec font{9, false};
    for (int p = 0; p < 12; ++p) {
        const std::string name = ChordTypes::sessionNoteName(p, look.sharpFlatMode);
        // One fixed name colour, half-grey screened over the resting grey, is used for every cell
        // whether it is lit or not.
        img_.drawText(fonts_, x0 + 28 * p + 3, y0 + 2, name, font, screen(Colours::scale(g, 0.5), g));
    }
    return {x0, y0, x0 + 335, y0 + 20};
}

Rect NoteVisualizerPainter::splitNotes(const NoteVisualizer& model, const NoteVisualizerView& view,
                                       const VisualizerLook& look) {
    const int c0 = Colours::scale(look.textColour, 0.6);
    // The resting grey is 6% darker whenever a highlight mode is on.
    const int g = Colours::scale(c0, look.highlightMode != 0 ? 0.75 * 0.94 : 0.75);
    const int x0 = right_ - 350, y0 = y0_;
    if (look.sideLabels) {
        // A soft fade from the panel into the labels' area, then the labels.
        const int top = img_.pixel(x0 - 2, y0 - 2), bottom = img_.pixel(x0 - 2, y0 + 19);
        // The fade from x0−50 to x0−2 is drawn only when both pixels sampled just outside the
        // band's left corners give a colour.
        if (top >= 0 && bottom >= 0) img_.gradient(x0 - 50, y0 - 2, x0 - 2, y0 + 19, top, bottom, false);
        const FontSpec font{11, false};
        const int label = Colours::scale(c0, 0.87), arrow = Colours::scale(c0, 0.65);
        // Each label ends 16 or 17 pixels left of the band; the arrows fill the gap up to it.
        const int cw = fonts_.textWidth("chord", font);
        img_.drawText(fonts_, x0 - 17 - cw, y0 - 3, "chord", font, label);
        const int bw = fonts_.textWidth("bass", font);
        img_.drawText(fonts_, x0 - 16 - bw, y0 + 7, "bass", font, label);
        // Arrows to the chord bar (top) and the bass bar (bottom).
        img_.drawLine(x0 - 14, y0 + 3, x0 - 5, y0 + 3, arrow);
        img_.drawLine(x0 - 7, y0 + 1, x0 - 5, y0 + 3, arrow);
        img_.drawLine(x0 - 14, y0 + 3, x0 - 14, y0 + 5, arrow);
        img_.drawLine(x0 - 14, y0 + 16, x0 - 5, y0 + 16, arrow);
        img_.drawLine(x0 - 7, y0 + 18, x0 - 5, y0 + 16, arrow);
        img_.drawLine(x0 - 14, y0 + 14, x0 - 14, y0 + 16, arrow);
    }
    // The body's top and bottom rows stop one pixel short at each end, which rounds its corners.
    // Rows 2 and 17 are 8% darker, as edges for the two bars.
    img_.drawLine(x0 + 1, y0, x0 + 334, y0, g);
    img_.fillRect({x0, y0 + 1, x0 + 335, y0 + 18}, g);
    img_.drawLine(x0 + 1, y0 + 19, x0 + 334, y0 + 19, g);
    img_.drawLine(x0, y0 + 2, x0 + 335, y0 + 2, Colours::scale(g, 0.92));
    img_.drawLine(x0, y0 + 17, x0 + 335, y0 + 17, Colours::scale(g, 0.92));

    // Unlike the split keyboard's maxima, these pass true as the first flag.
    std::array<double, 12> cv{}, bv{};
    for (int key = 24; key <= 107; ++key) {
        const std::size_t p = static_cast<std::size_t>(key % 12);
        cv[p] = std::max(cv[p], model.brightness(key, true, true, false, view));
        bv[p] = std::max(bv[p], model.brightness(key, true, true, true, view));
    }
    const FontSpec font{10, true};
    for (int p = 0; p < 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        const int x = x0 + 28 * p;
        // The first and last columns shorten their outermost bar rows by one pixel to keep the
        // body's rounded corners.
        const int l = p == 0 ? 1 : 0, r = p == 11 ? 1 : 0;
        // A column's chord bar fills rows 0–1 and its bass bar rows 18–19; values at or below
        // 0.001 leave the bar dark.
        if (cv[i] > 0.001) {
            const int c = Colours::mix(g, light, cv[i]);
            img_.drawLine(x + l, y0, x + 27 - r, y0, c);
            img_.drawLine(x, y0 + 1, x + 27, y0 + 1, c);
        }
        if (bv[i] > 0.001) {
            const int c = Colours::mix(g, light, bv[i]);
            img_.drawLine(x, y0 + 18, x + 27, y0 + 18, c);
            img_.drawLine(x + l, y0 + 19, x + 27 - r, y0 + 19, c);
        }
        double v = 0;
        // The mode picks which value brightens the name: 1 the chord value, 2 the bass value, 3
        // the larger of the two, anything else none.
        switch (look.highlightMode) {
            case 1: v = cv[i]; break;
            case 2: v = bv[i]; break;
            case 3: v = std::max(cv[i], bv[i]); break;
            default: break;
        }
        const std::string name = ChordTypes::sessionNoteName(p, look.sharpFlatMode);
        // A highlighted name is light scaled by 0.7·v; an unlit one uses g, which the screen blend
        // over g still lifts.
        img_.drawText(fonts_, x + 3, y0 + 3, name, font, screen(v > 0.001 ? Colours::scale(light, 0.7 * v) : g, g));
    }
    // The rectangle always includes the 55-pixel label area, whether or not sideLabels drew it,
    // which matches region(3).
    return {x0 - 55, y0, x0 + 335, y0 + 20};
}

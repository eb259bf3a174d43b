/*
 * Lays out chord symbols with one routine that both measures and draws. Each helper takes an
 * optional image: when one is given it draws and returns the drawn width, and when it is null it
 * returns a width estimated from font metrics and the glyphs' proportions. layout places the root
 * name and the quality along one row, then puts an optional slash bass on a lower line. width and
 * draw are layout without and with an image, and fittingLevel tries the three sizes from largest
 * down. The estimated glyph widths repeat the formulas the DisplayGlyphs functions return, so a
 * measure matches a draw only while the two agree.
 */
#include "ui/ChordSymbolPainter.h"

#include <algorithm>

#include "model/ChordTypes.h"
#include "model/GrChord.h"
#include "ui/DisplayGlyphs.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

namespace {

// Pixel heights of the root letter, the quality and the slash bass at one size level; index 0 is
// the largest, which is the order fittingLevel tries them in.
struct Sizes {
    int root, quality, bass;
};
constexpr Sizes sizes[ChordSymbolPainter::sizeCount] = {{30, 18, 18}, {22, 14, 14}, {15, 11, 11}};

}  // namespace

// Only the first character is rendered as text. A second character of 'b' or '#' becomes a drawn
// sign; any other second character, and everything after it, is neither drawn nor counted. An
// empty name takes no width.
int ChordSymbolPainter::noteName(Limage* img, int x, int y, const std::string& name, int h, bool bold, int colour) {
    if (name.empty()) return 0;
    const FontSpec font{h, bold};
    const std::string letter = name.substr(0, 1);
    int w = img ? img->drawText(fonts_, x, y, letter, font, colour) : fonts_.textWidth(letter, font);
    if (name.size() > 1) {
        // The accidental stands raised beside the letter, a little over half its height.
        const double ah = h * 0.62;
        const double ay = y + h * 0.05;
        // The gap is 2 pixels above a height of 16 and 1 pixel otherwise, and it is added on both
        // the drawn and the measured path.
        const int gap = h > 16 ? 2 : 1;
        if (name[1] == 'b') {
            // Example: at h = 30, ah = 18.6, so the measured flat is 7.068 + 1.86 + 1.5 = 10.428,
            // truncated to 10; with the gap of 2 that adds 12 beside the letter.
            w += gap + (img ? DisplayGlyphs::flat(*img, x + w + gap, ay, ah, colour)
                            : static_cast<int>(ah * 0.38 + std::max(1.0, ah / 10) + 1.5));
        } else if (name[1] == '#') {
            w += gap + (img ? DisplayGlyphs::sharp(*img, x + w + gap, ay + ah * 0.08, ah * 0.92, colour)
                            : static_cast<int>(ah * 0.92 * 0.62 + 1.5));
        }
    }
    return w;
}

// Renders the quality text in one of three ways. A half-diminished symbol becomes the sign plus
// only its second character, so "m7b5" shows as the sign and "7". A diminished symbol becomes the
// sign plus the rest of its text. Anything else is split at each 'b' and '#'.
int ChordSymbolPainter::drawQuality(Limage* img, int x, int y, int variant, const ChordSymbolStyle& style, int h,
                                    int colour) {
    std::string symbol = types_.typeSymbol(variant, false, style.altNotation7s5);
    const FontSpec font{h, false};
    int w = 0;
    // Each piece advances w, so the next one starts where the last ended; empty runs are skipped.
    auto text = [&](const std::string& t) {
        if (t.empty()) return;
        w += img ? img->drawText(fonts_, x + w, y, t, font, colour) : fonts_.textWidth(t, font);
    };
    if (style.altNotationM7b5 && (symbol == "m7b5" || symbol == "m9b5")) {
        w += img ? DisplayGlyphs::halfDiminished(*img, x + w, y + h * 0.05, h * 0.95, colour)
                 : static_cast<int>(h * 0.95 * 0.95);
        text(symbol.substr(1, 1));
        return w;
    }
    if (symbol == "o" || symbol == "o7") {
        w += img ? DisplayGlyphs::diminished(*img, x + w, y, h * 0.9, colour) : static_cast<int>(h * 0.9 * 0.8);
        text(symbol.substr(1));
        return w;
    }
    // Flats and sharps inside the quality are drawn as signs too.
    std::string run;
    // Letters collect in run until an accidental is reached. The run is flushed before the sign so
    // that text and signs keep their order, and the last run is flushed after the loop.
    for (char c : symbol) {
        if (c != 'b' && c != '#') {
            run += c;
            continue;
        }
        text(run);
        run.clear();
        const double ah = h * 0.7;
        if (c == 'b') {
            // Each sign gets one pixel of space before it, and that pixel is counted in the width
            // as well.
            w += img ? DisplayGlyphs::flat(*img, x + w + 1, y + h * 0.12, ah, colour) + 1
                     : static_cast<int>(ah * 0.38 + std::max(1.0, ah / 10) + 1.5) + 1;
        } else {
            w += img ? DisplayGlyphs::sharp(*img, x + w + 1, y + h * 0.18, ah * 0.9, colour) + 1
                     : static_cast<int>(ah * 0.9 * 0.62 + 1.5) + 1;
        }
    }
    text(run);
    return w;
}

int ChordSymbolPainter::layout(Limage* img, int x, int y, const GrChord& chord, const ChordSymbolStyle& style,
                               int level, int colour) {
    // Levels outside 0..2 are clamped, not rejected.
    const Sizes& s = sizes[level < 0 ? 0 : (level >= sizeCount ? sizeCount - 1 : level)];
    const int root = chord.displayRoot(style.visualTranspose);
    int w = noteName(img, x, y, ChordTypes::sessionNoteName(root, style.sharpFlatMode), s.root, true, colour);
    w += 1;
    // The quality rides a little above the root letter's middle.
    w += drawQuality(img, x + w, y + s.root / 8, chord.variant, style, s.quality, colour);
    const int bass = chord.displayBass(style.visualTranspose);
    int bassWidth = 0;
    // The slash bass appears only when it differs from the root. It starts a quarter of the root
    // size in from x, on a line one root-font line height down, raised by a sixth of the root
    // size.
    if (bass != root) {
        const int by = y + fonts_.lineHeight(FontSpec{s.root, true}) - s.root / 6;
        const FontSpec font{s.bass, false};
        bassWidth = img ? img->drawText(fonts_, x + s.root / 4, by, "/", font, colour) : fonts_.textWidth("/", font);
        bassWidth += noteName(img, x + s.root / 4 + bassWidth, by,
                              ChordTypes::sessionNoteName(bass, style.sharpFlatMode), s.bass, false, colour);
        // The bass line's width includes that indent, and the symbol's width is the wider of the
        // two lines. At level 0 the indent is 30 / 4 = 7 pixels.
        bassWidth += s.root / 4;
    }
    return w > bassWidth ? w : bassWidth;
}

int ChordSymbolPainter::width(const GrChord& chord, const ChordSymbolStyle& style, int level) {
    return layout(nullptr, 0, 0, chord, style, level, 0);
}

// Each try lays the symbol out again, so a call can lay it out up to three times. When nothing
// fits, the smallest level is returned and may exceed maxWidth.
int ChordSymbolPainter::fittingLevel(const GrChord& chord, const ChordSymbolStyle& style, int maxWidth) {
    for (int level = 0; level < sizeCount; ++level)
        if (width(chord, style, level) <= maxWidth) return level;
    return sizeCount - 1;
}

void ChordSymbolPainter::draw(Limage& img, int x, int y, const GrChord& chord, const ChordSymbolStyle& style, int level,
                              int colour) {
    layout(&img, x, y, chord, style, level, colour);
}

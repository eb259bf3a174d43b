/*
 * Holds one selector panel at a time. A builder calls begin, then add, label and line in panel
 * coordinates; the main display later calls hitTest with display coordinates and paint to render
 * it. Sensors, labels and lines are stored relative to the panel's top-left corner, and hitTest
 * and itemRect shift by rect_'s corner to move between the two spaces. Paint draws the panel into
 * its own image and blits it, then draws the lines straight onto the target. close empties the
 * lists and makes open() false, after which paint does nothing.
 */
#include "ui/GrSelector.h"

#include <algorithm>

#include "model/ChordTypes.h"
#include "ui/ChordSymbolPainter.h"
#include "ui/DisplayColours.h"
#include "ui/DisplayGlyphs.h"
#include "ui/PageAreaPainter.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/TextRasterizer.h"

// rect_ keeps inclusive right and bottom edges, so a panel 100 wide at left 20 spans 20..119.
// expandRect is cleared here, so a builder that wants the expand glyph sets it after begin;
// expanded, lastCode and lastClickMs are left as they were.
void GrSelector::begin(SelectorKind kind, int left, int top, int width, int height) {
    kind_ = kind;
    rect_ = {left, top, left + width - 1, top + height - 1};
    sensors_.clear();
    labels_.clear();
    lines_.clear();
    expandRect = Rect::none();
}

// The returned reference points into sensors_ and stays valid only until the next add, because
// push_back may reallocate; builders set the extra fields such as tall, detailRect or symbolStyle
// through it at once.
Sensor& GrSelector::add(const Rect& rect, const std::string& caption, int code, int group, bool lit) {
    Sensor s;
    s.rect = rect;
    s.caption = caption;
    s.code = code;
    s.group = group;
    s.lit = lit;
    sensors_.push_back(s);
    return sensors_.back();
}

void GrSelector::label(int x, int y, const std::string& text, bool bold, bool centred) {
    labels_.push_back({x, y, text, bold, centred});
}

void GrSelector::line(int x1, int y1, int x2, int y2, int colour, bool dotted) {
    lines_.push_back({x1, y1, x2, y2, colour, dotted});
}

// When codes repeat, the first sensor in list order is returned; the pointer has the same lifetime
// limit as the reference from add.
Sensor* GrSelector::find(int code) {
    for (Sensor& s : sensors_)
        if (s.code == code) return &s;
    return nullptr;
}

// Moves the stored panel-relative rectangle to display coordinates; Rect::none() when no item has
// the code.
Rect GrSelector::itemRect(int code) const {
    for (const Sensor& s : sensors_)
        if (s.code == code) return s.rect.offset(rect_.left, rect_.top);
    return Rect::none();
}

// Unlike begin, this leaves expandRect, expanded, lastCode and lastClickMs untouched.
void GrSelector::close() {
    kind_ = SelectorKind::None;
    rect_ = Rect::none();
    sensors_.clear();
    labels_.clear();
    lines_.clear();
}

int GrSelector::hitTest(int x, int y) {
    // Converts to panel coordinates: with the panel at left 200, a click at x 215 gives px 15.
    const int px = x - rect_.left, py = y - rect_.top;
    // Both flags describe the point as a whole and are set before the item search, so they hold
    // even when no item is hit and −1 is returned.
    hitExpand_ = expandRect != Rect::none() && expandRect.contains(px, py);
    hitDetail_ = false;
    for (const Sensor& s : sensors_)
        if (s.detailRect != Rect::none() && s.detailRect.contains(px, py)) hitDetail_ = true;
    for (Sensor& s : sensors_) {
        // The hit area reaches one pixel further left and up than the sensor's rect, and a tall
        // item five more pixels above and below: with top 10 and bottom 20, a tall item answers
        // for y 4..25.
        const int extra = s.tall ? 5 : 0;
        const Rect hit{s.rect.left - 1, s.rect.top - 1 - extra, s.rect.right, s.rect.bottom + extra};
        if (!hit.contains(px, py)) continue;
        // The first sensor in list order that contains the point wins. A radio item unlights every
        // sensor of its group, itself included, and then lights itself, leaving one lit. Push
        // items (group −2) keep their lit state but still return their code.
        if (s.group >= 0) {
            for (Sensor& other : sensors_)
                if (other.group == s.group) other.lit = false;
            s.lit = true;
        } else if (s.group == -1) {
            s.lit = !s.lit;
        }
        return s.code;
    }
    return -1;
}

namespace {

// Draws a named glyph centred in r; a name not listed here draws nothing.
void drawGlyph(Limage& img, const std::string& name, const Rect& r, int colour) {
    const int cx = r.centreX(), cy = r.centreY();
    if (name == "<up>" || name == "<invUp>") {
        img.fillPolygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 3}}, colour);
        if (name == "<invUp>") img.drawLine(cx - 4, cy + 4, cx + 4, cy + 4, colour);
    } else if (name == "<down>" || name == "<invDown>") {
        img.fillPolygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}}, colour);
        if (name == "<invDown>") img.drawLine(cx - 4, cy - 4, cx + 4, cy - 4, colour);
    } else if (name == "<next>") {
        img.fillPolygon({{cx - 2, cy - 5}, {cx + 3, cy}, {cx - 2, cy + 5}}, colour);
    } else if (name == "<prev>") {
        img.fillPolygon({{cx + 2, cy - 5}, {cx - 3, cy}, {cx + 2, cy + 5}}, colour);
    } else if (name == "<bass>") {
        // A bass clef's dots beside a small curl: the bass row's switch.
        DisplayGlyphs::frameRoundRect(img, {cx - 6, cy - 5, cx + 2, cy + 4}, 4, colour);
        img.fillRect({cx + 4, cy - 3, cx + 5, cy - 2}, colour);
        img.fillRect({cx + 4, cy + 1, cx + 5, cy + 2}, colour);
    } else if (name == "<power>") {
        DisplayGlyphs::frameRoundRect(img, {cx - 5, cy - 4, cx + 5, cy + 6}, 5, colour);
        img.drawLine(cx, cy - 6, cx, cy, colour);
    } else if (name == "<flat>") {
        DisplayGlyphs::flat(img, cx - 3, r.top + 2, r.height() - 4, colour);
    } else if (name == "<sharp>") {
        DisplayGlyphs::sharp(img, cx - 4, r.top + 3, r.height() - 6, colour);
    }
}

}  // namespace

void GrSelector::paint(Limage& target, TextRasterizer& fonts, const ChordTypes& types, int textColour,
                       int sharpFlatMode, bool alt7s5, bool altM7b5) {
    if (!open()) return;
    const int base = DisplayColours::baseColour(textColour);
    const int panel = Colours::scale(PageAreaPainter::background(), 1.9);
    // The image is recreated at the panel's size on every paint, so nothing from an earlier panel
    // remains; the two frames are an outer one from the base colour and an inner one a pixel
    // further in.
    image_.create(rect_.width(), rect_.height(), true);
    image_.fill(panel);
    image_.frameRect({0, 0, rect_.width() - 1, rect_.height() - 1}, Colours::scale(base, 1.1));
    image_.frameRect({1, 1, rect_.width() - 2, rect_.height() - 2}, Colours::scale(panel, 0.6));
    const FontSpec font{11, false};
    const FontSpec bold{11, true};
    for (const SelectorLabel& l : labels_) {
        const FontSpec& f = l.bold ? bold : font;
        // A centred label is centred on its x: a text 40 pixels wide at x 100 starts at 80.
        const int x = l.centred ? l.x - fonts.textWidth(l.text, f) / 2 : l.x;
        image_.drawText(fonts, x, l.y, l.text, f, Colours::scale(textColour, 0.85));
    }
    ChordSymbolPainter symbols(fonts, types);
    ChordSymbolStyle style;
    style.sharpFlatMode = sharpFlatMode;
    style.altNotation7s5 = alt7s5;
    style.altNotationM7b5 = altM7b5;
    for (const Sensor& s : sensors_) {
        std::string caption = s.caption;
        bool lamp = true, frame = true, boldText = s.boldWhenLit && s.lit, triangle = false, dotted = false;
        int shift = 0;
        // Marker prefixes are taken off in any order and number before drawing: "^@Tempo" is drawn
        // bold, without a lamp, as "Tempo". A '~' removes frame and lamp and moves the text 4
        // pixels right.
        while (!caption.empty() && std::string("@*^%~").find(caption[0]) != std::string::npos) {
            switch (caption[0]) {
                case '@': lamp = false; break;
                case '*': lamp = false, triangle = true; break;
                case '^': boldText = true; break;
                case '%': dotted = true; break;
                default: frame = false, lamp = false, shift = 4; break;
            }
            caption.erase(0, 1);
        }
        // A "<ghost>" item is not drawn, but hitTest ignores captions, so it can still be clicked.
        if (caption == "<ghost>") continue;
        const Rect& r = s.rect;
        // A lit item is filled in a tone of the text colour and written in a tone of the page
        // background, so it appears inverted.
        const int ink = s.lit ? Colours::scale(PageAreaPainter::background(), 1.2) : textColour;
        if (frame) {
            DisplayGlyphs::fillRoundRect(image_, r, 2,
                                         s.lit ? Colours::scale(textColour, 0.92) : Colours::scale(base, 0.42));
        }
        // The content starts 4 pixels in; a lamp, drawn only in items wider than 30 pixels, adds 4
        // more and a triangle another 7.
        int x = r.left + 4 + shift;
        if (lamp && r.width() > 30) {
            image_.fillRect({r.left + 3, r.top + 3, r.left + 5, r.top + 5},
                            s.lit ? Colours::make(255, 196, 64) : Colours::scale(base, 0.25));
            x += 4;
        }
        if (triangle) {
            image_.fillPolygon({{x, r.top + 5}, {x + 4, r.centreY()}, {x, r.bottom - 5}}, ink);
            x += 7;
        }
        if (dotted) {
            image_.setPixel(x, r.bottom - 4, ink);
            x += 0;
        }
        if (s.detailRect != Rect::none())
            DisplayGlyphs::fillRoundRect(image_, s.detailRect, 2, Colours::make(255, 196, 64));
        if (s.noteMark) image_.fillRect({r.centreX() - 1, r.bottom - 3, r.centreX() + 1, r.bottom - 2}, ink);
        // A caption of three or more characters starting with '<' is a glyph, so the clip, symbol
        // and column drawing below are skipped. "<Lock>" draws a padlock and, as its hint, the
        // text after the first '~'; the prefix loop only strips a leading '~', so a later one
        // survives until here.
        if (caption.size() > 2 && caption.front() == '<') {
            if (caption.rfind("<Lock>", 0) == 0) {
                const std::size_t tilde = caption.find('~');
                const std::string hint = tilde == std::string::npos ? "" : caption.substr(tilde + 1);
                image_.frameRect({r.left + 3, r.top + 8, r.left + 10, r.bottom - 3}, ink);
                image_.drawLine(r.left + 5, r.top + 4, r.left + 5, r.top + 8, ink);
                image_.drawLine(r.left + 8, r.top + 4, r.left + 8, r.top + 8, ink);
                image_.drawText(fonts, r.left + 14, r.top + (r.height() - fonts.lineHeight(font)) / 2, hint, font, ink);
            } else {
                drawGlyph(image_, caption, r, ink);
            }
            continue;
        }
        // Clipping to the item keeps long captions and symbols inside it; the previous clip is
        // restored after the item.
        const Rect saved = image_.clip();
        image_.setClip(r);
        if (s.symbolStyle == 0) {
            // The major triad has no symbol of its own; its cell names it.
            const FontSpec f{10, false};
            image_.drawText(fonts, r.left + (r.width() - fonts.textWidth("maj", f)) / 2,
                            r.top + (r.height() - fonts.lineHeight(f)) / 2, "maj", f, ink);
        } else if (s.symbolStyle > 0) {
            // The symbol height is at most 13 and at most two less than the item height. The first
            // drawQuality call, with no image, only measures the width so the second can centre
            // the symbol.
            const int h = std::min(13, r.height() - 2);
            const int w = symbols.drawQuality(nullptr, 0, 0, s.symbolStyle, style, h, ink);
            symbols.drawQuality(&image_, r.left + (r.width() - w) / 2,
                                r.top + (r.height() - fonts.lineHeight({h, false})) / 2, s.symbolStyle, style, h, ink);
        } else {
            const FontSpec& f = boldText ? bold : font;
            const int ty = r.top + (r.height() - fonts.lineHeight(f)) / 2;
            // Columns split at ";"; a single caption is centred in short items.
            std::vector<std::string> columns;
            std::size_t start = 0;
            // Running to i == size pushes the last column: "A;B" gives "A" and "B", "" gives one
            // empty column, and a trailing ';' gives an empty last column.
            for (std::size_t i = 0; i <= caption.size(); ++i) {
                if (i == caption.size() || caption[i] == ';') {
                    columns.push_back(caption.substr(start, i - start));
                    start = i + 1;
                }
            }
            if (columns.size() == 1) {
                const int w = fonts.textWidth(caption, f);
                // Only a lamp, a triangle or a '~' shift makes a single caption start at x;
                // otherwise it is centred in the item.
                const int cx = lamp || triangle || shift ? x : r.left + (r.width() - w) / 2;
                image_.drawText(fonts, cx, ty, caption, f, ink);
            } else {
                // Later columns start at 55% and 80% of the width from x to the item's right edge:
                // with x 10 and right 210 the offsets are 0, 110 and 160. A fourth or later column
                // falls back to offset 0.
                const int widths[] = {0, 55, 80};
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const int offset = c < 3 ? widths[c] * (r.right - x) / 100 : 0;
                    image_.drawText(fonts, x + offset, ty, columns[c], f, ink);
                }
            }
        }
        image_.setClip(saved);
    }
    // The expand glyph is a framed minus; while not expanded a vertical bar is added, turning it
    // into a plus.
    if (expandRect != Rect::none()) {
        image_.frameRect(expandRect, textColour);
        DisplayGlyphs::minus(image_, expandRect.centreX(), expandRect.centreY() + 1, 5, textColour);
        if (!expanded)
            image_.fillRect(
                {expandRect.centreX() - 1, expandRect.centreY() - 2, expandRect.centreX(), expandRect.centreY() + 3},
                textColour);
    }
    target.blit(image_, rect_.left, rect_.top);
    // Lines are drawn after the blit in display coordinates, outside the panel image and its clip;
    // colour 1 uses the text colour and any other value the frame tone.
    for (const SelectorLine& l : lines_) {
        const int c = l.colour == 1 ? textColour : Colours::scale(base, 1.1);
        target.drawLine(rect_.left + l.x1, rect_.top + l.y1, rect_.left + l.x2, rect_.top + l.y2, c);
    }
}

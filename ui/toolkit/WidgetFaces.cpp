/*
 * Draws button and fader faces through a Painter, and turns pointer positions into fader values.
 * FaderRule maps a value in 0..1 to a knob position along a track and back. Its press decides
 * whether the value jumps to the pointer and records where the drag starts; drag then measures
 * travel from that start, so press must come before any drag. paintButton and paintFader draw from
 * a look struct and a Theme, and the shared face helper raises both button and knob faces.
 * Captions in angle brackets go to paintGlyph, which falls back to plain text for names it does
 * not know.
 */
#include "ui/toolkit/WidgetFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/toolkit/Painter.h"

namespace {

constexpr FontSpec captionFont{11, false};
constexpr FontSpec buttonFont{12, false};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

/// A raised face: a light-to-dark gradient inside a one-pixel edge.
void face(Painter& p, const Rect& r, int colour, int edge) {
    // The gradient is inset by one pixel so the frame drawn next keeps the edge colour; the face
    // runs from 1.18 times the colour down to 0.86 times it.
    p.gradient({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Colours::scale(colour, 1.18),
               Colours::scale(colour, 0.86), false);
    p.frameRect(r, edge);
}

}  // namespace

// ---------------------------------------------------------------- FaderRule

int FaderRule::knob(double v) const {
    v = clamp01(v);
    // Vertical faders invert the value so higher values sit higher on screen: start 10, length
    // 100, v 0.25 gives 35 across but 85 upright.
    return start_ + static_cast<int>(std::lround((vertical_ ? 1 - v : v) * length_));
}

double FaderRule::press(int pointer, double value) {
    // A press within 17 pixels of the knob keeps the value, so grabbing the knob never snaps it.
    // Farther away the value jumps: start 10, length 100, pointer 60 gives t 0.5.
    if (std::abs(pointer - knob(value)) > jumpDistance) {
        const double t = static_cast<double>(pointer - start_) / length_;
        value = clamp01(vertical_ ? 1 - t : t);
    }
    // drag measures from these, so a drag before any press works from value 0 at pointer 0.
    startValue_ = value;
    startPointer_ = pointer;
    return value;
}

double FaderRule::drag(int pointer) const {
    // Travel is measured from the press and not from the last move, so the value recovers as soon
    // as the pointer comes back past a clamped end. With start value 0.5 and start pointer 60,
    // pointer 80 on length 100 gives 0.7 across and 0.3 upright.
    const double delta = static_cast<double>(pointer - startPointer_) / length_;
    return clamp01(vertical_ ? startValue_ - delta : startValue_ + delta);
}

// ---------------------------------------------------------------- buttons

void paintButton(Painter& p, int w, int h, const Theme& theme, const std::string& caption, const ButtonLook& look) {
    const Rect r{0, 0, w - 1, h - 1};
    const bool down = look.pressed || look.lit;
    const bool push = look.kind == ButtonKind::push;
    // Only a push button darkens while pressed; toggles and radios show their state by lamp or
    // glyph.
    const int faceColour = push && look.pressed ? Colours::scale(theme.buttonFace, 0.8) : theme.buttonFace;
    // A disabled button is drawn flat on the background instead of raised.
    if (!look.enabled) {
        p.fillRect(r, theme.background);
        p.frameRect(r, theme.edge);
    } else {
        face(p, r, faceColour, theme.edge);
    }
    // At least three characters are needed, so "<>" stays ordinary caption text.
    const bool glyph = caption.size() > 2 && caption.front() == '<' && caption.back() == '>';
    if (!push && !glyph) {
        // The lamp: a bar for toggles, a round light for radios. A glyph
        // button has none: its glyph lights instead.
        const int lamp = down ? theme.buttonLit : Colours::mix(theme.edge, theme.buttonFace, 0.35);
        const int cx = w / 2, cy = h / 2;
        if (look.kind == ButtonKind::toggle) {
            p.fillRect({cx - 6, cy - 3, cx + 6, cy + 3}, lamp);
            p.frameRect({cx - 7, cy - 4, cx + 7, cy + 4}, theme.edge);
        } else {
            // The half-pixel offset centres the circles between pixels; the filled light has
            // radius 4.5 and the outline 5.5.
            p.smoothCircle(cx - 0.5, cy - 0.5, 4.5, true, lamp);
            p.smoothCircle(cx - 0.5, cy - 0.5, 5.5, false, theme.edge);
        }
    }
    // Disabled text is blended with the face colour so it reads as greyed.
    const int textColour = look.enabled ? theme.buttonText : Colours::mix(theme.buttonText, theme.buttonFace, 0.6);
    if (glyph) {
        paintGlyph(p, w, h, caption.substr(1, caption.size() - 2), down ? theme.buttonLit : textColour);
    } else if (!caption.empty() && push) {
        const int tw = p.textWidth(caption, buttonFont);
        const int th = p.lineHeight(buttonFont);
        // A pressed caption moves one pixel right and down, so it looks pushed in.
        const int shift = look.pressed ? 1 : 0;
        p.text((w - tw) / 2 + look.captionOffset + shift, (h - th) / 2 + shift, caption, buttonFont, textColour);
    }
    if (look.focused) {
        // The focus mark is a dotted line on every other pixel, two rows in from the top and
        // bottom.
        for (int x = 2; x < w - 2; x += 2) {
            p.pixel(x, 2, theme.edge);
            p.pixel(x, h - 3, theme.edge);
        }
    }
}

void paintGlyph(Painter& p, int w, int h, const std::string& name, int colour) {
    // The glyph scales with the smaller side: 24 × 20 gives s 5, centred at (11.5, 9.5).
    const double cx = w / 2.0 - 0.5, cy = h / 2.0 - 0.5;
    const double s = std::min(w, h) * 0.25;
    if (name == "play") {
        p.polygon({{static_cast<int>(cx - s * 0.7), static_cast<int>(cy - s)},
                   {static_cast<int>(cx - s * 0.7), static_cast<int>(cy + s + 1)},
                   {static_cast<int>(cx + s), static_cast<int>(cy + 0.5)}},
                  colour);
    } else if (name == "minus" || name == "plus") {
        // Each stroke is drawn twice, one pixel apart, to make it two pixels thick.
        p.smoothLine(cx - s, cy, cx + s, cy, colour);
        p.smoothLine(cx - s, cy + 1, cx + s, cy + 1, colour);
        if (name == "plus") {
            p.smoothLine(cx, cy - s + 0.5, cx, cy + s + 0.5, colour);
            p.smoothLine(cx + 1, cy - s + 0.5, cx + 1, cy + s + 0.5, colour);
        }
    } else if (name == "reset") {
        p.smoothCircle(cx, cy, s, false, colour);
        // Two short strokes from the circle's right side form an arrowhead.
        p.smoothLine(cx + s, cy - s * 0.2, cx + s + 2, cy - s * 0.9, colour);
        p.smoothLine(cx + s, cy - s * 0.2, cx + s - 2.5, cy - s * 0.8, colour);
    } else if (name == "sound") {
        p.polygon({{static_cast<int>(cx - s), static_cast<int>(cy - s * 0.4)},
                   {static_cast<int>(cx - s * 0.4), static_cast<int>(cy - s * 0.4)},
                   {static_cast<int>(cx + s * 0.3), static_cast<int>(cy - s)},
                   {static_cast<int>(cx + s * 0.3), static_cast<int>(cy + s + 1)},
                   {static_cast<int>(cx - s * 0.4), static_cast<int>(cy + s * 0.4 + 1)},
                   {static_cast<int>(cx - s), static_cast<int>(cy + s * 0.4 + 1)}},
                  colour);
        p.smoothLine(cx + s * 0.7, cy - s * 0.5, cx + s * 0.7, cy + s * 0.5, colour);
    } else if (name == "Lock") {
        // The body spans from just above the centre down to s below it; the circle above it is the
        // shackle.
        p.fillRect(
            {static_cast<int>(cx - s), static_cast<int>(cy - 1), static_cast<int>(cx + s), static_cast<int>(cy + s)},
            colour);
        p.smoothCircle(cx, cy - 2, s * 0.6, false, colour);
    } else if (name == "close") {
        // This cross has a fixed size of eight pixels and does not scale with s.
        for (int t = 0; t < 2; ++t) {
            p.smoothLine(cx - 4 + t, cy - 4, cx + 4 + t, cy + 4, colour);
            p.smoothLine(cx + 4 + t, cy - 4, cx - 4 + t, cy + 4, colour);
        }
    } else if (name == "shade") {
        // A bar under a caret: roll the window up to its title band.
        p.smoothLine(cx - 4, cy + 4, cx + 5, cy + 4, colour);
        p.smoothLine(cx - 4, cy + 5, cx + 5, cy + 5, colour);
        p.smoothLine(cx - 4, cy + 1, cx + 0.5, cy - 4, colour);
        p.smoothLine(cx + 0.5, cy - 4, cx + 5, cy + 1, colour);
    } else {
        // An unknown glyph shows its name, so it is noticed.
        p.text(2, 2, name, captionFont, colour);
    }
}

// ---------------------------------------------------------------- faders

void paintFader(Painter& p, int w, int h, const Theme& theme, const std::string& caption, const FaderLook& look) {
    const int s = look.s;
    const int e = s + look.length;
    const int k = look.k;
    const int slot = Colours::scale(theme.background, 0.55);
    const int tick = Colours::mix(theme.background, theme.text, 0.55);
    // At least one interval, so the tick spacing below never divides by zero.
    const int ticks = std::max(1, look.ticks);
    if (look.vertical) {
        if (!caption.empty()) {
            const int tw = p.textWidth(caption, captionFont);
            p.text((w - tw) / 2, 1, caption, captionFont, theme.text);
        }
        const int cx = w / 2;
        for (int i = 0; i <= ticks; ++i) {
            // Ticks split the track evenly: length 100 with 4 ticks puts them at offsets 0, 25,
            // 50, 75 and 100.
            const int y = s + static_cast<int>(std::lround(static_cast<double>(look.length) * i / ticks));
            // Without an explicit index, the middle tick is long only when ticks is even; with 3
            // ticks, 2i never equals 3.
            const bool longOne = look.longTick >= 0 ? i == look.longTick : 2 * i == ticks;
            const int reach = longOne ? 14 : 9;
            // Ticks sit on both sides of the slot, leaving six pixels clear around its centre
            // line.
            p.line(cx - reach, y, cx - 6, y, tick);
            p.line(cx + 6, y, cx + reach, y, tick);
        }
        p.fillRect({cx - 2, s, cx + 1, e}, slot);
        p.frameRect({cx - 3, s - 1, cx + 2, e + 1}, theme.edge);
        // The knob is wider than the slot, and a lit line marks its exact centre.
        const Rect knob{cx - 12, k - 5, cx + 11, k + 5};
        face(p, knob, theme.buttonFace, theme.edge);
        p.line(knob.left + 2, k, knob.right - 2, k, theme.buttonLit);
    } else {
        const int cy = h / 2;
        for (int i = 0; i <= ticks; ++i) {
            const int x = s + static_cast<int>(std::lround(static_cast<double>(look.length) * i / ticks));
            const bool longOne = look.longTick >= 0 ? i == look.longTick : 2 * i == ticks;
            // Horizontal ticks stand only above the slot; long ones reach the top row.
            p.line(x, longOne ? 0 : 2, x, cy - 4, tick);
        }
        p.fillRect({s, cy - 1, e, cy + 2}, slot);
        p.frameRect({s - 1, cy - 2, e + 1, cy + 3}, theme.edge);
        const Rect knob{k - 5, 1, k + 5, h - 1};
        face(p, knob, theme.buttonFace, theme.edge);
        p.line(k, knob.top + 2, k, knob.bottom - 2, theme.buttonLit);
    }
}

#pragma once

#include <string>

#include "ui/toolkit/Theme.h"

class Painter;

/// What a button does on a click: acts (push), flips a flag (toggle) or sets
/// an integer to its value (radio).
enum class ButtonKind { push, toggle, radio };

/// How a fader follows the pointer, shared by every fader of the program.
/// Positions are along the fader's axis; the track runs from `start` for
/// `length` pixels. A press more than `jumpDistance` pixels from the knob
/// moves the value to the pointer; a drag then moves it by the pointer's
/// travel over the track length (upward raises a vertical fader).
class FaderRule {
public:
    static constexpr int jumpDistance = 17;

    FaderRule(int start, int length, bool vertical) : start_(start), length_(length), vertical_(vertical) {}
    int start() const { return start_; }
    int length() const { return length_; }
    /// The knob's centre for value `v` (0..1).
    int knob(double v) const;
    /// A press at `pointer`: the value after it (jumped or unchanged, 0..1);
    /// remembers where the drag starts.
    double press(int pointer, double value);
    /// The value for the pointer at `pointer` during the drag, clamped to 0..1.
    double drag(int pointer) const;

private:
    int start_;
    int length_;
    bool vertical_;
    double startValue_ = 0;
    int startPointer_ = 0;
};

/// The look of a button in its own coordinates (w × h). A caption in angle
/// brackets ("<play>", "<minus>", "<plus>", "<reset>", "<sound>", "<Lock>")
/// is drawn as a glyph that lights instead of a lamp.
struct ButtonLook {
    ButtonKind kind = ButtonKind::push;
    bool pressed = false;
    bool lit = false;
    bool enabled = true;
    bool focused = false;
    int captionOffset = 0;
};
void paintButton(Painter& p, int w, int h, const Theme& theme, const std::string& caption, const ButtonLook& look);
/// One named glyph centred in a w × h box.
void paintGlyph(Painter& p, int w, int h, const std::string& name, int colour);

/// The look of a fader in its own coordinates (w × h): track from `s` for
/// `length` pixels along the axis, knob centre at `k`; the caption on top
/// of vertical faders; `longTick` −1 draws the middle tick longer.
struct FaderLook {
    bool vertical = true;
    int s = 0;
    int length = 1;
    int k = 0;
    int ticks = 4;
    int longTick = -1;
};
void paintFader(Painter& p, int w, int h, const Theme& theme, const std::string& caption, const FaderLook& look);

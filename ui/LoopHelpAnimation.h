#pragma once

#include "ui/toolkit/Control.h"

/// The picture of the loop help: a pointer that rises into a page with a bar
/// ruler, presses on a bar, drags to the right while the loop marks grow, and
/// leaves downward, in eight frames. Our own drawing, made of vector shapes.
class LoopHelpAnimation final : public Control {
public:
    static constexpr int frameWidth = 363;
    static constexpr int frameHeight = 150;
    /// The pointer picture's size.
    static constexpr int pointerWidth = 12;
    static constexpr int pointerHeight = 19;

    explicit LoopHelpAnimation(int left, int top)
        : Control(Rect{left, top, left + frameWidth - 1, top + frameHeight - 1}) {}

    /// The phase for `seconds` on the dialog's stopwatch: 1 to 11, ten units
    /// per 10 / 1.4 seconds.
    static double phaseAt(double seconds);
    /// The frame shown at a phase (1 to 8); 0 above 10, where a black box is shown.
    static int frameAt(double phase);
    /// The pointer picture's top-left corner within the frame.
    static int pointerX(double phase);
    static int pointerY(double phase);
    /// The word "drag" is shown.
    static bool showsDrag(double phase) { return phase > 3 && phase < 7; }

    void setPhase(double phase);
    double phase() const { return phase_; }
    void paint(Painter& painter) const override;

private:
    double phase_ = 1.0;
};

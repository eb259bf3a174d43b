#pragma once

#include <functional>

#include "app/UserPrompts.h"
#include "ui/toolkit/TFdialog.h"

/// The window's questions and reports: our own message boxes, drawn in the
/// shade style and shown while the loop pass keeps the music playing.
class MessageBoxes {
public:
    MessageBoxes(WindowSystem& windows, TextRasterizer& fonts, LoopPass& loop, const MillisecondClock& clock)
        : box_(windows, fonts, loop, clock) {}

    /// Picks the theme for each box (dark or "Silver" display model).
    std::function<Theme()> theme;

    /// Shows the prompt and waits for a button, Esc or the program ending.
    PromptAnswer ask(const Prompt& prompt);

    /// The message box window (tests look at it and press its buttons).
    TFdialog& box() { return box_; }

    /// The answer for a button index (−1: Esc or closed) of a box with these buttons.
    static PromptAnswer answerFor(PromptButtons buttons, int index);

private:
    TFdialog box_;
};

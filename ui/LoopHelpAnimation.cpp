/*
 * Paints an eight-frame help animation in which a pointer rises into a page, presses a bar on the
 * ruler, drags right while a loop mark grows, and then sinks away. Every picture depends only on a
 * phase value: frameAt, pointerX, pointerY and showsDrag read the phase. setPhase stores the phase
 * and asks for a repaint only when one of those readings changes. paint then draws everything from
 * the stored phase.
 */
#include "ui/LoopHelpAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Painter.h"

namespace {

constexpr int bars = 8;
constexpr int rulerTop = 86;
constexpr int rulerBottom = 97;
constexpr int dragGrey = Colours::make(208, 208, 208);

// The result is 45 pixels (363 / 8 in integers), so the eight bars end at x = 360.
int barWidth() { return LoopHelpAnimation::frameWidth / bars; }

}  // namespace

// Repeats every 10 / 1.4, about 7.1 s, and stays within [1, 11). At 5 s, 7.0 + 1 gives phase 8.
double LoopHelpAnimation::phaseAt(double seconds) { return std::fmod(seconds * 1.4, 10.0) + 1.0; }

int LoopHelpAnimation::frameAt(double phase) {
    if (phase > 10) return 0;
    // Rounds to the nearest frame and clamps, so every phase from 8.5 up to 10 holds frame 8.
    return std::clamp(static_cast<int>(std::lround(phase)), 1, 8);
}

int LoopHelpAnimation::pointerX(double phase) {
    if (phase < 3.5) return 49;
    // Moves 74 px per phase unit from the resting x of 49 and reaches 271 at 6.5, the value the
    // next line keeps, so there is no jump.
    if (phase < 6.5) return static_cast<int>(12 + 37 + 74 * (phase - 3.5));
    return static_cast<int>(12 + 74 * 3.5);
}

int LoopHelpAnimation::pointerY(double phase) {
    // The pointer rises, and later sinks, at 200 px per phase unit. At phase 1 it sits at y = 288,
    // below the 150-pixel frame.
    if (phase < 2) return static_cast<int>(88 + (2 - phase) * 200);
    if (phase > 8) return static_cast<int>(88 + (phase - 8) * 200);
    return 88;
}

void LoopHelpAnimation::setPhase(double phase) {
    // Only a new frame or a moved pointer needs painting.
    const bool changed = frameAt(phase) != frameAt(phase_) || pointerX(phase) != pointerX(phase_) ||
                         pointerY(phase) != pointerY(phase_) || showsDrag(phase) != showsDrag(phase_);
    phase_ = phase;
    if (changed) invalidate();
}

void LoopHelpAnimation::paint(Painter& p) const {
    const Rect frame{0, 0, frameWidth - 1, frameHeight - 1};
    const int frameNumber = frameAt(phase_);
    if (frameNumber == 0) {
        p.fillRect(frame, Colours::make(0, 0, 0));
        return;
    }
    // The page: four chords over eight bars, the bar ruler below them.
    p.fillRect(frame, Colours::make(36, 38, 48));
    const int bw = barWidth();
    const int chordColours[] = {Colours::make(96, 112, 168), Colours::make(120, 96, 160), Colours::make(88, 136, 128),
                                Colours::make(144, 112, 88)};
    for (int c = 0; c < 4; ++c) {
        const Rect box{c * 2 * bw + 2, 22, (c + 1) * 2 * bw - 2, 78};
        p.fillRect(box, chordColours[c]);
        p.frameRect(box, Colours::scale(chordColours[c], 1.4));
    }
    p.fillRect({0, rulerTop, frameWidth - 1, rulerBottom}, Colours::make(24, 24, 30));
    // The loop grows from the pressed bar to the bar under the pointer of this frame.
    const double framePhase = frameNumber;
    // The frame number drives the loop, not the exact phase, so the loop grows in whole steps. At
    // frame 5 the pointer x is 197, which is bar index 4, so the bars labelled 2 to 5 are lit.
    if (framePhase >= 3) {
        const int startBar = std::clamp(pointerX(3.0) / bw, 0, bars - 1);
        const int endBar = std::clamp(pointerX(framePhase) / bw, startBar, bars - 1);
        p.fillRect({startBar * bw + 1, rulerTop + 1, (endBar + 1) * bw - 1, rulerBottom - 1},
                   Colours::make(200, 160, 60));
    }
    for (int b = 0; b <= bars; ++b) p.line(b * bw, rulerTop, b * bw, rulerBottom, Colours::make(150, 150, 160));
    for (int b = 0; b < bars; ++b)
        p.text(b * bw + 3, rulerTop, std::to_string(b + 1), FontSpec{9, false}, Colours::make(190, 190, 200));

    // The pointer: an arrow outlined in black.
    const int x = pointerX(phase_), y = pointerY(phase_);
    const std::vector<Point> arrow = {{x, y},          {x, y + 16},     {x + 4, y + 12}, {x + 7, y + 18},
                                      {x + 9, y + 17}, {x + 6, y + 11}, {x + 11, y + 11}};
    p.polygon(arrow, Colours::make(0, 0, 0));
    const std::vector<Point> inner = {{x + 1, y + 3},  {x + 1, y + 13}, {x + 4, y + 10}, {x + 7, y + 16},
                                      {x + 8, y + 16}, {x + 5, y + 10}, {x + 9, y + 10}};
    // The white shape is drawn after the black one, so a black rim stays around it.
    p.polygon(inner, Colours::make(255, 255, 255));
    if (showsDrag(phase_)) {
        const FontSpec font{11, false};
        const std::string word = "drag";
        // Centres the word at x = 157 and places it 26 px below the pointer's top.
        const int cx = static_cast<int>(0.435 * frameWidth);
        p.text(cx - p.textWidth(word, font) / 2, y + pointerHeight + 7, word, font, dragGrey);
    }
}

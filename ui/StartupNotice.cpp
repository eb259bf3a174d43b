/*
 * Builds and draws the start-up notice about master tuning and visual transposition. update runs
 * once per main-loop pass and starts timing on the first pass that has text to show. After 3 s it
 * marks the notice dismissed; until then it draws the text in the band unless the transport runs.
 */
#include "ui/StartupNotice.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TextRasterizer.h"

std::string StartupNotice::text(const NoticeSettings& s) {
    std::string result;
    if (s.masterTuneCents != 0 || s.masterTuneSemitones != 0) {
        // One semitone up gives 440 × 2^(100/1200) ≈ 466.16 Hz.
        const double hz = 440.0 * std::pow(2.0, (s.masterTuneCents + 100.0 * s.masterTuneSemitones) / 1200.0);
        // Truncated to 0.01 Hz; the tiny guard keeps 440 × 2^0 from reading as 439.99.
        const long hundredths = static_cast<long>(hz * 100.0 + 1e-7);
        char buffer[32];
        // Whole part, the configured separator, then two padded digits: 46616 gives "466.16".
        std::snprintf(buffer, sizeof buffer, "%ld%c%02ld", hundredths / 100, s.decimalSeparator, hundredths % 100);
        result = std::string("Master Tune: ") + buffer + " Hz";
    }
    if (s.visualTranspose != 0) {
        if (!result.empty()) result += "    |    ";
        // "Bb (…" gives "Bb Instrument"; "F (…" already contains a space and gives "F Instrument".
        const std::string two = s.visualTransposeName.substr(0, 2);
        result += "Visual Transpose: " + two + (two.find(' ') == std::string::npos ? " " : "") + "Instrument";
    }
    return result;
}

// Bright while sin 2πt is non-negative, the first half of each second, until 2.025 s: t = 0.3 is
// bright, t = 0.7 is dim.
bool StartupNotice::bright(double t) { return std::sin(2 * std::numbers::pi * t) >= 0 && t <= 2.025; }

bool StartupNotice::update(const NoticeSettings& settings, bool transportRunning, Limage& image, TextRasterizer& fonts,
                           const Rect& b, int textColour) {
    if (dismissed_) return false;
    const std::string message = text(settings);
    if (message.empty()) return false;
    if (!started_) {
        started_ = true;
        stopwatch_.restart();
    }
    const double t = stopwatch_.elapsedSeconds();
    if (t > 3.0) {
        dismissed_ = true;
        // True only while stopped, so the caller redraws over the notice; while running nothing
        // was drawn.
        return !transportRunning;
    }
    if (transportRunning) return false;

    // The band is filled at a third of the text colour, and the dim text phase uses two thirds.
    image.fillRect(b, Colours::scale(textColour, 0.33));
    const bool full = bright(t);
    const FontSpec font{17, false};
    const int w = fonts.textWidth(message, font);
    const int h = fonts.lineHeight(font);
    image.drawText(fonts, b.left + (b.width() - w) / 2, b.top + (b.height() - h) / 2, message, font,
                   full ? textColour : Colours::scale(textColour, 0.67));
    return false;
}

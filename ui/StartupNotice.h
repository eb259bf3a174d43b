#pragma once

#include <string>

#include "common/Stopwatch.h"
#include "ui/toolkit/Rect.h"

class Limage;
class TextRasterizer;

/// The settings the start-up notice reports.
struct NoticeSettings {
    int masterTuneCents = 0;
    int masterTuneSemitones = 0;
    int visualTranspose = 0;          ///< 0..11, 0 = none
    std::string visualTransposeName;  ///< the choice's name, e.g. "Bb (Trumpet, ...)"
    char decimalSeparator = '.';
};

/// A short notice shown for 3 s after start when the output is tuned away
/// from A 440 or chord names are transposed, so that the user is not
/// surprised by either.
class StartupNotice {
public:
    explicit StartupNotice(const MillisecondClock& clock) : stopwatch_(clock) {}

    /// The notice's text, or "" when nothing is set.
    static std::string text(const NoticeSettings& settings);

    bool dismissed() const { return dismissed_; }
    void dismiss() { dismissed_ = true; }

    /// One main-loop pass: starts the time on the first call, dismisses after
    /// 3 s, and draws the notice into `band` of `image` unless the transport
    /// runs. Returns true when the page area must be redrawn because the
    /// notice just went away while stopped.
    bool update(const NoticeSettings& settings, bool transportRunning, Limage& image, TextRasterizer& fonts,
                const Rect& band, int textColour);

    /// Whether the text shows at full strength `t` seconds after the start:
    /// it blinks once a second for about two seconds, then stays dim.
    static bool bright(double t);

private:
    Stopwatch stopwatch_;
    bool started_ = false;
    bool dismissed_ = false;
};

/*
 * Draws anti-aliased points, lines and circles onto an image. Lines and outlines are sampled into
 * points passed to plot, which spreads each point over its four surrounding pixels.
 */
#include "ui/toolkit/AntiAliasPainter.h"

#include <cmath>
#include <numbers>

#include "ui/toolkit/Limage.h"

void AntiAliasPainter::plot(double x, double y) {
    // Non-finite or far-off coordinates are dropped so the int casts cannot overflow.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6) return;
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i) {
            const double distance = std::hypot(x - (px + i), y - (py + j));
            if (distance >= 1) continue;
            // For a point at (2.25, 3.0), pixel (2,3) is 0.25 away and gets alpha 191, pixel (3,3)
            // gets 63, and the row below is 1 or more away and is skipped.
            image_.blendPixel(px + i, py + j, colour_, static_cast<int>((1 - distance) * 255));
        }
}

void AntiAliasPainter::line(double x1, double y1, double x2, double y2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(length < 1e6)) return;
    const int n = static_cast<int>(std::floor(length));
    // One sample per whole pixel of length; a length under 1 draws nothing, and under 2 only the
    // start point.
    if (n < 1) return;
    if (n == 1) {
        plot(x1, y1);
        return;
    }
    for (int k = 0; k < n; ++k) {
        // t runs from 0 to 1 inclusive, so the last sample lands on the end point.
        const double t = static_cast<double>(k) / (n - 1);
        plot(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
}

void AntiAliasPainter::circle(double cx, double cy, double r, bool filled) {
    if (!(r >= 0 && r < 1e5)) return;
    if (filled) {
        const int left = static_cast<int>(cx - r), top = static_cast<int>(cy - r);
        image_.fillEllipse(left, top, static_cast<int>(cx + r + 1), static_cast<int>(cy + r + 1), colour_);
    }
    // About one sample per pixel of circumference; a radius below about 0.16 gives no outline
    // samples.
    const int n = static_cast<int>(2 * std::numbers::pi * r);
    for (int k = 0; k < n; ++k) {
        const double angle = 2 * std::numbers::pi * k / n;
        plot(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
}

/*
 * Draws the display's small glyphs straight into an image. Filled shapes use the image's rectangle
 * and polygon fills; curves and thin strokes use an AntiAliasPainter that plots sub-pixel points
 * and lines. The two private helpers build thick strokes and rings out of several one-pixel paths
 * spaced about half a pixel apart. The accidental and chord-quality functions return the width
 * they take up, which ChordSymbolPainter adds to its running x. The button pictures return nothing
 * and are placed around the given centre.
 */
#include "ui/DisplayGlyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/toolkit/AntiAliasPainter.h"
#include "ui/toolkit/Limage.h"

namespace DisplayGlyphs {

namespace {

/// A stroke of width `w` as parallel anti-aliased lines.
void stroke(AntiAliasPainter& p, double x1, double y1, double x2, double y2, double w) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    // Paths shorter than a pixel become a single point, which also avoids dividing by a zero
    // length below.
    if (len < 1) {
        p.plot(x1, y1);
        return;
    }
    // (nx, ny) is the unit normal, and the copies of the line are offset along it.
    const double nx = -dy / len, ny = dx / len;
    const int n = std::max(1, static_cast<int>(w * 2));
    for (int i = 0; i < n; ++i) {
        // About w * 2 lines spread evenly over w - 0.5 pixels, centred on the path. Example: w =
        // 1.8 gives 3 lines at offsets -0.65, 0 and 0.65.
        const double o = n == 1 ? 0 : (i / static_cast<double>(n - 1) - 0.5) * (w - 0.5);
        p.line(x1 + nx * o, y1 + ny * o, x2 + nx * o, y2 + ny * o);
    }
}

void ring(AntiAliasPainter& p, double cx, double cy, double r, double w) {
    // Concentric circles every half pixel from -w/2 + 0.25 to w/2 - 0.25; the 1e-9 keeps the last
    // step from being lost to rounding. Example: w = 2 draws radii r - 0.75, r - 0.25, r + 0.25
    // and r + 0.75.
    for (double o = -w / 2 + 0.25; o <= w / 2 - 0.25 + 1e-9; o += 0.5) p.circle(cx, cy, r + o, false);
    // For widths under 1 the loop may draw nothing, so one circle at r is added.
    if (w < 1) p.circle(cx, cy, r, false);
}

}  // namespace

void fillRoundRect(Limage& img, const Rect& r, int radius, int colour) {
    if (r.isEmpty()) return;
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    // At a radius of 1 or less the corners are too small to shape, so a plain fill is used.
    if (radius <= 1) {
        img.fillRect(r, colour);
        return;
    }
    // Rect edges are inclusive here, as the one-row fills with top equal to bottom show. This band
    // covers everything between the corner rows, and the loop fills the radius rows at top and
    // bottom.
    img.fillRect({r.left, r.top + radius, r.right, r.bottom - radius}, colour);
    for (int i = 0; i < radius; ++i) {
        // Row i from the top edge: inset by how far the corner circle cuts in.
        const double dy = radius - i - 0.5;
        // Example: radius 4, row 0: dy = 3.5 and inset = 4 - sqrt(16 - 12.25) = 2.064, so in = 2
        // and frac = 0.564.
        const double inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int in = static_cast<int>(inset + 0.5);
        const double frac = inset + 0.5 - in;
        img.fillRect({r.left + in, r.top + i, r.right - in, r.top + i}, colour);
        img.fillRect({r.left + in, r.bottom - i, r.right - in, r.bottom - i}, colour);
        // Soften the step at each corner with the uncovered fraction.
        if (in > 0) {
            // The pixel just outside the row gets alpha (1 - frac) * 255, which is 111 in the
            // example above.
            const int a = static_cast<int>((1 - frac) * 255);
            img.blendPixel(r.left + in - 1, r.top + i, colour, a);
            img.blendPixel(r.right - in + 1, r.top + i, colour, a);
            img.blendPixel(r.left + in - 1, r.bottom - i, colour, a);
            img.blendPixel(r.right - in + 1, r.bottom - i, colour, a);
        }
    }
}

void frameRoundRect(Limage& img, const Rect& r, int radius, int colour) {
    if (r.isEmpty()) return;
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    // The straight edges stop a radius short of each corner, and the arcs below close the gaps.
    img.drawLine(r.left + radius, r.top, r.right - radius, r.top, colour);
    img.drawLine(r.left + radius, r.bottom, r.right - radius, r.bottom, colour);
    img.drawLine(r.left, r.top + radius, r.left, r.bottom - radius, colour);
    img.drawLine(r.right, r.top + radius, r.right, r.bottom - radius, colour);
    if (radius <= 0) return;
    AntiAliasPainter p(img, colour);
    const double rr = radius;
    // Plots 8 * radius + 1 angles per quarter arc, so larger radii get more samples. Each angle is
    // mirrored into all four corners by flipping the signs of sine and cosine.
    for (int k = 0; k <= 8 * radius; ++k) {
        const double a = k * (std::numbers::pi / 2) / (8 * radius);
        const double c = std::cos(a) * rr, s = std::sin(a) * rr;
        p.plot(r.right - rr + c, r.top + rr - s);
        p.plot(r.left + rr - c, r.top + rr - s);
        p.plot(r.right - rr + c, r.bottom - rr + s);
        p.plot(r.left + rr - c, r.bottom - rr + s);
    }
}

int flat(Limage& img, double x, double y, double h, int colour) {
    AntiAliasPainter p(img, colour);
    // The stem is a tenth of the height thick, and at least one pixel.
    const double w = std::max(1.0, h / 10);
    stroke(p, x, y, x, y + h, w);
    // The bowl: half an ellipse from the stem's middle to its foot, heavier
    // on its outer side, its top a little raised toward the stem.
    const double top = y + h * 0.5, bottom = y + h - w * 0.5;
    const double ry = (bottom - top) / 2, cy = (top + bottom) / 2;
    const double rx = h * 0.38;
    // At least 24 samples, more for tall signs, along the half ellipse from its top (-pi/2) to its
    // bottom (+pi/2).
    const int n = std::max(24, static_cast<int>(h * 8));
    for (int i = 0; i <= n; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / n;
        // Thickness is 1.5 * w where cos is 1, at the bowl's outer middle, and 0.6 * w at its
        // ends. Points fill inward from the outer edge in 0.4-pixel steps.
        const double thick = w * (0.6 + 0.9 * std::cos(a));
        // lean lifts points near the top most: 0.06 * h at the top and 0 at the bottom.
        const double lean = (1 - std::sin(a)) * h * 0.03;
        for (double o = 0; o <= thick; o += 0.4) {
            const double r = rx - o;
            // Scaling the y radius by r / rx draws the inner points toward the centre line in
            // proportion.
            p.plot(x + 0.5 + r * std::cos(a), cy + ry * std::sin(a) * (r / rx) - lean);
        }
    }
    // Example: h = 20 gives 7.6 + 2 + 1.5 = 11.1, truncated to 11.
    return static_cast<int>(rx + w + 1.5);
}

int sharp(Limage& img, double x, double y, double h, int colour) {
    AntiAliasPainter p(img, colour);
    const double w = std::max(1.0, h / 11);
    const double width = h * 0.62;
    // Stems sit at 32 and 68 percent of the width; the left stem is shortened at the top and the
    // right one at the bottom.
    const double s1 = x + width * 0.32, s2 = x + width * 0.68;
    stroke(p, s1, y + h * 0.05, s1, y + h, w);
    stroke(p, s2, y, s2, y + h * 0.95, w);
    // The two bars rise to the right and are thicker than the stems.
    stroke(p, x, y + h * 0.4, x + width, y + h * 0.28, w * 1.8);
    stroke(p, x, y + h * 0.74, x + width, y + h * 0.62, w * 1.8);
    return static_cast<int>(width + 1.5);
}

int halfDiminished(Limage& img, double x, double y, double size, int colour) {
    AntiAliasPainter p(img, colour);
    const double r = size * 0.3;
    const double cx = x + size * 0.45, cy = y + size * 0.5;
    ring(p, cx, cy, r, std::max(1.0, size / 9));
    // The slash runs from lower left to upper right through the centre, reaching 1.4 radii out on
    // each axis, beyond the ring.
    stroke(p, cx - r * 1.4, cy + r * 1.4, cx + r * 1.4, cy - r * 1.4, std::max(1.0, size / 11));
    // The advance of 0.95 * size clears the slash's right end, which lies at 0.45 + 0.42 = 0.87 of
    // size.
    return static_cast<int>(size * 0.95);
}

int diminished(Limage& img, double x, double y, double size, int colour) {
    AntiAliasPainter p(img, colour);
    const double r = size * 0.28;
    ring(p, x + size * 0.4, y + size * 0.5, r, std::max(1.0, size / 9));
    return static_cast<int>(size * 0.8);
}

void diamond(Limage& img, int cx, int cy, int r, int fill, int frame) {
    const std::vector<Point> pts{{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
    // A negative fill or frame colour skips that part, so the diamond can be filled, outlined or
    // both.
    if (fill >= 0) img.fillPolygon(pts, fill);
    if (frame >= 0) {
        AntiAliasPainter p(img, frame);
        p.line(cx, cy - r, cx + r, cy);
        p.line(cx + r, cy, cx, cy + r);
        p.line(cx, cy + r, cx - r, cy);
        p.line(cx - r, cy, cx, cy - r);
    }
}

void playTriangle(Limage& img, double cx, double cy, double size, int colour) {
    const double h = size, w = size * 0.87;
    // The tip sits two thirds of the width right of cx and the back one third left of it, so the
    // triangle's centroid falls on cx.
    const int x0 = static_cast<int>(cx - w / 3), x1 = static_cast<int>(cx + 2 * w / 3);
    img.fillPolygon(
        {{x0, static_cast<int>(cy - h / 2)}, {x1, static_cast<int>(cy)}, {x0, static_cast<int>(cy + h / 2)}}, colour);
    // The polygon fill has integer edges; anti-aliased lines over the two slanted sides soften
    // them.
    AntiAliasPainter p(img, colour);
    p.line(x0, cy - h / 2, x1, cy);
    p.line(x1, cy, x0, cy + h / 2);
}

void stopSquare(Limage& img, double cx, double cy, double size, int colour) {
    // h is size / 2 truncated, and right and bottom are one less, so with inclusive edges the
    // square spans 2h pixels each way.
    const int h = static_cast<int>(size / 2);
    img.fillRect({static_cast<int>(cx) - h, static_cast<int>(cy) - h, static_cast<int>(cx) + h - 1,
                  static_cast<int>(cy) + h - 1},
                 colour);
}

void plus(Limage& img, int cx, int cy, int size, int colour) {
    const int h = size / 2;
    // Each bar is two pixels thick (c - 1 through c) and 2h + 1 pixels long.
    img.fillRect({cx - h, cy - 1, cx + h, cy}, colour);
    img.fillRect({cx - 1, cy - h, cx, cy + h}, colour);
}

void minus(Limage& img, int cx, int cy, int size, int colour) {
    const int h = size / 2;
    img.fillRect({cx - h, cy - 1, cx + h, cy}, colour);
}

void resetArrow(Limage& img, double cx, double cy, double size, int colour) {
    AntiAliasPainter p(img, colour);
    const double r = size * 0.38;
    // Three quarters of a circle, open at the top right, with an arrow head.
    const int n = static_cast<int>(r * 8);
    for (int i = 0; i <= n; ++i) {
        // Sweeps 1.5 * pi starting at -0.25 * pi, with y flipped so that positive angles go up.
        // The second plot, 0.8 pixel further in, thickens the arc.
        const double a = std::numbers::pi * (-0.25 + 1.5 * i / n);
        p.plot(cx + r * std::cos(a), cy - r * std::sin(a));
        p.plot(cx + (r - 0.8) * std::cos(a), cy - (r - 0.8) * std::sin(a));
    }
    // The arrow head is placed at the arc's starting point, angle -0.25 * pi.
    const double ax = cx + r * std::cos(-0.25 * std::numbers::pi), ay = cy - r * std::sin(-0.25 * std::numbers::pi);
    img.fillPolygon({{static_cast<int>(ax - 3), static_cast<int>(ay - 1)},
                     {static_cast<int>(ax + 3), static_cast<int>(ay - 2)},
                     {static_cast<int>(ax + 1), static_cast<int>(ay + 4)}},
                    colour);
}

void speaker(Limage& img, double cx, double cy, double size, bool muted, int colour) {
    const int s = static_cast<int>(size);
    const int x = static_cast<int>(cx - size / 2), y = static_cast<int>(cy);
    img.fillRect({x, y - s / 6, x + s / 4, y + s / 6}, colour);
    img.fillPolygon({{x + s / 4, y - s / 6}, {x + s / 2, y - s / 2}, {x + s / 2, y + s / 2}, {x + s / 4, y + s / 6}},
                    colour);
    AntiAliasPainter p(img, colour);
    // When muted, a cross of two 1.4-wide strokes right of the cone takes the place of the sound
    // waves.
    if (muted) {
        stroke(p, x + s * 0.62, y - s * 0.2, x + s * 0.98, y + s * 0.2, 1.4);
        stroke(p, x + s * 0.62, y + s * 0.2, x + s * 0.98, y - s * 0.2, 1.4);
        return;
    }
    // Two arcs at 0.22 and 0.4 of size, centred on the cone's mouth, each spanning plus and minus
    // 0.3 * pi.
    for (double r : {size * 0.22, size * 0.4}) {
        const int n = static_cast<int>(r * 6);
        for (int i = 0; i <= n; ++i) {
            const double a = std::numbers::pi * (-0.3 + 0.6 * i / n);
            p.plot(x + s / 2 + r * std::cos(a), y + r * std::sin(a));
        }
    }
}

void tuningFork(Limage& img, int x, int y, int colour) {
    // Two prongs joined by a bend, and a handle: 7 pixels wide, 11 high.
    img.drawLine(x, y, x, y + 5, colour);
    img.drawLine(x + 4, y, x + 4, y + 5, colour);
    img.drawLine(x + 1, y + 6, x + 3, y + 6, colour);
    img.drawLine(x + 2, y + 7, x + 2, y + 10, colour);
}

void triangleDown(Limage& img, int x, int y, int size, int colour) {
    // Row i runs from x + i to x + 2 * size - 2 - i. The top row is therefore 2 * size - 1 pixels
    // wide, and the last row is a single pixel at x + size - 1.
    for (int i = 0; i < size; ++i) img.drawLine(x + i, y + i, x + 2 * size - 2 - i, y + i, colour);
}

}  // namespace DisplayGlyphs

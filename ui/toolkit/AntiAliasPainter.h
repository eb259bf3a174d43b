#pragma once

class Limage;

/// Paints smooth round glyphs (button symbols, the help glyph) in one colour
/// by spreading each real-valued point over the four pixels around it.
class AntiAliasPainter {
public:
    AntiAliasPainter(Limage& image, int colour) : image_(image), colour_(colour) {}

    /// Each of the four pixels around (x, y) gets weight 1 − distance from
    /// the point to its top-left corner; nothing at a distance of 1 or more.
    void plot(double x, double y);
    /// floor(length) points spaced evenly from the start to the end.
    void line(double x1, double y1, double x2, double y2);
    /// 2π × r points on the circle; `filled` first paints a solid disc.
    void circle(double cx, double cy, double r, bool filled);

private:
    Limage& image_;
    int colour_;
};

#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Rect.h"
#include "ui/toolkit/TextRasterizer.h"

/// Draws into an `Limage` in local coordinates: a stack of translations and
/// clips lets a dialog, panel or control draw as if it started at (0, 0)
/// while everything stays inside its own rectangle.
///
/// Stable interface (controls of every window are written against it):
///   push(rect)   – origin moves to rect's top-left, clip narrows to rect
///   pushClip(r)  – clip narrows to r, origin stays
///   pop()        – undoes the last push; the destructor restores the image's clip
///   every drawing call takes local coordinates and honours the clip.
class Painter {
public:
    static constexpr int maxDepth = 16;

    /// `fonts` may be null for painters that never draw text.
    Painter(Limage& image, TextRasterizer* fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Moves the origin to `local`'s top-left and clips to it. Beyond
    /// `maxDepth` levels the push still clips but is not undone separately.
    void push(const Rect& local);
    /// Clips to `local` without moving the origin.
    void pushClip(const Rect& local);
    void pop();
    int depth() const { return depth_; }

    /// The clip in local coordinates (empty when nothing can be drawn).
    Rect clip() const { return image_.clip().offset(-originX_, -originY_); }
    /// True when `local` overlaps the clip.
    bool visible(const Rect& local) const { return !clip().intersected(local).isEmpty(); }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    Limage& image() { return image_; }
    TextRasterizer* fonts() { return fonts_; }

    void fill(int colour);
    void fillRect(const Rect& r, int colour);
    void frameRect(const Rect& r, int colour);
    void line(int x1, int y1, int x2, int y2, int colour);
    void pixel(int x, int y, int colour);
    void gradient(const Rect& r, int colour1, int colour2, bool horizontal);
    void fillEllipse(const Rect& box, int colour);
    void polygon(std::vector<Point> points, int colour);
    /// Anti-aliased glyph strokes (round button symbols, the help glyph).
    void smoothLine(double x1, double y1, double x2, double y2, int colour);
    void smoothCircle(double cx, double cy, double r, bool filled, int colour);
    void blit(const Limage& source, int x, int y, int key = -1);

    /// Text with the top of its line box at y; returns its width (0 without fonts).
    int text(int x, int y, const std::string& utf8, const FontSpec& font, int colour);
    int textWidth(const std::string& utf8, const FontSpec& font);
    int lineHeight(const FontSpec& font);

private:
    struct Level {
        int originX, originY;
        Rect clip;
    };
    Limage& image_;
    TextRasterizer* fonts_;
    Rect savedClip_;
    std::array<Level, maxDepth> stack_{};
    int depth_ = 0;
    int overflow_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

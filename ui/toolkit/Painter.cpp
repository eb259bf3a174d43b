/*
 * Wraps an Limage and turns local coordinates into image coordinates by adding originX_ and
 * originY_, while the image's own clip bounds drawing. push and pushClip save the origin and clip
 * in a fixed stack of maxDepth levels and narrow the clip; pop restores the last saved level, and
 * the destructor puts back the clip the image had when the painter was made. Pushes beyond
 * maxDepth are only counted in overflow_, and the matching pops consume that count before any
 * saved level is restored.
 */
#include "ui/toolkit/Painter.h"

#include "ui/toolkit/AntiAliasPainter.h"

Painter::Painter(Limage& image, TextRasterizer* fonts) : image_(image), fonts_(fonts), savedClip_(image.clip()) {}

Painter::~Painter() { image_.setClip(savedClip_); }

void Painter::push(const Rect& local) {
    // The level is saved before the clip narrows, so pop returns to the exact previous clip and
    // origin.
    if (depth_ < maxDepth) stack_[static_cast<std::size_t>(depth_++)] = {originX_, originY_, image_.clip()};
    else ++overflow_;
    const Rect r = local.offset(originX_, originY_);
    // Intersecting with the current clip means a nested rectangle can only shrink the drawable
    // area, never reach outside its parent.
    image_.setClip(image_.clip().intersected(r));
    originX_ = r.left;
    originY_ = r.top;
}

void Painter::pushClip(const Rect& local) {
    if (depth_ < maxDepth) stack_[static_cast<std::size_t>(depth_++)] = {originX_, originY_, image_.clip()};
    else ++overflow_;
    image_.setClip(image_.clip().intersected(local.offset(originX_, originY_)));
}

void Painter::pop() {
    // Overflowed levels were never saved, so their pops restore nothing and each later pop stays
    // paired with its own push.
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    // A pop with no push left is ignored.
    if (depth_ == 0) return;
    const Level& l = stack_[static_cast<std::size_t>(--depth_)];
    originX_ = l.originX;
    originY_ = l.originY;
    image_.setClip(l.clip);
}

void Painter::fill(int colour) { image_.fillRect(image_.clip(), colour); }

void Painter::fillRect(const Rect& r, int colour) { image_.fillRect(r.offset(originX_, originY_), colour); }

void Painter::frameRect(const Rect& r, int colour) { image_.frameRect(r.offset(originX_, originY_), colour); }

void Painter::line(int x1, int y1, int x2, int y2, int colour) {
    image_.drawLine(x1 + originX_, y1 + originY_, x2 + originX_, y2 + originY_, colour);
}

void Painter::pixel(int x, int y, int colour) {
    // The point is tested against the clip in image coordinates before setPixel is called.
    if (image_.clip().contains(x + originX_, y + originY_)) image_.setPixel(x + originX_, y + originY_, colour);
}

void Painter::gradient(const Rect& r, int colour1, int colour2, bool horizontal) {
    const Rect a = r.offset(originX_, originY_);
    image_.gradient(a.left, a.top, a.right, a.bottom, colour1, colour2, horizontal);
}

void Painter::fillEllipse(const Rect& box, int colour) {
    const Rect a = box.offset(originX_, originY_);
    image_.fillEllipse(a.left, a.top, a.right + 1, a.bottom + 1, colour);
}

// points is taken by value, so shifting it here leaves the caller's list unchanged.
void Painter::polygon(std::vector<Point> points, int colour) {
    for (Point& p : points) {
        p.x += originX_;
        p.y += originY_;
    }
    image_.fillPolygon(points, colour);
}

void Painter::smoothLine(double x1, double y1, double x2, double y2, int colour) {
    // A temporary AntiAliasPainter per call draws at fractional positions shifted by the integer
    // origin.
    AntiAliasPainter(image_, colour).line(x1 + originX_, y1 + originY_, x2 + originX_, y2 + originY_);
}

void Painter::smoothCircle(double cx, double cy, double r, bool filled, int colour) {
    AntiAliasPainter(image_, colour).circle(cx + originX_, cy + originY_, r, filled);
}

void Painter::blit(const Limage& source, int x, int y, int key) {
    image_.blit(source, x + originX_, y + originY_, key);
}

int Painter::text(int x, int y, const std::string& utf8, const FontSpec& font, int colour) {
    // Without a rasterizer or with empty text nothing is drawn and the width is 0.
    if (!fonts_ || utf8.empty()) return 0;
    return image_.drawText(*fonts_, x + originX_, y + originY_, utf8, font, colour);
}

int Painter::textWidth(const std::string& utf8, const FontSpec& font) {
    return fonts_ ? fonts_->textWidth(utf8, font) : 0;
}

int Painter::lineHeight(const FontSpec& font) { return fonts_ ? fonts_->lineHeight(font) : 0; }

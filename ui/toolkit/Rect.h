#pragma once

/// A rectangle whose right and bottom edges are inside it, as every hit test
/// and redraw region of the program uses them.
struct Rect {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;

    /// The rectangle of a region that is not shown.
    static constexpr Rect none() { return {-1, -1, -1, -1}; }
    /// A rectangle that is never copied; also the neutral start of a union.
    static constexpr Rect empty() { return {1000000, 1000000, -1000000, -1000000}; }
    static constexpr Rect make(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

    bool isEmpty() const { return top == 1000000 || right < left || bottom < top; }
    bool contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }

    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    /// The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        return {left < other.left ? left : other.left, top < other.top ? top : other.top,
                right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom};
    }

    /// The common part; empty when they do not overlap.
    Rect intersected(const Rect& other) const {
        Rect r{left > other.left ? left : other.left, top > other.top ? top : other.top,
               right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
        return r.right < r.left || r.bottom < r.top ? empty() : r;
    }

    /// Centre point, each coordinate rounded toward zero.
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }

    bool operator==(const Rect&) const = default;
};

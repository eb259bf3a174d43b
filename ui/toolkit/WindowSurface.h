#pragma once

#include "ui/toolkit/Rect.h"

class Limage;

/// Where a composed image finally appears: a window's client area.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;

    /// Shows the pixels of `image` inside `clip` (window coordinates, both
    /// edges included), with the image's origin placed at (dx, dy). `clip` is
    /// already limited to the window and not empty.
    virtual void copyFromImage(const Limage& image, const Rect& clip, int dx, int dy) = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
};

/*
 * Pixel storage and drawing for 24-bit off-screen images: large pixel buffers get zeroed pages of
 * their own, and every drawing call writes only inside the clip rectangle that create() and
 * setClip() keep inside the image. Most fills end in hline(). Each line of text drawn into a
 * platform-backed image is recorded as a TextRun, together with the pixels it covered and a hash
 * of its box. Shapes, fills and blits drop the runs they cover completely, and runIntact() tells
 * whether a run's pixels are unchanged. Blits that copy every pixel carry intact runs across, so
 * enlarge() can redraw that text sharply.
 */
#include "ui/toolkit/Limage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/toolkit/Colours.h"
#include "ui/toolkit/WindowSurface.h"

namespace {

// Must stay a power of two, because inLargePages() rounds with a bit mask.
constexpr std::size_t largePage = std::size_t{2} << 20;
// From this size on an image takes pages of its own (a window of a few
// hundred pixels each way).
constexpr std::size_t ownPagesFrom = std::size_t{1} << 20;

// Rounds up to a whole number of large pages: 3 MiB gives 4 MiB, and exactly 4 MiB stays 4 MiB.
std::size_t inLargePages(std::size_t bytes) { return (bytes + largePage - 1) & ~(largePage - 1); }

}  // namespace

// Traced for 4 MiB mapped at 5 MiB: 6 MiB are mapped (5..11), the start is cut to 6, 5..6 and
// 10..11 are unmapped, and 6..10 remains.
void* allocateZeroedPixels(std::size_t bytes) {
    if (bytes < ownPagesFrom) return std::calloc(bytes, 1);
    // One large page more is mapped, so that a start on a large-page
    // boundary can be cut out of it; the ends are given back.
    const std::size_t size = inLargePages(bytes);
    void* mapped = ::mmap(nullptr, size + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A null result makes ZeroedAllocator::allocate throw std::bad_alloc.
    if (mapped == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + largePage - 1) & ~(largePage - 1);
    if (start > first) ::munmap(mapped, start - first);
    const std::uintptr_t end = start + size, mappedEnd = first + size + largePage;
    if (mappedEnd > end) ::munmap(reinterpret_cast<void*>(end), mappedEnd - end);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

// `bytes` must be the size given at allocation, because it alone decides between free and munmap
// and sets the unmapped length.
void releaseZeroedPixels(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes < ownPagesFrom) std::free(p);
    else ::munmap(p, inLargePages(bytes));
}

// release() comes first, so the resize below gets fresh storage. ZeroedAllocator's construct
// without arguments writes nothing, so the pages stay untouched until something is drawn.
bool Limage::create(int width, int height, bool platformBacked) {
    release();
    // When the size is rejected, the image has already been released and stays empty.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) return false;
    width_ = width;
    height_ = height;
    platformBacked_ = platformBacked;
    runs_.clear();
    // Storage was released above, so this is new zeroed memory (black).
    pixels_.resize(static_cast<std::size_t>(width) * height * 3);
    // Must follow the resize, because bounds() is empty while the pixels are empty.
    resetClip();
    return true;
}

void Limage::release() {
    // Swapping with a temporary frees the storage, which clear() would keep, so the next create()
    // gets zeroed memory again.
    decltype(pixels_)().swap(pixels_);
    runs_.clear();
    width_ = height_ = 0;
    clip_ = Rect::empty();
}

// The runs are copied with their saved pixels and their hashes, which still match because the
// pixels are copied too.
void Limage::copyFrom(const Limage& other) {
    if (this == &other) return;
    width_ = other.width_;
    height_ = other.height_;
    platformBacked_ = other.platformBacked_;
    centred = other.centred;
    clip_ = other.clip_;
    pixels_ = other.pixels_;
    runs_ = other.runs_;
}

// An empty image gets an empty clip, whatever is asked for.
void Limage::setClip(const Rect& clip) { clip_ = isValid() ? clip.intersected(bounds()) : Rect::empty(); }

void Limage::resetClip() { clip_ = bounds(); }

// Every pixel is overwritten, so no recorded text can survive, and the runs are dropped at once.
void Limage::fill(int colour) {
    if (!isValid()) return;
    runs_.clear();
    const Rgb c = Colours::split(colour);
    // The first row pixel by pixel, the others copied from it: a whole-image
    // fill happens on every full redraw.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    for (std::size_t i = 0; i < rowBytes; i += 3) {
        pixels_[i] = static_cast<std::uint8_t>(c.red);
        pixels_[i + 1] = static_cast<std::uint8_t>(c.green);
        pixels_[i + 2] = static_cast<std::uint8_t>(c.blue);
    }
    // Each later row is copied from the first, one row width at a time.
    for (std::size_t at = rowBytes; at < pixels_.size(); at += rowBytes)
        std::copy(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes),
                  pixels_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Leaves the runs alone; their hashes no longer match, so runIntact() rejects them afterwards.
void Limage::invert() {
    for (auto& b : pixels_) b = static_cast<std::uint8_t>(255 - b);
}

void Limage::toGrey() {
    for (std::size_t i = 0; i < pixels_.size(); i += 3) {
        // Plain average with truncation: 10, 20 and 31 give 20.
        const auto g = static_cast<std::uint8_t>((pixels_[i] + pixels_[i + 1] + pixels_[i + 2]) / 3);
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = g;
    }
}

void Limage::tint(const ImageTables& tables, int colour) {
    const Rgb c = Colours::split(colour);
    // One multiply-table row per channel, chosen by that channel's value in `colour`.
    const std::uint8_t* rows[3] = {tables.tintRow(TintTable::Multiply, c.red),
                                   tables.tintRow(TintTable::Multiply, c.green),
                                   tables.tintRow(TintTable::Multiply, c.blue)};
    // i % 3 selects the table row for the byte's channel.
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rows[i % 3][pixels_[i]];
}

// Reads ignore the clip, and -1 means outside the image.
int Limage::pixel(int x, int y) const {
    if (!isValid() || x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    const std::uint8_t* p = row(y) + x * 3;
    return Colours::make(p[0], p[1], p[2]);
}

// The low byte of `colour` goes to the first stored byte of the pixel.
void Limage::setPixel(int x, int y, int colour) {
    if (!isValid() || !clip_.contains(x, y)) return;
    std::uint8_t* p = row(y) + x * 3;
    p[0] = static_cast<std::uint8_t>(colour & 255);
    p[1] = static_cast<std::uint8_t>((colour >> 8) & 255);
    p[2] = static_cast<std::uint8_t>((colour >> 16) & 255);
}

// Linear mix with truncation: a pixel of 0 under colour 255 at coverage 128 becomes 0 +
// 255·128/255 = 128.
void Limage::blendPixel(int x, int y, int colour, int coverage) {
    if (coverage <= 0 || !isValid() || !clip_.contains(x, y)) return;
    if (coverage > 255) coverage = 255;
    std::uint8_t* p = row(y) + x * 3;
    const int c[3] = {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(p[i] + (c[i] - p[i]) * coverage / 255);
}

// Both ends are included. Only the clip is checked here, so each caller tests isValid() first.
void Limage::hline(int x1, int x2, int y, int colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y < clip_.top || y > clip_.bottom) return;
    x1 = std::max(x1, clip_.left);
    x2 = std::min(x2, clip_.right);
    if (x2 < x1) return;
    std::uint8_t* p = row(y) + x1 * 3;
    const auto r = static_cast<std::uint8_t>(colour & 255);
    const auto g = static_cast<std::uint8_t>((colour >> 8) & 255);
    const auto b = static_cast<std::uint8_t>((colour >> 16) & 255);
    for (int x = x1; x <= x2; ++x) {
        *p++ = r;
        *p++ = g;
        *p++ = b;
    }
}

// Runs wholly inside the filled area are forgotten. Runs it only partly covers stay listed, but
// fail their hash check later.
void Limage::fillRect(const Rect& rect, int colour) {
    if (!isValid() || rect.isEmpty()) return;
    const Rect r = rect.intersected(clip_);
    if (r.isEmpty()) return;
    for (int y = r.top; y <= r.bottom; ++y) hline(r.left, r.right, y, colour);
    if (!runs_.empty()) forgetRunsInside(r);
}

// Each corner is drawn twice, which is harmless for plain pixel writes.
void Limage::frameRect(const Rect& rect, int colour) {
    if (rect.isEmpty()) return;
    drawLine(rect.left, rect.top, rect.right, rect.top, colour);
    drawLine(rect.left, rect.bottom, rect.right, rect.bottom, colour);
    drawLine(rect.left, rect.top, rect.left, rect.bottom, colour);
    drawLine(rect.right, rect.top, rect.right, rect.bottom, colour);
}

void Limage::drawLine(int x1, int y1, int x2, int y2, int colour) {
    if (!isValid()) return;
    if (y1 == y2) {
        hline(x1, x2, y1, colour);
        return;
    }
    // Lines far outside the image are cut to the clip box first, so a huge
    // coordinate never makes the loop below run for long.
    const long long limit = 4LL * maxSize;
    // The limit is 40000, four times the largest image side.
    if (std::llabs(x1) > limit || std::llabs(x2) > limit || std::llabs(y1) > limit || std::llabs(y2) > limit) {
        // `steps` is the longer axis, so one of fx and fy has size 1 and each t moves one pixel
        // along that axis.
        const double steps = std::max(std::abs(static_cast<double>(x2) - x1), std::abs(static_cast<double>(y2) - y1));
        const double fx = (static_cast<double>(x2) - x1) / steps;
        const double fy = (static_cast<double>(y2) - y1) / steps;
        // Walk only the stretch whose points can land inside the image.
        double tMin = 0, tMax = steps;
        // Narrows t to the range where this coordinate lies in lo..hi. Floor and ceil widen it by
        // one step so rounded end points are kept, and setPixel drops any extra ones.
        auto cut = [&](double start, double step, double lo, double hi) {
            if (step == 0) {
                // A fixed coordinate outside the clip makes tMax -1, so the loop draws nothing.
                if (start < lo || start > hi) tMax = -1;
                return;
            }
            double a = (lo - start) / step, b = (hi - start) / step;
            if (a > b) std::swap(a, b);
            tMin = std::max(tMin, std::floor(a));
            tMax = std::min(tMax, std::ceil(b));
        };
        // Example: (0, -100000) to (0, 100000) with clip rows 0..99 gives t from 100000 to 100099,
        // which is 100 pixels.
        cut(x1, fx, clip_.left, clip_.right);
        cut(y1, fy, clip_.top, clip_.bottom);
        for (double t = tMin; t <= tMax; t += 1)
            setPixel(static_cast<int>(std::lround(x1 + fx * t)), static_cast<int>(std::lround(y1 + fy * t)), colour);
        return;
    }
    // Bresenham's line with a single error term for both axes; it stops after drawing the exact
    // end point.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        setPixel(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Limage::drawDottedHLine(int x1, int x2, int y, int colour) {
    if (!isValid()) return;
    if (x2 < x1) std::swap(x1, x2);
    // Start at the first dot inside the clip box, keeping the dots' parity.
    if (x1 < clip_.left) x1 += (clip_.left - x1 + 1) / 2 * 2;
    for (int x = x1; x <= x2 && x <= clip_.right; x += 2) setPixel(x, y, colour);
}

void Limage::fillPolygon(const std::vector<Point>& points, int colour) {
    if (!isValid() || points.size() < 3) return;
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Rows outside the clip are never scanned; hline clips the columns.
    top = std::max(top, clip_.top);
    bottom = std::min(bottom, clip_.bottom);
    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        // Sampling at the pixel centre keeps integer vertices off the scan line, and the half-open
        // test below skips horizontal edges.
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            if ((a.y <= yc) == (b.y <= yc)) continue;
            crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
        }
        // After sorting, consecutive crossings pair up as inside spans, which is the even-odd
        // rule.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centres lie between the two crossings.
            const int xa = static_cast<int>(std::ceil(crossings[i] - 0.5));
            const int xb = static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1;
            if (xb >= xa) hline(xa, xb, y, colour);
        }
    }
}

void Limage::drawPolygon(const std::vector<Point>& points, int colour) {
    // The last edge returns to the first point. One point draws a single pixel, and an empty list
    // draws nothing.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        drawLine(a.x, a.y, b.x, b.y, colour);
    }
}

namespace {

/// The span of ellipse pixels on row y, or false when the row holds none.
bool ellipseSpan(int left, int top, int right, int bottom, int y, int& x1, int& x2) {
    // Row y is sampled at its centre y + 0.5. The half-width comes from the ellipse equation, and
    // the pixels whose centres fall inside it are kept.
    if (y < top || y >= bottom) return false;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    const double dy = (y + 0.5 - cy) / b;
    const double half = a * std::sqrt(std::max(0.0, 1 - dy * dy));
    // Box 0..10 on both axes, row 0: dy = -0.9, half ≈ 2.18, which gives columns 3..6.
    x1 = static_cast<int>(std::ceil(cx - half - 0.5));
    x2 = static_cast<int>(std::floor(cx + half - 0.5));
    if (x2 < x1) {
        // A thin row still gets its middle pixel, so small ellipses have no gaps.
        x1 = x2 = static_cast<int>(std::floor(cx));
        if (x1 >= right) x1 = x2 = right - 1;
    }
    return true;
}

}  // namespace

void Limage::fillEllipse(int left, int top, int right, int bottom, int colour) {
    if (!isValid() || right <= left || bottom <= top) return;
    // Rows run from top to bottom - 1, limited to the clip.
    for (int y = std::max(top, clip_.top); y < bottom && y <= clip_.bottom; ++y) {
        int x1 = 0, x2 = 0;
        if (ellipseSpan(left, top, right, bottom, y, x1, x2)) hline(x1, x2, y, colour);
    }
}

void Limage::drawEllipse(int left, int top, int right, int bottom, int colour) {
    if (!isValid() || right <= left || bottom <= top) return;
    for (int y = std::max(top, clip_.top); y < bottom && y <= clip_.bottom; ++y) {
        int x1 = 0, x2 = 0, ax = 0, bx = 0, cx = 0, dx = 0;
        if (!ellipseSpan(left, top, right, bottom, y, x1, x2)) continue;
        // Spans of the neighbouring rows; a row with no neighbour on one side is drawn whole.
        const bool above = ellipseSpan(left, top, right, bottom, y - 1, ax, bx);
        const bool below = ellipseSpan(left, top, right, bottom, y + 1, cx, dx);
        for (int x = std::max(x1, clip_.left); x <= x2 && x <= clip_.right; ++x) {
            // A pixel is outline when it ends its span or lies outside the span of a neighbouring
            // row.
            const bool edge = x == x1 || x == x2 || !above || !below || x < ax || x > bx || x < cx || x > dx;
            if (edge) setPixel(x, y, colour);
        }
    }
}

void Limage::gradient(int x1, int y1, int x2, int y2, int colour1, int colour2, bool horizontal) {
    if (!isValid() || x2 < x1 || y2 < y1) return;
    const Rgb a = Colours::split(colour1);
    const Rgb b = Colours::split(colour2);
    // n is the number of steps, so the first line gets colour1 and the last gets colour2.
    const int n = horizontal ? x2 - x1 : y2 - y1;
    for (int i = 0; i <= n; ++i) {
        // Truncating interpolation: from 0 to 255 over n = 4, step 2 gives 127. n == 0 avoids
        // dividing by zero.
        auto part = [&](int from, int to) { return n == 0 ? from : from + (to - from) * i / n; };
        const int c = Colours::make(part(a.red, b.red), part(a.green, b.green), part(a.blue, b.blue));
        // A vertical line with y1 == y2 becomes a one-pixel hline.
        if (horizontal) drawLine(x1 + i, y1, x1 + i, y2, c);
        else hline(x1, x2, y1 + i, c);
    }
}

int Limage::drawText(TextRasterizer& fonts, int x, int y, const std::string& utf8, const FontSpec& font, int colour) {
    if (utf8.empty()) return 0;
    // The advance width is returned even when the image is empty or the text lies fully clipped.
    const TextMask mask = fonts.render(utf8, font);
    // Text that may be shown enlarged is kept with the pixels under it.
    TextRun run;
    const Rect box = Rect{x, y, x + mask.width - 1, y + mask.height - 1}.intersected(clip_);
    // Only platform-backed images record text, and only when part of the box is visible.
    const bool keep = platformBacked_ && isValid() && !box.isEmpty();
    if (keep) {
        // The pixels under the box are saved before the text is blended, so enlarge() can restore
        // them.
        run.under.reserve(static_cast<std::size_t>(box.width()) * box.height() * 3);
        for (int py = box.top; py <= box.bottom; ++py) {
            const std::uint8_t* p = row(py) + box.left * 3;
            run.under.insert(run.under.end(), p, p + box.width() * 3);
        }
    }
    if (isValid()) {
        for (int my = 0; my < mask.height; ++my) {
            const int py = y + my;
            if (py < clip_.top || py > clip_.bottom) continue;
            const std::uint8_t* cov = &mask.coverage[static_cast<std::size_t>(my) * mask.width];
            for (int mx = 0; mx < mask.width; ++mx)
                if (cov[mx]) blendPixel(x + mx, py, colour, cov[mx]);
        }
    }
    if (keep) {
        // The same line drawn again on the same box replaces the old record.
        forgetRunsInside(box);
        run.fonts = &fonts;
        run.x = x;
        run.y = y;
        run.text = utf8;
        run.font = font;
        run.colour = colour;
        run.box = box;
        // The hash is taken after blending, so any later change to the box shows up in
        // runIntact().
        run.hash = boxHash(box);
        runs_.push_back(std::move(run));
        // Runs painted over by shapes are dropped now and then, so the list stays short.
        if (runs_.size() > 4096) {
            // Runs that are no longer intact go first. If more than 4096 still remain, the oldest
            // 1024 are dropped.
            std::erase_if(runs_, [this](const TextRun& r) { return !runIntact(r); });
            if (runs_.size() > 4096) runs_.erase(runs_.begin(), runs_.begin() + 1024);
        }
    }
    return mask.width;
}

// The box must lie inside the image, because rows are read without checks.
std::uint64_t Limage::boxHash(const Rect& box) const {
    // FNV-1a over the box's bytes.
    std::uint64_t h = 1469598103934665603ull;
    for (int py = box.top; py <= box.bottom; ++py) {
        const std::uint8_t* p = row(py) + box.left * 3;
        for (int i = 0; i < box.width() * 3; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

bool Limage::runIntact(const TextRun& run) const {
    // The bounds tests come before the hash, so a box that no longer fits, for example after
    // re-creating at a smaller size, is never read.
    return isValid() && bounds().contains(run.box.left, run.box.top) &&
           bounds().contains(run.box.right, run.box.bottom) && boxHash(run.box) == run.hash;
}

// Runs that are only partly covered stay.
void Limage::forgetRunsInside(const Rect& r) {
    std::erase_if(runs_, [&r](const TextRun& run) {
        return run.box.left >= r.left && run.box.right <= r.right && run.box.top >= r.top && run.box.bottom <= r.bottom;
    });
}

// Does nothing unless this image is platform-backed.
void Limage::adoptRuns(const Limage& source, int x, int y, const Rect& area) {
    if (!platformBacked_) return;
    // Old runs in the overwritten area go first, because those pixels now belong to the source.
    forgetRunsInside(area);
    for (const TextRun& run : source.runs_) {
        if (!source.runIntact(run)) continue;
        const Rect moved = run.box.offset(x, y);
        // Only runs that land whole are taken; cut ones stay enlarged pixels.
        if (moved.intersected(area) != moved) continue;
        TextRun copy = run;
        copy.x += x;
        copy.y += y;
        copy.box = moved;
        // Rehashed from this image's pixels, which the copy made just before have set.
        copy.hash = boxHash(moved);
        runs_.push_back(std::move(copy));
    }
}

bool Limage::clipBlit(const Limage& source, int x, int y, BlitArea& area) const {
    if (!isValid() || !source.isValid() || clip_.isEmpty()) return false;
    // A 10 × 6 source centred at (50, 40) gets its top-left at (45, 37).
    if (source.centred) {
        x -= source.width_ / 2;
        y -= source.height_ / 2;
    }
    area.originX = x;
    area.originY = y;
    const Rect target = Rect{x, y, x + source.width_ - 1, y + source.height_ - 1}.intersected(clip_);
    if (target.isEmpty()) return false;
    area.dx = target.left;
    area.dy = target.top;
    // sx and sy are how far clipping moved the start into the source.
    area.sx = target.left - x;
    area.sy = target.top - y;
    area.w = target.width();
    area.h = target.height();
    return true;
}

void Limage::blit(const Limage& source, int x, int y, int key) {
    BlitArea a;
    if (!clipBlit(source, x, y, a)) return;
    const int kr = key & 255, kg = (key >> 8) & 255, kb = (key >> 16) & 255;
    for (int r = 0; r < a.h; ++r) {
        const std::uint8_t* s = source.row(a.sy + r) + a.sx * 3;
        std::uint8_t* d = row(a.dy + r) + a.dx * 3;
        // With no key the row is copied whole.
        if (key < 0) {
            std::copy(s, s + a.w * 3, d);
            continue;
        }
        for (int c = 0; c < a.w; ++c, s += 3, d += 3)
            if (s[0] != kr || s[1] != kg || s[2] != kb) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
    }
    // Runs are carried over only when every pixel was copied; keyed blits leave the runs to the
    // hash check.
    if (key < 0 && (!runs_.empty() || !source.runs_.empty()))
        adoptRuns(source, a.originX, a.originY, {a.dx, a.dy, a.dx + a.w - 1, a.dy + a.h - 1});
}

void Limage::blitTinted(const Limage& source, int x, int y, const ImageTables& tables, TintTable table, int tintColour,
                        int key) {
    BlitArea a;
    // Leaves the runs alone; the hash check rejects any that the tinted pixels change.
    if (!clipBlit(source, x, y, a)) return;
    const Rgb t = Colours::split(tintColour);
    const std::uint8_t* rows[3] = {tables.tintRow(table, t.red), tables.tintRow(table, t.green),
                                   tables.tintRow(table, t.blue)};
    const int kr = key & 255, kg = (key >> 8) & 255, kb = (key >> 16) & 255;
    for (int r = 0; r < a.h; ++r) {
        const std::uint8_t* s = source.row(a.sy + r) + a.sx * 3;
        std::uint8_t* d = row(a.dy + r) + a.dx * 3;
        for (int c = 0; c < a.w; ++c, s += 3, d += 3) {
            if (key >= 0 && s[0] == kr && s[1] == kg && s[2] == kb) continue;
            d[0] = rows[0][s[0]];
            d[1] = rows[1][s[1]];
            d[2] = rows[2][s[2]];
        }
    }
}

void Limage::blitBlended(const Limage& source, int x, int y, const ImageTables& tables, BlendTable table) {
    BlitArea a;
    if (!clipBlit(source, x, y, a)) return;
    const std::uint8_t* blend = tables.blendTable(table);
    for (int r = 0; r < a.h; ++r) {
        const std::uint8_t* s = source.row(a.sy + r) + a.sx * 3;
        std::uint8_t* d = row(a.dy + r) + a.dx * 3;
        // The 256 × 256 table is indexed by the source byte times 256 plus the destination byte.
        for (int i = 0; i < a.w * 3; ++i) d[i] = blend[s[i] * 256 + d[i]];
    }
}

void Limage::blitBlendedBorder(const Limage& source, int x, int y, const ImageTables& tables, BlendTable table,
                               int border) {
    BlitArea a;
    if (!clipBlit(source, x, y, a)) return;
    const std::uint8_t* blend = tables.blendTable(table);
    for (int r = 0; r < a.h; ++r) {
        const int sy = a.sy + r;
        // Distance is measured in source coordinates, so clipping does not move the band.
        const int edgeY = std::min(sy, source.height_ - 1 - sy);
        const std::uint8_t* s = source.row(sy) + a.sx * 3;
        std::uint8_t* d = row(a.dy + r) + a.dx * 3;
        for (int c = 0; c < a.w; ++c, s += 3, d += 3) {
            const int sx = a.sx + c;
            const int edge = std::min({edgeY, sx, source.width_ - 1 - sx});
            // With border 2, source columns 0 and 1 are blended and column 2 onward is copied.
            for (int i = 0; i < 3; ++i) d[i] = edge >= border ? s[i] : blend[s[i] * 256 + d[i]];
        }
    }
}

void Limage::blitTintedBlended(const Limage& source, int x, int y, const ImageTables& tables, TintTable tintTable,
                               int tintColour, BlendTable blendTable) {
    BlitArea a;
    if (!clipBlit(source, x, y, a)) return;
    const Rgb t = Colours::split(tintColour);
    const std::uint8_t* rows[3] = {tables.tintRow(tintTable, t.red), tables.tintRow(tintTable, t.green),
                                   tables.tintRow(tintTable, t.blue)};
    const std::uint8_t* blend = tables.blendTable(blendTable);
    for (int r = 0; r < a.h; ++r) {
        const std::uint8_t* s = source.row(a.sy + r) + a.sx * 3;
        std::uint8_t* d = row(a.dy + r) + a.dx * 3;
        // Each source byte is tinted by its channel's row first, then blended with the destination
        // byte.
        for (int i = 0; i < a.w * 3; ++i) d[i] = blend[rows[i % 3][s[i]] * 256 + d[i]];
    }
}

void Limage::copyToWindow(const Limage& image, WindowSurface& window, const Rect& rect, int dx, int dy) {
    if (!image.isValid() || rect.isEmpty()) return;
    const Rect windowArea{0, 0, window.clientWidth() - 1, window.clientHeight() - 1};
    const Rect imageArea = image.bounds().offset(dx, dy);
    // `rect` is limited to the window's client area and to where the image lands, with both edges
    // included.
    const Rect clip = rect.intersected(windowArea).intersected(imageArea);
    if (clip.isEmpty()) return;
    window.copyFromImage(image, clip, dx, dy);
}

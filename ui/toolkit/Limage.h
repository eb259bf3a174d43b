#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/ImageTables.h"
#include "ui/toolkit/Rect.h"
#include "ui/toolkit/TextRasterizer.h"

class WindowSurface;

/// Zeroed memory for pixels: calloc for small images; large ones get whole
/// 2 MB pages of their own, which the kernel may back by huge pages. The
/// first touch of a 4 KB page costs a fault (tens of microseconds in some
/// virtual machines), so a window-sized image drawn for the first time
/// would otherwise spend several milliseconds in the kernel.
void* allocateZeroedPixels(std::size_t bytes);
void releaseZeroedPixels(void* p, std::size_t bytes) noexcept;

/// Pixel storage that comes zeroed from the system and is not written again
/// when made: large images get fresh pages, which are only touched where the
/// image is drawn. Start-up makes several window-sized images that are not
/// drawn until their window opens.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = allocateZeroedPixels(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept { releaseZeroedPixels(p, n * sizeof(T)); }
    /// Made without a value: the memory is zeroed already.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

/// A line of text as it was drawn into an image: enough to draw it again at
/// a larger size over the pixels it covered, so that an enlarged copy of the
/// image shows sharp text instead of enlarged pixels.
struct TextRun {
    TextRasterizer* fonts = nullptr;
    int x = 0, y = 0;  ///< top-left of the line box, image pixels
    std::string text;
    FontSpec font;
    int colour = 0;
    Rect box;                         ///< the pixels the text could touch (clipped)
    std::vector<std::uint8_t> under;  ///< the box's pixels before the text
    std::uint64_t hash = 0;           ///< of the box's pixels right after the text
};

/// A point of a polygon, in pixels.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

/// An off-screen image of 24-bit pixels in which every window is composed.
/// Bytes are stored red, green, blue for every operation. Blits and drawing
/// write only inside the clip rectangle; an empty image ignores everything.
class Limage {
public:
    static constexpr int maxSize = 10000;

    Limage() = default;

    /// Makes a `width` × `height` black image; outside 1..10000 on either side
    /// the image is left empty and false is returned. `platformBacked` marks
    /// images that carry text and shapes; all images here can.
    bool create(int width, int height, bool platformBacked = false);
    void release();
    bool isValid() const { return !pixels_.empty(); }
    /// Becomes a copy of `other`: same size, content, clip and flags.
    void copyFrom(const Limage& other);

    int width() const { return width_; }
    int height() const { return height_; }
    bool platformBacked() const { return platformBacked_; }
    Rect bounds() const { return isValid() ? Rect{0, 0, width_ - 1, height_ - 1} : Rect::empty(); }

    /// When set, blit positions name the centre of this image as a source.
    bool centred = false;

    std::uint8_t* row(int y) { return &pixels_[static_cast<std::size_t>(y) * width_ * 3]; }
    const std::uint8_t* row(int y) const { return &pixels_[static_cast<std::size_t>(y) * width_ * 3]; }

    /// The clip rectangle is clamped into the image.
    void setClip(const Rect& clip);
    void resetClip();
    Rect clip() const { return clip_; }

    // Whole-image operations.
    void fill(int colour);
    void invert();
    void toGrey();
    void tint(const ImageTables& tables, int colour);

    // Pixels and shapes, all clipped. Colours are packed 24-bit values.
    int pixel(int x, int y) const;  ///< -1 outside the image
    void setPixel(int x, int y, int colour);
    /// Blends `colour` over a pixel with `coverage` 0..255.
    void blendPixel(int x, int y, int colour, int coverage);
    void fillRect(const Rect& rect, int colour);
    void frameRect(const Rect& rect, int colour);
    /// A one-pixel line with both end points drawn.
    void drawLine(int x1, int y1, int x2, int y2, int colour);
    /// Every other pixel of a horizontal line, starting with the first.
    void drawDottedHLine(int x1, int x2, int y, int colour);
    /// Fills the polygon by pixel centres (even-odd rule).
    void fillPolygon(const std::vector<Point>& points, int colour);
    void drawPolygon(const std::vector<Point>& points, int colour);
    /// The ellipse inside the box left..right−1, top..bottom−1 (right and
    /// bottom exclusive, as bounding boxes of shapes are given).
    void fillEllipse(int left, int top, int right, int bottom, int colour);
    void drawEllipse(int left, int top, int right, int bottom, int colour);
    /// Lines of colour from `colour1` to `colour2`; `horizontal` makes the
    /// colour change from x1 to x2 (vertical lines), else from y1 to y2.
    void gradient(int x1, int y1, int x2, int y2, int colour1, int colour2, bool horizontal);

    /// Text with the top of its line box at y. Returns the advance width.
    int drawText(TextRasterizer& fonts, int x, int y, const std::string& utf8, const FontSpec& font, int colour);

    // Blits of `source` with its top-left (or centre) at (x, y).
    /// Skips source pixels equal to `key` (-1: copies every pixel).
    void blit(const Limage& source, int x, int y, int key = -1);
    void blitTinted(const Limage& source, int x, int y, const ImageTables& tables, TintTable table, int tintColour,
                    int key = -1);
    void blitBlended(const Limage& source, int x, int y, const ImageTables& tables, BlendTable table);
    /// Copies the inner part and blends a band `border` pixels wide at the edges.
    void blitBlendedBorder(const Limage& source, int x, int y, const ImageTables& tables, BlendTable table, int border);
    void blitTintedBlended(const Limage& source, int x, int y, const ImageTables& tables, TintTable tintTable,
                           int tintColour, BlendTable blendTable);

    /// The text drawn into this image that still shows unchanged (images
    /// made with `platformBacked` keep it; a whole fill forgets it).
    const std::vector<TextRun>& textRuns() const { return runs_; }
    /// True when the run's box still holds exactly the pixels it left.
    bool runIntact(const TextRun& run) const;

    /// Enlarges the part of `source` that lands inside `rect` (target
    /// coordinates divided by `factor`, the source's origin at (dx, dy)) by a
    /// whole `factor` into `target`, which is `factor` times the size of the
    /// area being shown: every pixel becomes a factor × factor block, and
    /// every line of text that is still intact is drawn again at factor times
    /// its size over the pixels it covered, so edges stay sharp.
    static void enlarge(const Limage& source, const Rect& rect, int dx, int dy, int factor, Limage& target);

    /// Copies the part of `image` that lands inside `rect` (window coordinates,
    /// both edges included) to the window, the image's origin at (dx, dy).
    /// An empty rectangle copies nothing.
    static void copyToWindow(const Limage& image, WindowSurface& window, const Rect& rect, int dx, int dy);

    bool operator==(const Limage& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    struct BlitArea {
        int dx = 0, dy = 0;            // destination of the first copied pixel
        int sx = 0, sy = 0;            // matching source pixel
        int w = 0, h = 0;              // copied columns and rows
        int originX = 0, originY = 0;  // where the source's top-left lands
    };
    bool clipBlit(const Limage& source, int x, int y, BlitArea& area) const;
    void hline(int x1, int x2, int y, int colour);
    std::uint64_t boxHash(const Rect& box) const;
    /// Forgets the runs that `r` covers completely.
    void forgetRunsInside(const Rect& r);
    /// Takes the runs of a source blitted with its top-left at (x, y) over `area` (target pixels).
    void adoptRuns(const Limage& source, int x, int y, const Rect& area);

    int width_ = 0;
    int height_ = 0;
    bool platformBacked_ = false;
    Rect clip_ = Rect::empty();
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> pixels_;
    std::vector<TextRun> runs_;
};

/// The program-wide highlight image; an Limage with no behaviour of its own.
class SpotLight : public Limage {};

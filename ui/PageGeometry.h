#pragma once

#include <vector>

#include "ui/MainLayout.h"

class GrPage;

/// Where the current page's chords, arrangement points and the sequence
/// slots stand on the main display. The same rectangles are drawn and hit
/// tested, so a box is clickable exactly where it shows.
///
/// Positions on a page are ticks (48 per bar); a page shows 8 or 16 bars
/// spread over the chord area's width.
class PageGeometry {
public:
    /// `slotCount` sequence slots; `resizing` hides the ghost box while a
    /// chord is being resized.
    PageGeometry(const MainLayout& layout, const GrPage& page, bool threeFour, int slotCount, bool resizing = false);

    /// The bars shown: the page's zoom, doubled once while its chords reach past it.
    static int shownBars(const GrPage& page);

    int bars() const { return bars_; }
    int beatTicks() const { return beat_; }
    int pageTicks() const { return bars_ * 48; }
    /// Pixels per tick.
    double scale() const { return scale_; }
    /// x of a tick position: left + tick × scale, cut toward zero.
    int xOfTick(int tick) const;

    /// The box of every chord that starts inside the shown bars.
    const std::vector<Rect>& chordBoxes() const { return boxes_; }
    /// After the last chord while the page has room; `Rect::none()` otherwise.
    const Rect& ghostBox() const { return ghost_; }
    /// Diamond centres and hit rectangles, one per arrangement point.
    const std::vector<int>& pointX() const { return pointX_; }
    const std::vector<Rect>& diamonds() const { return diamonds_; }
    /// Sequence slots and the add box behind them.
    const std::vector<Rect>& slots() const { return slots_; }
    const Rect& addBox() const { return addBox_; }
    int slotWidth() const { return slotWidth_; }

    /// The last chord box holding the point, or −1.
    int chordAt(int x, int y) const;
    /// The last chord whose resize handle (5 pixels inside its right edge to
    /// 2 outside, full height) holds the point, or −1.
    int handleAt(int x, int y) const;
    /// The last diamond holding the point, or −1.
    int pointAt(int x, int y) const;
    int slotAt(int x, int y) const;
    /// The snapped position (ticks, whole beats) in the arrangement-point
    /// row under the point, or −1. While a point is dragged the band reaches
    /// 16 pixels further down.
    int positionAt(int x, int y, bool dragging) const;
    /// The start tick of the beat under the point in the beat strip, or −1.
    int beatAt(int x, int y) const;
    /// The bar of the page under x (within 0 and `lastBar`).
    int barAt(int x, int lastBar) const;
    /// The chord boundary nearest to x: a chord index, or the chord count
    /// for the end of the last chord; −1 on a page without chords.
    int dropIndexAt(int x, const GrPage& page) const;
    /// The length that a resize drag of `chord` to x gives, in whole beats,
    /// at least one beat and at most what is left of the page.
    int resizeLength(int x, const GrPage& page, int chord) const;

private:
    /// Ticks under x, cut toward zero.
    int ticksAt(int x) const;

    const MainLayout& layout_;
    int bars_ = 8;
    int beat_ = 12;
    double scale_ = 1;
    std::vector<Rect> boxes_;
    Rect ghost_ = Rect::none();
    std::vector<int> pointX_;
    std::vector<Rect> diamonds_;
    std::vector<Rect> slots_;
    Rect addBox_ = Rect::none();
    int slotWidth_ = 24;
};

/*
 * Builds, from one page, layout and slot count, the pixel rectangles of the page's chord boxes,
 * the ghost box, the arrangement-point diamonds and the sequence slots, and converts between
 * pixels and ticks. The constructor fills every rectangle list and the hit tests only read them
 * back, so the rectangles follow the page only as it was when the object was built.
 */
#include "ui/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/GrPage.h"

int PageGeometry::shownBars(const GrPage& page) {
    int zoom = page.pageZoom();
    while (zoom * 48 < page.totalLength() && zoom <= 15) zoom *= 2;
    return zoom;
}

PageGeometry::PageGeometry(const MainLayout& layout, const GrPage& page, bool threeFour, int slotCount, bool resizing)
    : layout_(layout), bars_(shownBars(page)), beat_(threeFour ? 16 : 12) {
    const Rect& area = layout.chordArea;
    const double width = area.right - area.left;
    scale_ = width / (bars_ * 48);

    int start = 0;
    int previousRight = 0;
    const int count = page.chordCount();
    for (int i = 0; i < count; ++i) {
        // Chords starting at or past the shown bars get no box, so box i is always chord i.
        if (start >= bars_ * 48) break;
        const int len = page.chordLength(i);
        // Boxes start two pixels after the previous right edge and end 1.5 pixels before their end
        // tick, truncated: at scale 1 a first 48-tick chord spans left to left+46 and the next
        // starts at left+48.
        const int left = i == 0 ? area.left : previousRight + 2;
        const int right = static_cast<int>(area.left + (start + len) * scale_ - 1.5);
        boxes_.push_back({left, area.top, right, area.top + 94});
        previousRight = right;
        start += len;
    }
    const int end = page.totalLength();
    // The ghost is one last-chord length long (a bar on an empty page), clipped to the shown bars.
    if (!resizing && end < bars_ * 48) {
        const int lastLen = count > 0 ? page.chordLength(count - 1) : 48;
        const int ghostEnd = std::min(end + lastLen, bars_ * 48);
        const int left = count > 0 ? static_cast<int>(area.left + end * scale_ + 0.5) : area.left;
        ghost_ = {left, area.top, static_cast<int>(area.left + ghostEnd * scale_ - 1.5), area.top + 94};
    }

    const Rect& ruler = layout.ruler;
    const double rulerWidth = ruler.right - ruler.left;
    for (const GrAPoint& p : page.apoints()) {
        const int x = static_cast<int>(ruler.left + p.pos / 48.0 / bars_ * rulerWidth + 0.5);
        pointX_.push_back(x);
        diamonds_.push_back({x - 11, layout.pointRow.top, x + 11, layout.pointRow.bottom});
    }

    const Rect& strip = layout.sequenceStrip;
    const int stripWidth = strip.width();
    // Slots are 24 wide unless slotCount slots plus the add box at 25 pixels each overflow the
    // strip: 200 pixels and 10 slots give 200 / 11 − 1 = 17.
    slotWidth_ = stripWidth < 25 * slotCount + 25 ? stripWidth / (slotCount + 1) - 1 : 24;
    for (int i = 0; i < slotCount; ++i) {
        const int x = strip.left + i * (slotWidth_ + 1);
        slots_.push_back({x, strip.top, x + slotWidth_ - 1, strip.top + 23});
    }
    const int addX = strip.left + slotCount * (slotWidth_ + 1);
    addBox_ = {addX, strip.top, addX + slotWidth_ - 1, strip.top + 23};
}

int PageGeometry::xOfTick(int tick) const { return static_cast<int>(layout_.chordArea.left + tick * scale_); }

int PageGeometry::ticksAt(int x) const {
    const Rect& area = layout_.chordArea;
    return static_cast<int>(static_cast<double>(bars_) * 48 * (x - area.left) / (area.right - area.left));
}

int PageGeometry::chordAt(int x, int y) const {
    // Searching from the end lets the later rectangle win where two overlap.
    for (int i = static_cast<int>(boxes_.size()) - 1; i >= 0; --i)
        if (boxes_[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

int PageGeometry::handleAt(int x, int y) const {
    for (int i = static_cast<int>(boxes_.size()) - 1; i >= 0; --i) {
        const Rect& b = boxes_[static_cast<std::size_t>(i)];
        if (Rect{b.right - 5, b.top, b.right + 2, b.bottom}.contains(x, y)) return i;
    }
    return -1;
}

int PageGeometry::pointAt(int x, int y) const {
    for (int i = static_cast<int>(diamonds_.size()) - 1; i >= 0; --i)
        if (diamonds_[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

int PageGeometry::slotAt(int x, int y) const {
    for (int i = static_cast<int>(slots_.size()) - 1; i >= 0; --i)
        if (slots_[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

int PageGeometry::positionAt(int x, int y, bool dragging) const {
    const Rect& row = layout_.pointRow;
    const Rect band{row.left, row.top, row.right, row.bottom - 3 + (dragging ? 16 : 0)};
    if (!band.contains(x, y) || layout_.barsButton.contains(x, y)) return -1;
    const int ticks = ticksAt(x);
    // Nearest beat: half a beat added, then down to a whole beat.
    const int snapped = static_cast<int>(std::floor((ticks + beat_ / 2) / static_cast<double>(beat_))) * beat_;
    // With 12-tick beats, 17 ticks snaps to 12 and 18 to 24; the 768 limit holds whatever the
    // shown bar count.
    if (snapped < 0 || snapped >= 768) return -1;
    return snapped;
}

int PageGeometry::beatAt(int x, int y) const {
    if (!layout_.beatStrip.contains(x, y)) return -1;
    const int ticks = ticksAt(x);
    if (ticks < 0 || ticks >= bars_ * 48) return -1;
    return ticks / beat_ * beat_;
}

int PageGeometry::barAt(int x, int lastBar) const {
    const Rect& r = layout_.ruler;
    const int bar = static_cast<int>(static_cast<double>(bars_) * (x - r.left) / (r.right - r.left));
    // The upper bound never drops below 0, so a negative lastBar still yields bar 0.
    return std::clamp(bar, 0, std::max(lastBar, 0));
}

int PageGeometry::dropIndexAt(int x, const GrPage& page) const {
    const int count = page.chordCount();
    if (count == 0) return -1;
    int best = -1;
    int bestDistance = 0;
    // Checks each chord start and the page end; the strict < keeps the earlier boundary on a tie.
    for (int i = 0; i <= count; ++i) {
        const int tick = i < count ? page.chordStart(i) : page.totalLength();
        const int d = std::abs(xOfTick(tick) - x);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int PageGeometry::resizeLength(int x, const GrPage& page, int chord) const {
    const int start = page.chordStart(chord);
    const int raw = static_cast<int>(static_cast<double>(x - layout_.chordArea.left) * bars_ * 48 /
                                         (layout_.chordArea.right - layout_.chordArea.left) -
                                     start + beat_ / 2.0);
    // raw holds half a beat extra, so rounding down (floor for negatives) snaps to the nearest
    // beat: start 48, x at tick 100, 12-tick beats give raw 58 and length 48.
    int len = raw >= 0 ? raw / beat_ * beat_ : -((-raw + beat_ - 1) / beat_) * beat_;
    len = std::min(len, GrPage::maxTicks - start);
    // The one-beat minimum is applied last, so it wins even when less than a beat is left.
    return std::max(len, beat_);
}

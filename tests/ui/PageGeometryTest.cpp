/*
 * Tests MainLayout's fixed screen regions and PageGeometry's mapping between a page of chords and
 * pixels. MainLayout is built from LayoutSettings (width mode, menu title widths, link flags and
 * optional fields). PageGeometry is built from a layout, a page, a three-four flag and a slot
 * count, and answers the hit tests and snapped lengths checked here. Most expected numbers are
 * derived from the chord area's pixel span of 46 to 941 spread over 384 ticks.
 */
#include "ui/PageGeometry.h"

#include <gtest/gtest.h>

#include "model/GrPage.h"

namespace {

// Builds a page whose chords have the given tick lengths, in order; every other chord field is
// zero or noBass, so only the lengths affect the geometry.
GrPage pageOf(std::initializer_list<int> lengths) {
    GrPage page;
    for (int len : lengths) page.addChord(GrChord(0, 0, 0, GrChord::noBass, false, len));
    return page;
}

}  // namespace

TEST(PageGeometryTest, RegionsForBothWidths) {
    // Both widths share one table: regions pinned to the right edge are written relative to W,
    // which is 987 narrow and 1243 wide.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        LayoutSettings s;
        s.wide = wide;
        const MainLayout l(s);
        const int W = wide ? 1243 : 987;
        EXPECT_EQ(l.width, W);
        EXPECT_EQ(l.chordArea, (Rect{46, 222, W - 45, 330}));
        EXPECT_EQ(l.ruler, (Rect{46, 319, W - 45, 330}));
        EXPECT_EQ(l.barsButton, (Rect{W - 88, 182, W - 47, 193}));
        EXPECT_EQ(l.styleField.width(), wide ? 286 : 222);
        EXPECT_EQ(l.tempoField.left, wide ? 334 : 270);
        EXPECT_EQ(l.keyField.right, wide ? 910 : 718);
        // The 42-pixel shift here, and time display at W - 411, come from the default
        // LayoutSettings; the next test's settings give playX 606 and a time display at 987 - 487.
        EXPECT_EQ(l.playX, (wide ? 838 : 606) - 42);
        EXPECT_EQ(l.playY, 614 - 93);
        EXPECT_EQ(l.faders[0].left, (wide ? 373 : 245) - 42);
        EXPECT_EQ(l.faders[1].left - l.faders[0].left, 64);
        EXPECT_EQ(l.noticeBand, (Rect{31, 250, W - 32, 290}));
        EXPECT_EQ(l.timeDisplay.left, W - 411);
        EXPECT_EQ(l.closeGlyph.width(), 14);
        EXPECT_EQ(l.closeGlyph.height(), 18);
    }
}

TEST(PageGeometryTest, MenuTitlesLinksAndOptionalFields) {
    LayoutSettings s;
    s.menuTitleWidths = {20, 22, 21, 40, 23};
    s.links = {true, false, true, false, false};
    s.transposingInstrumentField = true;
    s.keyShiftButtons = false;
    const MainLayout l(s);
    EXPECT_EQ(l.menuTitles[0], (Rect{9, 19, 40, 40}));
    EXPECT_EQ(l.menuTextX[0], 11);
    // Title 0 ends at x 40 and title 1 starts at 43, which leaves pixels 41 and 42 between them.
    EXPECT_EQ(l.menuTitles[1].left, 43);
    EXPECT_EQ(l.menuTitleAt(41, 30), -1);  // the 2-pixel gap
    EXPECT_EQ(l.menuTitleAt(43, 30), 1);
    EXPECT_EQ(l.links[0], (Rect{115, 80, 155, 91}));
    // A false link flag gives no rectangle and takes no room: link 0 ends at 155 and link 2 starts
    // three pixels on, at 158, just as link 1 would have.
    EXPECT_EQ(l.links[1], Rect::none());
    EXPECT_EQ(l.links[2].left, 158);
    EXPECT_EQ(l.timeDisplay.left, 987 - 487);
    EXPECT_NE(l.transposingField, Rect::none());
    EXPECT_EQ(l.keyPlus, Rect::none());
    EXPECT_EQ(l.playX, 606);
    // The play button counts within half its width + 1 pixel of its centre.
    EXPECT_TRUE(l.onPlayButton(l.playX + MainLayout::playRadius + 1, l.playY));
    EXPECT_FALSE(l.onPlayButton(l.playX + MainLayout::playRadius + 2, l.playY));
}

TEST(PageGeometryTest, ChordBoxesGhostAndHandles) {
    const MainLayout l;
    const GrPage page = pageOf({48, 24, 24});
    const PageGeometry g(l, page, false, 1);
    ASSERT_EQ(g.bars(), 8);
    // Pixels per tick, about 2.33. With 48 ticks per bar, 384 ticks fill the eight bars shown, so
    // chord 0 (48 ticks) ends at int(46 + 111.9 - 1.5) = 156, and the ghost box spans ticks 96 to
    // 120, pixels 270 to 324.
    const double scale = (941 - 46) / 384.0;
    ASSERT_EQ(g.chordBoxes().size(), 3u);
    EXPECT_EQ(g.chordBoxes()[0], (Rect{46, 222, static_cast<int>(46 + 48 * scale - 1.5), 316}));
    EXPECT_EQ(g.chordBoxes()[1].left, g.chordBoxes()[0].right + 2);
    EXPECT_EQ(g.ghostBox().left, static_cast<int>(46 + 96 * scale + 0.5));
    EXPECT_EQ(g.ghostBox().right, static_cast<int>(46 + 120 * scale - 1.5));
    // The handle: 5 pixels inside the right edge to 2 pixels outside.
    const int r = g.chordBoxes()[0].right;
    struct Case {
        int x, chord, handle;
    };
    // Each case is an x offset from chord 0's right edge r, with the expected chordAt and
    // handleAt. r + 1 is the gap before chord 1, which starts at r + 2, yet the handle covers both
    // that gap and chord 1's first two columns.
    const Case cases[] = {{r - 6, 0, -1}, {r - 5, 0, 0}, {r, 0, 0}, {r + 1, -1, 0}, {r + 2, 1, 0}, {r + 3, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x - r);
        EXPECT_EQ(g.chordAt(c.x, 250), c.chord);
        EXPECT_EQ(g.handleAt(c.x, 250), c.handle);
    }
}

TEST(PageGeometryTest, PageReachingPastEightBarsShowsSixteen) {
    const MainLayout l;
    GrPage page = pageOf({240, 240});
    EXPECT_EQ(page.pageZoom(), 8);
    // 240 + 240 = 480 ticks is more than the 384 of eight bars, so sixteen bars are shown.
    EXPECT_EQ(PageGeometry::shownBars(page), 16);
    // 768 ticks fill all sixteen bars, leaving nowhere to put the ghost box.
    const PageGeometry full(l, pageOf({384, 384}), false, 1);
    EXPECT_EQ(full.ghostBox(), Rect::none());
    const PageGeometry empty(l, GrPage(), false, 1);
    // An empty page puts the ghost box at the chord area's left edge.
    EXPECT_EQ(empty.ghostBox().left, 46);
}

TEST(PageGeometryTest, PositionsSnapToBeats) {
    const MainLayout l;
    GrPage page = pageOf({384});
    const PageGeometry four(l, page, false, 1);
    const PageGeometry three(l, page, true, 1);
    const double pxPerTick = (941 - 46) / 384.0;
    struct Case {
        int ticks, y;
        bool dragging;
        int four, three;
    };
    // Positions snap to the nearest beat: 12 ticks in four-four and 16 in three-four. So tick 7
    // rounds up to 12 in four-four but down to 0 in three-four, and 100 gives 96 in both. Rows up
    // to y 217 count, or up to 233 while dragging.
    const Case cases[] = {
        {0, 200, false, 0, 0},     {5, 200, false, 0, 0},     {7, 200, false, 12, 0},   {9, 200, false, 12, 16},
        {100, 217, false, 96, 96}, {100, 218, false, -1, -1}, {100, 233, true, 96, 96}, {100, 234, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticks << " y " << c.y);
        // Aims at the middle of the tick's pixel span so that rounding cannot land the pointer in
        // a neighbouring tick.
        const int x = static_cast<int>(46 + (c.ticks + 0.5) * pxPerTick);
        EXPECT_EQ(four.positionAt(x, c.y, c.dragging), c.four);
        EXPECT_EQ(three.positionAt(x, c.y, c.dragging), c.three);
    }
}

TEST(PageGeometryTest, ResizeSnapsToBeatsWithinThePage) {
    const MainLayout l;
    const GrPage page = pageOf({48, 48});
    struct Case {
        bool threeFour;
        int tickOfPointer;
        int length;
    };
    // Lengths count from tick 48, where chord 1 starts. A pointer just past tick 78 is 30 ticks in
    // and snaps to 36 (three beats of 12) or to 32 (two beats of 16). 335 ticks in gives 336,
    // which reaches the end of the 384-tick page.
    const Case cases[] = {
        {false, 48 + 30, 36}, {false, 48 + 2, 12},  // never below one beat
        {true, 48 + 30, 32},  {true, 48 + 5, 16},  {false, 48 + 335, 336},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickOfPointer);
        const PageGeometry g(l, page, c.threeFour, 1);
        // One pixel past the tick's start keeps the pointer inside that tick.
        const int x = g.xOfTick(c.tickOfPointer) + 1;
        EXPECT_EQ(g.resizeLength(x, page, 1), c.length);
    }
}

TEST(PageGeometryTest, DropIndexIsNearestBoundary) {
    const MainLayout l;
    const GrPage page = pageOf({48, 48});
    const PageGeometry g(l, page, false, 1);
    // Boundaries lie at ticks 0, 48 and 96. Tick 5 is nearest 0, tick 40 is nearest 48 (index 1),
    // and tick 90 is nearest 96 (index 2).
    EXPECT_EQ(g.dropIndexAt(g.xOfTick(5), page), 0);
    EXPECT_EQ(g.dropIndexAt(g.xOfTick(40), page), 1);
    EXPECT_EQ(g.dropIndexAt(g.xOfTick(90), page), 2);
    // A point far right of every chord still drops after the last one.
    EXPECT_EQ(g.dropIndexAt(900, page), 2);
    EXPECT_EQ(g.dropIndexAt(g.xOfTick(24), page), 0);  // a tie goes to the first
    // A page with no chords has no boundary to drop at.
    EXPECT_EQ(g.dropIndexAt(100, GrPage()), -1);
}

TEST(PageGeometryTest, EightySlotsStillLeaveRoomForTheAddBox) {
    const MainLayout l;
    for (int n : {1, 30, 35, 80}) {
        SCOPED_TRACE(n);
        const PageGeometry g(l, GrPage(), false, n);
        ASSERT_EQ(static_cast<int>(g.slots().size()), n);
        EXPECT_LE(g.addBox().right, l.sequenceStrip.right);
        // Each slot takes 24 pixels plus a 1-pixel gap. When n slots and the add box no longer fit
        // in 25 * (n + 1) pixels, the strip width is split n + 1 ways instead, less a pixel for
        // the gap.
        EXPECT_EQ(g.slotWidth(), 25 * n + 25 > l.sequenceStrip.width() ? l.sequenceStrip.width() / (n + 1) - 1 : 24);
        EXPECT_EQ(g.slotAt(g.slots().back().left, 350), n - 1);
    }
}

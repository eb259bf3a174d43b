/*
 * Tests Limage, the pixel image used for drawing, along with Rect, the anti-aliasing painter and
 * copying to a window surface. Helpers build solid images and count pixels of one colour, and
 * tables() gives every blended or tinted blit one shared ImageTables. The tests fix creation
 * limits, clipping, colour keys, centring, blending and tinting, and shape and text drawing. They
 * also cover the text runs an image made with text support records: blits carry them, overdrawn
 * pixels stop them matching, fills drop them, and enlarge redraws intact runs at the larger size.
 */
#include "ui/toolkit/Limage.h"

#include <gtest/gtest.h>

#include <utility>

#include "toolkit/FakeText.h"
#include "ui/toolkit/AntiAliasPainter.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/WindowSurface.h"

namespace {

constexpr int black = 0;
// Colours::make packs red, green and blue into the int that pixel() returns and fill() takes.
constexpr int red = Colours::make(255, 0, 0);
constexpr int blue = Colours::make(0, 0, 255);
constexpr int white = Colours::make(255, 255, 255);

// Builds and fills in one step; a failed create leaves an invalid image whose fill does nothing.
Limage solid(int w, int h, int colour) {
    Limage img;
    img.create(w, h);
    img.fill(colour);
    return img;
}

// Visits every pixel, so an area can be checked by count against the width times height of the
// rectangle expected.
int countColour(const Limage& img, int colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

const ImageTables& tables() {
    // Built on first use and shared by all tests.
    static const ImageTables t;
    return t;
}

}  // namespace

TEST(RectTest, EdgesAreInsideAndNoneHoldsOnlyItsCorner) {
    // Edges are inclusive: right 10 and bottom 20 are inside, so this rect is 10 − 2 + 1 = 9 wide
    // and 18 high.
    const Rect r{2, 3, 10, 20};
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(2, 3));
    EXPECT_FALSE(r.contains(11, 20));
    EXPECT_FALSE(r.contains(10, 21));
    // none() holds only (-1,-1), a point outside any image.
    EXPECT_TRUE(Rect::none().contains(-1, -1));
    EXPECT_FALSE(Rect::none().contains(0, 0));
    EXPECT_TRUE(Rect::empty().isEmpty());
}

TEST(RectTest, UnionOffsetAndCentre) {
    // A union takes the smaller left and top and the larger right and bottom, giving {0,-2,12,4}.
    EXPECT_EQ((Rect{0, 0, 4, 4}.united(Rect{10, -2, 12, 3})), (Rect{0, -2, 12, 4}));
    // An empty rect adds nothing to a union.
    EXPECT_EQ(Rect::empty().united(Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
    EXPECT_EQ((Rect{1, 2, 3, 4}.offset(5, -2)), (Rect{6, 0, 8, 2}));
    const Rect r{-3, -3, 0, 0};
    // (-3 + 0) / 2 is -1.5, which integer division truncates to -1; {1,1,4,6} gives 5 / 2 = 2 and
    // 7 / 2 = 3.
    EXPECT_EQ(r.centreX(), -1);  // rounded toward zero
    EXPECT_EQ((Rect{1, 1, 4, 6}.centreX()), 2);
    EXPECT_EQ((Rect{1, 1, 4, 6}.centreY()), 3);
}

TEST(LimageTest, CreationLimits) {
    struct Case {
        int w, h;
        bool valid;
    };
    // Sides from 1 to 10000 are valid; zero, negative or 10001 fail and leave width 0.
    for (const Case c : {Case{0, 10, false}, Case{10, 0, false}, Case{10001, 10, false}, Case{10, 10001, false},
                         Case{-5, 10, false}, Case{1, 1, true}, Case{10000, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Limage img;
        EXPECT_EQ(img.create(c.w, c.h), c.valid);
        EXPECT_EQ(img.isValid(), c.valid);
        EXPECT_EQ(img.width(), c.valid ? c.w : 0);
    }
}

TEST(LimageTest, AMadeImageIsBlackEvenWhereItsStorageWasDrawnBefore) {
    Limage img;
    // Window-sized images take memory of their own, unlike small ones.
    for (const auto& [w, h] : {std::pair{300, 200}, std::pair{300, 200}, std::pair{120, 500}, std::pair{1, 1},
                               std::pair{1004, 604}, std::pair{1004, 604}, std::pair{1500, 900}, std::pair{40, 30}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        // Each create must give black pixels even after the previous round filled white, and a
        // copy keeps the filled pixels.
        ASSERT_TRUE(img.create(w, h));
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) ASSERT_EQ(img.pixel(x, y), 0);
        EXPECT_EQ(img.pixel(w - 1, h - 1), 0);
        img.fill(Colours::make(255, 255, 255));
        const Limage copy = img;
        EXPECT_EQ(copy.pixel(w - 1, h - 1), Colours::make(255, 255, 255));
    }
}

TEST(LimageTest, OperationsOnAnEmptyImageDoNothing) {
    Limage empty;
    // A zero width makes create fail, so the calls that follow have nothing to draw on.
    empty.create(0, 10);
    Limage src = solid(4, 4, red);
    empty.fill(red);
    empty.blit(src, 0, 0);
    empty.fillRect({0, 0, 5, 5}, red);
    empty.drawLine(0, 0, 10, 10, red);
    empty.fillEllipse(0, 0, 5, 5, red);
    // Reading from an invalid image gives -1.
    EXPECT_EQ(empty.pixel(0, 0), -1);
    // An empty source leaves the destination as it was.
    Limage dst = solid(4, 4, blue);
    dst.blit(empty, 0, 0);
    dst.blitBlended(empty, 0, 0, tables(), BlendTable::Add);
    EXPECT_EQ(countColour(dst, blue), 16);
}

TEST(LimageTest, BlitPartlyOutsideWritesOnlyTheOverlap) {
    struct Case {
        int x, y;
        Rect expected;
    };
    // A 4×4 blit at (8,8) on 10×10 keeps columns and rows 8..9, 4 pixels; at (-2,-3) only x 0..1
    // of row 0 remain, 2 pixels; at (9,-1) column 9, rows 0..2, 3 pixels.
    for (const Case c : {Case{8, 8, {8, 8, 9, 9}}, Case{-2, -3, {0, 0, 1, 0}}, Case{9, -1, {9, 0, 9, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Limage dst = solid(10, 10, black);
        dst.blit(solid(4, 4, red), c.x, c.y);
        EXPECT_EQ(countColour(dst, red), c.expected.width() * c.expected.height());
        EXPECT_EQ(dst.pixel(c.expected.left, c.expected.top), red);
        EXPECT_EQ(dst.pixel(c.expected.right, c.expected.bottom), red);
    }
    Limage dst = solid(10, 10, black);
    dst.blit(solid(4, 4, red), 20, 20);
    // At (-4,0) the source spans x -4..-1 and misses the image, as does the blit at (20,20).
    dst.blit(solid(4, 4, red), -4, 0);
    EXPECT_EQ(countColour(dst, red), 0);
}

TEST(LimageTest, KeyColourMinusOneCopiesBlackToo) {
    Limage src = solid(3, 1, black);
    src.setPixel(1, 0, red);
    Limage all = solid(3, 1, white);
    // Key -1 matches no colour, so every source pixel, black included, is copied.
    all.blit(src, 0, 0, -1);
    EXPECT_EQ(all.pixel(0, 0), black);
    EXPECT_EQ(all.pixel(1, 0), red);
    Limage keyed = solid(3, 1, white);
    // With black as key, black source pixels leave the white underneath showing.
    keyed.blit(src, 0, 0, black);
    EXPECT_EQ(keyed.pixel(0, 0), white);
    EXPECT_EQ(keyed.pixel(1, 0), red);
    EXPECT_EQ(keyed.pixel(2, 0), white);
}

TEST(LimageTest, ClipRectangleLimitsBlitsAndShapesAndIsClamped) {
    Limage dst = solid(10, 10, black);
    // The clip {2,2,5,5} covers 4×4 = 16 pixels for both the blit and the fill.
    dst.setClip({2, 2, 5, 5});
    dst.blit(solid(10, 10, red), 0, 0);
    EXPECT_EQ(countColour(dst, red), 16);
    dst.fillRect({0, 0, 9, 9}, blue);
    EXPECT_EQ(countColour(dst, blue), 16);
    dst.setClip({-5, -5, 50, 3});
    // A clip is clamped to the image, so {-5,-5,50,3} becomes {0,0,9,3}.
    EXPECT_EQ(dst.clip(), (Rect{0, 0, 9, 3}));
    dst.resetClip();
    EXPECT_EQ(dst.clip(), (Rect{0, 0, 9, 9}));
}

TEST(LimageTest, CentredSourceIsPlacedByItsCentre) {
    Limage src = solid(4, 4, red);
    src.centred = true;
    Limage dst = solid(10, 10, black);
    // With centred set, the position names the centre: 5 − 4/2 = 3, so the 4×4 source covers 3..6.
    dst.blit(src, 5, 5);
    EXPECT_EQ(dst.pixel(3, 3), red);
    EXPECT_EQ(dst.pixel(6, 6), red);
    EXPECT_EQ(dst.pixel(2, 3), black);
    EXPECT_EQ(dst.pixel(7, 6), black);
}

TEST(LimageTest, BlendedBlitsUseTheTables) {
    Limage dst = solid(2, 1, Colours::make(100, 200, 0));
    // Add saturates per channel: 100 + 100 = 200, 200 + 100 = 300 held at 255, 0 + 100 = 100.
    dst.blitBlended(solid(2, 1, Colours::make(100, 100, 100)), 0, 0, tables(), BlendTable::Add);
    EXPECT_EQ(dst.pixel(0, 0), Colours::make(200, 255, 100));

    Limage tinted = solid(1, 1, black);
    // Multiplying white by the tint gives the tint itself.
    tinted.blitTinted(solid(1, 1, white), 0, 0, tables(), TintTable::Multiply, Colours::make(255, 128, 0));
    EXPECT_EQ(tinted.pixel(0, 0), Colours::make(255, 128, 0));

    Limage both = solid(1, 1, Colours::make(10, 10, 10));
    // The tint applies first and the result is added: white times (100,0,50) plus (10,10,10) is
    // (110,10,60).
    both.blitTintedBlended(solid(1, 1, white), 0, 0, tables(), TintTable::Multiply, Colours::make(100, 0, 50),
                           BlendTable::Add);
    EXPECT_EQ(both.pixel(0, 0), Colours::make(110, 10, 60));
}

TEST(LimageTest, BorderBandIsBlendedAndTheInsideCopied) {
    Limage dst = solid(5, 5, Colours::make(50, 50, 50));
    // The last argument is a band 1 pixel wide whose pixels are added, 50 + 100 = 150, while the
    // inner 3×3 = 9 pixels are copied.
    dst.blitBlendedBorder(solid(5, 5, Colours::make(100, 100, 100)), 0, 0, tables(), BlendTable::Add, 1);
    const int blended = Colours::make(150, 150, 150), copied = Colours::make(100, 100, 100);
    EXPECT_EQ(dst.pixel(0, 0), blended);
    EXPECT_EQ(dst.pixel(4, 2), blended);
    EXPECT_EQ(dst.pixel(2, 4), blended);
    EXPECT_EQ(dst.pixel(1, 1), copied);
    EXPECT_EQ(dst.pixel(3, 3), copied);
    EXPECT_EQ(countColour(dst, copied), 9);
}

TEST(LimageTest, WholeImageOperations) {
    Limage img = solid(2, 2, Colours::make(30, 60, 90));
    img.toGrey();
    // Grey of (30,60,90) is 60, their mean; invert then gives 255 − 60 = 195.
    EXPECT_EQ(img.pixel(1, 1), Colours::make(60, 60, 60));
    img.invert();
    EXPECT_EQ(img.pixel(0, 0), Colours::make(195, 195, 195));
    img.fill(white);
    // Tinting white yields the tint colour.
    img.tint(tables(), Colours::make(255, 0, 51));
    EXPECT_EQ(img.pixel(0, 1), Colours::make(255, 0, 51));
}

TEST(LimageTest, GradientLines) {
    Limage one = solid(5, 5, black);
    // With the last argument true the colour follows x, so a line at one x keeps the start colour
    // along all 5 pixels.
    one.gradient(2, 0, 2, 4, red, blue, true);
    EXPECT_EQ(one.pixel(2, 0), red);
    EXPECT_EQ(one.pixel(2, 4), red);
    EXPECT_EQ(countColour(one, red), 5);

    Limage across = solid(3, 2, black);
    across.gradient(0, 0, 2, 1, Colours::make(0, 0, 0), Colours::make(200, 100, 0), true);
    EXPECT_EQ(across.pixel(0, 1), Colours::make(0, 0, 0));
    // x 1 of 0..2 is halfway, (100,50,0); both rows share the colour of their column.
    EXPECT_EQ(across.pixel(1, 0), Colours::make(100, 50, 0));
    EXPECT_EQ(across.pixel(2, 1), Colours::make(200, 100, 0));

    Limage down = solid(2, 3, black);
    // With false the colour follows y, so row 1 of 0..2 is (0,0,50).
    down.gradient(0, 0, 1, 2, Colours::make(0, 0, 0), Colours::make(0, 0, 100), false);
    EXPECT_EQ(down.pixel(1, 1), Colours::make(0, 0, 50));

    Limage none = solid(3, 3, black);
    // An end x left of the start draws nothing.
    none.gradient(2, 0, 1, 2, red, red, true);
    EXPECT_EQ(countColour(none, red), 0);
}

TEST(LimageTest, LinesIncludeBothEndsAndFarLinesFinish) {
    Limage img = solid(10, 10, black);
    img.drawLine(1, 1, 8, 5, red);
    EXPECT_EQ(img.pixel(1, 1), red);
    EXPECT_EQ(img.pixel(8, 5), red);
    // From (1,1) to (8,5) x moves 7 steps, so the line covers 8 pixels, both ends included.
    EXPECT_EQ(countColour(img, red), 8);
    Limage far = solid(10, 10, black);
    // Ends about two billion pixels apart must still finish and draw the part that falls inside
    // the image.
    far.drawLine(-2000000000, 5, 2000000000, 5, red);
    far.drawLine(-1000000000, -1000000000, 1000000000, 1000000000, blue);
    EXPECT_EQ(far.pixel(0, 5), red);
    EXPECT_EQ(far.pixel(9, 5), red);
    EXPECT_EQ(far.pixel(3, 3), blue);
}

TEST(LimageTest, PolygonsAndEllipsesStayInsideTheirBoxes) {
    Limage img = solid(12, 12, black);
    img.fillPolygon({{0, 0}, {10, 0}, {0, 10}}, red);
    EXPECT_EQ(img.pixel(1, 1), red);
    EXPECT_EQ(img.pixel(9, 9), black);
    // The triangle's area is 10 × 10 / 2 = 50, so the count is checked to lie between 40 and 60
    // rather than exactly.
    EXPECT_GT(countColour(img, red), 40);
    EXPECT_LT(countColour(img, red), 60);

    Limage e = solid(12, 12, black);
    e.fillEllipse(2, 2, 10, 10, red);  // pixels 2..9
    EXPECT_EQ(e.pixel(5, 5), red);
    EXPECT_EQ(e.pixel(2, 5), red);
    EXPECT_EQ(e.pixel(9, 6), red);
    EXPECT_EQ(e.pixel(10, 5), black);
    EXPECT_EQ(e.pixel(2, 2), black);  // corners are outside
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(e.pixel(x, y), e.pixel(11 - x, 11 - y)) << x << "," << y;

    Limage ring = solid(12, 12, black);
    // The outline reaches the box edge at (2,5) but leaves the centre unfilled.
    ring.drawEllipse(2, 2, 10, 10, red);
    EXPECT_EQ(ring.pixel(2, 5), red);
    EXPECT_EQ(ring.pixel(5, 5), black);
}

TEST(LimageTest, TextBlendsCoverageInTheGivenColour) {
    FakeText fonts;
    Limage img = solid(40, 20, white);
    // Returns the advance width, 12 here.
    const int w = img.drawText(fonts, 3, 2, "Ab", {11, false}, red);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(img.pixel(3, 4), red);     // first glyph, row 2 of the line box
    EXPECT_EQ(img.pixel(3, 3), white);   // above the glyph
    EXPECT_EQ(img.pixel(8, 6), white);   // gap between glyphs
    EXPECT_EQ(img.pixel(9, 6), red);     // second glyph
    EXPECT_EQ(img.pixel(15, 6), white);  // after the text
}

TEST(LimageTest, AntiAliasedPlotSpreadsByDistance) {
    Limage img = solid(6, 6, black);
    AntiAliasPainter painter(img, white);
    painter.plot(2.0, 2.0);
    EXPECT_EQ(img.pixel(2, 2), white);  // distance 0
    EXPECT_EQ(img.pixel(3, 2), black);  // distance 1: nothing
    Limage half = solid(6, 6, black);
    AntiAliasPainter(half, white).plot(2.5, 2.0);
    // At 2.5 the point lies half a pixel from both (2,2) and (3,2), so each gets half of white,
    // 127.
    EXPECT_EQ(half.pixel(2, 2), Colours::make(127, 127, 127));
    EXPECT_EQ(half.pixel(3, 2), Colours::make(127, 127, 127));

    Limage disc = solid(20, 20, black);
    // A filled circle of radius 5 at (10,10) reaches y 15, so y 17 stays black.
    AntiAliasPainter(disc, white).circle(10, 10, 5, true);
    EXPECT_EQ(disc.pixel(10, 10), white);
    EXPECT_EQ(disc.pixel(10, 17), black);
    Limage line = solid(20, 5, black);
    // Both ends are drawn fully; x 15 lies past the end at 11.
    AntiAliasPainter(line, white).line(1, 2, 11, 2);
    EXPECT_EQ(line.pixel(1, 2), white);
    EXPECT_EQ(line.pixel(11, 2), white);
    EXPECT_EQ(line.pixel(15, 2), black);
}

namespace {

// Records each clip rect and offset that copyToWindow passes on, over a client area of 100×50.
class RecordingSurface final : public WindowSurface {
public:
    void copyFromImage(const Limage&, const Rect& clip, int dx, int dy) override {
        calls.push_back(clip);
        lastDx = dx;
        lastDy = dy;
    }
    int clientWidth() const override { return 100; }
    int clientHeight() const override { return 50; }
    std::vector<Rect> calls;
    int lastDx = 0, lastDy = 0;
};

}  // namespace

TEST(LimageTest, CopyToWindowClipsToRectangleWindowAndImage) {
    RecordingSurface surface;
    const Limage img = solid(30, 30, red);
    // An empty rect makes no call.
    Limage::copyToWindow(img, surface, Rect::empty(), 0, 0);
    EXPECT_TRUE(surface.calls.empty());
    Limage::copyToWindow(img, surface, {5, 5, 200, 200}, 10, 0);
    ASSERT_EQ(surface.calls.size(), 1u);
    // Rect, window and the image placed at dx 10 are intersected in window coordinates: x from
    // max(5,10) = 10 to min(200,99,39) = 39, y from 5 to min(200,49,29) = 29.
    EXPECT_EQ(surface.calls[0], (Rect{10, 5, 39, 29}));
    EXPECT_EQ(surface.lastDx, 10);
    Limage::copyToWindow(img, surface, {0, 40, 99, 49}, 0, 0);
    // Rows 40..49 lie below the image's rows 0..29, so no call is made.
    EXPECT_EQ(surface.calls.size(), 1u);  // below the image: nothing
}

TEST(LimageTest, TextRunsAreKeptWhileTheirPixelsStay) {
    FakeText fonts;
    Limage img;
    // The true argument makes the image keep text-run records.
    img.create(60, 30, true);
    img.fill(white);
    img.drawText(fonts, 4, 2, "ab", FontSpec{11, false}, blue);
    ASSERT_EQ(img.textRuns().size(), 1u);
    EXPECT_TRUE(img.runIntact(img.textRuns()[0]));
    // The run's box spans x 4..15 and y 2..14.
    EXPECT_EQ(img.textRuns()[0].box, (Rect{4, 2, 15, 14}));
    // A pixel drawn over the text leaves the record but no longer matches.
    img.setPixel(5, 8, red);
    // runIntact compares the run's pixels with how it was drawn, so the red dot breaks the match
    // while the record stays.
    EXPECT_FALSE(img.runIntact(img.textRuns()[0]));
    // A rectangle over the whole line forgets it; so does a fill.
    img.drawText(fonts, 30, 2, "c", FontSpec{11, false}, blue);
    img.fillRect({0, 0, 20, 20}, white);
    // The fillRect covers the whole first run, so only the "c" run at x 30 remains.
    EXPECT_EQ(img.textRuns().size(), 1u);
    img.fill(white);
    EXPECT_TRUE(img.textRuns().empty());
    // Images that carry no text records (plain pixel buffers) keep none.
    Limage plain;
    plain.create(20, 20);
    plain.drawText(fonts, 0, 0, "x", FontSpec{11, false}, blue);
    // Without the flag, drawText keeps no record.
    EXPECT_TRUE(plain.textRuns().empty());
}

TEST(LimageTest, EnlargingDrawsIntactTextAgainAtTheLargerSize) {
    FakeText fonts;
    Limage img;
    img.create(40, 20, true);
    img.fill(white);
    img.drawText(fonts, 2, 1, "a", FontSpec{11, false}, blue);  // rows 3..13 covered
    img.drawText(fonts, 20, 1, "b", FontSpec{11, false}, blue);
    img.setPixel(21, 7, red);  // "b" is drawn over
    Limage big;
    big.create(80, 40);
    // Scale 2 into the 80×40 image: intact runs are drawn again at the larger size, everything
    // else is enlarged block by block.
    Limage::enlarge(img, img.bounds(), 0, 0, 2, big);
    // At twice the size the fake glyph starts on row 2 of its line box
    // (y 2 + 2 = 4), where plain enlargement would still show row 1's white.
    EXPECT_EQ(big.pixel(5, 4), blue);
    EXPECT_EQ(big.pixel(5, 2 * 3), blue);
    // Its glyph is 5 pixels wide at any size: the enlarged 10 would reach x 13.
    EXPECT_EQ(big.pixel(2 * 2 + 6, 10), white);
    // "b" was painted over, so it is shown as enlarged pixels, red dot included.
    EXPECT_EQ(big.pixel(42, 14), red);
    EXPECT_EQ(big.pixel(43, 15), red);
    EXPECT_EQ(big.pixel(40 + 9, 20), blue);
    // Outside the text the enlargement is block for block.
    EXPECT_EQ(big.pixel(78, 38), white);
    // Only the asked-for area changes.
    Limage part;
    part.create(80, 40);
    part.fill(black);
    // Source x 0..9 maps to 0..19 in part, so (19,39) turns white and (20,0) stays black.
    Limage::enlarge(img, {0, 0, 9, 19}, 0, 0, 2, part);
    EXPECT_EQ(part.pixel(19, 39), white);
    EXPECT_EQ(part.pixel(20, 0), black);
}

TEST(LimageTest, BlitsCarryTheTextOfTheirSource) {
    FakeText fonts;
    Limage panel;
    panel.create(30, 20, true);
    panel.fill(white);
    panel.drawText(fonts, 3, 3, "k", FontSpec{11, false}, blue);
    Limage screen;
    screen.create(100, 60, true);
    screen.fill(black);
    screen.blit(panel, 50, 20);
    ASSERT_EQ(screen.textRuns().size(), 1u);
    // The run moves with the blit, x 3 + 50 = 53, and its box by the same offset.
    EXPECT_EQ(screen.textRuns()[0].x, 53);
    EXPECT_EQ(screen.textRuns()[0].box, panel.textRuns()[0].box.offset(50, 20));
    EXPECT_TRUE(screen.runIntact(screen.textRuns()[0]));
    // A blit that cuts the line leaves it as pixels.
    Limage cut;
    cut.create(100, 60, true);
    // At −5 the run starting at x 3 would begin at −2, off the image, so no record is kept.
    cut.blit(panel, -5, 0);
    EXPECT_TRUE(cut.textRuns().empty());
}

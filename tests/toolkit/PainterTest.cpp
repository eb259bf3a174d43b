/*
 * Checks Painter's stack of pushed rectangles. Each push moves the drawing origin to the
 * rectangle's corner and narrows the clip, which is reported in local coordinates; each pop
 * restores the previous state. Drawing through the painter lands in the Limage at the
 * origin-offset positions. The image's own clip returns when the painter is destroyed, and pixels
 * never drawn read 0 in a fresh image.
 */
#include <gtest/gtest.h>

#include "toolkit/FakeText.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Painter.h"

namespace {

constexpr int red = Colours::make(255, 0, 0);
constexpr int blue = Colours::make(0, 0, 255);

}  // namespace

TEST(PainterTest, PushMovesOriginAndClipsToTheRectangle) {
    Limage img;
    img.create(40, 30);
    {
        Painter p(img, nullptr);
        p.push({10, 5, 19, 14});
        // The clip is local: the pushed 10 × 10 area runs 0..9 both ways.
        EXPECT_EQ(p.clip(), (Rect{0, 0, 9, 9}));
        // Larger than the pushed rectangle: only its 10 × 10 is filled.
        p.fillRect({-5, -5, 50, 50}, red);
        p.pop();
        EXPECT_EQ(p.depth(), 0);
        EXPECT_EQ(p.clip(), img.bounds());
    }
    EXPECT_EQ(img.pixel(10, 5), red);
    EXPECT_EQ(img.pixel(19, 14), red);
    EXPECT_EQ(img.pixel(9, 5), 0);
    EXPECT_EQ(img.pixel(20, 14), 0);
    EXPECT_EQ(img.pixel(10, 15), 0);
}

TEST(PainterTest, NestedPushesAddOffsetsAndIntersectClips) {
    Limage img;
    img.create(60, 60);
    img.setClip({0, 0, 29, 59});
    {
        Painter p(img, nullptr);
        p.push({10, 10, 49, 49});
        // Offsets add: 10+15 = 25 and 10+5 = 15. The image clip at x 29 leaves local x 0..4, and y
        // runs to 34-15 = 19.
        p.push({15, 5, 34, 24});  // at 25, 15 .. 44, 34 in the image, clipped at x 29
        EXPECT_EQ(p.originX(), 25);
        EXPECT_EQ(p.originY(), 15);
        EXPECT_EQ(p.clip(), (Rect{0, 0, 4, 19}));
        p.line(0, 0, 30, 0, blue);
        p.pop();
        // After one pop the origin is back at 10, 10.
        p.pixel(0, 0, red);
        p.pop();
    }
    // The image's own clip comes back when the painter ends.
    EXPECT_EQ(img.clip(), (Rect{0, 0, 29, 59}));
    EXPECT_EQ(img.pixel(25, 15), blue);
    EXPECT_EQ(img.pixel(29, 15), blue);
    EXPECT_EQ(img.pixel(30, 15), 0);
    EXPECT_EQ(img.pixel(10, 10), red);
}

TEST(PainterTest, TextAndShapesUseLocalCoordinates) {
    Limage img;
    img.create(80, 40);
    FakeText fonts;
    Painter p(img, &fonts);
    p.push({20, 10, 79, 39});
    // Six pixels per character give a width of 12 for "ab".
    const int w = p.text(2, 0, "ab", FontSpec{11, false}, red);
    EXPECT_EQ(w, 12);
    // FakeText covers rows 2.. of the line box and 5 of every 6 columns.
    EXPECT_EQ(img.pixel(22, 12), red);
    EXPECT_EQ(img.pixel(27, 12), 0);
    EXPECT_EQ(img.pixel(22, 11), 0);
    // Local rows 20..29 sit at image rows 30..39, and the two corners take the two end colours.
    p.gradient({0, 20, 9, 29}, red, blue, false);
    EXPECT_EQ(img.pixel(20, 30), red);
    EXPECT_EQ(img.pixel(29, 39), blue);
}

TEST(PainterTest, PopsBeyondThePushesAreHarmless) {
    Limage img;
    img.create(10, 10);
    Painter p(img, nullptr);
    // Pushes and pops both go beyond maxDepth; the extra pops must leave depth, origin and clip at
    // the image's base state.
    for (int i = 0; i < Painter::maxDepth + 3; ++i) p.push({1, 1, 8, 8});
    for (int i = 0; i < Painter::maxDepth + 5; ++i) p.pop();
    EXPECT_EQ(p.depth(), 0);
    EXPECT_EQ(p.originX(), 0);
    EXPECT_EQ(p.clip(), img.bounds());
}

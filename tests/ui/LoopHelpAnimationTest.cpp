/*
 * Tests the loop-help animation. Static functions map stopwatch seconds to a phase, and map the
 * phase to a frame number, pointer position and drag flag. Painting a LoopHelpAnimation at a set
 * phase shows the ruler's loop colour appearing and an all-black last phase.
 */
#include "ui/LoopHelpAnimation.h"

#include <gtest/gtest.h>

#include "toolkit/FakeText.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Painter.h"

TEST(LoopHelpAnimationTest, PhaseFramePointerAndWordFollowTheStopwatch) {
    struct Case {
        double seconds;
        double phase;
        int frame, x, y;
        bool drag;
    };
    // The phase starts at 1.0, grows by 1.4 per second and wraps by 10. For example, 7.5 s gives 1
    // + 10.5 = 11.5, shown as 1.5.
    const Case cases[] = {
        {0.0, 1.0, 1, 49, 288, false},  // the pointer rises from below
        {0.5, 1.7, 2, 49, 148, false},   {1.0, 2.4, 2, 49, 88, false},
        {2.5, 4.5, 5, 123, 88, true},                                     // dragging to the right
        {4.0, 6.6, 7, 271, 88, true},                                     // stays at 12 + 74 × 3.5
        {5.0, 8.0, 8, 271, 88, false},   {6.0, 9.4, 8, 271, 368, false},  // leaves downward
        {6.5, 10.1, 0, 271, 508, false},                                  // a black box
        {7.5, 1.5, 2, 49, 188, false},                                    // and again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const double phase = LoopHelpAnimation::phaseAt(c.seconds);
        EXPECT_NEAR(phase, c.phase, 1e-9);
        EXPECT_EQ(LoopHelpAnimation::frameAt(phase), c.frame);
        EXPECT_EQ(LoopHelpAnimation::pointerX(phase), c.x);
        // Y is checked within one pixel because it comes from a fractional phase.
        EXPECT_NEAR(LoopHelpAnimation::pointerY(phase), c.y, 1);
        EXPECT_EQ(LoopHelpAnimation::showsDrag(phase), c.drag);
    }
}

TEST(LoopHelpAnimationTest, TheLoopMarksGrowWithTheDragAndTheLastPhaseIsBlack) {
    FakeText fonts;
    LoopHelpAnimation picture(0, 0);
    const auto paintAt = [&](double phase) {
        picture.setPhase(phase);
        Limage img;
        img.create(LoopHelpAnimation::frameWidth, LoopHelpAnimation::frameHeight, true);
        Painter p(img, &fonts);
        picture.paint(p);
        return img;
    };
    // The ruler's loop colour under bar 5 (x ≈ 200) appears only once the pointer got there.
    const int rulerY = 91, barFive = 4 * (LoopHelpAnimation::frameWidth / 8) + 20;
    const int before = paintAt(2.0).pixel(barFive, rulerY);
    const int after = paintAt(6.0).pixel(barFive, rulerY);
    EXPECT_NE(before, after);
    // At phase 10.5 the whole frame is black, so any pixel shows it.
    EXPECT_EQ(paintAt(10.5).pixel(100, 50), Colours::make(0, 0, 0));
}

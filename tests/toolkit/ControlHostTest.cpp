/*
 * Drives a ControlHost with Probe controls that log every event they receive, each in the
 * control's own coordinates. The tests cover hit testing, pointer capture, hover, double-click
 * timing, keyboard focus, dirty-rectangle painting and clean-up when a control is destroyed. A
 * ManualClock stands in for time, so the double-click windows are exact. The fixture's two probes
 * overlap, and b, added second, lies on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/Colours.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

namespace {

/// A control that records what reaches it and paints its colour.
class Probe : public Control {
public:
    // The value takesPress is what pointerDown returns, and the host captures the pointer only
    // when the control accepts the press. The value focusable decides whether presses and tab can
    // give the control keyboard focus.
    Probe(const Rect& r, int colour, bool takesPress = true, bool focusable = false)
        : Control(r), colour_(colour), takesPress_(takesPress), focusable_(focusable) {}
    void paint(Painter& p) const override { p.fill(colour_); }
    bool pointerDown(const PointerEvent& e) override {
        log.push_back("down " + std::to_string(e.x) + "," + std::to_string(e.y) + (e.doubleClick ? " double" : ""));
        return takesPress_;
    }
    void pointerMove(const PointerEvent& e) override {
        log.push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    void pointerUp(const PointerEvent& e) override {
        log.push_back("up " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    void hoverChanged(bool on) override { log.push_back(on ? "enter" : "leave"); }
    bool keyDown(const KeyEvent& e) override {
        log.push_back("key " + std::to_string(e.keyCode));
        // Declining tab leaves it for the host, whose tab handling moves focus between controls.
        // Every other key is consumed.
        return e.keyCode != KeyCode::tab;
    }
    bool focusable() const override { return focusable_; }
    CursorShape cursor() const override { return CursorShape::Hand; }
    std::vector<std::string> log;
    // Public, so a test can change what the next repaint draws.
    int colour_;

private:
    bool takesPress_;
    bool focusable_;
};

constexpr int red = Colours::make(255, 0, 0);
constexpr int green = Colours::make(0, 255, 0);
constexpr int grey = Colours::make(50, 50, 50);

class ControlHostTest : public ::testing::Test {
protected:
    // Time starts at 1000 ms and moves only through advance, so the double-click gaps are exact.
    ManualClock clock{1000};
    ControlHost host{clock};
    // Rectangles include their right and bottom edges. The control a covers x and y from 10
    // through 29.
    Probe a{{10, 10, 29, 29}, red};
    Probe b{{20, 20, 49, 49}, green};  // on top of a where they overlap
};

}  // namespace

TEST_F(ControlHostTest, HitTestFindsTheTopmostVisibleEnabledControl) {
    host.add(a);
    host.add(b);
    struct Case {
        int x, y;
        Control* expected;
    };
    // The cases check both inclusive edges, (10,10) and (49,49). Points just outside, (9,10) and
    // (50,50), find nothing.
    const Case cases[] = {{10, 10, &a}, {29, 19, &a}, {25, 25, &b}, {49, 49, &b}, {50, 50, nullptr}, {9, 10, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(host.hitTest(c.x, c.y), c.expected);
    }
    // Hiding the top control exposes the one below it. Disabling that one leaves no target at all.
    b.setVisible(false);
    EXPECT_EQ(host.hitTest(25, 25), &a);
    a.setEnabled(false);
    EXPECT_EQ(host.hitTest(25, 25), nullptr);
}

TEST_F(ControlHostTest, PressCapturesThePointerUntilItsRelease) {
    host.add(a);
    host.add(b);
    // The press at (12,14) reaches a as (2,4), because a's corner is at (10,10).
    EXPECT_TRUE(host.pointerDown(12, 14, MouseButton::Left, {}));
    EXPECT_EQ(host.captured(), &a);
    // Moves outside and over another control still go to the captured one, in its coordinates.
    host.pointerMove(40, 40, {true, false, false, true});
    // Releasing a different button neither reaches the control nor ends the capture.
    EXPECT_FALSE(host.pointerUp(40, 40, MouseButton::Right, {}));  // another button does not end it
    EXPECT_TRUE(host.pointerUp(60, 5, MouseButton::Left, {}));
    EXPECT_EQ(host.captured(), nullptr);
    // The press first makes a hovered, hence "enter". While captured, the move and release still
    // go to a at (40−10, 40−10) and (60−10, 5−10). After release the pointer is outside a, so a
    // gets "leave".
    EXPECT_EQ(a.log, (std::vector<std::string>{"enter", "down 2,4", "move 30,30", "up 50,-5", "leave"}));
    EXPECT_TRUE(b.log.empty());
}

TEST_F(ControlHostTest, APressAControlDeclinesIsNotCaptured) {
    Probe passive{{0, 0, 5, 5}, red, false};
    host.add(passive);
    // The probe declines the press, so nothing is captured and the later release is reported as
    // unhandled.
    EXPECT_FALSE(host.pointerDown(1, 1, MouseButton::Left, {}));
    EXPECT_EQ(host.captured(), nullptr);
    EXPECT_FALSE(host.pointerUp(1, 1, MouseButton::Left, {}));
}

// Hover goes to the topmost control under the pointer, and the host cursor comes from it. With
// nothing hovered the cursor reverts to Arrow. Moving from a to b sends a its "leave" before the
// pointer leaves the window.
TEST_F(ControlHostTest, HoverFollowsThePointer) {
    host.add(a);
    host.add(b);
    host.pointerMove(12, 12, {});
    EXPECT_EQ(host.hovered(), &a);
    EXPECT_TRUE(a.hovered());
    EXPECT_EQ(host.cursor(), CursorShape::Hand);
    host.pointerMove(45, 45, {});
    EXPECT_EQ(host.hovered(), &b);
    host.pointerLeft();
    EXPECT_EQ(host.hovered(), nullptr);
    EXPECT_EQ(host.cursor(), CursorShape::Arrow);
    EXPECT_EQ(a.log, (std::vector<std::string>{"enter", "move 2,2", "leave"}));
}

// A second press counts as double only within 500 ms inclusive, only within 4 pixels, and only
// with the same button as the first press.
TEST_F(ControlHostTest, DoubleClickNeedsTheSecondPressWithinHalfASecondNearby) {
    host.add(a);
    struct Case {
        const char* name;
        std::uint32_t gapMs;
        int dx;
        MouseButton second;
        bool isDouble;
    };
    const Case cases[] = {
        {"quick", 200, 0, MouseButton::Left, true},       {"at the limit", 500, 0, MouseButton::Left, true},
        {"too slow", 501, 0, MouseButton::Left, false},   {"moved", 100, 5, MouseButton::Left, false},
        {"within slop", 100, 4, MouseButton::Left, true}, {"other button", 100, 0, MouseButton::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 10 s gap keeps the previous case's press from pairing with this one.
        clock.advance(10000);  // forget earlier presses
        host.pointerDown(15, 15, MouseButton::Left, {});
        host.pointerUp(15, 15, MouseButton::Left, {});
        EXPECT_FALSE(host.lastPressWasDouble());
        clock.advance(c.gapMs);
        host.pointerDown(15 + c.dx, 15, c.second, {});
        host.pointerUp(15 + c.dx, 15, c.second, {});
        EXPECT_EQ(host.lastPressWasDouble(), c.isDouble);
        // The entry before the last is the down entry, because an "up" always follows it.
        EXPECT_EQ(a.log[a.log.size() - 2].find("double") != std::string::npos, c.isDouble);
    }
    // A third quick press starts a new pair.
    clock.advance(10000);
    host.pointerDown(15, 15, MouseButton::Left, {});
    clock.advance(100);
    host.pointerDown(15, 15, MouseButton::Left, {});
    EXPECT_TRUE(host.lastPressWasDouble());
    clock.advance(100);
    // After a double, the next quick press starts a fresh pair instead of counting again.
    host.pointerDown(15, 15, MouseButton::Left, {});
    EXPECT_FALSE(host.lastPressWasDouble());
}

TEST_F(ControlHostTest, KeysGoToTheFocusAndTabMovesIt) {
    Probe f1{{0, 60, 9, 69}, red, true, true};
    Probe f2{{20, 60, 29, 69}, red, true, true};
    host.add(f1);
    host.add(a);  // not focusable
    host.add(f2);
    // With nothing focused, the key is not handled.
    EXPECT_FALSE(host.keyDown('A', {}));
    host.pointerDown(22, 62, MouseButton::Left, {});
    host.pointerUp(22, 62, MouseButton::Left, {});
    EXPECT_EQ(host.focus(), &f2);
    EXPECT_TRUE(host.keyDown('A', {}));
    EXPECT_EQ(f2.log.back(), "key 65");
    // Tab skips the unfocusable a and wraps from f2 to f1, the only other focusable control.
    EXPECT_TRUE(host.keyDown(KeyCode::tab, {}));
    EXPECT_EQ(host.focus(), &f1);
    EXPECT_TRUE(host.keyDown(KeyCode::tab, {false, true, false, false}));
    EXPECT_EQ(host.focus(), &f2);
    // A hidden control gives the focus up.
    f2.setVisible(false);
    // Hiding the focused control clears the host's focus.
    EXPECT_EQ(host.focus(), nullptr);
}

TEST_F(ControlHostTest, PresentRepaintsOnlyDirtyRectanglesOnTheBackground) {
    Limage img;
    img.create(60, 60);
    img.fill(Colours::make(1, 2, 3));
    host.paintBackground = [](Painter& p) { p.fill(grey); };
    host.add(a);
    host.add(b);
    // The first present paints the union of both controls' dirty rectangles, {10,10,49,49}. Inside
    // the union, uncovered pixels such as (15,40) get the background. Pixels outside the union
    // keep the image's earlier fill.
    EXPECT_EQ(host.present(img, nullptr, nullptr), (Rect{10, 10, 49, 49}));
    EXPECT_EQ(img.pixel(15, 15), red);
    EXPECT_EQ(img.pixel(25, 25), green);
    EXPECT_EQ(img.pixel(15, 40), grey);  // background inside the dirty union
    EXPECT_EQ(img.pixel(5, 5), Colours::make(1, 2, 3));
    EXPECT_FALSE(host.dirty());
    // With nothing dirty, present paints nothing and returns an empty rectangle.
    EXPECT_TRUE(host.present(img, nullptr, nullptr).isEmpty());

    // A change repaints just the control's rectangle; a hidden control leaves background behind.
    b.colour_ = red;
    // Invalidate takes control-local coordinates. b's {0,0,4,4} becomes host rectangle
    // {20,20,24,24}.
    b.invalidate({0, 0, 4, 4});
    EXPECT_EQ(host.dirtyBounds(), (Rect{20, 20, 24, 24}));
    host.present(img, nullptr, nullptr);
    EXPECT_EQ(img.pixel(22, 22), red);
    // The pixel (30,30) lies outside the dirty rectangle, so it keeps the old green although b's
    // colour has changed.
    EXPECT_EQ(img.pixel(30, 30), green);
    b.setVisible(false);
    host.present(img, nullptr, nullptr);
    EXPECT_EQ(img.pixel(30, 30), grey);
    EXPECT_EQ(img.pixel(45, 45), grey);
    // Hiding b dirties its whole area. The background is repainted there, and a is repainted on
    // top where it lies under b's old place.
    EXPECT_EQ(img.pixel(25, 25), red);  // a, under where b was
    EXPECT_EQ(img.pixel(15, 15), red);
}

TEST_F(ControlHostTest, ManyDirtyRectanglesMergeIntoTheirUnion) {
    // The host stores at most maxDirty rectangles, so the extra ones collapse into one bounding
    // box. The last rectangle, at i = maxDirty + 2, sets its right edge at (maxDirty + 2) * 10 +
    // 5.
    for (int i = 0; i < ControlHost::maxDirty + 3; ++i) host.invalidate({i * 10, 0, i * 10 + 5, 5});
    EXPECT_EQ(host.dirtyBounds(), (Rect{0, 0, (ControlHost::maxDirty + 2) * 10 + 5, 5}));
    // An empty rectangle adds nothing, but it also does not clear the existing dirt.
    host.invalidate(Rect::empty());
    EXPECT_TRUE(host.dirty());
}

TEST_F(ControlHostTest, AControlLeavingTheHostDropsCaptureAndFocus) {
    {
        // The temporary control is destroyed at the end of this block while it holds both the
        // capture and the focus.
        Probe temp{{0, 0, 9, 9}, red, true, true};
        host.add(temp);
        host.pointerDown(1, 1, MouseButton::Left, {});
        EXPECT_EQ(host.captured(), &temp);
        EXPECT_EQ(host.focus(), &temp);
    }
    // Destruction removes the control from the host and clears both pointers. Later events find no
    // target, and the release is unhandled.
    EXPECT_EQ(host.captured(), nullptr);
    EXPECT_EQ(host.focus(), nullptr);
    EXPECT_TRUE(host.controls().empty());
    host.pointerMove(1, 1, {});
    EXPECT_FALSE(host.pointerUp(1, 1, MouseButton::Left, {}));
}

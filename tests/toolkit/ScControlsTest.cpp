/*
 * Exercises ScControls, which adds faders, toggles, radios, push buttons and switches to a
 * ControlHost, each bound to a caller's variable. Input goes through the host. A widget writes its
 * variable and reports it by address through onChange, while push buttons call onPush instead.
 * Painting into a Limage with FakeText and the dark theme lets tests read lamp, knob and caption
 * pixels.
 */
#include "ui/toolkit/ScControls.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/FakeText.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

namespace {

// Each test gets a fresh host, widget set and 400 × 300 image. changes logs each address passed to
// onChange, and pushes counts onPush calls.
struct Widgets : ::testing::Test {
    ManualClock clock;
    ControlHost host{clock};
    Theme theme = Theme::dark();
    ScControls set{host, theme};
    FakeText fonts;
    Limage img;
    std::vector<const void*> changes;
    int pushes = 0;

    void SetUp() override {
        img.create(400, 300);
        // The background is painted in the theme's background colour, so unlit pixels differ from
        // buttonLit.
        host.paintBackground = [this](Painter& p) { p.fill(theme.background); };
        set.onChange = [this](const void* v) { changes.push_back(v); };
        set.onPush = [this](ScButton&) { ++pushes; };
    }
    void press(int x, int y) { host.pointerDown(x, y, MouseButton::Left, {}); }
    void drag(int x, int y) { host.pointerMove(x, y, {false, false, false, true}); }
    void release(int x, int y) { host.pointerUp(x, y, MouseButton::Left, {}); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    void paint() { host.present(img, &fonts, nullptr); }
};

}  // namespace

TEST_F(Widgets, FaderGeometryFollowsOrientationAndLength) {
    double v = 0.5;
    // A positive length makes a vertical fader 40 wide and length+51 high; a negative one makes a
    // horizontal fader |length|+36 wide and 17 high.
    ScFader& up = set.addFader(10, 20, 100, "Vol", &v, 10);
    ScFader& across = set.addFader(100, 20, -80, "Pan", &v, 4);
    EXPECT_EQ(up.rect(), (Rect{10, 20, 49, 20 + 151 - 1}));
    // The vertical track starts 15+18 below the top and ends 18 above the bottom; the horizontal
    // track runs from left+18 to 18 before the right edge.
    EXPECT_EQ(up.trackStart(), 20 + 15 + 18);
    EXPECT_EQ(up.trackEnd(), 20 + 151 - 18);
    EXPECT_EQ(across.rect(), (Rect{100, 20, 100 + 116 - 1, 36}));
    EXPECT_EQ(across.trackStart(), 118);
    EXPECT_EQ(across.trackEnd(), 100 + 116 - 18);
}

TEST_F(Widgets, FaderPressJumpsOnlyFarFromTheKnobAndDragsWithinZeroToOne) {
    struct Case {
        const char* name;
        bool vertical;
        int pressOffset;  // from the knob, along the axis (down or right)
        double afterPress;
        int dragBy;  // then dragged this far
        double afterDrag;
    };
    // Track of 100 pixels; value 0.5 puts the knob mid-track.
    const Case cases[] = {
        {"vertical, 17 away: no jump", true, 17, 0.5, -20, 0.7},
        {"vertical, 18 away: jumps", true, 18, 0.32, 10, 0.22},
        {"vertical, dragged past the top", true, 0, 0.5, -400, 1.0},
        {"vertical, dragged past the bottom", true, 0, 0.5, 400, 0.0},
        {"horizontal, 17 away: no jump", false, -17, 0.5, 30, 0.8},
        {"horizontal, 18 away: jumps", false, -18, 0.32, -5, 0.27},
        {"horizontal, past the end", false, 0, 0.5, 300, 1.0},
    };
    // Presses within 17 pixels of the knob only grab it. At 18 the value jumps by the offset over
    // the 100-pixel track: 0.5-0.18 = 0.32. Up and right raise the value, so a vertical drag of
    // -20 gives 0.7 and a horizontal drag of +30 gives 0.8. Drags past an end stop at 0 or 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clear() removes the earlier widgets, so each case sees only its own fader.
        set.clear();
        double v = 0.5;
        ScFader& f = set.addFader(20, 10, c.vertical ? 100 : -100, "", &v, 4);
        const int k = f.knobPosition();
        // x 40 and y 18 are the middles of the vertical and the horizontal fader across their
        // axis.
        const int x = c.vertical ? 40 : k + c.pressOffset;
        const int y = c.vertical ? k + c.pressOffset : 18;
        press(x, y);
        EXPECT_NEAR(v, c.afterPress, 1e-9);
        drag(c.vertical ? x : x + c.dragBy, c.vertical ? y + c.dragBy : y);
        release(c.vertical ? x : x + c.dragBy, c.vertical ? y + c.dragBy : y);
        EXPECT_NEAR(v, c.afterDrag, 1e-9);
    }
}

TEST_F(Widgets, FaderReportsChangesAndIgnoresItsCaptionBand) {
    double v = 0.5;
    ScFader& f = set.addFader(20, 10, 100, "Vol", &v, 4);
    // The top of the vertical fader holds its caption; a press there is not captured and leaves
    // the value alone.
    press(40, 12);  // caption band
    EXPECT_EQ(host.captured(), nullptr);
    EXPECT_EQ(v, 0.5);
    // The end of the track stands for 0.
    press(40, f.trackEnd());
    EXPECT_EQ(v, 0.0);
    release(40, f.trackEnd());
    // Press and release together log one change, by the variable's address.
    EXPECT_EQ(changes, (std::vector<const void*>{&v}));
}

TEST_F(Widgets, FaderWheelMovesOnlyWhenAStepIsSet) {
    double v = 0.5;
    ScFader& f = set.addFader(20, 10, 100, "", &v, 4);
    // Without a wheelStep the host reports the wheel unused. With 0.1, two notches add 0.2, and
    // -20 stops at 0.
    EXPECT_FALSE(host.wheel(40, 60, 1, {}));
    EXPECT_EQ(v, 0.5);
    f.wheelStep = 0.1;
    EXPECT_TRUE(host.wheel(40, 60, 2, {}));
    EXPECT_NEAR(v, 0.7, 1e-9);
    host.wheel(40, 60, -20, {});
    EXPECT_EQ(v, 0.0);
}

TEST_F(Widgets, FaderKnobIsDrawnWhereTheValuePutsIt) {
    double v = 1.0;
    ScFader& f = set.addFader(20, 10, 100, "", &v, 4);
    paint();
    // The fader is 40 wide, so left+20 is its centre column; at value 1 the knob sits on
    // trackStart.
    const int cx = f.rect().left + 20;
    EXPECT_EQ(img.pixel(cx, f.trackStart()), theme.buttonLit);  // the knob's centre line
    EXPECT_NE(img.pixel(cx, f.trackEnd()), theme.buttonLit);
    press(cx, f.trackEnd());
    release(cx, f.trackEnd());
    paint();
    EXPECT_EQ(img.pixel(cx, f.trackEnd()), theme.buttonLit);
    EXPECT_NE(img.pixel(cx, f.trackStart()), theme.buttonLit);
}

TEST_F(Widgets, ToggleFlipsItsFlagAndLightsItsLamp) {
    bool flag = false;
    ScButton& b = set.addToggle(10, 10, 27, 22, "", &flag);
    // The lamp point is the centre of the 27 × 22 toggle.
    const int lampX = b.rect().left + 13, lampY = b.rect().top + 11;
    paint();
    EXPECT_NE(img.pixel(lampX, lampY), theme.buttonLit);
    click(lampX, lampY);
    EXPECT_TRUE(flag);
    paint();
    EXPECT_EQ(img.pixel(lampX, lampY), theme.buttonLit);
    click(lampX, lampY);
    EXPECT_FALSE(flag);
    EXPECT_EQ(changes, (std::vector<const void*>{&flag, &flag}));
    // Inverted: lit while the flag is off.
    ScButton& inv = set.addToggle(50, 10, 27, 22, "", &flag, true);
    EXPECT_TRUE(inv.lit());
}

TEST_F(Widgets, RadiosOfOneIntegerLightOneAtATime) {
    int choice = 0;
    ScButton& a = set.addRadio(10, 10, 27, 22, "", &choice, 0);
    ScButton& b = set.addRadio(10, 40, 27, 22, "", &choice, 1);
    paint();
    auto lampOf = [&](const ScButton& r) { return img.pixel(r.rect().left + 13, r.rect().top + 11); };
    EXPECT_EQ(lampOf(a), theme.buttonLit);
    EXPECT_NE(lampOf(b), theme.buttonLit);
    // (20, 50) lies inside the second radio, so clicking there writes 1 into choice.
    click(20, 50);
    EXPECT_EQ(choice, 1);
    paint();
    EXPECT_NE(lampOf(a), theme.buttonLit);
    EXPECT_EQ(lampOf(b), theme.buttonLit);
    click(20, 50);  // the lit one again changes nothing
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Widgets, PushButtonActsOnReleaseOverItOrByKey) {
    ScButton& b = set.addButton(10, 10, 104, 22, "OK");
    // Pressing marks the button and pressedRect; releasing outside clears both without calling
    // onPush.
    press(20, 20);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(set.pressedRect(), b.rect());
    release(300, 200);  // released elsewhere: nothing
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(set.pressedRect(), Rect::none());
    EXPECT_EQ(pushes, 0);
    click(20, 20);
    EXPECT_EQ(pushes, 1);
    // The press gave it the focus; Space clicks it, Enter is left to the window.
    EXPECT_TRUE(host.keyDown(KeyCode::space, {}));
    EXPECT_EQ(pushes, 2);
    EXPECT_FALSE(host.keyDown(KeyCode::enter, {}));
    // Push buttons report through onPush only, never through onChange.
    EXPECT_TRUE(changes.empty());
}

TEST_F(Widgets, PushButtonDrawsItsCaptionCentred) {
    ScButton& b = set.addButton(10, 10, 104, 22, "OK");
    paint();
    // FakeText: two 5-pixel blocks, 12 wide in all, centred on the face.
    const int left = b.rect().left + (104 - 12) / 2;
    // (22-14)/2 puts the line box 4 below the top. top+5 is a filled row of the letters, left+6
    // starts the second letter and left-1 lies outside them.
    const int top = b.rect().top + (22 - 14) / 2;
    EXPECT_EQ(img.pixel(left, top + 5), theme.buttonText);
    EXPECT_EQ(img.pixel(left + 6, top + 5), theme.buttonText);
    EXPECT_NE(img.pixel(left - 1, top + 5), theme.buttonText);
}

TEST_F(Widgets, SwitchFlipsAndShowsItsImages) {
    Limage on, off;
    on.create(20, 10);
    on.fill(Colours::make(0, 200, 0));
    off.create(20, 10);
    off.fill(Colours::make(200, 0, 0));
    bool flag = false;
    // The switch draws the off image while the flag is false and the on image once a click sets
    // it.
    set.addSwitch({30, 30, 49, 39}, &flag, &on, &off);
    paint();
    EXPECT_EQ(img.pixel(35, 35), Colours::make(200, 0, 0));
    click(35, 35);
    EXPECT_TRUE(flag);
    paint();
    EXPECT_EQ(img.pixel(35, 35), Colours::make(0, 200, 0));
}

TEST_F(Widgets, RefreshRepaintsOnlyTheWidgetsOfAVariable) {
    bool a = false, b = false;
    ScButton& first = set.addToggle(10, 10, 27, 22, "", &a);
    set.addToggle(10, 40, 27, 22, "", &b);
    paint();
    a = true;  // changed by code
    // refresh takes the variable's address and marks only its widgets dirty. The test expects the
    // paint before it to leave nothing dirty, so the bounds equal the first toggle's rect.
    set.refresh(&a);
    EXPECT_EQ(host.dirtyBounds(), first.rect());
}

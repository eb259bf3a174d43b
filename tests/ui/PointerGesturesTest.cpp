/*
 * Tests how PointerGestures turns a press into a PressOutcome, and how it tracks hover, on a page
 * of two 48-tick chords with an arrangement point at tick 48. The fixture's press() first calls
 * trackHover at the same point, as a pointer move would, then fills PressInput and calls
 * PointerGestures::press. Both calls read and update one DisplayState that lasts across presses,
 * and double clicks, the selection anchor and open panels all depend on it. Geometry is rebuilt on
 * every press, so changing slots takes effect on the next one.
 */
#include "ui/PointerGestures.h"

#include <gtest/gtest.h>

#include "model/GrPage.h"

namespace {

struct Gestures : testing::Test {
    Gestures() {
        page.addChord(GrChord(0, 0, 0, GrChord::noBass, false, 48));
        page.addChord(GrChord(7, 0, 0, GrChord::noBass, false, 48));
        // The point sits on the boundary between the two chords.
        page.addPoint(48);
    }
    // Defaults to button 1 (left), no modifier, and a clock of 10000 ms.
    PressOutcome press(int x, int y, int button = 1, int modifier = 0, std::uint32_t now = 10000) {
        const PageGeometry g(layout, page, false, slots);
        // Hover is recorded first with the same geometry, in the order a real pointer delivers
        // events, so state already reflects the pointer's place when press runs.
        PointerGestures::trackHover(state, layout, g, x, y, in.menuVisible);
        in.x = x;
        in.y = y;
        in.button = button;
        in.modifier = modifier;
        in.nowMs = now;
        // The slot count reaches press as well as the geometry, so the limit on adding slots can
        // be checked.
        in.slotCount = slots;
        return PointerGestures::press(state, layout, g, in);
    }
    PageGeometry geometry() const { return PageGeometry(layout, page, false, slots); }

    MainLayout layout;
    GrPage page;
    DisplayState state;
    PressInput in;
    int slots = 2;
};

}  // namespace

TEST_F(Gestures, IntentsByPlace) {
    const PageGeometry g = geometry();
    const Rect chord0 = g.chordBoxes()[0];
    const Rect ghost = g.ghostBox();
    const int pointX = g.pointX()[0];
    struct Case {
        const char* name;
        int x, y, button, modifier, clipboard;
        PressIntent intent;
        int index;
    };
    // Each case gives a place, a button (1 left, 2 right), a modifier, a clipboard count, and the
    // expected intent and index, with -1 where the intent has no target. The index is a chord,
    // slot or menu number, a tick (96 for the point row), or a bar: tick 150 / 48 gives bar 3 on
    // the ruler. Within a chord box, y 240 only selects, while y 300 in the lower strip plays from
    // that beat.
    const Case cases[] = {
        {"menu title", layout.menuTitles[2].left + 1, 30, 1, 0, 0, PressIntent::OpenMenu, 2},
        {"close glyph", layout.closeGlyph.left, 29, 1, 0, 0, PressIntent::Quit, -1},
        {"minimize glyph", layout.minimizeGlyph.right, 29, 1, 0, 0, PressIntent::Minimize, -1},
        {"title strip", 500, 10, 1, 0, 0, PressIntent::WindowDrag, -1},
        {"chord top selects only", chord0.left + 10, 240, 1, 0, 0, PressIntent::None, -1},
        {"beat strip plays", chord0.left + 10, 300, 1, 0, 0, PressIntent::PlayFromBeat, 0},
        {"play button", layout.playX, layout.playY, 1, 0, 0, PressIntent::PlayButton, -1},
        {"style field", 100, 160, 1, 0, 0, PressIntent::OpenStyleSelector, -1},
        {"tempo field", 300, 160, 1, 0, 0, PressIntent::OpenTempoSelector, -1},
        {"key field", 600, 160, 1, 0, 0, PressIntent::OpenKeySelector, -1},
        {"tempo plus", layout.tempoPlus.left, layout.tempoPlus.top, 1, 0, 0, PressIntent::TempoPlus, -1},
        {"key minus", layout.keyMinus.left, layout.keyMinus.top, 1, 0, 0, PressIntent::KeyMinus, -1},
        {"ghost box adds", ghost.left + 5, 240, 1, 0, 0, PressIntent::AddChord, -1},
        {"alt click auditions", chord0.left + 10, 240, 1, 3, 0, PressIntent::AuditionChord, 0},
        {"diamond right", pointX, 205, 2, 0, 0, PressIntent::PointMenu, 0},
        {"empty row adds point", g.xOfTick(96), 205, 1, 0, 0, PressIntent::AddPoint, 96},
        {"empty row right", g.xOfTick(96), 205, 2, 0, 0, PressIntent::NewPointMenu, 96},
        {"session name", 100, 100, 1, 0, 0, PressIntent::OpenSession, -1},
        {"bars button", layout.barsButton.left + 2, 186, 1, 0, 0, PressIntent::ToggleBars, -1},
        {"chord right", chord0.left + 10, 240, 2, 0, 0, PressIntent::ChordMenu, 0},
        {"repeat field", layout.repeatField.left + 3, 85, 1, 0, 0, PressIntent::NextRepeatMode, -1},
        {"precount field", layout.precountField.left + 3, 85, 1, 0, 0, PressIntent::NextPrecountMode, -1},
        {"tuning button", layout.referenceToneButton.left + 3, 85, 1, 0, 0, PressIntent::ReferenceTones, -1},
        {"ruler left", g.xOfTick(150), 325, 1, 0, 0, PressIntent::LoopDrag, 3},
        {"ruler right", g.xOfTick(150), 325, 2, 0, 0, PressIntent::LoopMenu, 3},
        {"page area right", ghost.right + 20, 240, 2, 0, 0, PressIntent::PageMenu, -1},
        {"slot left", g.slots()[1].left + 2, 355, 1, 0, 0, PressIntent::SelectSlot, 1},
        {"slot right", g.slots()[0].left + 2, 355, 2, 0, 0, PressIntent::SlotMenu, 0},
        {"add slot", g.addBox().left + 2, 355, 1, 0, 0, PressIntent::AddSlot, -1},
        {"ghost right, empty clipboard", ghost.left + 5, 240, 2, 0, 0, PressIntent::None, -1},
        {"ghost right, clipboard", ghost.left + 5, 240, 2, 0, 2, PressIntent::PasteMenu, -1},
        {"nowhere", 10, 500, 1, 0, 0, PressIntent::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting state for each case keeps an earlier press from making this one a double click
        // or leaving a panel open.
        state = DisplayState();
        in.chordClipboardCount = c.clipboard;
        const PressOutcome out = press(c.x, c.y, c.button, c.modifier);
        EXPECT_EQ(out.intent, c.intent);
        EXPECT_EQ(out.index, c.index);
    }
}

TEST_F(Gestures, SelectionRulesActAndGoOn) {
    const PageGeometry g = geometry();
    const int x0 = g.chordBoxes()[0].left + 10, x1 = g.chordBoxes()[1].left + 10;
    // A plain click picks the chord (chordPick 1), makes it the anchor for later picks, and marks
    // the chord as pressed.
    PressOutcome out = press(x0, 240);
    EXPECT_EQ(out.chordPick, 1);
    EXPECT_EQ(state.anchorChord, 0);
    EXPECT_TRUE(state.chordPressed);
    EXPECT_FALSE(out.deselectAll);
    // Modifier 2 on the second chord gives chordPick 2 and keeps the anchor on chord 0. The later
    // clock rules out a double click.
    out = press(x1, 240, 1, 2, 20000);
    EXPECT_EQ(out.chordPick, 2);
    EXPECT_EQ(out.pickedChord, 1);
    EXPECT_EQ(state.anchorChord, 0);
    // A click on nothing deselects, but not on the bars button or the option fields.
    EXPECT_TRUE(press(500, 500).deselectAll);
    EXPECT_FALSE(press(layout.barsButton.left + 1, 186).deselectAll);
    EXPECT_FALSE(press(layout.repeatField.left + 1, 85).deselectAll);
    // Any click in the arrangement-point row deselects, a right one too.
    EXPECT_TRUE(press(g.xOfTick(96), 205, 2).deselectAll);
}

TEST_F(Gestures, TheResizeBandStartsAResize) {
    const PageGeometry g = geometry();
    const int r = g.chordBoxes()[0].right;
    struct Case {
        int dx;
        int resize;
    };
    // The resize band runs from 5 pixels inside chord 0's right edge to 2 pixels outside it. At -6
    // or +3 the press is an ordinary chord press instead, and +3 lands on chord 1.
    for (const Case c : {Case{-6, -1}, Case{-5, 0}, Case{2, 0}, Case{3, -1}}) {
        SCOPED_TRACE(c.dx);
        state = DisplayState();
        press(r + c.dx, 240);
        EXPECT_EQ(state.resizeChord, c.resize);
        if (c.resize < 0) {
            EXPECT_TRUE(state.chordPressed);
        }
    }
}

TEST_F(Gestures, DoubleClickWithinHalfASecondOnTheSameChord) {
    const int x = geometry().chordBoxes()[0].left + 10;
    struct Case {
        std::uint32_t gap;
        int modifier;
        PressIntent intent;
    };
    // The second click must come less than 500 ms after the first: 499 opens the chord selector
    // and 500 does not. Modifier 1 on the second click also keeps it a single click.
    const Case cases[] = {
        {499, 0, PressIntent::OpenChordSelector}, {500, 0, PressIntent::None}, {100, 1, PressIntent::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        state = DisplayState();
        press(x, 240, 1, 0, 5000);
        const PressOutcome out = press(x, 240, 1, c.modifier, 5000 + c.gap);
        EXPECT_EQ(out.intent, c.intent);
    }
    // The second click on another chord is a single click.
    state = DisplayState();
    press(x, 240, 1, 0, 5000);
    EXPECT_EQ(press(geometry().chordBoxes()[1].left + 10, 240, 1, 0, 5100).intent, PressIntent::None);
    // The clock may wrap between the clicks.
    state = DisplayState();
    // The clock is unsigned 32-bit, so 0xFFFFFF00 to 0x10 is a gap of 0x110, which is 272 ms and
    // under the 500 ms limit.
    press(x, 240, 1, 0, 0xFFFFFF00u);
    EXPECT_EQ(press(x, 240, 1, 0, 0x10u).intent, PressIntent::OpenChordSelector);
}

TEST_F(Gestures, AnOpenPanelClosesAndReopensOnAnotherItem) {
    const PageGeometry g = geometry();
    state.selector = SelectorKind::Chord;
    state.selectorRect = {46, 120, 500, 220};
    state.selectorChord = 0;
    // y 240 lies below the panel rectangle, which ends at 220, so the press closes the panel and
    // reopens it for chord 1 without playing it.
    PressOutcome out = press(g.chordBoxes()[1].left + 10, 240);
    EXPECT_TRUE(out.closeSelector);
    EXPECT_EQ(out.intent, PressIntent::OpenChordSelector);
    EXPECT_EQ(out.index, 1);
    EXPECT_FALSE(out.audition);
    // A click on the chord it edits reopens it and plays the chord.
    state.selector = SelectorKind::Chord;
    state.selectorChord = 1;
    out = press(g.chordBoxes()[1].left + 10, 240);
    EXPECT_EQ(out.intent, PressIntent::OpenChordSelector);
    EXPECT_TRUE(out.audition);
    // Inside the panel the panel takes the click.
    state.selector = SelectorKind::Chord;
    // (100, 150) lies inside the panel rectangle, so the press is passed to the panel instead of
    // closing it.
    out = press(100, 150);
    EXPECT_FALSE(out.closeSelector);
    EXPECT_EQ(out.intent, PressIntent::SelectorClick);
    // A click on a slot while the page panel is open opens it on that slot.
    state.selector = SelectorKind::Page;
    out = press(g.slots()[0].left + 1, 355);
    EXPECT_EQ(out.intent, PressIntent::OpenPageSelector);
    EXPECT_EQ(out.index, 0);
}

TEST_F(Gestures, MenuClosingPressAndLimits) {
    in.menuVisible = true;
    // While a menu is up, a press only closes the menu and does nothing at the point where it
    // fell.
    EXPECT_EQ(press(100, 160).intent, PressIntent::MenuClosed);
    in.menuVisible = false;
    // Re-entered after the menu closed, the same press acts where it fell.
    const int x = geometry().chordBoxes()[1].left + 10;
    EXPECT_EQ(press(x, 240).chordPick, 1);

    // 80 slots is the limit: the add box no longer adds a slot, while 79 still can.
    slots = 80;
    EXPECT_EQ(press(geometry().addBox().left + 1, 355).intent, PressIntent::None);
    slots = 79;
    EXPECT_EQ(press(geometry().addBox().left + 1, 355).intent, PressIntent::AddSlot);

    // With loopHelpShown cleared, the ruler press that gives LoopDrag in IntentsByPlace asks for
    // the loop help instead.
    in.loopHelpShown = false;
    EXPECT_EQ(press(geometry().xOfTick(150), 325).intent, PressIntent::LoopHelp);
}

TEST_F(Gestures, DragStartsAfterMoreThanTenPixels) {
    struct Case {
        int dx;
        bool drag;
    };
    // A drag needs strictly more than 10 pixels between the two coordinates, in either direction.
    for (const Case c : {Case{10, false}, Case{11, true}, Case{-10, false}, Case{-11, true}, Case{0, false}}) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(PointerGestures::startsDrag(200, 200 + c.dx), c.drag);
    }
}

TEST_F(Gestures, HoverFlagsAndRedraws) {
    const PageGeometry g = geometry();
    const Rect ghost = g.ghostBox();
    // trackHover returns a bit mask of redraws, and lighting the ghost box sets bit 1.
    int redraw = PointerGestures::trackHover(state, layout, g, ghost.left + 3, 240, false);
    EXPECT_TRUE(state.addChordHovered);
    EXPECT_EQ(redraw & 1, 1);
    redraw = PointerGestures::trackHover(state, layout, g, g.addBox().left + 1, 355, false);
    EXPECT_FALSE(state.addChordHovered);
    EXPECT_TRUE(state.addSlotHovered);
    // Moving from the ghost box to the add box returns 3, bits 1 and 2 together, since hover
    // changes in both the page area and the slot strip.
    EXPECT_EQ(redraw, 3);
    // The add box is not lit while the chord selector is open.
    state.selector = SelectorKind::Chord;
    PointerGestures::trackHover(state, layout, g, g.addBox().left + 1, 355, false);
    EXPECT_FALSE(state.addSlotHovered);
    // With the tempo selector open, chord 0's right edge lights no resize handle.
    state.selector = SelectorKind::Tempo;
    PointerGestures::trackHover(state, layout, g, g.chordBoxes()[0].right, 240, false);
    EXPECT_EQ(state.hoveredHandle, -1);
    // Hovering the point row stores the snapped tick, 96, and sets bit 4.
    redraw = PointerGestures::trackHover(state, layout, g, g.xOfTick(96), 205, false);
    EXPECT_EQ(state.hoveredPosition, 96);
    EXPECT_EQ(redraw & 4, 4);
}

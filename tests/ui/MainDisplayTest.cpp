/*
 * Drives the main display with simulated hover, press, drag and release events and checks the
 * page, core and undo-history state that results, along with the colour helpers it draws with.
 * Each fixture test starts from four 48-tick chords with roots 0, 9, 5 and 7, one arrangement
 * point at tick 48 and an empty undo history, so the newest undo label names exactly what the last
 * gesture did, or is empty if it did nothing. PageGeometry is rebuilt from the current layout and
 * page to turn chord indexes and ticks into x positions. The tests press at fixed y values per
 * row: 240 for chords, 205 for points, 325 for the ruler and 355 for the sequence strip. Selector
 * panels are opened directly, and their items are clicked by code.
 */
#include "ui/MainDisplay.h"

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/Grooveloom.h"
#include "toolkit/FakeText.h"
#include "ui/DisplayColours.h"
#include "ui/DisplayScene.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"

namespace {

/// A display over a page of four one-bar chords and one arrangement point.
struct DisplayFixture : testing::Test {
    // The page is rebuilt and the history reset inside the constructor, so the setup itself leaves
    // nothing to undo; one paint runs so every test starts from a display that has already been
    // drawn.
    DisplayFixture() : scene(GL_SOURCE_DATA_DIR, "", false) {
        GrPage& page = core().pages[0];
        page.clear();
        for (int root : {0, 9, 5, 7}) page.addChord(GrChord(root, 0, 0, GrChord::noBass, false, 48));
        page.addPoint(48);
        scene.engine().history.reset("start");
        Limage img;
        scene.paint(img, fonts);
    }
    GrCore& core() { return scene.engine().core; }
    GrPage& page() { return core().pages[0]; }
    MainDisplay& display() { return scene.display(); }
    PageGeometry geometry() {
        return PageGeometry(display().layout(), page(), core().isThreeFour(), core().pageSequence.count());
    }
    // An empty string stands for no undo entry, so a gesture that changed nothing compares equal
    // to "".
    std::string lastLabel() { return scene.engine().history.canUndo() ? scene.engine().history.undoLabel() : ""; }
    // Hovers first so the display knows what lies under the pointer before the press; the region
    // mask that press fills in is thrown away.
    PressOutcome click(int x, int y, int button = 1, int modifier = 0) {
        unsigned regions = 0;
        display().hover(x, y, false);
        PressOutcome out = display().press(x, y, button, modifier, false, regions);
        display().release(x, y, button, modifier);
        return out;
    }
    // Sends two drag events, the first at the horizontal midpoint but already at the final y,
    // before the release at the end point.
    void dragFromTo(int x0, int y0, int x1, int y1, int modifier = 0) {
        unsigned regions = 0;
        display().hover(x0, y0, false);
        display().press(x0, y0, 1, modifier, false, regions);
        display().drag((x0 + x1) / 2, y1, modifier);
        display().drag(x1, y1, modifier);
        display().release(x1, y1, 1, modifier);
    }

    FakeText fonts;
    DisplayScene scene;
};

}  // namespace

TEST(DisplayColoursTest, TextColourTable) {
    struct Case {
        int index;
        int colour;
    };
    const Case cases[] = {
        {0, Colours::fromHsv(0, 0.14, 0.89)},   {1, Colours::fromHsv(30, 0.16, 0.87)},
        {2, Colours::fromHsv(65, 0.14, 0.85)},  {3, Colours::make(203, 218, 203)},
        {4, Colours::fromHsv(168, 0.11, 0.85)}, {5, Colours::fromHsv(210, 0.15, 0.89)},
        {6, Colours::make(196, 196, 248)},      {7, Colours::fromHsv(270, 0.17, 0.92)},
        {8, Colours::make(224, 196, 214)},      {9, Colours::make(208, 208, 208)},
        {-1, Colours::make(196, 196, 248)},     {10, Colours::make(196, 196, 248)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DisplayColours::textColour(c.index), c.colour);
    }
    // Pins the HSV entry for index 0 to exact channel values, so any change in how fromHsv rounds
    // shows up here.
    EXPECT_EQ(DisplayColours::textColour(0), Colours::make(226, 195, 195));
    // The base colour scales each channel by 0.6: 200, 100 and 50 become 120, 60 and 30.
    EXPECT_EQ(DisplayColours::baseColour(Colours::make(200, 100, 50)), Colours::make(120, 60, 30));
}

TEST(DisplayColoursTest, ChordColours) {
    // Indexes -1 and 10 in the table above give the same colour as index 6, so out-of-range
    // indexes fall back to that entry.
    const int text = DisplayColours::textColour(6);
    const int base = DisplayColours::baseColour(text);
    // With a first argument of 0, or of 1 with a fourth argument of 0, the result is the base of
    // the text colour; 1 with a fourth argument of 1 darkens that base to 70%.
    EXPECT_EQ(DisplayColours::chordColour(0, 2, text, 3, 5), base);
    EXPECT_EQ(DisplayColours::chordColour(1, 2, text, 0, 5), base);
    EXPECT_EQ(DisplayColours::chordColour(1, 2, text, 1, 5), Colours::scale(base, 0.7));
    struct Case {
        int pc;
        double hue, value;
    };
    // For first arguments 2 and 3 the hue and value come from the pitch class alone, with
    // saturation 0.6 for 2 and 0.27 for 3.
    for (const Case c : {Case{0, 60, 0.5}, Case{1, 85, 0.5}, Case{3, 155, 0.5}, Case{5, 210, 0.55}, Case{6, 245, 0.625},
                         Case{7, 270, 0.56}, Case{10, 7, 0.55}}) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(DisplayColours::chordColour(2, 1, text, 0, c.pc), Colours::fromHsv(c.hue, 0.6, c.value));
        EXPECT_EQ(DisplayColours::chordColour(3, 1, text, 0, c.pc), Colours::fromHsv(c.hue, 0.27, c.value));
    }
    // A second argument of 2 instead of 1 takes 3% off the value: 0.5 becomes 0.485.
    EXPECT_EQ(DisplayColours::chordColour(2, 2, text, 0, 0), Colours::fromHsv(60, 0.6, 0.5 * 0.97));
}

TEST_F(DisplayFixture, ChordDragMovesOnlyPastTenPixels) {
    const PageGeometry g = geometry();
    const int x = g.chordBoxes()[0].left + 20;
    struct Case {
        int dx;
        const char* label;
        int firstRoot;
    };
    // The cases run in order on the same page, so the 10-pixel case sees the untouched page and
    // must leave the first root at 0 with no undo entry.
    for (const Case c : {Case{10, "", 0}, Case{11, "Move chord", 9}}) {
        SCOPED_TRACE(c.dx);
        // The drop lands on the boundary nearest the pointer: with 11 pixels it is after chord 1.
        dragFromTo(x, 240, x + c.dx, 240);
        // Dropping chord 0 at the left edge of chord 2 puts it after chord 1, so the chord with
        // root 9 moves to the front.
        if (c.dx > 10) dragFromTo(x, 240, g.chordBoxes()[2].left, 240);
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_EQ(page().chordRef(0).root, c.firstRoot);
    }
}

TEST_F(DisplayFixture, CtrlDragCopiesTheSelection) {
    const PageGeometry g = geometry();
    click(g.chordBoxes()[0].left + 20, 240);
    // Modifier 1 turns the move into a copy, so the page grows from four chords to five.
    dragFromTo(g.chordBoxes()[0].left + 20, 240, g.chordBoxes()[3].right, 240, 1);
    EXPECT_EQ(page().chordCount(), 5);
    EXPECT_EQ(lastLabel(), "Copy chord");
}

TEST_F(DisplayFixture, ResizeSnapsToBeats) {
    for (bool threeFour : {false, true}) {
        SCOPED_TRACE(threeFour);
        // 12 steps per bar gives three-four time and 16 gives four-four, each with 4 steps per
        // beat.
        core().setStepsPerBar(threeFour ? 12 : 16);
        core().setStepsPerBeat(4);
        const PageGeometry g = geometry();
        const int edge = g.chordBoxes()[0].right;
        // Half a beat is added before the length is cut to whole beats.
        dragFromTo(edge - 2, 240, g.xOfTick(30), 240);
        // With a 48-tick bar a beat is 12 ticks in four-four and 16 in three-four: 30 + 6 = 36
        // stays 36, while 30 + 8 = 38 is cut to 32.
        EXPECT_EQ(page().chordLength(0), threeFour ? 32 : 36);
        EXPECT_EQ(lastLabel(), "Resize chord");
        // Dragging the edge back to tick 1 gives 1 + 6 = 7 or 1 + 8 = 9, both cut to 0, so the
        // length stops at one beat: 12 or 16.
        dragFromTo(geometry().chordBoxes()[0].right - 1, 240, g.xOfTick(1), 240);
        EXPECT_EQ(page().chordLength(0), threeFour ? 16 : 12);
        // Restores chord 0 to one bar so the next time signature starts from the same page.
        page().replaceChord(0, GrChord(0, 0, 0, GrChord::noBass, false, 48));
    }
}

TEST_F(DisplayFixture, LoopDragOnTheRuler) {
    scene.engine().options.loopHintShown = true;
    const PageGeometry g = geometry();
    // The drag runs right to left, from tick 154 in bar 3 to tick 53 in bar 1, and the loop still
    // comes out ordered as bars 1 to 3.
    dragFromTo(g.xOfTick(3 * 48 + 10), 325, g.xOfTick(48 + 5), 325);
    EXPECT_EQ(core().loopStart, 1);
    EXPECT_EQ(core().loopEnd, 3);
    EXPECT_TRUE(core().loopRegionActive);
    EXPECT_EQ(lastLabel(), "Set loop region");
}

TEST_F(DisplayFixture, ClicksThatAddAndTheirLabels) {
    const PageGeometry g = geometry();
    // A click in the ghost box past the last chord appends a chord.
    click(g.ghostBox().left + 4, 240);
    EXPECT_EQ(page().chordCount(), 5);
    EXPECT_EQ(lastLabel(), "Add chord");
    // The add box in the sequence strip appends a page slot and shows it, so slot 1 becomes the
    // shown slot.
    click(g.addBox().left + 2, 355);
    EXPECT_EQ(core().pageSequence.count(), 2);
    EXPECT_EQ(core().shownSlot, 1);
    EXPECT_EQ(lastLabel(), "Add page to sequence");
    // Eighty slots: the add box does nothing.
    while (core().pageSequence.count() < 80) core().pageSequence.add(0);
    // Resetting the history here makes an empty label prove that the click below added no undo
    // entry.
    scene.engine().history.reset("full");
    // The add box's position depends on the slot count, so geometry for 80 slots is built to find
    // it.
    click(PageGeometry(display().layout(), page(), false, 80).addBox().left + 1, 355);
    EXPECT_EQ(core().pageSequence.count(), 80);
    EXPECT_EQ(lastLabel(), "");
}

TEST_F(DisplayFixture, ArrangementPointsAddMoveAndOverwrite) {
    core().shownSlot = 0;
    const PageGeometry g = geometry();
    // A click on the point row at tick 96, where no point exists, creates one.
    click(g.xOfTick(96), 205);
    EXPECT_EQ(page().pointCount(), 2);
    EXPECT_EQ(lastLabel(), "Add arrangement point");
    struct Case {
        int from, to, modifier;
        const char* label;
        int points;
    };
    // After the move the points sit at 48 and 144; the modified copy onto 48 replaces the point
    // there, so the count stays 2; the last case drops a point onto its own tick and leaves the
    // count at 2, with the undo label still reading as the copy.
    const Case cases[] = {{96, 144, 0, "Move arrangement point", 2},
                          {144, 48, 1, "Copy (overwrite) arrangement point", 2},
                          {48, 48, 0, "Copy (overwrite) arrangement point", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PageGeometry now = geometry();
        // Each drag starts from the x of the point found at the case's from tick, read from the
        // geometry taken before that drag.
        dragFromTo(now.pointX()[static_cast<std::size_t>(page().findPoint(c.from))], 205, now.xOfTick(c.to), 205,
                   c.modifier);
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_EQ(page().pointCount(), c.points);
        EXPECT_GE(page().findPoint(c.to), 0);
    }
}

TEST_F(DisplayFixture, ShiftAndCtrlSelection) {
    const PageGeometry g = geometry();
    click(g.chordBoxes()[1].left + 10, 240);
    // Modifier 2 extends the selection from chord 1 to chord 3, selecting three chords.
    click(g.chordBoxes()[3].left + 10, 240, 1, 2);
    EXPECT_EQ(page().selectedCount(), 3);
    // Modifier 1 toggles a single chord, taking chord 2 out of the range.
    click(g.chordBoxes()[2].left + 10, 240, 1, 1);
    EXPECT_FALSE(page().isSelected(2));
    EXPECT_EQ(page().selectedCount(), 2);
    // A plain click on one of several selected chords keeps it alone on release.
    click(g.chordBoxes()[3].left + 10, 240);
    EXPECT_EQ(page().selectedCount(), 1);
    // A click away from every chord clears the selection.
    click(500, 500);
    EXPECT_EQ(page().selectedCount(), 0);
}

TEST_F(DisplayFixture, FieldsCycleAndHoverRedrawsOnlyItsRegion) {
    const MainLayout& l = display().layout();
    click(l.repeatField.left + 2, 85);
    // One click on the repeat field steps the loop mode on to RepeatPage.
    EXPECT_EQ(core().loopMode, LoopMode::RepeatPage);
    EXPECT_EQ(lastLabel(), "Select repeat mode");
    click(l.barsButton.left + 2, 186);
    EXPECT_EQ(page().pageZoom(), 16);
    const PageGeometry g = geometry();
    display().hover(10, 500, false);
    // Hover returns a mask of regions to redraw: entering the add box and leaving it each mark
    // only the sequence strip.
    EXPECT_EQ(display().hover(g.addBox().left + 1, 355, false), unsigned(MainDisplay::SequenceStrip));
    EXPECT_EQ(display().hover(10, 500, false), unsigned(MainDisplay::SequenceStrip));
    Limage img;
    img.create(987, 614, true);
    // Painting a single region returns the rectangle it changed, which must be exactly that region
    // and shorter than 50 pixels.
    const Rect changed = display().paint(img, MainDisplay::SequenceStrip);
    EXPECT_EQ(changed, display().regionRect(MainDisplay::SequenceStrip));
    EXPECT_LT(changed.height(), 50);
}

namespace {

/// Clicks the item with `code` of the open panel.
void clickItem(MainDisplay& display, int code) {
    // The ASSERT returns from this helper alone on failure; the test's own later checks still run.
    const Rect r = display.selector().itemRect(code);
    ASSERT_NE(r, Rect::none()) << "no item " << code;
    unsigned regions = 0;
    display.hover(r.left + 2, r.top + 2, false);
    display.press(r.left + 2, r.top + 2, 1, 0, false, regions);
    display.release(r.left + 2, r.top + 2, 1, 0);
}

}  // namespace

TEST_F(DisplayFixture, TempoAndKeyShiftSelectors) {
    struct Case {
        SelectorKind kind;
        int code;
        const char* label;
        int tempo, key;
    };
    const Case cases[] = {
        {SelectorKind::Tempo, 39, "Select tempo: 220 BPM", 220, 0},
        {SelectorKind::Tempo, 0, "Select tempo: 25 BPM", 25, 0},
        {SelectorKind::KeyShift, 0, "Set key shift: -5", 25, 7},
        {SelectorKind::KeyShift, 5, "Set key shift: 0", 25, 0},
        {SelectorKind::KeyShift, 11, "Set key shift: 6", 25, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Moving the clock on by a second before each pick keeps two clicks from counting as the
        // quick repeat that closes the panel.
        scene.clock().advance(1000);
        display().openSelector(c.kind);
        clickItem(display(), c.code);
        // Tempo items step by 5 from 25 BPM, so code 39 gives 25 + 39 × 5 = 220; key items give a
        // shift of code - 5, and the key keeps it modulo 12, so a shift of -5 is stored as 7.
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_EQ(core().tempo(), c.tempo);
        EXPECT_EQ(core().key, c.key);
        // A pick leaves the panel open.
        EXPECT_TRUE(display().selector().open());
    }
    // The key shift transposed the page with it: C went to F# and back... to F#.
    EXPECT_EQ(page().chordRef(0).root, 6);
    // A second click on the same item within 0.5 s closes the panel.
    display().openSelector(SelectorKind::Tempo);
    // Without a clock advance, the second click on item 3 falls inside the half-second window.
    clickItem(display(), 3);
    EXPECT_TRUE(display().selector().open());
    clickItem(display(), 3);
    EXPECT_FALSE(display().selector().open());
}

TEST_F(DisplayFixture, ChordSelectorEdits) {
    // Root 9 with bass 4, the E the code's comment names, at inversion 3.
    page().replaceChord(1, GrChord(9, 1, 3, 4, false, 48));  // Am/E, inversion 3
    // Opening the chord panel on chord 1 also makes that chord the only one selected.
    display().openSelector(SelectorKind::Chord, 1);
    ASSERT_EQ(display().state().selector, SelectorKind::Chord);
    EXPECT_EQ(page().selectedCount(), 1);
    struct Case {
        int code;
        const char* label;
        bool changed;
    };
    // Type items are 100 plus the variant and root items are the root itself; 200 to 202 are the
    // inversion and bass-row controls.
    const Case cases[] = {
        {200, "", false},  // already at inversion 3
        {201, "Chord: lower inversion", true},
        {54, "Chord: raise bass by an octave", true},  // the lit bass item (E)
        {107, "Chord: set type", true},
        {2, "Chord: set root", true},
        {202, "Chord: hide bass selector", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const GrChord before = page().chordRef(1);
        // Stopping the preview before each click shows that every click, even one that changes
        // nothing, sounds the chord again.
        scene.engine().chordPreview.stop();
        clickItem(display(), c.code);
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_EQ(!(page().chordRef(1) == before), c.changed);
        EXPECT_TRUE(scene.engine().chordPreview.sounding());
    }
    const GrChord& chord = page().chordRef(1);
    EXPECT_EQ(chord.root, 2);
    EXPECT_EQ(chord.variant, 7);
    // Inversion 3 lowered once leaves 2.
    EXPECT_EQ(chord.inversion, 2);
    EXPECT_TRUE(chord.autoBass);  // hiding the bass row put the bass on the root
    EXPECT_EQ(chord.effectiveBass(), 2);
}

TEST_F(DisplayFixture, PageSelectorAndPointPanel) {
    // Adds a second slot, showing page 0, so slot 1 exists for the page panel.
    core().pageSequence.add(0);
    display().openSelector(SelectorKind::Page, 1);
    clickItem(display(), 4);
    EXPECT_EQ(core().pageIndexOfSlot(1), 4);
    EXPECT_EQ(lastLabel(), "Change page slot");
    display().openSelector(SelectorKind::Point, 0);
    // Item 12 switches the point's oSnare flag off; item 21 is the cymbal modifier.
    clickItem(display(), 12);
    EXPECT_FALSE(page().pointRef(0).oSnare);
    EXPECT_EQ(lastLabel(), "Arrangement Point: turn [s] off");
    clickItem(display(), 21);
    EXPECT_EQ(lastLabel(), "Arrangement Point: disable cymbal modifier");
    // A drop-down lists the modes through the pop-up menu.
    display().popupMenu = [](const PopupRequest& r) {
        EXPECT_EQ(r.checked, 0);
        return r.items.count() > 1 ? 1 : -1;
    };
    clickItem(display(), 1);
    EXPECT_EQ(page().pointRef(0).mDrums, DrumMode::Break);
    EXPECT_EQ(lastLabel(), "Arrangement Point: set drums mode");
}

TEST_F(DisplayFixture, StyleSelectorFiltersAndSorts) {
    Options& o = scene.engine().options;
    const Styles& styles = scene.engine().styles;
    // Counts listed styles of one category; negative sensor codes belong to panel controls, not
    // styles.
    auto listed = [&](int category) {
        int n = 0;
        for (const Sensor& s : display().selector().sensors())
            if (s.code >= 0 && styles.styleAt(s.code).category == category) ++n;
        return n;
    };
    display().openSelector(SelectorKind::Style);
    EXPECT_EQ(listed(7), 0);  // "All" leaves the training styles out
    // -408 sets the shown category to 8.
    clickItem(display(), -408);
    EXPECT_EQ(o.showStyleCategory, 8);
    clickItem(display(), -301);
    EXPECT_EQ(o.sortStylesBy, 2);
    // The clock advance keeps the repeat click on -301 from counting as the quick repeat that
    // closes the panel, so it resets the sort instead.
    scene.clock().advance(1000);
    clickItem(display(), -301);  // the lit sort item again: library order
    EXPECT_EQ(o.sortStylesBy, 0);
    clickItem(display(), -400);
    // Choosing a style sets it and names it in the history.
    int other = -1;
    // Picks the last listed style whose number differs from the current one, so choosing it must
    // change the core style.
    for (const Sensor& s : display().selector().sensors())
        if (s.code >= 0 && styles.styleAt(s.code).styleNumber != core().style) other = s.code;
    ASSERT_GE(other, 0);
    clickItem(display(), other);
    EXPECT_EQ(core().style, styles.styleAt(other).styleNumber);
    EXPECT_EQ(lastLabel(), "Set style: " + styles.styleAt(other).name);
}

TEST_F(DisplayFixture, GesturesAndPanelsRunThroughTheCommandTable) {
    HeadlessPrompts prompts;
    DialogRunner dialogs;
    // With the command table attached, gestures and panel picks go through it; the same actions
    // must give the same labels as without it.
    AppCommands commands(scene.engine(), prompts, dialogs);
    display().commands = &commands;
    scene.engine().history.reset("start");
    const PageGeometry g = geometry();

    click(g.ghostBox().left + 4, 240);
    EXPECT_EQ(page().chordCount(), 5);
    EXPECT_EQ(lastLabel(), "Add chord");
    EXPECT_EQ(display().state().selector, SelectorKind::Chord);
    EXPECT_TRUE(commands.selectorOpen);
    // The new chord sits at index 4, and adding it opens the chord panel on it.
    EXPECT_EQ(commands.selectorChord, 4);
    clickItem(display(), 106);
    EXPECT_EQ(page().chordRef(4).variant, 6);
    EXPECT_EQ(lastLabel(), "Chord: set type");

    display().openSelector(SelectorKind::Tempo);
    clickItem(display(), 39);
    EXPECT_EQ(core().tempo(), 220);
    EXPECT_EQ(lastLabel(), "Select tempo: 220 BPM");
    display().closeSelector();
    EXPECT_FALSE(commands.selectorOpen);

    scene.engine().options.loopHintShown = true;
    // Drags from tick 53 in bar 1 to tick 101 in bar 2, giving a loop from bar 1 to bar 2.
    dragFromTo(g.xOfTick(48 + 5), 325, g.xOfTick(2 * 48 + 5), 325);
    EXPECT_EQ(core().loopStart, 1);
    EXPECT_EQ(core().loopEnd, 2);
    EXPECT_EQ(lastLabel(), "Set loop region");

    // Selects chord 0 first, so the drag below moves that chord after chord 1 and root 0 ends up
    // at index 1.
    click(g.chordBoxes()[0].left + 20, 240);
    dragFromTo(g.chordBoxes()[0].left + 20, 240, g.chordBoxes()[2].left, 240);
    EXPECT_EQ(lastLabel(), "Move chord");
    EXPECT_EQ(page().chordRef(1).root, 0);

    display().openSelector(SelectorKind::Point, 0);
    // The panel opens on point 0, which sits at tick 48.
    EXPECT_EQ(commands.pointPanelPos, 48);
    clickItem(display(), 12);
    EXPECT_FALSE(page().pointRef(0).oSnare);
    EXPECT_EQ(lastLabel(), "Arrangement Point: turn [s] off");
}

TEST_F(DisplayFixture, APageReachingPastEightBarsKeepsSixteen) {
    // 4 × 48 + 240 = 432 ticks, which is nine 48-tick bars.
    page().addChord(GrChord(0, 0, 0, GrChord::noBass, false, 240));
    EXPECT_EQ(page().pageZoom(), 8);
    Limage img;
    img.create(987, 614, true);
    display().paint(img, MainDisplay::ChordArea);
    // The zoom changes from 8 to 16 only when the chord area is painted, not when the chord is
    // added.
    EXPECT_EQ(page().pageZoom(), 16);
}

/*
 * Tests for the popup menu: how prepare() lays out a captioned item list, what paint() draws for
 * each caption prefix, and how showMenu() runs a modal wait on the shared loop until a click, a
 * key or a loss of activation closes it. A helper builds item lists and another scans a rectangle
 * of the image for a colour. MenuFixture hands the menu a MenuHost whose loop delivers the fake
 * window system's scripted events and whose key-up hook records the keys passed on to the main
 * window. Screen placement is checked through the static keepOnScreen without a fixture.
 */
#include "ui/toolkit/TFmenu.h"

#include <gtest/gtest.h>

#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"

namespace {

Llist<std::string> list(std::initializer_list<const char*> texts) {
    Llist<std::string> l;
    for (const char* t : texts) l.add(t);
    return l;
}

// Both edges are inclusive, so a rectangle {1, 2, 14, 14} covers 14 × 13 pixels.
bool anyPixel(const Limage& img, const Rect& r, int colour) {
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (img.pixel(x, y) == colour) return true;
    return false;
}

constexpr int background = TFmenu::defaultColour;
constexpr int black = 0;

struct MenuFixture : testing::Test {
    FakeWindowSystem windows;
    FakeText fonts;
    struct CountingEngine : LoopEngine {
        void tick() override { ++ticks; }
        void playbackStep() override {}
        bool loopPlaying() const override { return false; }
        int ticks = 0;
    } engine;
    /// The loop without windows of its own: the menu delivers the fake's events.
    struct Windows : LoopWindows {
        explicit Windows(FakeWindowSystem& w) : windows(w) {}
        void deliverInput() override { windows.processEvents(); }
        void redrawDirty() override {}
        void sleepMs(int ms) override { windows.sleepMs(ms); }
        FakeWindowSystem& windows;
    };
    Windows loopWindows{windows};
    LoopPass loop{engine, {}};
    std::vector<int> keyUps;
    // Runs at construction; loop and loopWindows are declared earlier, so they exist before the
    // loop is given its windows.
    TFmenu menu{windows, fonts, [this] {
                    loop.setWindows(&loopWindows);
                    MenuHost h;
                    h.loop = &loop;
                    // Key releases the menu hands on are recorded for checking.
                    h.keyUp = [this](int key, const InputState&) { keyUps.push_back(key); };
                    return h;
                }()};

    /// Window-local centre of an item.
    void moveTo(int index) {
        const Rect r = menu.itemRect(index);
        menu.onMouseMove(r.centreX(), r.centreY(), {});
    }
};

}  // namespace

TEST_F(MenuFixture, PaintsSeparatorsMarksHeadingsAndDimmedItems) {
    // Prefixes mark check '#', radio '$', disabled '@', solid separator '-', dotted separator '~',
    // heading '^' and indent '>', and '|' starts a right-aligned shortcut, which '@' dims.
    menu.prepare(list({"#Checked", "$Radio", "@Disabled", "-Separated", "~Dotted", "^Head", "Cut|Ctrl+X", ">Indented",
                       "Plain|@Del"}),
                 -1, 9, 0, -1, -1);
    menu.paint();
    const Limage& img = menu.image();
    // Nine 20-pixel rows, plus one pixel of frame; the width adds the same to the column.
    ASSERT_EQ(menu.windowHeight(), 9 * 20 + 1);
    ASSERT_EQ(menu.windowWidth(), menu.columnWidth() + 1);
    // Dimmed ink mixes black toward the background; separators darken the background.
    const int dim = Colours::mix(black, background, 0.6);
    const int separator = Colours::scale(background, 0.6);
    auto rect = [&](int i) { return menu.itemRect(i); };

    // Check and radio marks sit in the first 14 pixels; plain items have none.
    EXPECT_TRUE(anyPixel(img, {1, rect(0).top + 2, 14, rect(0).bottom - 2}, black));
    EXPECT_TRUE(anyPixel(img, {1, rect(1).top + 2, 14, rect(1).bottom - 2}, black));
    EXPECT_FALSE(anyPixel(img, {1, rect(6).top + 2, 14, rect(6).bottom - 2}, black));
    // Captions start 18 pixels in; an indent adds 16.
    const int textRow = rect(6).top + 10;
    EXPECT_EQ(img.pixel(18, textRow), black);
    EXPECT_EQ(img.pixel(17, textRow), background);
    EXPECT_EQ(img.pixel(34, rect(7).top + 10), black);
    EXPECT_EQ(img.pixel(33, rect(7).top + 10), background);
    // The disabled caption is dimmed, the others are black.
    EXPECT_EQ(img.pixel(18, rect(2).top + 10), dim);
    // Solid separator above "Separated", dotted above "Dotted".
    EXPECT_EQ(img.pixel(10, rect(3).top), separator);
    EXPECT_EQ(img.pixel(11, rect(3).top), separator);
    EXPECT_EQ(img.pixel(10, rect(4).top), separator);
    // The dotted separator skips every other pixel, so x 11 stays background.
    EXPECT_EQ(img.pixel(11, rect(4).top), background);
    // The heading is on a band with its text centred in white.
    EXPECT_EQ(img.pixel(3, rect(5).top + 3), Colours::scale(background, 0.7));
    const int headingWidth = fonts.textWidth("Head", {11, true});
    EXPECT_TRUE(anyPixel(img,
                         {(menu.columnWidth() - headingWidth) / 2, rect(5).top, menu.columnWidth() / 2, rect(5).bottom},
                         Colours::make(255, 255, 255)));
    // Shortcuts are right-aligned: window width − widest shortcut − 16.
    const int shortcutX = menu.columnWidth() - fonts.textWidth("Ctrl+X", {11, false}) - 16;
    EXPECT_EQ(img.pixel(shortcutX, textRow), black);
    EXPECT_EQ(img.pixel(shortcutX - 1, textRow), background);
    EXPECT_EQ(img.pixel(shortcutX, rect(8).top + 10), dim);  // "@Del" is dimmed
    // A one-pixel frame.
    EXPECT_EQ(img.pixel(0, 50), Colours::scale(background, 0.45));
    EXPECT_EQ(img.pixel(menu.windowWidth() - 1, 50), Colours::scale(background, 0.45));
}

TEST_F(MenuFixture, HoverHighlightsTheLastItemUnderThePointer) {
    menu.prepare(list({"One", "Two", "Three"}), -1, 3, 0, -1, -1);
    // y 20 lies on both items, and the later item takes the hover.
    menu.onMouseMove(30, 20, {});  // on the shared edge of items 0 and 1
    EXPECT_EQ(menu.hoveredIndex(), 1);
    menu.paint();
    EXPECT_EQ(menu.image().pixel(5, 30), Colours::mix(background, Colours::make(255, 255, 255), 0.45));
    // A point outside every item clears the hover to -1.
    menu.onMouseMove(500, 500, {});
    EXPECT_EQ(menu.hoveredIndex(), -1);
}

TEST_F(MenuFixture, ColumnWidthGrowsToFitCaptionAndShortcut) {
    menu.prepare(list({"A"}), -1, 1, 0, -1, -1);
    // The narrowest column is 112.
    EXPECT_EQ(menu.columnWidth(), 112);
    menu.prepare(list({"A very long caption text|Ctrl+Shift+X"}), -1, 1, 0, -1, -1);
    // 24 caption characters and 12 shortcut characters at 6 pixels each plus 64 give 280.
    EXPECT_EQ(menu.columnWidth(), 24 * 6 + 12 * 6 + 64);
    menu.prepare(list({"A very long caption text"}), -1, 1, 0, -1, 80);
    // The last argument fixes the width at 80 however long the caption is.
    EXPECT_EQ(menu.columnWidth(), 80);
}

TEST_F(MenuFixture, GridWrapsIntoColumnsWithoutRadioMarks) {
    // Five items in rows of two wrap into three columns 60 wide and 16 high.
    menu.prepare(list({"$One", "Two", "Three", "Four", "Five"}), 1, 2, 1, -1, 60);
    EXPECT_EQ(menu.columns(), 3);
    EXPECT_EQ(menu.windowWidth(), 3 * 60 + 1);
    EXPECT_EQ(menu.windowHeight(), 2 * 16 + 1);
    // Item 2 starts the second column.
    EXPECT_EQ(menu.itemRect(2), (Rect{60, 0, 120, 16}));
    menu.paint();
    // In this layout the '$' draws no radio mark.
    EXPECT_FALSE(anyPixel(menu.image(), {1, 2, 14, 14}, black));
    EXPECT_FALSE(anyPixel(menu.image(), {1, 18, 14, 30}, black));
    // Shaded bands alternate.
    EXPECT_EQ(menu.image().pixel(50, 24), Colours::scale(background, 0.9));
    EXPECT_EQ(menu.image().pixel(50, 8), background);
}

TEST(TFmenuPlacement, KeepsFivePixelsInsideASingleScreen) {
    struct Case {
        int x, y, monitors, ex, ey;
    };
    // On one monitor a 100 × 50 menu is clamped 5 pixels inside the 1280 × 800 screen on each
    // side; with two monitors the position is left alone.
    for (const Case c : {Case{1250, 790, 1, 1280 - 5 - 100, 800 - 5 - 50}, Case{-20, -3, 1, 5, 5},
                         Case{100, 100, 1, 100, 100}, Case{1250, 790, 2, 1250, 790}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " monitors " << c.monitors);
        int x = c.x, y = c.y;
        TFmenu::keepOnScreen(x, y, 100, 50, 1280, 800, c.monitors);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
}

TEST_F(MenuFixture, ReturnsTheClickedItemAndCloses) {
    windows.pointerX = 300;
    windows.pointerY = 200;
    // First pass moves over item 2; the second checks the hover and clicks it.
    windows.script.push_back([&] { moveTo(2); });
    windows.script.push_back([&] {
        EXPECT_EQ(menu.hoveredIndex(), 2);
        // A second menu while one is open is refused.
        EXPECT_EQ(menu.showMenu(list({"X"})), -1);
        const Rect r = menu.itemRect(2);
        menu.onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    });
    const int result = menu.showMenu(list({"One", "Two", "@Three"}));
    EXPECT_EQ(result, 2);  // a disabled item still returns its index; the caller checks it
    EXPECT_FALSE(menu.visible());
    EXPECT_FALSE(windows.ranDry);
    // Without a position, the menu opens 10 pixels up and left of the pointer at (300, 200).
    EXPECT_EQ(windows.popup->x(), 290);
    EXPECT_EQ(windows.popup->y(), 190);
    EXPECT_GE(engine.ticks, 2);
    // The first wait sleeps 20 ms.
    EXPECT_EQ(windows.sleeps.front(), 20);
    // The window shows what was painted.
    EXPECT_EQ(windows.popup->screen.pixel(18, 10 + 20), black);
}

TEST_F(MenuFixture, AKeyClosesWithoutChoiceAndItsKeyUpGoesToTheMainWindow) {
    windows.script.push_back([&] { moveTo(0); });
    // Any key press closes the menu without a choice.
    windows.script.push_back([&] { menu.onKeyDown(65, {}); });
    EXPECT_EQ(menu.showMenu(list({"One", "Two"}), -1, 10, 10), -1);
    EXPECT_TRUE(menu.closedByKey());
    // The release of the closing key goes to the host's keyUp hook.
    menu.onKeyUp(65, {});
    EXPECT_EQ(keyUps, std::vector<int>{65});
}

TEST_F(MenuFixture, LosingTheApplicationOrTheMenuClosesIt) {
    windows.script.push_back([&] { moveTo(1); });
    // The application losing activation closes the menu.
    windows.script.push_back([&] { windows.active = false; });
    EXPECT_EQ(menu.showMenu(list({"One", "Two"}), -1, 10, 10), -1);
    EXPECT_FALSE(menu.closedByKey());
    windows.active = true;
    // The popup losing activation while the application stays active closes it too.
    windows.script.push_back([&] { windows.popup->isActive = false; });
    EXPECT_EQ(menu.showMenu(list({"One", "Two"}), -1, 10, 10), -1);
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MenuFixture, HoverCheckClearsTheHoverWhenThePointerLeft) {
    windows.script.push_back([&] {
        moveTo(0);
        windows.pointerX = 15;  // inside the window at (10, 10)
        windows.pointerY = 15;
        menu.onTimer(TFmenu::hoverCheckTimer);
        EXPECT_EQ(menu.hoveredIndex(), 0);
        // The hover check timer rearms every 50 ms.
        EXPECT_EQ(windows.popup->timers.at(TFmenu::hoverCheckTimer), 50);
        windows.pointerX = 900;
        // A pointer outside the window at the next check clears the hover.
        menu.onTimer(TFmenu::hoverCheckTimer);
        EXPECT_EQ(menu.hoveredIndex(), -1);
        // Key 27 closes the menu and ends the script.
        menu.onKeyDown(27, {});
    });
    menu.showMenu(list({"One", "Two"}), -1, 10, 10);
    // Closing stops every popup timer.
    EXPECT_TRUE(windows.popup->timers.empty());
}

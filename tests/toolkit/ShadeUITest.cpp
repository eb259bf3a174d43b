/*
 * Tests TFshadeDialog and its ShadeUI, which has a layout cursor that places texts, buttons,
 * toggles, radios, lines and faders in cells. It also has a title band with menu items, a move
 * band and two glyphs. Events go straight to the dialog's mouse and key handlers. Modal waits run
 * on a LoopPass whose engine takes its input from the fake window system's script, so each
 * scripted function runs on one loop pass while the dialog waits. FakeText gives 6-pixel
 * characters and 13-pixel lines, so every expected rectangle can be worked out by hand.
 */
#include "ui/toolkit/ShadeUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/TFdialog.h"
#include "ui/toolkit/TFshadeDialog.h"

namespace {

/// A loop whose input is the fake window system's script; counts its ticks.
struct ScriptLoop : LoopEngine, LoopWindows {
    explicit ScriptLoop(FakeWindowSystem& w) : windows(w) {}
    // ticks counts passes through tick, which the help test uses to show the loop kept running
    // during its wait.
    void tick() override { ++ticks; }
    void playbackStep() override { ++steps; }
    bool loopPlaying() const override { return true; }
    void deliverInput() override { windows.processEvents(); }
    void redrawDirty() override {}
    void sleepMs(int ms) override { windows.sleepMs(ms); }
    FakeWindowSystem& windows;
    int ticks = 0, steps = 0;
};

struct Shade : ::testing::Test {
    FakeWindowSystem windows;
    FakeText fonts;
    ManualClock clock;
    // Member order matters: engine needs windows, loop needs engine, and shade needs loop and
    // clock, so all of these are built before it.
    ScriptLoop engine{windows};
    LoopPass loop{engine, {}};
    TFshadeDialog shade{windows, fonts, loop, clock};
    ShadeUI& ui = shade.ui();

    void SetUp() override {
        // The loop gets its window source before the dialog is set up.
        loop.setWindows(&engine);
        shade.setUp(400, 300, "Shade");
    }
    // These call the dialog's handlers directly, with window-local coordinates.
    void press(int x, int y) { shade.onMouseDown(x, y, MouseButton::Left, {}); }
    void release(int x, int y) { shade.onMouseUp(x, y, MouseButton::Left, {}); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    // An input state with the left button held, for moves that drag.
    static InputState held() {
        InputState s;
        s.leftButton = true;
        return s;
    }
};

}  // namespace

// The steps share one cursor and run in order, each returning the rectangle its item took. Text
// "abc" is 3 × 6 = 18 wide and sits 4 down in the 22-pixel cell, and buttons fill the 22 × 22
// cell.
TEST_F(Shade, TheCursorPlacesEachItemWhereItStands) {
    bool flag = false;
    int choice = 0;
    double value = 0.5;
    struct Step {
        const char* what;
        Rect expected;
        std::function<Rect()> run;
    };
    // FakeText: 6 pixels per character, 13-pixel lines (centred in the cell: 4 down in 22).
    // clang-format off
    const Step steps[] = {
        {"text at the start",       {20, 44, 37, 56},   [&] { ui.setX(20); ui.setY(40); return ui.addText("abc"); }},
        {"button in the 22 cell",   {20, 40, 41, 61},   [&] { return ui.addButton("x", 7).rect(); }},
        {"next cell without gap",   {42, 40, 63, 61},   [&] { ui.nextCell(); return ui.addToggle("", &flag).rect(); }},
        {"next cell with a gap",    {69, 40, 90, 61},   [&] { ui.setGap(5); ui.nextCell();
                                                              // nextCell moves right by the cell width plus the
                                                              // gap: 42+22+5 = 69.
                                                              return ui.addRadio("", &choice, 1).rect(); }},
        {"a step and a wider cell", {79, 40, 108, 63},  [&] { ui.stepX(10); ui.setCell(30, 24);
                                                              // stepX adds 10 to give 79, and the new 30 × 24 cell
                                                              // ends at 108, 63; the next cell then starts at
                                                              // 79+30+5 = 114.
                                                              return ui.addRadio("", &choice, 2).rect(); }},
        {"cell plus gap",           {114, 40, 143, 63}, [&] { ui.nextCell(); return ui.addButton("y", 8).rect(); }},
        {"own width",               {114, 40, 217, 63}, [&] { return ui.addButton("wide", 9, 104).rect(); }},
        {"move y, text in 24 cell", {114, 75, 141, 87}, [&] { ui.moveY(30); return ui.addText("^bold"); }},
        {"line from the cursor",    {10, 70, 124, 70},  [&] { ui.setX(10); return ui.addLine(115); }},
        {"fader at the cursor",     {10, 100, 49, 200}, [&] { ui.setY(100); return ui.addFader(50, "kick", &value, 4).rect(); }},
    };
    // clang-format on
    for (const Step& s : steps) {
        // moveY(30) takes y to 70, and "^bold" is 4 characters of 7 pixels, 28 wide, set 5 down in
        // the 24 cell. The line runs 115 pixels from x 10, and the fader of length 50 is 40 × 101.
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.run(), s.expected);
    }
    // Adding leaves the cursor where it was.
    EXPECT_EQ(ui.x(), 10);
    EXPECT_EQ(ui.y(), 100);
    // The frame's texts show where the set put them.
    shade.paintAll();
    // (115, 80) lies on the first bold letter and (60, 70) on the line.
    EXPECT_EQ(shade.image().pixel(115, 80), ui.theme().text);
    EXPECT_EQ(shade.image().pixel(114 + 6, 80), ui.theme().background) << "bold: 6 wide on a 7-pixel advance";
    EXPECT_NE(shade.image().pixel(60, 70), ui.theme().background);
}

TEST_F(Shade, PushButtonsReportTheirIdOnThePressTogglesAndRadiosTheirVariable) {
    bool flag = false;
    int choice = 1;
    std::vector<int> clicks;
    std::vector<const void*> changes;
    ui.onClick = [&](int id) { clicks.push_back(id); };
    ui.onChange = [&](const void* v) { changes.push_back(v); };
    ui.setX(20);
    ui.setY(50);
    ShadeButton& push = ui.addButton("Go", 42, 60);
    ui.setX(100);
    ShadeButton& toggle = ui.addToggle("", &flag);
    ui.setX(140);
    ShadeButton& one = ui.addRadio("", &choice, 1);
    ui.setX(180);
    ShadeButton& two = ui.addRadio("", &choice, 2);

    press(30, 55);
    EXPECT_EQ(clicks, std::vector<int>{42}) << "the press reports, before the release";
    EXPECT_EQ(ui.lastClick(), 42);
    EXPECT_TRUE(push.pressed());
    release(300, 200);  // released away from it: nothing more
    EXPECT_FALSE(push.pressed());
    EXPECT_EQ(clicks.size(), 1u);

    // The toggle flips flag and logs it; the radio for 1 is already lit because choice starts at
    // 1.
    click(105, 55);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(toggle.lit());
    EXPECT_TRUE(one.lit());
    click(185, 55);
    EXPECT_EQ(choice, 2);
    EXPECT_FALSE(one.lit()) << "the other radio of the same integer goes dark";
    EXPECT_TRUE(two.lit());
    click(185, 55);  // already chosen: no change
    // The push button adds nothing to changes, and clicking the chosen radio again adds nothing,
    // leaving one entry per variable.
    EXPECT_EQ(changes, (std::vector<const void*>{&flag, &choice}));
    // The repaint shows the unlit radio again.
    shade.paintAll();
    const Limage& img = shade.image();
    // The lamp is read one pixel up and left of each radio's centre.
    EXPECT_EQ(img.pixel(two.rect().centreX() - 1, two.rect().centreY() - 1), ui.theme().buttonLit);
    EXPECT_NE(img.pixel(one.rect().centreX() - 1, one.rect().centreY() - 1), ui.theme().buttonLit);
}

TEST_F(Shade, AFaderJumpsOnlyWhenPressedMoreThanSeventeenPixelsFromItsKnobAndClampsOnDrag) {
    double value = 0.5;
    ui.setX(30);
    ui.setY(50);
    ShadeFader& f = ui.addFader(100, "Level", &value, 10);
    // The track starts 33 below the fader's top and ends 18 above its bottom, and a length of 100
    // gives a height of 151.
    EXPECT_EQ(f.trackStart(), 50 + 33);
    EXPECT_EQ(f.trackEnd(), f.rect().top + f.height() - 18);
    EXPECT_EQ(f.height(), 100 + 51);
    const int x = f.rect().centreX();
    struct Case {
        int offset;  // from the knob, downward
        bool jumps;
    };
    // Offsets of 17 either way only grab the knob. At 18 the value jumps to 0.5 - offset/100: 0.32
    // below the knob or 0.68 above it.
    for (const Case c : {Case{17, false}, Case{-17, false}, Case{18, true}, Case{-18, true}}) {
        SCOPED_TRACE(c.offset);
        value = 0.5;
        const int y = f.knobPosition() + c.offset;
        press(x, y);
        release(x, y);
        EXPECT_NEAR(value, c.jumps ? 0.5 - c.offset / 100.0 : 0.5, 1e-9);
    }
    // Dragging past either end holds the value at 0 or 1.
    value = 0.5;
    const int y = f.knobPosition();
    press(x, y);
    // The drag is measured from the press point. 80 down passes the bottom and stops at 0. 20
    // above the press then gives 0.5+0.2 = 0.7 despite the earlier clamp, and 300 up stops at 1.
    shade.onMouseMove(x, y + 80, held());
    EXPECT_EQ(value, 0.0);
    shade.onMouseMove(x, y - 20, held());
    EXPECT_NEAR(value, 0.7, 1e-9);
    shade.onMouseMove(x, y - 300, held());
    EXPECT_EQ(value, 1.0);
    release(x, y - 300);
    // The caption band above the track takes no press.
    press(x, f.rect().top + 5);
    EXPECT_EQ(value, 1.0);
}

TEST_F(Shade, TheCloseGlyphAsksToCloseAndTheBandMovesTheWindow) {
    shade.show();
    int menuItem = -1, menuX = 0, menuY = 0;
    ui.onTitleMenu = [&](int item, int sx, int sy) {
        menuItem = item;
        menuX = sx;
        menuY = sy;
    };
    ui.setTitleMenu({"Options", "More"});
    ui.setSecondGlyph("shade");
    FakeWindow& w = *windows.popup;
    const int x0 = w.x(), y0 = w.y();

    // The first title-menu item gives the screen point under it.
    const Rect item = ui.titleMenuRect(0);
    // The press lands at y 10, inside the title band. The callback gets the item index and the
    // screen point at the item's left edge just under the band.
    click(item.left + 3, 10);
    EXPECT_EQ(menuItem, 0);
    EXPECT_EQ(menuX, x0 + item.left);
    EXPECT_EQ(menuY, y0 + ShadeUI::titleBand);

    // The band starts 8 pixels right of the last item and ends 8 left of the glyphs.
    const Rect band = ui.moveBand();
    EXPECT_EQ(band.left, ui.titleMenuRect(1).right + 8);
    EXPECT_EQ(band.right, ui.secondGlyphRect().left - 8);
    EXPECT_LT(ui.secondGlyphRect().right, ui.closeGlyphRect().left);
    struct Case {
        const char* what;
        int x, y;
        bool moves;
    };
    // Band edges count as inside, and y must stay above titleBand.
    const Case cases[] = {
        {"band start", band.left, 5, true},
        {"band end", band.right, ShadeUI::titleBand - 1, true},
        {"before the band", band.left - 1, 5, false},
        {"after the band", band.right + 1, 5, false},
        {"below the title band", band.left + 20, ShadeUI::titleBand, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is put back for each case, so moves are measured from x0, y0.
        w.setBounds(x0, y0, 400, 300);
        // Hovering sets the SizeAll cursor only over the band.
        shade.onMouseMove(c.x, c.y, {});
        EXPECT_EQ(w.cursor == CursorShape::SizeAll, c.moves) << "the move pointer over the band only";
        // Both the window system's pointer and the local point move by 40, -20 between press and
        // drag, so a press on the band moves the window by that much.
        windows.pointerX = 600;
        windows.pointerY = 300;
        press(c.x, c.y);
        windows.pointerX = 640;
        windows.pointerY = 280;
        shade.onMouseMove(c.x + 40, c.y - 20, held());
        release(c.x + 40, c.y - 20);
        EXPECT_EQ(w.x(), x0 + (c.moves ? 40 : 0));
        EXPECT_EQ(w.y(), y0 + (c.moves ? -20 : 0));
    }
    EXPECT_TRUE(shade.visible());
    // The close glyph: the request is set and the window closes.
    bool asked = false;
    // onClose reads closeRequested, so the request must be set before the callback runs.
    ui.onClose = [&] { asked = ui.closeRequested(); };
    const Rect close = ui.closeGlyphRect();
    press(close.centreX(), close.centreY());
    EXPECT_TRUE(asked);
}

TEST_F(Shade, AHelpMessageWaitsForItsButtonWhileTheLoopKeepsTicking) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int width;
        int lineCount;
        std::function<void()> answer;
    };
    // FakeText characters are 6 pixels, so 100 of them give 600 pixels, which widens the window
    // from the 480 of the other cases to 640.
    const std::string wide(100, 'x');  // 600 pixels of FakeText
    const Case cases[] = {
        {"titled, by OK",
         {"title:About loops", "One", "Two", "Three"},
         480,
         3,
         [&] {
             const Rect ok = ui.buttons().front()->rect();
             click(ok.centreX(), ok.centreY());
         }},
        {"wide, by Enter", {wide, "b"}, 640, 2, [&] { shade.onKeyDown(KeyCode::enter, {}); }},
        {"by the close glyph",
         {"c"},
         480,
         1,
         [&] { press(ui.closeGlyphRect().centreX(), ui.closeGlyphRect().centreY()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int ticks = engine.ticks;
        int shownWidth = 0, shownHeight = 0;
        std::string title;
        // Five empty passes run before the answer, so the wait passes through tick at least six
        // times.
        for (int i = 0; i < 5; ++i) windows.script.push_back([] {});
        windows.script.push_back([&] {
            shownWidth = shade.width();
            shownHeight = shade.height();
            title = ui.title();
            EXPECT_TRUE(shade.visible());
            EXPECT_EQ(loop.modalDepth(), 1);
            c.answer();
        });
        // helpMessage returns only once the scripted answer closes the window.
        shade.helpMessage(c.lines);
        EXPECT_FALSE(shade.visible());
        EXPECT_GE(engine.ticks - ticks, 6) << "the music's tick runs inside the wait";
        EXPECT_EQ(shownWidth, c.width);
        // The height is lineCount lines of lineHeight+3 plus 125, and a "title:" line is not
        // counted.
        EXPECT_EQ(shownHeight, c.lineCount * (fonts.lineHeight(ShadeUI::textFont) + 3) + 125);
        // A "title:" prefix gives the title; otherwise a fixed default appears.
        EXPECT_EQ(title, c.lines[0][0] == 't' ? "About loops" : "Grooveloom");
    }
    // A long text stops at the screen's height.
    windows.screenH = 200;
    windows.script.push_back([&] { shade.close(0); });
    shade.helpMessage(std::vector<std::string>(40, "line"));
    EXPECT_EQ(shade.height(), 200);
    // ranDry is expected to stay false: the scripted close, not an exhausted script, ends the
    // wait.
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(Shade, ADialogsHelpGlyphOpensTheShadeHelpWindow) {
    TFdialog dialog{windows, fonts, loop, clock};
    dialog.setTheme(Theme::silver());
    dialog.setUp(400, 300, "Options", 19);
    // The help glyph at 360, 35 is clicked at 367, 42 in the first scripted pass.
    dialog.addHelpGlyph(360, 35, {"title:Help", "First help line"});
    windows.script.push_back([&] {
        dialog.onMouseDown(367, 42, MouseButton::Left, {});
        dialog.onMouseUp(367, 42, MouseButton::Left, {});
    });
    std::vector<std::string> seen;
    Theme seenTheme = Theme::dark();
    // The second pass sees the help window open over the dialog, records its title and theme, and
    // closes it with Escape.
    windows.script.push_back([&] {
        TFshadeDialog& help = dialog.helpWindow();
        seen.push_back(help.ui().title());
        seenTheme = help.ui().theme();
        EXPECT_TRUE(help.visible());
        EXPECT_TRUE(dialog.visible()) << "the dialog stays open under its help";
        help.onKeyDown(KeyCode::escape, {});
    });
    // A third pass closes the dialog with 0, which show then returns.
    windows.script.push_back([&] { dialog.close(0); });
    EXPECT_EQ(dialog.show("OK"), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"Help"});
    // The help window takes the shade form of the dialog's silver theme, not the dialog's own
    // theme.
    EXPECT_EQ(seenTheme.background, Theme::shadeSilver().background);
    EXPECT_EQ(seenTheme.text, Colours::make(72, 72, 72));
}

/*
 * Tests for the modal dialog, driven by a scripted fake window system: each entry pushed onto
 * windows.script runs during one input delivery of a loop pass, so the test acts from inside
 * show() or messageBox() while they wait. ScriptLoop counts ticks and playback steps and forwards
 * input and sleeps to the fake, and DialogFixture wires it into a LoopPass shared with the dialog.
 * Cases check button placement and results, key handling, loop passes during the wait,
 * reactivation, quitting, painting, links, tabs, handlers, dragging, timers, message boxes and the
 * help window.
 */
#include "ui/toolkit/TFdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

/// A loop whose input is the fake window system's script.
struct ScriptLoop : LoopEngine, LoopWindows {
    // Serves as both the loop's engine and its windows, so one object counts the passes and
    // replays the script.
    explicit ScriptLoop(FakeWindowSystem& w) : windows(w) {}
    void tick() override { ++ticks; }
    void playbackStep() override { ++steps; }
    bool loopPlaying() const override { return playing; }
    // Each input delivery runs the next scripted step, if one is left.
    void deliverInput() override { windows.processEvents(); }
    void redrawDirty() override {}
    void sleepMs(int ms) override { windows.sleepMs(ms); }
    FakeWindowSystem& windows;
    int ticks = 0, steps = 0;
    bool playing = false;
};

struct DialogFixture : ::testing::Test {
    FakeWindowSystem windows;
    FakeText fonts;
    ManualClock clock;
    ScriptLoop engine{windows};
    // setUp later points this loop at the engine for its windows, so every pass goes through
    // ScriptLoop.
    LoopPass loop{engine, {}};
    TFdialog dialog{windows, fonts, loop, clock};

    void SetUp() override { loop.setWindows(&engine); }
    // Valid only once setUp has created the popup.
    FakeWindow& window() { return *windows.popup; }
    // A full click is a press and a release at the same point, both with the left button.
    void clickAt(int x, int y) {
        dialog.onMouseDown(x, y, MouseButton::Left, {});
        dialog.onMouseUp(x, y, MouseButton::Left, {});
    }
    void clickButton(int index) {
        // Clicks the centre of the button's rectangle, so the hit does not depend on edge rules.
        const Rect r = dialog.buttonRect(index);
        clickAt(r.centreX(), r.centreY());
    }
};

}  // namespace

TEST_F(DialogFixture, ButtonsStandRightAlignedAndTheClickedOneIsTheResult) {
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> captions;
        // With a width of 500, one button starts at 500 − 343 − 9 + 224 = 372, two at 260 and
        // three at 148: the first button moves 112 left for each extra caption, keeping the row
        // right-aligned.
        int firstLeft;  // relative to the dialog width
    };
    const Case cases[] = {
        {"one button", 19, {"OK", "", ""}, -343 - 9 + 224},
        {"two buttons", 19, {"OK", "Cancel", ""}, -343 - 9 + 112},
        {"three buttons", 19, {"OK", "Play Again", "Output..."}, -343 - 9},
        {"about: no extra shift", 23, {"OK", "", ""}, -343 + 224},
    };
    for (const Case& c : cases) {
        for (int pressed = 0; pressed < 3; ++pressed) {
            // An empty caption means no button, so it cannot be pressed.
            if (c.captions[static_cast<std::size_t>(pressed)].empty()) continue;
            SCOPED_TRACE(std::string(c.name) + " pressing " + std::to_string(pressed));
            dialog.setUp(500, 300, "Test", c.kind);
            // The checks run inside show(), after the buttons have been laid out for the captions
            // passed to it.
            windows.script.push_back([&, pressed] {
                EXPECT_EQ(dialog.buttonRect(0).left, 500 + c.firstLeft);
                // Buttons sit 48 pixels above the bottom edge: 300 − 48 = 252.
                EXPECT_EQ(dialog.buttonRect(0).top, 300 - 48);
                EXPECT_EQ(dialog.buttonRect(0).width(), TFdialog::buttonWidth);
                if (dialog.buttonRect(1) != Rect::none()) {
                    EXPECT_EQ(dialog.buttonRect(1).left - dialog.buttonRect(0).left, TFdialog::buttonStep);
                }
                clickButton(pressed);
            });
            // show() returns the index of the clicked button, then hides the dialog and resets its
            // kind.
            EXPECT_EQ(dialog.show(c.captions[0], c.captions[1], c.captions[2]), pressed);
            EXPECT_FALSE(dialog.visible());
            EXPECT_EQ(dialog.kind(), TFdialog::kindNone);
        }
    }
}

TEST_F(DialogFixture, KeysCloseByKind) {
    struct Case {
        const char* name;
        int kind;
        int key;
        // -1 is the result for Esc.
        int result;  // -2: still open after the key
    };
    const Case cases[] = {{"Enter", 19, KeyCode::enter, 0},
                          {"Esc", 19, KeyCode::escape, -1},
                          {"Enter in the multi-line editor", TFdialog::kindMultiLineEditor, KeyCode::enter, -2},
                          {"another key", 19, 'A', -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setUp(400, 200, "", c.kind);
        bool openAfterKey = false;
        windows.script.push_back([&] {
            dialog.onKeyDown(c.key, {});
            openAfterKey = dialog.visible();
            // The second Escape closes a dialog that the first key left open, so show() still
            // returns.
            dialog.onKeyDown(KeyCode::escape, {});
        });
        const int result = dialog.show("OK");
        // A key that leaves the dialog open counts as -2, whatever closed it afterwards.
        EXPECT_EQ(openAfterKey ? -2 : result, c.result);
    }
}

TEST_F(DialogFixture, TheLoopKeepsPassingWhileTheDialogWaits) {
    dialog.setUp(400, 200, "", 19);
    // While playing, each pass also runs a playback step.
    engine.playing = true;
    for (int i = 0; i < 5; ++i) windows.script.push_back([] {});
    // Five empty steps and this one make six passes, each with one tick, one playback step and a 2
    // ms sleep.
    windows.script.push_back([&] { dialog.close(1); });
    EXPECT_EQ(dialog.show("OK", "Cancel"), 1);
    EXPECT_EQ(engine.ticks, 6);
    EXPECT_EQ(engine.steps, 6);
    EXPECT_EQ(windows.sleeps, std::vector<int>(6, 2));
    // The modal depth returns to zero once show() is back.
    EXPECT_EQ(loop.modalDepth(), 0);
}

TEST_F(DialogFixture, TheDialogTakesTheInputBackOnlyWhileTheProgramIsActive) {
    dialog.setUp(400, 200, "", 19);
    struct Case {
        const char* name;
        bool applicationActive;
        int activations;  // after the pass that took the input away
    };
    const Case cases[] = {
        {"a click on the main window took it", true, 1},
        {"another application is in front", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First pass: take the active state away from the popup and choose whether the program
        // itself stays active.
        windows.script.push_back([&] {
            window().activations = 0;
            window().isActive = false;
            windows.active = c.applicationActive;
        });
        // Second pass: the dialog has had one chance to reactivate its popup.
        windows.script.push_back([&] {
            EXPECT_EQ(window().activations, c.activations);
            EXPECT_EQ(window().active(), c.applicationActive);
            // Restores the active state before closing, so the next case starts as the first did.
            windows.active = true;
            dialog.close(0);
        });
        EXPECT_EQ(dialog.show("OK"), 0);
        // show() hides the dialog, so each case sets it up again.
        dialog.setUp(400, 200, "", 19);
    }
}

TEST_F(DialogFixture, QuittingClosesTheDialogWithMinusOne) {
    struct Quitter : LoopEngine {
        void tick() override {}
        void playbackStep() override {}
        bool loopPlaying() const override { return false; }
        bool loopQuitting() const override { return quit; }
        bool quit = false;
    } quitter;
    // Once LoopPass calls this callback, loopQuitting reports true and the waiting show() returns
    // -1 with the dialog hidden.
    LoopPass quitLoop(quitter, [&](int) { quitter.quit = true; });
    TFdialog d(windows, fonts, quitLoop, clock);
    d.setUp(300, 200, "", 19);
    EXPECT_EQ(d.show("OK"), -1);
    EXPECT_FALSE(d.visible());
}

TEST_F(DialogFixture, FrameTitleTextsAndSectionBandsArePainted) {
    dialog.setTheme(Theme::silver());
    dialog.setUp(400, 300, "", 19);
    // A heading with a band 200 wide.
    dialog.addText(25, 40, "^Head", -1, -1, 200);
    dialog.addText(25, 80, "plain");
    dialog.paintAll();
    const Limage& img = dialog.image();
    const Theme t = Theme::silver();
    EXPECT_EQ(img.pixel(100, 24), t.edge);  // the line under the title band
    EXPECT_EQ(img.pixel(100, 25), t.edge);
    EXPECT_EQ(img.pixel(300, 150), t.background);
    EXPECT_EQ(img.pixel(150, 44), t.sectionBand);  // band from y + 4
    EXPECT_EQ(img.pixel(150, 61), t.sectionBand);  // to y + 21
    EXPECT_EQ(img.pixel(150, 62), t.background);
    // The band covers x 19 to 218, so x 225 is background.
    EXPECT_EQ(img.pixel(25 + 200, 50), t.background);  // band width 200 from x − 6
    EXPECT_EQ(img.pixel(25, 44 + 5), t.text);          // the heading's first letter
    EXPECT_EQ(img.pixel(25 + 5, 44 + 5), t.text);      // bold: 6 wide on a 7-pixel advance
    EXPECT_EQ(img.pixel(25 + 6, 44 + 5), t.sectionBand);
    EXPECT_EQ(img.pixel(25 + 5, 84 + 5), t.background);  // plain: 5 wide
    EXPECT_EQ(img.pixel(300, 300 - 30), t.sectionBand);  // the button band
    // An empty title shows the application's.
    EXPECT_EQ(img.pixel(10, 6 + 2), t.titleText);
}

TEST_F(DialogFixture, LinksOpenOnAClickAndTheHelpGlyphShowsItsLines) {
    dialog.setUp(400, 300, "", 19);
    // A leading '~' makes the rest of the text a link.
    dialog.addText(25, 50, "~Help page");
    // Text shaped like a URL is a link as it stands.
    dialog.addText(25, 80, "https://example.org/x");
    dialog.addText(25, 110, "not a link");
    dialog.addHelpGlyph(360, 35, {"First help line", "Second"});
    std::vector<std::string> opened;
    std::vector<std::string> help;
    dialog.openLink = [&](const std::string& link) { opened.push_back(link); };
    dialog.showHelp = [&](const std::vector<std::string>& lines) { help = lines; };
    dialog.paintAll();
    // Without setTheme the dark theme is in use, and link text takes its link colour.
    EXPECT_EQ(dialog.image().pixel(26, 56), Theme::dark().link);
    clickAt(27, 57);
    clickAt(27, 87);
    clickAt(27, 117);
    // Inside the help glyph placed at (360, 35).
    clickAt(367, 42);
    // The '~' is not part of the opened link, and the plain text opens nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"Help page", "https://example.org/x"}));
    EXPECT_EQ(help, (std::vector<std::string>{"First help line", "Second"}));
}

TEST_F(DialogFixture, TabsShowTheWidgetsAndTextsOfTheSelectedTab) {
    dialog.setUp(400, 300, "", 19);
    int tab = 0;
    bool a = false, b = false;
    // The strip writes the selected index through the pointer.
    TabStrip& tabs = dialog.addTabs(20, 40, 240, {"One", "Two"}, &tab);
    dialog.beginTab(0);
    ScButton& first = dialog.addCheck(25, 80, "first", &a);
    dialog.beginTab(1);
    ScButton& second = dialog.addCheck(25, 80, "second!", &b);
    // -1 ends the tab sections, so later widgets show on every tab.
    dialog.beginTab(-1);
    dialog.paintAll();
    EXPECT_TRUE(first.visible());
    EXPECT_FALSE(second.visible());
    // "second!" is one character longer: its last letter only shows on tab two.
    const int lastLetterX = 25 + 32 + 6 * 6 + 1, textY = 80 + 4 + 5;
    EXPECT_EQ(dialog.image().pixel(lastLetterX, textY), Theme::dark().background);
    const Rect two = tabs.tabRect(1);
    clickAt(two.centreX(), two.centreY());
    EXPECT_EQ(tab, 1);
    // The tab switch takes effect in the image only once the dirty areas are presented.
    dialog.presentDirty();
    EXPECT_FALSE(first.visible());
    EXPECT_TRUE(second.visible());
    EXPECT_EQ(dialog.image().pixel(lastLetterX, textY), Theme::dark().text);
    // The click on the same place now reaches the second check.
    clickAt(30, 90);
    EXPECT_TRUE(b);
    EXPECT_FALSE(a);
    // The strip also switches by arrow key once focused.
    dialog.host().setFocus(&tabs);
    dialog.host().keyDown(KeyCode::left, {});
    EXPECT_EQ(tab, 0);
}

TEST_F(DialogFixture, ChangesAndOtherButtonsReachTheDialogsHandlers) {
    dialog.setUp(400, 300, "", 19);
    double level = 0.5;
    bool flag = false;
    std::vector<const void*> changes;
    std::vector<std::string> buttons;
    // A leading '%' is dropped from the caption; the fader has 10 ticks.
    ScFader& f = dialog.addFader(200, 40, 100, "%Level", &level);
    dialog.addCheck(25, 50, "Check", &flag);
    dialog.addPushButton(25, 100, 104, "Clear");
    dialog.onChange = [&](const void* v) { changes.push_back(v); };
    dialog.onButton = [&](ScButton& b) { buttons.push_back(b.caption()); };
    EXPECT_EQ(f.caption(), "Level");
    EXPECT_EQ(f.ticks(), 10);
    windows.script.push_back([&] {
        clickAt(30, 60);
        clickAt(40, 110);
        // Pressing and releasing at the end of the track sets the level to 0.0.
        dialog.onMouseDown(220, f.trackEnd(), MouseButton::Left, {});
        dialog.onMouseUp(220, f.trackEnd(), MouseButton::Left, {});
        dialog.close(0);
    });
    dialog.show("OK");
    // onChange receives the address of each bound value in the order it changed; the OK button
    // does not reach onButton.
    EXPECT_EQ(changes, (std::vector<const void*>{&flag, &level}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Clear"}));
    EXPECT_EQ(level, 0.0);
}

TEST_F(DialogFixture, TheTitleBandMovesTheWindowExceptInTheAboutDialog) {
    for (const int kind : {19, TFdialog::kindAbout}) {
        SCOPED_TRACE(kind);
        dialog.setUp(400, 300, "", kind);
        // Dragging the title band moves the window by the pointer's motion in screen coordinates,
        // taken from the fake's pointer.
        const int x0 = dialog.window().x(), y0 = dialog.window().y();
        windows.pointerX = 500;
        windows.pointerY = 300;
        dialog.onMouseDown(100, 10, MouseButton::Left, {});
        windows.pointerX = 530;
        windows.pointerY = 290;
        dialog.onMouseMove(130, 0, {false, false, false, true});
        dialog.onMouseUp(130, 0, MouseButton::Left, {});
        const bool moves = kind != TFdialog::kindAbout;
        // From (500, 300) to (530, 290): +30 across and −10 down.
        EXPECT_EQ(dialog.window().x(), x0 + (moves ? 30 : 0));
        EXPECT_EQ(dialog.window().y(), y0 + (moves ? -10 : 0));
    }
}

TEST_F(DialogFixture, TheTenMillisecondTimerRunsOnlyWhenAsked) {
    dialog.setUp(300, 200, "", 13);
    int ticks = 0;
    dialog.onTick = [&] { ++ticks; };
    windows.script.push_back([&] {
        // No timer runs before setTimer(true).
        EXPECT_EQ(window().timers.count(TFdialog::dialogTimer), 0u);
        dialog.setTimer(true);
        EXPECT_EQ(window().timers.at(TFdialog::dialogTimer), TFdialog::timerMs);
        // Each firing of the dialog timer calls onTick once.
        dialog.onTimer(TFdialog::dialogTimer);
        dialog.close(0);
    });
    dialog.show("OK");
    EXPECT_EQ(ticks, 1);
    // Closing the dialog also stops its timer.
    EXPECT_EQ(window().timers.count(TFdialog::dialogTimer), 0u);
}

TEST_F(DialogFixture, MessageBoxSizeLinesAndButtons) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool withCancel, yesNo;
        std::vector<std::string> buttons;
        int width;
    };
    // Each FakeText character is 6 pixels wide.
    const std::string longLine(100, 'x');  // 600 pixels of FakeText
    const Case cases[] = {
        {"report", {"Saved."}, false, false, {"OK"}, 500},
        {"ok or cancel", {"a", "b"}, true, false, {"OK", "Cancel"}, 500},
        {"yes or no", {"Replace?"}, false, true, {"Yes", "No"}, 500},
        {"save changes", {longLine, "", "x"}, true, true, {"Yes", "No", "Cancel"}, 632},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        windows.script.push_back([&] {
            width = dialog.width();
            height = dialog.height();
            // The last line is drawn at y 50 + 16 × (n − 1) from x 16.
            const int y = 50 + 16 * (static_cast<int>(c.lines.size()) - 1) + 5;
            EXPECT_EQ(dialog.image().pixel(16, y), dialog.theme().text);
            // Clicks the last button, whose index is the expected result.
            clickButton(static_cast<int>(c.buttons.size()) - 1);
        });
        EXPECT_EQ(dialog.messageBox(c.lines, "Title", c.withCancel, c.yesNo), static_cast<int>(c.buttons.size()) - 1);
        EXPECT_EQ(width, c.width);
        // Each line adds 16 to a base of 124: one line gives 140, three give 172.
        EXPECT_EQ(height, 16 * static_cast<int>(c.lines.size()) + 124);
        EXPECT_EQ(dialog.widgets().buttons().size(), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(dialog.widgets().buttons()[i]->caption(), c.buttons[i]);
    }
}

TEST_F(DialogFixture, HelpMessageTakesItsTitleFromTheFirstLineInTheShadeWindow) {
    windows.script.push_back([&] { dialog.helpWindow().onKeyDown(KeyCode::enter, {}); });
    // A first line beginning "title:" becomes the window title rather than a body line, leaving
    // three body lines.
    dialog.helpMessage({"title:About loops", "One", "Two", "Three"});
    EXPECT_FALSE(windows.ranDry) << "Enter closes it";
    EXPECT_EQ(dialog.helpWindow().ui().title(), "About loops");
    EXPECT_EQ(dialog.helpWindow().width(), 480);
    // Each body line takes the 11-point plain line height plus 3, on a base of 125.
    EXPECT_EQ(dialog.helpWindow().height(), 3 * (fonts.lineHeight(FontSpec{11, false}) + 3) + 125);
    EXPECT_EQ(dialog.kind(), TFdialog::kindNone) << "the dialog window itself is left as it was";
}

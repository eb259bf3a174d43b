/*
 * Exercises the main window against a fake window system and a fake app that serves as both the
 * shell and the loop engine. The fake app counts startUp, tick and playbackStep calls, logs
 * transport actions as strings and records menu commands, so each test reads back what the window
 * asked for. The fake window system runs one pushed script entry per pass of whichever loop is
 * waiting, whether the main loop or an open menu's loop. A test therefore queues what to do inside
 * a menu before the click that opens it.
 */
#include "ui/TFmain.h"

#include <gtest/gtest.h>

#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/toolkit/KeyCodes.h"

#include <memory>

#include "app/AppCommands.h"
#include "app/Grooveloom.h"

namespace {

// transportRunning and loopPlaying both report the one running flag, and only togglePlay and the
// play commands flip it.
class FakeApp final : public ShellApp, public LoopEngine {
public:
    void startUp() override { ++startUps; }
    void tick() override { ++ticks; }
    bool loopPlaying() const override { return running; }
    LoopPass& loop() override { return loop_; }
    LoopPass loop_{*this, {}};
    void playbackStep() override { ++steps; }
    bool transportRunning() const override { return running; }
    void togglePlay() override {
        running = !running;
        calls.push_back(running ? "start" : "stop");
    }
    // As the transport does: each play command stops a running transport.
    void playFromActualPage() override { play("actual page"); }
    void playFromStart() override { play("start"); }
    void playFromLoopStart() override { play("loop start"); }
    // Logs "stop" when running, otherwise "play from" plus the start point, then flips the flag;
    // from a running state a single call therefore logs only "stop", and a second call is needed
    // to log the play.
    void play(const std::string& from) {
        calls.push_back(running ? "stop" : "play from " + from);
        running = !running;
    }
    // Counts each close question and returns answer, which decides whether the close ends in a
    // quit.
    bool confirmDiscard() override {
        ++questions;
        return answer;
    }
    bool wideModel() const override { return wide; }
    NoticeSettings noticeSettings() const override { return notice; }
    int displayTextColour() const override { return Colours::make(150, 180, 255); }
    MenuState menuState() const override { return state; }
    // Records every menu choice that reaches the shell; the Play menu tests expect it to stay
    // empty.
    bool menuCommand(const MenuEntry& entry) override {
        commands.push_back(entry);
        return true;
    }
    std::string sessionName() const override { return ""; }
    // Null by default; the command table test points it at a table of its own and clears it again
    // before that table goes away.
    AppCommands* commandTable() override { return table; }
    AppCommands* table = nullptr;

    int startUps = 0, ticks = 0, steps = 0, questions = 0;
    bool running = false, answer = true, wide = false;
    NoticeSettings notice;
    MenuState state;
    std::vector<MenuEntry> commands;
    std::vector<std::string> calls;
};

struct MainFixture : testing::Test {
    FakeWindowSystem windows;
    FakeText fonts;
    ImageTables tables;
    ManualClock clock;
    FakeApp app;
};

}  // namespace

// Left is 1, right 2 and middle 0. Ctrl gives 1 and Ctrl+Shift gives 2 in both codes. Alt makes
// the press code 3 whatever else is held, while the move code ignores it.
TEST(TFmainCodes, ButtonsAndModifiers) {
    EXPECT_EQ(TFmain::buttonCode(MouseButton::Left), 1);
    EXPECT_EQ(TFmain::buttonCode(MouseButton::Right), 2);
    EXPECT_EQ(TFmain::buttonCode(MouseButton::Middle), 0);
    struct Case {
        bool ctrl, shift, alt;
        int press, move;
    };
    for (const Case c : {Case{false, false, false, 0, 0}, Case{true, false, false, 1, 1}, Case{true, true, false, 2, 2},
                         Case{true, true, true, 3, 2}, Case{false, false, true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ctrl << c.shift << c.alt);
        const InputState s{c.ctrl, c.shift, c.alt, false};
        EXPECT_EQ(TFmain::pressModifier(s), c.press);
        EXPECT_EQ(TFmain::moveModifier(s), c.move);
    }
}

TEST_F(MainFixture, OpensAtItsFixedSizeCentredWithTheStartupTimer) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        app.wide = wide;
        TFmain main(windows, fonts, tables, app, clock);
        main.create();
        FakeWindow& w = *windows.mainWindow;
        EXPECT_EQ(w.clientWidth(), wide ? 1243 : 987);
        EXPECT_EQ(w.clientHeight(), 614);
        // Centred on the fake screen's 1280 width, so the 987-wide window sits at x = (1280 − 987)
        // / 2 = 146.
        EXPECT_EQ(w.x(), (1280 - w.clientWidth()) / 2);
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.timers.at(TFmain::startupTimer), -100);
        // The composed image reached the window.
        EXPECT_EQ(w.screen.pixel(w.clientWidth() / 2, 2), main.backBuffer().pixel(w.clientWidth() / 2, 2));
        EXPECT_EQ(w.screen.pixel(2, 100), TFmain::silver);
    }
}

TEST_F(MainFixture, TheWideOptionResizesTheWindowAboutItsCentre) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    FakeWindow& w = *windows.mainWindow;
    const int centre = w.x() + w.clientWidth() / 2;
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        app.wide = wide;
        main.redrawAll();
        const int width = wide ? 1243 : 987;
        EXPECT_EQ(main.clientWidth(), width);
        EXPECT_EQ(w.clientWidth(), width);
        EXPECT_EQ(main.backBuffer().width(), width);
        EXPECT_EQ(main.display().layout().width, width);
        // Going from 987 to 1243 adds 256 pixels, so x moves left by 128; halving odd widths in
        // integers allows one pixel of drift.
        EXPECT_NEAR(w.x() + w.clientWidth() / 2, centre, 1);
        // The whole new width was drawn and shown: the close glyph sits at the right end.
        EXPECT_EQ(w.screen.pixel(width - 3, 2), main.backBuffer().pixel(width - 3, 2));
    }
}

TEST_F(MainFixture, StartupTimerRunsStartUpOnceThenTheLoopUntilQuit) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    // Two passes: the first does nothing and the second asks to close; answer is true, so the loop
    // ends after two ticks.
    windows.script.push_back([&] {});
    windows.script.push_back([&] { main.onCloseQuery(); });
    main.onTimer(TFmain::startupTimer);
    EXPECT_EQ(app.startUps, 1);
    EXPECT_TRUE(main.started());
    EXPECT_TRUE(main.quitRequested());
    EXPECT_EQ(app.ticks, 2);
    EXPECT_EQ(app.steps, 3);  // one in create, one in each pass
    EXPECT_TRUE(windows.mainWindow->timers.empty());
    EXPECT_FALSE(windows.mainWindow->visible());
    // Calling startUp and mainLoop again after the quit runs neither the app's startUp nor another
    // tick.
    main.startUp();
    main.mainLoop();
    EXPECT_EQ(app.startUps, 1);
    EXPECT_EQ(app.ticks, 2);
}

TEST_F(MainFixture, CancelledCloseKeepsRunning) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    app.answer = false;
    // With answer false the question is asked and the window stays; the next request asks again.
    main.onCloseQuery();
    EXPECT_FALSE(main.quitRequested());
    app.answer = true;
    main.onCloseQuery();
    EXPECT_TRUE(main.quitRequested());
    EXPECT_EQ(app.questions, 2);
}

TEST_F(MainFixture, LoopSleepsByTransportStateAndDropsAMinimizeWhenInactive) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    app.running = true;
    windows.active = false;
    // This request is made while the window is inactive and is dropped; only the later one, made
    // while active, minimizes.
    main.requestMinimize();
    windows.script.push_back([&] {});
    windows.script.push_back([&] {
        app.running = false;
        windows.active = true;
        main.requestMinimize();
    });
    windows.script.push_back([&] { main.requestQuit(); });
    main.mainLoop();
    // 2 ms is slept on the pass where the transport runs, and 20 ms once it has stopped.
    EXPECT_EQ(windows.sleeps, (std::vector<int>{2, 20}));
    EXPECT_EQ(windows.minimized, 1);
}

TEST_F(MainFixture, SpacePlaysAndStopsUnlessAltIsHeld) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    main.onKeyDown(KeyCode::space, {});
    EXPECT_TRUE(app.running);
    // Alt with space is no play key, so the flag stays set.
    main.onKeyDown(KeyCode::space, InputState{false, false, true, false});
    EXPECT_TRUE(app.running);
    main.onKeyDown(KeyCode::space, {});
    EXPECT_FALSE(app.running);
}

TEST_F(MainFixture, NoticeIsDrawnAndDismissedByAKey) {
    app.notice.masterTuneSemitones = 1;
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    windows.script.push_back([&] {});
    windows.script.push_back([&] { main.requestQuit(); });
    main.mainLoop();
    const Rect band = main.display().layout().noticeBand;
    // In the 987-wide window the band runs from x 31 to 955 (987 − 32) and from y 250 to 290.
    EXPECT_EQ(band, (Rect{31, 250, 987 - 32, 290}));
    EXPECT_EQ(windows.mainWindow->screen.pixel(band.left + 2, band.top + 1),
              Colours::scale(app.displayTextColour(), 0.33));
    // Any key, here a letter, dismisses the notice.
    main.onKeyDown('A', {});
    EXPECT_TRUE(main.notice().dismissed());
}

TEST_F(MainFixture, MenuBarOpensAMenuAndRunsTheChosenItem) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    const Rect play = main.menuTitleRect(2);
    windows.script.push_back([&] {
        // "Play From Start" is the second item of the Play menu.
        TFmenu& menu = main.menu();
        const Rect r = menu.itemRect(1);
        menu.onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    });
    main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
    EXPECT_EQ(app.calls, (std::vector<std::string>{"play from start"}));
    // The popup opens 6 pixels right of the title's left edge and 21 below its top, in screen
    // coordinates.
    EXPECT_EQ(windows.popup->x(), windows.mainWindow->x() + play.left + 6);
    EXPECT_EQ(windows.popup->y(), windows.mainWindow->y() + play.top + 21);

    // A press on the main window while the menu is open closes it and then
    // reaches the display: here it lands on another title and opens that menu.
    const Rect file = main.menuTitleRect(0);
    // The first pass marks the Play popup inactive and presses File's title on the main window,
    // which closes Play and opens File. The second pass presses Escape in File, so exactly two
    // menus are shown and no play call is added.
    int menusShown = 0;
    windows.script.push_back([&] {
        ++menusShown;
        windows.popup->isActive = false;
        main.onMouseDown(file.centreX(), file.centreY(), MouseButton::Left, {});
    });
    windows.script.push_back([&] {
        ++menusShown;
        main.menu().onKeyDown(KeyCode::escape, {});
    });
    main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
    EXPECT_EQ(menusShown, 2);
    EXPECT_EQ(app.calls.size(), 1u);
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MainFixture, PointerOnAnotherTitleSwitchesTheOpenMenu) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    const Rect file = main.menuTitleRect(0), edit = main.menuTitleRect(1), help = main.menuTitleRect(4);
    // Records openMenuIndex on each pass: 0 for File, 1 after the move over Edit, then 4 for Help
    // once the polled pointer is seen.
    std::vector<int> shown;
    // Motion delivered to the main window switches; so does a pointer that
    // rests on a title without any motion reaching the main window (polled).
    windows.script.push_back([&] {
        shown.push_back(main.openMenuIndex());
        main.onMouseMove(file.centreX(), file.centreY(), {});  // its own title: stays open
        main.onMouseMove(edit.centreX(), edit.centreY(), {});
    });
    windows.script.push_back([&] {
        shown.push_back(main.openMenuIndex());
        windows.pointerX = windows.mainWindow->x() + help.centreX();
        windows.pointerY = windows.mainWindow->y() + help.centreY();
    });
    windows.script.push_back([&] {});  // the next tick sees the pointer
    windows.script.push_back([&] {
        shown.push_back(main.openMenuIndex());
        EXPECT_EQ(windows.popup->x(), windows.mainWindow->x() + help.left + 6);
        main.menu().onKeyDown(KeyCode::escape, {});
    });
    main.onMouseDown(file.centreX(), file.centreY(), MouseButton::Left, {});
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(main.openMenuIndex(), -1);
    EXPECT_FALSE(windows.popup->visible());
    EXPECT_TRUE(app.commands.empty());
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MainFixture, AMenuPushedOverTheTitlesKeepsThePointer) {
    windows.screenH = 200;  // the Play menu is pushed up over the menu bar
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    const Rect play = main.menuTitleRect(2), options = main.menuTitleRect(3);
    int passes = 0;
    windows.script.push_back([&] {
        const int px = windows.mainWindow->x() + options.centreX(), py = windows.mainWindow->y() + options.centreY();
        // The Options title lies under the pushed-up popup, so the pointer and motion there belong
        // to the menu and do not switch it: one pass, and the index stays 2.
        ASSERT_TRUE(main.menu().screenRect().contains(px, py));
        windows.pointerX = px;
        windows.pointerY = py;
        main.onMouseMove(options.centreX(), options.centreY(), {});
    });
    windows.script.push_back([&] {
        ++passes;
        EXPECT_EQ(main.openMenuIndex(), 2);
        main.menu().onKeyDown(KeyCode::escape, {});
    });
    main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MainFixture, AClickOnTheOpenMenusTitleOnlyClosesIt) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    const Rect edit = main.menuTitleRect(1);
    int passesInMenu = 0;
    windows.script.push_back([&] {
        ++passesInMenu;
        windows.popup->isActive = false;
        // Pressing the open menu's own title closes it without reopening it, so there is only one
        // pass and the script is used up.
        main.onMouseDown(edit.centreX(), edit.centreY(), MouseButton::Left, {});
    });
    main.onMouseDown(edit.centreX(), edit.centreY(), MouseButton::Left, {});
    EXPECT_EQ(passesInMenu, 1);
    EXPECT_FALSE(windows.popup->visible());
    EXPECT_TRUE(windows.script.empty());
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MainFixture, PlayMenuCommandsRestartWhenPlayingAndDisabledItemsDoNothing) {
    struct Case {
        int item;
        bool running, loopSet;
        std::vector<std::string> calls;
        bool runningAfter;
    };
    // Play items by index: 0 actual page, 1 start, 2 loop start, 3 stop. From a running state a
    // play item logs "stop" and then the play, and the transport ends up running. Item 2 without a
    // loop and item 3 while stopped are disabled and log nothing.
    const Case cases[] = {
        {0, false, false, {"play from actual page"}, true},
        {0, true, false, {"stop", "play from actual page"}, true},
        {1, true, false, {"stop", "play from start"}, true},
        {2, true, true, {"stop", "play from loop start"}, true},
        {2, true, false, {}, true},  // disabled without a loop
        {3, true, false, {"stop"}, false},
        {3, false, false, {}, false},  // "Stop" is disabled while stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " running " << c.running);
        // Each case gets a fresh window system and app, so the script, logs and flags start empty;
        // fonts, tables and clock come from the fixture.
        FakeWindowSystem windows;
        FakeApp app;
        app.running = c.running;
        app.state.playing = c.running;
        app.state.loopSet = c.loopSet;
        TFmain main(windows, fonts, tables, app, clock);
        main.create();
        const Rect play = main.menuTitleRect(2);
        windows.script.push_back([&] {
            const Rect r = main.menu().itemRect(c.item);
            main.menu().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        });
        main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
        EXPECT_EQ(app.calls, c.calls);
        EXPECT_EQ(app.running, c.runningAfter);
        EXPECT_TRUE(app.commands.empty());
    }
}

TEST_F(MainFixture, OpenMenuFollowsStateChangesWhileItIsShown) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    app.running = true;
    app.state.playing = true;
    const Rect play = main.menuTitleRect(2);
    windows.script.push_back([&] {
        // Stop is enabled while the state says playing; the change made in this pass shows in the
        // next, so the open menu reads the state again between passes.
        EXPECT_FALSE(main.menu().item(3).disabled);
        const Rect r = main.menu().itemRect(3);
        main.menu().onMouseMove(r.centreX(), r.centreY(), {});
        // The song ends while the menu is open.
        app.running = false;
        app.state.playing = false;
    });
    windows.script.push_back([&] {
        EXPECT_TRUE(main.menu().item(3).disabled);
        EXPECT_EQ(main.menu().item(0).shortcutDisabled, false);
        // The hover on Stop survives the item becoming disabled.
        EXPECT_EQ(main.menu().hoveredIndex(), 3);
        const Rect r = main.menu().itemRect(3);
        main.menu().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    });
    main.onMouseDown(play.centreX(), play.centreY(), MouseButton::Left, {});
    // "Stop" was dimmed by then, so the click did nothing.
    EXPECT_TRUE(app.calls.empty());
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(MainFixture, DraggingTheTitleStripMovesTheWindow) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    FakeWindow& w = *windows.mainWindow;
    const int startX = w.x(), startY = w.y();
    // Grabs the strip at y 10, 40 pixels right of the last title.
    const int grabX = main.menuTitleRect(4).right + 40, grabY = 10;
    ASSERT_TRUE(main.inDragArea(grabX, grabY));
    EXPECT_FALSE(main.inDragArea(main.menuTitleRect(4).centreX(), grabY));
    // The drag area ends between y 59 and y 60, and 11 pixels before the minimize glyph: 11 to its
    // left is inside, 10 is not.
    EXPECT_TRUE(main.inDragArea(grabX, 59));
    EXPECT_FALSE(main.inDragArea(grabX, 60));
    EXPECT_TRUE(main.inDragArea(main.minimizeGlyphRect().left - 11, grabY));
    EXPECT_FALSE(main.inDragArea(main.minimizeGlyphRect().left - 10, grabY));

    // The pointer is given in screen coordinates, the window's origin plus the grab point, and
    // later moves by the same amounts as the client coordinates.
    windows.pointerX = startX + grabX;
    windows.pointerY = startY + grabY;
    main.onMouseDown(grabX, grabY, MouseButton::Left, {});
    EXPECT_TRUE(main.windowDragging());
    const InputState held{false, false, false, true};
    windows.pointerX += 120;
    windows.pointerY -= 30;
    main.onMouseMove(grabX + 120, grabY - 30, held);
    // The window moves by the pointer's change, +120 and −30, and keeps its width.
    EXPECT_EQ(w.x(), startX + 120);
    EXPECT_EQ(w.y(), startY - 30);
    EXPECT_EQ(w.clientWidth(), 987);
    main.onMouseUp(grabX + 120, grabY - 30, MouseButton::Left, {});
    EXPECT_FALSE(main.windowDragging());
    windows.pointerX += 50;
    main.onMouseMove(grabX + 170, grabY - 30, {});
    // After the release, further motion leaves the window where it was.
    EXPECT_EQ(w.x(), startX + 120);

    // A press elsewhere (the display area) starts no drag.
    main.onMouseDown(200, 300, MouseButton::Left, {});
    EXPECT_FALSE(main.windowDragging());
}

TEST_F(MainFixture, TitleStripGlyphsCloseAndMinimize) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    const Rect minimize = main.minimizeGlyphRect(), close = main.closeGlyphRect();
    // Both sit on the menu titles' row, y 19 to 40.
    EXPECT_TRUE(close.contains(987 - 22, 29));
    // Close covers x 965 (987 − 22) and minimize x 947 (987 − 40), both at y 29.
    EXPECT_TRUE(minimize.contains(987 - 40, 29));
    EXPECT_EQ(minimize.width(), 14);
    EXPECT_EQ(minimize.height(), 18);
    // Hovering lights the glyph.
    const int cx = 987 - 22, cy = close.centreY();
    const int before = windows.mainWindow->screen.pixel(cx, cy);
    main.onMouseMove(cx, cy, {});
    EXPECT_NE(windows.mainWindow->screen.pixel(cx, cy), before);

    app.answer = false;
    // With answer false, the click on close asks once and the window stays.
    main.onMouseDown(cx, cy, MouseButton::Left, {});
    EXPECT_EQ(app.questions, 1);
    EXPECT_FALSE(main.quitRequested());

    main.onMouseDown(minimize.centreX(), minimize.centreY(), MouseButton::Left, {});
    windows.script.push_back([&] {});
    windows.script.push_back([&] { main.requestQuit(); });
    main.mainLoop();
    // The minimize from the glyph is counted once the main loop has run.
    EXPECT_EQ(windows.minimized, 1);
}

// With a command table the window builds its menus from it and hands it
// every key, menu choice and close request.
TEST_F(MainFixture, MenusKeysAndCloseGoThroughTheCommandTable) {
    // The engine uses the source data folder and the fixture's manual clock; its sleep advances
    // that clock instead of waiting, and settings are not saved on exit.
    GrooveloomSetup setup;
    setup.paths.dataDir = GL_SOURCE_DATA_DIR;
    setup.clock = &clock;
    setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
    setup.saveSettingsOnExit = false;
    Grooveloom engine(setup);
    HeadlessPrompts prompts;
    DialogRunner dialogs;
    AppCommands table(engine, prompts, dialogs);
    app.table = &table;
    engine.options.precountMode = 0;
    // History starts with one entry, which is why Undo is disabled below and entryCount stays 1.
    engine.history.reset("[New session]");
    TFmain main(windows, fonts, tables, app, clock);
    main.create();

    // choose queues a pass that checks the open menu's item count and clicks one item, then
    // presses the title; Play has 11 items and Edit has 13.
    const auto choose = [&](int menuIndex, int item, int expectedItems) {
        const Rect title = main.menuTitleRect(menuIndex);
        windows.script.push_back([&, item, expectedItems] {
            TFmenu& menu = main.menu();
            EXPECT_EQ(menu.itemCount(), expectedItems);
            const Rect r = menu.itemRect(item);
            menu.onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        });
        main.onMouseDown(title.centreX(), title.centreY(), MouseButton::Left, {});
    };
    choose(2, 1, 11);  // Play: "Play From Start"
    EXPECT_TRUE(engine.transport.running());
    EXPECT_TRUE(app.calls.empty()) << "the table, not the shell, played";
    choose(2, 3, 11);  // Play: "Stop"
    EXPECT_FALSE(engine.transport.running());
    choose(1, 0, 13);  // Edit: "Undo", disabled: nothing happens
    EXPECT_EQ(engine.history.entryCount(), 1);

    main.onKeyDown('U', {});
    EXPECT_TRUE(engine.core.muted);
    main.onKeyDown(KeyCode::plus, {});
    // The undo label carries the new tempo, read back from the engine.
    EXPECT_EQ(engine.history.undoLabel(), "+/- tempo: " + std::to_string(engine.core.tempo()) + " BPM");
    main.onKeyDown('U', InputState{false, false, true, false});
    EXPECT_TRUE(engine.core.muted) << "Alt held: no hot key";
    main.onKeyDown('Z', InputState{true, false, false, false});
    EXPECT_FALSE(engine.history.canUndo());

    engine.options.hitEscToQuitProgram = true;
    engine.options.warnSessionDelete = false;
    // With quit-on-Escape set and the session delete warning off, Escape quits without a question,
    // and both the table and the window record the quit.
    main.onKeyDown(KeyCode::escape, {});
    EXPECT_TRUE(table.quitRequested);
    EXPECT_TRUE(main.quitRequested());
    // The table is local to this test while app outlives it, so the pointer is cleared before the
    // table is destroyed.
    app.table = nullptr;
}

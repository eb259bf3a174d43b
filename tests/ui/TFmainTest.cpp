#include "ui/TFmain.h"

#include <gtest/gtest.h>

#include "FakeText.h"
#include "FakeWindowSystem.h"
#include "ui/KeyCodes.h"

namespace {

class FakeApp final : public ShellApp {
public:
    void startUp() override { ++startUps; }
    void tick() override { ++ticks; }
    void playbackStep() override { ++steps; }
    bool transportRunning() const override { return running; }
    void togglePlay() override { running = !running; }
    bool confirmDiscard() override {
        ++questions;
        return answer;
    }
    bool wideModel() const override { return wide; }
    NoticeSettings noticeSettings() const override { return notice; }
    int displayTextColour() const override { return Colours::make(150, 180, 255); }
    MenuState menuState() const override { return {}; }
    bool menuCommand(const MenuEntry& entry) override {
        commands.push_back(entry);
        return true;
    }
    std::string sessionName() const override { return ""; }

    int startUps = 0, ticks = 0, steps = 0, questions = 0;
    bool running = false, answer = true, wide = false;
    NoticeSettings notice;
    std::vector<MenuEntry> commands;
};

struct MainFixture : testing::Test {
    FakeWindowSystem windows;
    FakeText fonts;
    ImageTables tables;
    ManualClock clock;
    FakeApp app;
};

}  // namespace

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
        EXPECT_EQ(w.x(), (1280 - w.clientWidth()) / 2);
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.timers.at(TFmain::startupTimer), -100);
        // The composed image reached the window.
        EXPECT_EQ(w.screen.pixel(w.clientWidth() / 2, 2), main.backBuffer().pixel(w.clientWidth() / 2, 2));
        EXPECT_EQ(w.screen.pixel(2, 100), TFmain::silver);
    }
}

TEST_F(MainFixture, StartupTimerRunsStartUpOnceThenTheLoopUntilQuit) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    windows.script.push_back([&] {});
    windows.script.push_back([&] { main.onCloseQuery(); });
    main.onTimer(TFmain::startupTimer);
    EXPECT_EQ(app.startUps, 1);
    EXPECT_TRUE(main.started());
    EXPECT_TRUE(main.quitRequested());
    EXPECT_EQ(app.ticks, 2);
    EXPECT_EQ(app.steps, 2);  // one in create, one after the first pass
    EXPECT_TRUE(windows.mainWindow->timers.empty());
    EXPECT_FALSE(windows.mainWindow->visible());
    main.startUp();
    main.mainLoop();
    EXPECT_EQ(app.startUps, 1);
    EXPECT_EQ(app.ticks, 2);
}

TEST_F(MainFixture, CancelledCloseKeepsRunning) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    app.answer = false;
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
    main.requestMinimize();
    windows.script.push_back([&] {});
    windows.script.push_back([&] {
        app.running = false;
        windows.active = true;
        main.requestMinimize();
    });
    windows.script.push_back([&] { main.requestQuit(); });
    main.mainLoop();
    EXPECT_EQ(windows.sleeps, (std::vector<int>{2, 20}));
    EXPECT_EQ(windows.minimized, 1);
}

TEST_F(MainFixture, SpacePlaysAndStopsUnlessAltIsHeld) {
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    main.onKeyDown(KeyCode::space, {});
    EXPECT_TRUE(app.running);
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
    const Rect band = StartupNotice::band({8, 36, 987 - 9, 614 - 9});
    EXPECT_EQ(windows.mainWindow->screen.pixel(band.left + 2, band.top + 1),
              Colours::scale(app.displayTextColour(), 0.33));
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
    ASSERT_EQ(app.commands.size(), 1u);
    EXPECT_EQ(app.commands[0].command, MenuCommand::PlayFromStart);
    EXPECT_EQ(windows.popup->x(), windows.mainWindow->x() + play.left);

    // A press on the main window while the menu is open closes it and then
    // reaches the display: here it lands on another title and opens that menu.
    const Rect file = main.menuTitleRect(0);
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
    EXPECT_EQ(app.commands.size(), 1u);
    EXPECT_FALSE(windows.ranDry);
}

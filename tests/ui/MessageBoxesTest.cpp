/*
 * Runs the whole windowed program on a fake window system and a manual clock to check how message
 * boxes behave while the transport plays, and how box button indexes map to prompt answers. Both
 * the app's sleep function and the window system's sleep move the clock forward by the time asked
 * for, so time passes only through the event loop. onPass is called once per loop pass; the tests
 * use it to watch the transport and to press buttons while askWithMessageBox or playback is still
 * blocking the test body. TearDown detaches the app again.
 */
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/TFmain.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

/// The whole window program on a manual clock: every sleep of the loop pass
/// moves the clock, and `onPass` runs once per pass (as input would arrive).
class WindowedApp : public ::testing::Test {
protected:
    // Starts at 50000 ms so the clock never begins at zero.
    ManualClock clock{50000};
    FakeWindowSystem windows;
    FakeText fonts;
    ImageTables tables;
    std::unique_ptr<GrooveloomShellApp> app;
    std::unique_ptr<TFmain> main;
    std::function<void()> onPass;

    void SetUp() override {
        AppPaths paths;
        paths.dataDir = GL_SOURCE_DATA_DIR;
        app = std::make_unique<GrooveloomShellApp>(CommandLine{}, paths, false, nullptr, &clock,
                                                   [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); });
        main = std::make_unique<TFmain>(windows, fonts, tables, *app, clock);
        app->attach(*main, windows, fonts, clock);
        main->create();
        // Installed after create(), so only the loop passes of the tests run onPass.
        windows.onSleep = [this](int ms) {
            clock.advance(static_cast<std::uint32_t>(ms));
            if (onPass) onPass();
        };
    }
    void TearDown() override { app->detach(); }

    Grooveloom& engine() { return *app->engine(); }
    TFdialog& box() { return app->messageBoxes()->box(); }

    /// Clicks a named button of the open box as the pointer would.
    void click(int button) {
        // Presses and releases at the centre of the button, with no modifiers, as a real pointer
        // click would.
        const Rect r = box().buttonRect(button);
        box().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        box().onMouseUp(r.centreX(), r.centreY(), MouseButton::Left, {});
    }
};

}  // namespace

TEST_F(WindowedApp, AMessageBoxWhilePlayingLeavesNoGapInTheSteps) {
    engine().transport.togglePlayback();
    ASSERT_TRUE(engine().transport.running());
    // Milliseconds per style step: at 120 BPM with 4 steps per beat, 60000 / 480 = 125.
    const double stepMs = 60000.0 / (engine().core.tempo() * engine().core.stepsPerBeat());
    std::uint32_t lastStepAt = clock.nowMs();
    int lastStep = engine().transport.styleStep();
    std::uint32_t longestGap = 0;
    const std::uint32_t opened = clock.nowMs();
    // Records the longest stretch between step changes, and closes the box with its first button
    // once it has been open for 1.5 s.
    onPass = [&] {
        const int step = engine().transport.styleStep();
        if (step != lastStep) {
            longestGap = std::max(longestGap, clock.nowMs() - lastStepAt);
            lastStep = step;
            lastStepAt = clock.nowMs();
        }
        if (clock.nowMs() - opened >= 1500 && box().visible()) click(0);
    };
    const int stepsBefore = engine().transport.styleStep();
    Prompt prompt;
    prompt.title = "Grooveloom";
    prompt.lines = {"A report while the band plays."};
    // Blocks in the box's own loop until onPass clicks button 0, which answers ok.
    EXPECT_EQ(app->askWithMessageBox(prompt), PromptAnswer::ok);
    const std::uint32_t openMs = clock.nowMs() - opened;
    onPass = nullptr;
    EXPECT_GE(openMs, 1500u);
    EXPECT_TRUE(engine().transport.running());
    // Each step came on time (a step plus the 2 ms passes on either side at
    // most; a stalled loop would show the whole time the box was open).
    EXPECT_LE(longestGap, static_cast<std::uint32_t>(stepMs) + 5);
    // The step count over the open time must keep up with the clock, allowing one step of slack.
    EXPECT_GE(engine().transport.styleStep() - stepsBefore, static_cast<int>(openMs / stepMs) - 1);
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(WindowedApp, ADialogOpenedDuringThePrecountStartsTheTransportOnce) {
    // Sets precountMode to 1 so playFromActualPage runs a precount first.
    engine().options.precountMode = 1;
    bool asked = false, runningInside = false;
    int keysInside = 0;
    onPass = [&] {
        // The first pass inside the precount opens a yes/no box; the passes of that box's loop
        // call onPass again, and asked being true sends them to the branch below.
        if (!asked && engine().transport.precountRunning()) {
            asked = true;
            Prompt prompt;
            prompt.buttons = PromptButtons::yesNo;
            prompt.lines = {"Asked during the precount."};
            EXPECT_EQ(app->askWithMessageBox(prompt), PromptAnswer::yes);
            runningInside = runningInside || engine().transport.running();
            return;
        }
        if (box().visible()) {
            // Space on the main window while the box waits must not start playback.
            if (keysInside++ < 3) {
                main->onKeyDown(KeyCode::space, {});
                runningInside = runningInside || engine().transport.running();
            } else {
                click(0);
            }
        }
    };
    app->playFromActualPage();
    onPass = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_EQ(keysInside, 4);
    EXPECT_FALSE(runningInside) << "the transport started before the precount ended";
    EXPECT_TRUE(engine().transport.running());
    EXPECT_FALSE(engine().transport.precountRunning());
    // Step 0 shows the transport started only once, after the precount.
    EXPECT_EQ(engine().transport.styleStep(), 0);
}

TEST(MessageBoxesTest, ButtonIndexesMapToAnswers) {
    struct Case {
        PromptButtons buttons;
        int index;
        PromptAnswer answer;
    };
    // Index -1 gives the answer of the last button in each set: ok, cancel, no and cancel.
    const Case cases[] = {
        {PromptButtons::ok, 0, PromptAnswer::ok},
        {PromptButtons::ok, -1, PromptAnswer::ok},
        {PromptButtons::okCancel, 0, PromptAnswer::ok},
        {PromptButtons::okCancel, 1, PromptAnswer::cancel},
        {PromptButtons::okCancel, -1, PromptAnswer::cancel},
        {PromptButtons::yesNo, 0, PromptAnswer::yes},
        {PromptButtons::yesNo, 1, PromptAnswer::no},
        {PromptButtons::yesNo, -1, PromptAnswer::no},
        {PromptButtons::yesNoCancel, 1, PromptAnswer::no},
        {PromptButtons::yesNoCancel, 2, PromptAnswer::cancel},
        {PromptButtons::yesNoCancel, -1, PromptAnswer::cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.buttons)) + " " + std::to_string(c.index));
        EXPECT_EQ(MessageBoxes::answerFor(c.buttons, c.index), c.answer);
    }
}

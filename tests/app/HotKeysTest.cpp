/*
 * Checks hot keys by sending key presses to the command object of the CommandFixture and then
 * reading the application state they change. The table test resets the song and settings for each
 * case, runs an optional prepare step, sends one KeyPress through keyDown and then evaluates the
 * case's effect. A second test plugs a LoopWindows double into the app loop so that a key or click
 * arrives while a count-in runs. A third test checks the help list of the hot-key dialog.
 */
#include "app/HotKeys.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/app/CommandFixture.h"

namespace {

using C = CommandId;

class HotKeysTest : public CommandFixture {};

// Builds a press of one key code with only the Ctrl flag optionally set; the two other flags stay
// false.
KeyPress key(int code, bool ctrl = false) { return KeyPress{code, ctrl, false, false}; }

}  // namespace

TEST_F(HotKeysTest, EveryKeyOfTheMapDoesItsCommand) {
    struct Case {
        const char* name;
        KeyPress press;
        std::function<void(HotKeysTest&)> prepare;
        std::function<bool(HotKeysTest&)> effect;
    };
    // Sets a loop start of 1 and a loop end of 2, for the cases that need an existing loop region.
    const auto loopSet = [](HotKeysTest& f) {
        f.app->core.loopStart = 1;
        f.app->core.loopEnd = 2;
    };
    const auto selectFirst = [](HotKeysTest& f) { f.shownPage().setSelected(0, true); };
    const std::vector<Case> cases = {
        {"Esc quits with the option on", key(HotKeyCode::escape), nullptr,
         [](HotKeysTest& f) { return f.commands->quitRequested; }},
        {"Esc does not quit with it off", key(HotKeyCode::escape),
         [](HotKeysTest& f) { f.app->options.hitEscToQuitProgram = false; },
         [](HotKeysTest& f) { return !f.commands->quitRequested; }},
        {"Esc only closes an open selector", key(HotKeyCode::escape),
         [](HotKeysTest& f) {
             f.commands->selectorOpen = true;
             f.commands->selectorChord = 1;
         },
         [](HotKeysTest& f) {
             // With the selector open, Esc only closes it and sets selectorChord below zero; the
             // program must not quit.
             return !f.commands->quitRequested && !f.commands->selectorOpen && f.commands->selectorChord < 0;
         }},
        {"Space plays from the shown slot", key(HotKeyCode::space), [](HotKeysTest& f) { f.app->core.shownSlot = 1; },
         [](HotKeysTest& f) { return f.app->transport.running() && f.app->core.playingSlot == 1; }},
        {"Space stops", key(HotKeyCode::space), [](HotKeysTest& f) { f.app->transport.playFromStart(); },
         [](HotKeysTest& f) { return !f.app->transport.running(); }},
        {"Enter plays from the loop start", key(HotKeyCode::enter), loopSet,
         [](HotKeysTest& f) { return f.app->transport.running() && f.app->transport.absolutePosition() == 16; }},
        {"Enter without a loop", key(HotKeyCode::enter), nullptr,
         [](HotKeysTest& f) { return !f.app->transport.running(); }},
        {"Home plays from the start", key(HotKeyCode::home), [](HotKeysTest& f) { f.app->core.shownSlot = 1; },
         [](HotKeysTest& f) { return f.app->transport.running() && f.app->core.playingSlot == 0; }},
        {"+", key(HotKeyCode::plus), nullptr, [](HotKeysTest& f) { return f.app->core.tempo() == 101; }},
        {"+ on the pad", key(HotKeyCode::numpadAdd), nullptr,
         [](HotKeysTest& f) { return f.app->core.tempo() == 101; }},
        {"-", key(HotKeyCode::minus), nullptr, [](HotKeysTest& f) { return f.app->core.tempo() == 99; }},
        {"- on the pad", key(HotKeyCode::numpadSubtract), nullptr,
         [](HotKeysTest& f) { return f.app->core.tempo() == 99; }},
        {"Up", key(HotKeyCode::up), nullptr, [](HotKeysTest& f) { return f.app->core.key == 1; }},
        {"Down", key(HotKeyCode::down), nullptr, [](HotKeysTest& f) { return f.app->core.key == 11; }},
        {"R", key('R'), nullptr, [](HotKeysTest& f) { return f.app->core.loopMode == LoopMode::RepeatPage; }},
        {"L", key('L'), loopSet, [](HotKeysTest& f) { return f.app->core.loopRegionActive; }},
        {"Ctrl+L does nothing", key('L', true), loopSet, [](HotKeysTest& f) { return !f.app->core.loopRegionActive; }},
        {"C clears the loop", key('C'), loopSet, [](HotKeysTest& f) { return f.app->core.loopStart == -1; }},
        {"Ctrl+C copies and keeps the loop", key('C', true),
         [=](HotKeysTest& f) {
             // Ctrl+C must copy the selected chord into the clipboard and keep the loop start at
             // 1, unlike plain C, which clears it.
             loopSet(f);
             selectFirst(f);
         },
         [](HotKeysTest& f) { return f.app->core.loopStart == 1 && f.app->pageClipboard.page.chordCount() == 1; }},
        {"O", key('O'), nullptr, [](HotKeysTest& f) { return f.dialogs.last() == "presets"; }},
        {"Ctrl+O", key('O', true), nullptr,
         [](HotKeysTest& f) { return !f.prompts.choices.empty() && f.prompts.choices[0].title == "Open"; }},
        {"P", key('P'), nullptr, [](HotKeysTest& f) { return f.app->options.precountMode == 1; }},
        {"M", key('M'), nullptr, [](HotKeysTest& f) { return f.dialogs.last() == "mixer"; }},
        {"N", key('N'), nullptr, [](HotKeysTest& f) { return f.dialogs.last() == "session notes"; }},
        {"Ctrl+N asks about the changes", key('N', true),
         [](HotKeysTest& f) {
             // TempoUp makes an unsaved change, and the scripted No answers the save question. The
             // new session is then expected after exactly one prompt, with an empty page 1 and a
             // history of one entry.
             f.commands->run(C::TempoUp);
             f.prompts.answers.push_back(PromptAnswer::no);
         },
         [](HotKeysTest& f) {
             return f.app->core.pages[1].chordCount() == 0 && f.prompts.asked.size() == 1 &&
                    f.app->history.entryCount() == 1;
         }},
        {"T", key('T'), nullptr, [](HotKeysTest& f) { return f.dialogs.last() == "reference tones"; }},
        {"U", key('U'), nullptr, [](HotKeysTest& f) { return f.app->core.muted; }},
        {"H", key('H'), nullptr, [](HotKeysTest& f) { return f.dialogs.last() == "history"; }},
        {"Ctrl+S asks a name for a new session", key('S', true), nullptr,
         [](HotKeysTest& f) { return f.prompts.choices.size() == 1 && f.prompts.choices[0].save; }},
        {"Ctrl+Z", key('Z', true), [](HotKeysTest& f) { f.commands->run(C::TempoUp); },
         [](HotKeysTest& f) { return f.app->core.tempo() == 100; }},
        {"Ctrl+Y", key('Y', true),
         [](HotKeysTest& f) {
             // Undo after TempoUp brings the tempo back to 100, so Ctrl+Y must redo it to 101.
             f.commands->run(C::TempoUp);
             f.commands->run(C::Undo);
         },
         [](HotKeysTest& f) { return f.app->core.tempo() == 101; }},
        {"Ctrl+X", key('X', true), selectFirst, [](HotKeysTest& f) { return f.shownPage().chordCount() == 3; }},
        {"Ctrl+V", key('V', true),
         [=](HotKeysTest& f) {
             selectFirst(f);
             f.commands->run(C::CopyChords);
         },
         [](HotKeysTest& f) { return f.shownPage().chordCount() == 5; }},
        {"Ctrl+W", key('W', true),
         [=](HotKeysTest& f) {
             // After the same copy, Ctrl+W is expected to leave a single chord on the shown page.
             selectFirst(f);
             f.commands->run(C::CopyChords);
         },
         [](HotKeysTest& f) { return f.shownPage().chordCount() == 1; }},
        {"Ctrl+A", key('A', true), nullptr, [](HotKeysTest& f) { return f.shownPage().selectedCount() == 4; }},
        {"Del deletes chords and the point", key(HotKeyCode::del),
         [=](HotKeysTest& f) {
             // The point at 48 is also marked as the last pressed one, so Del removes it together
             // with the selected chord.
             selectFirst(f);
             f.shownPage().addPoint(48);
             f.commands->lastPressedPoint = 48;
         },
         [](HotKeysTest& f) { return f.shownPage().chordCount() == 3 && f.shownPage().pointCount() == 0; }},
        {"Alt held", KeyPress{'U', false, false, true}, nullptr, [](HotKeysTest& f) { return !f.app->core.muted; }},
        {"an unmapped key", key('Q'), nullptr,
         [](HotKeysTest& f) { return f.app->history.entryCount() == 1 && f.dialogs.shown.empty(); }},
    };
    // Every case shares one fixture, so each pass resets the song, quit flag, options, tempo, key,
    // loop mode, mute, history and the scripted prompts and dialogs first; otherwise one case's
    // effect would carry into the next. This baseline gives the expected numbers: tempo 100
    // becomes 101 or 99, key 0 becomes 1 on Up and 11 on Down, and the single history entry is
    // what the unmapped-key case checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSong();
        commands->quitRequested = false;
        app->options.hitEscToQuitProgram = true;
        app->options.precountMode = 0;
        app->core.setTempo(100);
        app->core.key = 0;
        app->core.loopMode = LoopMode::RepeatAll;
        app->core.muted = false;
        app->history.reset("[New session]");
        prompts = ScriptedPrompts{};
        dialogs = ScriptedDialogs{};
        if (c.prepare) c.prepare(*this);
        commands->keyDown(c.press);
        EXPECT_TRUE(c.effect(*this));
    }
}

// A key during a count-in ends it: Space neither starts the transport under
// the count-in nor after it.
TEST_F(HotKeysTest, AKeyOrClickCancelsARunningPrecount) {
    // The window's input arrives in the loop passes the count-in runs.
    struct KeysDuringPrecount : LoopWindows {
        // The fixture's manual clock, advanced by every sleep of the loop so the count-in proceeds
        // without real waiting.
        ManualClock& clock;
        std::function<void()> pending;
        explicit KeysDuringPrecount(ManualClock& c) : clock(c) {}
        // Runs the pending action at most once. The action is moved out and cleared before the
        // call, so a later input pass, or one the action triggers, finds nothing to do.
        void deliverInput() override {
            if (pending) {
                auto action = std::move(pending);
                pending = nullptr;
                action();
            }
        }
        void redrawDirty() override {}
        void sleepMs(int ms) override { clock.advance(static_cast<std::uint32_t>(ms)); }
    };
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "Space");
        resetSong();
        KeysDuringPrecount view(clock);
        // The view lives only for this pass, so it is detached at the end of the pass, before it
        // is destroyed.
        app->loop.setWindows(&view);
        app->options.precountMode = 1;
        app->options.precountWait = -1;
        bool sawPrecount = false;
        // Records whether the count-in was still running when the input arrived, so input that
        // came too early or too late fails the test.
        view.pending = [&] {
            sawPrecount = app->transport.precountRunning();
            if (click) {
                commands->pointerDown();
            } else {
                commands->keyDown(key(HotKeyCode::space));
            }
        };
        // The command returns only after the count-in loop has ended, so the transport can be
        // checked at once; the later run(3000) shows that nothing starts afterwards.
        commands->run(C::PlayFromActualPage);
        EXPECT_TRUE(sawPrecount);
        EXPECT_FALSE(app->transport.running());
        run(3000);
        EXPECT_FALSE(app->transport.running());
        app->loop.setWindows(nullptr);
    }
    // Without an interruption the count-in ends in playback.
    resetSong();
    // Without windows no input arrives, so the same command ends with the transport running.
    app->options.precountMode = 1;
    commands->run(C::PlayFromActualPage);
    EXPECT_TRUE(app->transport.running());
}

TEST_F(HotKeysTest, HotKeysListForTheDialog) {
    const std::vector<HotKeyHelp>& help = hotKeyHelp();
    // The help table has 28 rows, from Space for playing the actual page to Esc for closing the
    // active window.
    ASSERT_EQ(help.size(), 28u);
    EXPECT_EQ(help.front().action, "Play from actual page");
    EXPECT_EQ(help.front().keys, "Space");
    EXPECT_EQ(help.back().action, "Close active window");
    EXPECT_EQ(help.back().keys, "Esc");
}

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppCommands.h"
#include "app/Grooveloom.h"
#include "files/SessionFile.h"
#include "tests/app/ScriptedPrompts.h"

/// The whole program without a window: the application object on a manual
/// clock, its commands answered by scripted prompts and dialogs, and a
/// song of two pages (C Am F G, then Dm for two bars twice).
class CommandFixture : public ::testing::Test {
public:
    ManualClock clock{100000};
    std::unique_ptr<Grooveloom> app;
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppCommands> commands;

    void SetUp() override {
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.paths.documentsDir = "/home/user/Documents";
        setup.clock = &clock;
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        app = std::make_unique<Grooveloom>(setup);
        app->options.precountMode = 0;
        commands = std::make_unique<AppCommands>(*app, prompts, dialogs);
        resetSong();
    }

    /// The song above, a fresh history and empty clipboards.
    void resetSong() {
        GrCore& core = app->core;
        if (app->transport.running()) app->transport.togglePlayback();
        core.newSession(SessionFile::newSessionDefaults(app->options));
        app->resetForSession();
        core.pages[0].clear();
        for (int root : {0, 9, 5, 7})
            core.pages[0].addChord(GrChord(root, root == 9 ? 1 : 0, 0, GrChord::noBass, false, 48));
        for (int i = 0; i < 2; ++i) core.pages[1].addChord(GrChord(2, 1, 0, GrChord::noBass, false, 96));
        core.pageSequence.clear();
        core.pageSequence.add(0);
        core.pageSequence.add(1);
        core.shownSlot = 0;
        core.playingSlot = 0;
        app->pageClipboard = PageClipboard{};
        commands->selectorOpen = false;
        commands->selectorChord = -1;
        commands->pointPanelPos = -1;
        commands->lastPressedPoint = -1;
        commands->pointClipboardFull = false;
        commands->pageContentClipboardFull = false;
        app->history.reset("[New session]");
    }

    GrPage& shownPage() { return app->core.pageOfSlot(app->core.shownSlot); }
    std::string sessionText() { return SessionFile::writeText(app->core); }
    /// Main-loop passes for `ms` milliseconds.
    void run(int ms) {
        const std::uint32_t end = clock.nowMs() + static_cast<std::uint32_t>(ms);
        while (clock.nowMs() < end) {
            app->tick();
            app->playbackStep();
            clock.advance(static_cast<std::uint32_t>(app->loopSleepMs()));
        }
    }
};

#pragma once

#include <functional>

#include "common/LoopPass.h"
#include "ui/toolkit/WindowSystem.h"

/// The program's loop for toolkit tests: each pass runs `onPass` (where the
/// tick would be), delivers the window system's events when there is one,
/// and hands its sleep to `onSleep` (tests move a manual clock there or
/// sleep for real). Setting `quit` ends the modal waits.
class ScriptedLoop final : public LoopEngine, public LoopWindows {
public:
    explicit ScriptedLoop(WindowSystem* windows = nullptr) : windows_(windows), loop(*this, {}) {
        loop.setWindows(this);
    }
    ScriptedLoop(const ScriptedLoop&) = delete;
    ScriptedLoop& operator=(const ScriptedLoop&) = delete;

    int passes() const { return static_cast<int>(loop.passes()); }

    void tick() override {
        if (onPass) onPass();
    }
    void playbackStep() override {}
    bool loopPlaying() const override { return false; }
    bool loopQuitting() const override { return quit; }
    void deliverInput() override {
        if (windows_) windows_->processEvents();
    }
    void redrawDirty() override {}
    void sleepMs(int ms) override {
        if (onSleep) onSleep(ms);
    }

    std::function<void()> onPass;
    std::function<void(int)> onSleep;
    bool quit = false;

private:
    WindowSystem* windows_;

public:
    LoopPass loop;
};

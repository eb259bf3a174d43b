#pragma once

// The whole window program on a manual clock with a recording MIDI device,
// and a script of user actions that runs inside the dialogs' waits: each
// loop pass with a dialog on screen takes the next action.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "tests/playback/RecordingMidiDevice.h"
#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/TFmain.h"
#include "ui/WindowDialogs.h"
#include "ui/toolkit/KeyCodes.h"

/// The set-up of an engine alone on `clock`: it reads the shipped data, saves
/// no settings, and its sleeps advance the clock instead of waiting.
inline GrooveloomSetup manualClockSetup(ManualClock& clock) {
    AppPaths paths;
    paths.dataDir = GL_SOURCE_DATA_DIR;
    return GrooveloomSetup{paths, &clock, [&clock](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); }, nullptr,
                           false};
}

class DialogFixture : public ::testing::Test {
protected:
    ManualClock clock{50000};
    FakeWindowSystem windows;
    FakeText fakeFonts;
    TextRasterizer* fonts = &fakeFonts;
    ImageTables tables;
    std::shared_ptr<MidiDeviceLog> log;
    std::unique_ptr<GrooveloomShellApp> app;
    std::unique_ptr<TFmain> main;
    std::deque<std::function<void()>> script;
    int passesShown = 0;

    void SetUp() override { build(); }
    void TearDown() override { app->detach(); }

    void build() {
        AppPaths paths;
        paths.dataDir = GL_SOURCE_DATA_DIR;
        auto devices = std::make_unique<RecordingMidiDeviceList>();
        log = devices->log;
        app = std::make_unique<GrooveloomShellApp>(CommandLine{}, paths, false, std::move(devices), &clock,
                                                   [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); });
        main = std::make_unique<TFmain>(windows, *fonts, tables, *app, clock);
        app->attach(*main, windows, *fonts, clock);
        main->create();
        app->startUp();
        windows.onSleep = [this](int ms) {
            clock.advance(static_cast<std::uint32_t>(ms));
            pass();
        };
    }

    Grooveloom& engine() { return *app->engine(); }
    WindowDialogs& dialogs() { return *app->dialogs(); }
    TFdialog& dlg() { return dialogs().dialog(); }

    /// One pass with a dialog on screen: its timer ticks and the next action runs.
    void pass() {
        if (!dlg().visible()) return;
        ++passesShown;
        dlg().onTimer(TFdialog::dialogTimer);
        if (!script.empty()) {
            auto action = std::move(script.front());
            script.pop_front();
            action();
        } else {
            // A script that forgot to close would hang the test.
            if (passesShown > 2000) dlg().close(-1);
        }
    }

    void then(std::function<void()> action) { script.push_back(std::move(action)); }
    void key(int code) {
        then([this, code] { dlg().onKeyDown(code, {}); });
    }
    void ok() {
        then([this] { clickRect(dlg().buttonRect(0)); });
    }
    void esc() { key(KeyCode::escape); }

    void clickRect(const Rect& r) {
        dlg().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        dlg().onMouseUp(r.centreX(), r.centreY(), MouseButton::Left, {});
    }
    /// The `nth` widget button bound to `variable` (checks, options).
    void clickBound(const void* variable, int nth = 0) {
        then([this, variable, nth] {
            int seen = 0;
            for (const auto& b : dlg().widgets().buttons())
                if (b->variable() == variable && seen++ == nth) return clickRect(b->rect());
            ADD_FAILURE() << "no widget bound to that value";
        });
    }
    /// The push button with this caption.
    void clickCaption(const std::string& caption) {
        then([this, caption] {
            for (const auto& b : dlg().widgets().buttons())
                if (b->caption() == caption) return clickRect(b->rect());
            ADD_FAILURE() << "no button " << caption;
        });
    }
    void choose(int slot, int index) {
        then([this, slot, index] { dialogs().chooseValue(slot, index); });
    }
    static InputState held() {
        InputState s;
        s.leftButton = true;
        return s;
    }
    /// Drags the fader bound to `variable` by `dy` pixels (up is positive for vertical faders).
    void dragFader(const void* variable, int delta) {
        then([this, variable, delta] {
            for (const auto& f : dlg().widgets().faders()) {
                if (f->variable() != variable) continue;
                const Rect r = f->rect();
                const int k = f->knobPosition();
                const int x = f->vertical() ? r.centreX() : k;
                const int y = f->vertical() ? k : r.centreY();
                dlg().onMouseDown(x, y, MouseButton::Left, held());
                if (f->vertical()) {
                    dlg().onMouseMove(x, y - delta, held());
                } else {
                    dlg().onMouseMove(x + delta, y, held());
                }
                dlg().onMouseUp(x, y, MouseButton::Left, {});
                return;
            }
            ADD_FAILURE() << "no fader bound to that value";
        });
    }
    /// The note-on messages in the trace from `from` on.
    std::vector<MidiDeviceLog::Message> noteOns(std::size_t from = 0) const {
        std::vector<MidiDeviceLog::Message> out;
        for (std::size_t i = from; i < log->messages.size(); ++i)
            if ((log->messages[i].status & 0xF0) == 0x90 && log->messages[i].data2 > 0) out.push_back(log->messages[i]);
        return out;
    }
};

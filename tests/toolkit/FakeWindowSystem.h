/*
 * A scripted windowing system and window for UI tests. FakeWindowSystem hands out FakeWindows and
 * keeps raw pointers to the main window and the latest pop-up, while the caller owns them. Each
 * processEvents call runs one queued script step, and each sleep is recorded and forwarded to
 * onSleep. FakeWindow copies what is presented into its own image and records cursor, timers,
 * visibility and activation.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "ui/toolkit/Limage.h"
#include "ui/toolkit/WindowSystem.h"

class FakeWindowSystem;

/// A window that keeps what was copied to it in an image, so tests can look.
class FakeWindow final : public PlatformWindow {
public:
    FakeWindow(WindowEventHandler& handler, bool popup, int w, int h) : handler(handler), popup(popup) {
        screen.create(w, h);
    }
    // The clip is in window coordinates and inclusive. Window pixel (x,y) comes from image pixel
    // (x−dx, y−dy).
    void copyFromImage(const Limage& image, const Rect& clip, int dx, int dy) override {
        ++copies;
        for (int y = clip.top; y <= clip.bottom; ++y)
            for (int x = clip.left; x <= clip.right; ++x) screen.setPixel(x, y, image.pixel(x - dx, y - dy));
    }
    int clientWidth() const override { return screen.width(); }
    int clientHeight() const override { return screen.height(); }
    // Showing also makes the window active.
    void show() override {
        shown = true;
        isActive = true;
    }
    void hide() override { shown = false; }
    bool visible() const override { return shown; }
    void setBounds(int x, int y, int w, int h) override {
        left = x;
        top = y;
        // The image is recreated only when the size changes, so a move alone keeps the pixels
        // already copied.
        if (w != screen.width() || h != screen.height()) screen.create(w, h);
    }
    int x() const override { return left; }
    int y() const override { return top; }
    // A hidden window is never active, even if it was activated.
    bool active() const override { return shown && isActive; }
    void setCaption(const std::string&) override {}
    void setCursor(CursorShape shape) override { cursor = shape; }
    void startTimer(int id, int interval, bool oneShot) override { timers[id] = oneShot ? -interval : interval; }
    void stopTimer(int id) override { timers.erase(id); }
    void activate() override {
        ++activations;
        isActive = true;
    }

    WindowEventHandler& handler;
    bool popup;
    Limage screen;
    bool shown = false;
    bool isActive = false;
    int left = 0, top = 0;
    int copies = 0;
    int activations = 0;
    CursorShape cursor = CursorShape::Arrow;
    std::map<int, int> timers;  // id → interval (negative: one shot)
};

/// A windowing system driven by a script: each processEvents runs the next
/// step. With the script used up it hides every pop-up, so a test whose
/// script misses the closing event cannot hang.
class FakeWindowSystem final : public WindowSystem {
public:
    std::unique_ptr<PlatformWindow> createMainWindow(int w, int h, const std::string&,
                                                     WindowEventHandler& handler) override {
        auto window = std::make_unique<FakeWindow>(handler, false, w, h);
        mainWindow = window.get();
        return window;
    }
    std::unique_ptr<PlatformWindow> createPopupWindow(WindowEventHandler& handler) override {
        auto window = std::make_unique<FakeWindow>(handler, true, 1, 1);
        popup = window.get();
        return window;
    }
    // Every call counts as a pass. Once the script is empty, a shown pop-up is hidden after more
    // than 1000 idle passes, and ranDry records that the script ran out. The idle count is never
    // reset.
    void processEvents() override {
        ++passes;
        if (!script.empty()) {
            auto step = std::move(script.front());
            script.pop_front();
            step();
        } else if (popup && popup->shown && ++idle > 1000) {
            ranDry = true;
            popup->hide();
        }
    }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        if (onSleep) onSleep(ms);
    }
    int screenWidth() const override { return screenW; }
    int screenHeight() const override { return screenH; }
    int monitorCount() const override { return monitors; }
    void pointerPosition(int& x, int& y) const override {
        x = pointerX;
        y = pointerY;
    }
    bool applicationActive() const override { return active; }
    void minimizeApplication() override { ++minimized; }
    // No keys or buttons are ever reported as held.
    InputState keyboardState() const override { return {}; }

    std::deque<std::function<void()>> script;
    /// Runs on every sleep (tests advance a manual clock here).
    std::function<void(int)> onSleep;
    FakeWindow* mainWindow = nullptr;
    FakeWindow* popup = nullptr;
    int screenW = 1280, screenH = 800, monitors = 1;
    int pointerX = 0, pointerY = 0;
    bool active = true;
    int minimized = 0;
    int passes = 0;
    int idle = 0;
    bool ranDry = false;
    std::vector<int> sleeps;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/DisplayScale.h"
#include "ui/toolkit/WindowSystem.h"

class SdlWindow;
struct SDL_Cursor;

/// The windowing system on SDL2. Timers are kept here and fired from
/// processEvents, so everything stays on the one thread of the program.
class SdlWindowSystem final : public WindowSystem {
public:
    /// `scaleSetting` 0 picks the display scale from the screen's resolution.
    /// `meanwhile`, when given, runs on a second thread while SDL opens the
    /// display and the input method (which takes a good part of the start;
    /// one after the other where libX11 keeps no compose cache, as for root),
    /// and has finished when this returns; what it throws is thrown here.
    /// It must not use SDL or write the environment; it runs with a copy of
    /// the program's locale of its own, as SDL sets the locale for a moment
    /// while it opens the input method.
    explicit SdlWindowSystem(double scaleSetting = 0, const std::function<void()>& meanwhile = {});
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    /// False when the video system could not start; `error()` says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const DisplayScale& scale() const { return scale_; }

    std::unique_ptr<PlatformWindow> createMainWindow(int clientWidth, int clientHeight, const std::string& caption,
                                                     WindowEventHandler& handler) override;
    std::unique_ptr<PlatformWindow> createToolWindow(int clientWidth, int clientHeight, const std::string& caption,
                                                     WindowEventHandler& handler) override;
    std::unique_ptr<PlatformWindow> createPopupWindow(WindowEventHandler& handler) override;
    void processEvents() override;
    void sleepMs(int milliseconds) override;
    /// The program's clock is the system clock: waits for its reading.
    void sleepUntil(std::uint32_t reading, int milliseconds) override;
    int screenWidth() const override;
    int screenHeight() const override;
    int monitorCount() const override;
    void pointerPosition(int& x, int& y) const override;
    bool applicationActive() const override;
    void minimizeApplication() override;
    InputState keyboardState() const override;

    // Used by SdlWindow.
    void addWindow(SdlWindow* window);
    void removeWindow(SdlWindow* window);
    void startTimer(SdlWindow* window, int timerId, int intervalMs, bool oneShot);
    void stopTimer(SdlWindow* window, int timerId);
    SDL_Cursor* cursor(CursorShape shape);
    bool hasFocus(const SdlWindow* window) const;
    /// The program gave \p window the input focus itself (shown or activated).
    void focusGiven(SdlWindow* window) { focusGiven_ = window; }
    /// A rising count that orders the windows by when they took the input.
    unsigned long nextActivation() { return ++activations_; }
    /// Drivers without a desktop (dummy, offscreen) have no input focus.
    bool focusless() const { return focusless_; }

    /// Maps an SDL key code to the key codes the handlers use; 0 when unknown.
    static int keyCode(std::int32_t sdlKey);

private:
    unsigned long activations_ = 0;
    struct Timer {
        SdlWindow* window = nullptr;
        int id = 0;
        std::uint32_t due = 0;
        int interval = 0;
        bool oneShot = false;
    };
    SdlWindow* find(std::uint32_t windowId) const;
    SdlWindow* keyTarget(std::uint32_t windowId) const;
    void fireTimers();

    bool ok_ = false;
    bool focusless_ = false;
    std::string error_;
    DisplayScale scale_;
    std::vector<SdlWindow*> windows_;
    SdlWindow* main_ = nullptr;
    SdlWindow* focusGiven_ = nullptr;
    std::vector<Timer> timers_;
    std::vector<SDL_Cursor*> cursors_;
};

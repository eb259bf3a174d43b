#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/WindowSurface.h"

/// Which keys and buttons were held when an input event happened.
struct InputState {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool leftButton = false;
    bool operator==(const InputState&) const = default;
};

/// Mouse buttons as the window's handlers receive them.
enum class MouseButton { Left, Right, Middle };

/// Pointer shapes a window can show.
enum class CursorShape { Arrow, Hand, SizeWE, SizeNS, Cross, IBeam, Wait, SizeAll };

/// What a window tells its owner. Coordinates are client pixels of the
/// composed image (display scaling is undone before they arrive).
class WindowEventHandler {
public:
    virtual ~WindowEventHandler() = default;
    virtual void onPaint() {}
    virtual void onKeyDown(int /*keyCode*/, const InputState& /*state*/) {}
    virtual void onKeyUp(int /*keyCode*/, const InputState& /*state*/) {}
    virtual void onMouseDown(int /*x*/, int /*y*/, MouseButton /*button*/, const InputState& /*state*/) {}
    virtual void onMouseMove(int /*x*/, int /*y*/, const InputState& /*state*/) {}
    virtual void onMouseUp(int /*x*/, int /*y*/, MouseButton /*button*/, const InputState& /*state*/) {}
    virtual void onMouseWheel(int /*x*/, int /*y*/, int /*steps*/, const InputState& /*state*/) {}
    /// Typed text (UTF-8) once the input method has composed it.
    virtual void onTextInput(const std::string& /*utf8*/) {}
    /// The input method's text while it is being composed; "" when it ends.
    virtual void onTextEditing(const std::string& /*composition*/, int /*cursor*/) {}
    /// The pointer left the window.
    virtual void onMouseLeave() {}
    /// The user asked to close the window; the owner decides what happens.
    virtual void onCloseQuery() {}
    /// A pop-up window lost the input: a press landed on another window of
    /// the program.
    virtual void onDeactivate() {}
    virtual void onTimer(int /*timerId*/) {}
};

/// A window of the program. Positions are in screen pixels of the composed
/// images (the same unit as client coordinates).
class PlatformWindow : public WindowSurface {
public:
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    virtual void setBounds(int x, int y, int clientWidth, int clientHeight) = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    /// True while this window holds the input: the focused window, or a pop-up
    /// that no click elsewhere in the program has dismissed.
    virtual bool active() const = 0;
    /// Gives a shown window the input again (a dialog after a click elsewhere).
    virtual void activate() { show(); }
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setCursor(CursorShape shape) = 0;
    /// Starts a timer that calls onTimer(timerId) every `intervalMs`, or once.
    virtual void startTimer(int timerId, int intervalMs, bool oneShot) = 0;
    virtual void stopTimer(int timerId) = 0;
};

/// The windowing system: creating windows, delivering their events, and the
/// few questions about the screen and the pointer the program asks.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    /// The main window: framed by nothing, of fixed client size, hidden until shown.
    virtual std::unique_ptr<PlatformWindow> createMainWindow(int clientWidth, int clientHeight,
                                                             const std::string& caption,
                                                             WindowEventHandler& handler) = 0;
    /// A framed tool window of fixed client size, hidden until shown; null
    /// where the window system has none (the caller then draws off screen only).
    virtual std::unique_ptr<PlatformWindow> createToolWindow(int /*clientWidth*/, int /*clientHeight*/,
                                                             const std::string& /*caption*/,
                                                             WindowEventHandler& /*handler*/) {
        return nullptr;
    }
    /// A borderless top-most pop-up window (menus, selector panels).
    virtual std::unique_ptr<PlatformWindow> createPopupWindow(WindowEventHandler& handler) = 0;

    /// Delivers every pending event and due timer to the windows' handlers.
    virtual void processEvents() = 0;
    virtual void sleepMs(int milliseconds) = 0;
    /// Sleeps until the program's clock reads `reading`, `milliseconds` from
    /// now, as an absolute deadline. Without a clock of its own a window
    /// system sleeps the milliseconds.
    virtual void sleepUntil(std::uint32_t /*reading*/, int milliseconds) { sleepMs(milliseconds); }

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual int monitorCount() const = 0;
    /// Pointer position in screen pixels.
    virtual void pointerPosition(int& x, int& y) const = 0;
    /// True while one of the program's windows has the input focus.
    virtual bool applicationActive() const = 0;
    /// Minimizes the main window.
    virtual void minimizeApplication() = 0;
    /// The state of Ctrl, Shift and Alt now.
    virtual InputState keyboardState() const = 0;

    /// For a dialog that waits: while the program is the active application
    /// but the dialog does not hold the input (a click on another of the
    /// program's windows took it), the dialog gets it back, so its keys keep
    /// reaching it. Called once per loop pass of the wait.
    void keepFocus(PlatformWindow& dialog) {
        if (dialog.visible() && !dialog.active() && applicationActive()) dialog.activate();
    }
};

#pragma once

#include "ui/toolkit/WindowSystem.h"

/// Moves a window with the pointer while its title band is held. Positions
/// are read from the window system in screen pixels, so the window keeps the
/// offset it had from the pointer at the press however fast it moves.
class WindowDrag {
public:
    /// Starts a drag of `window` from where the pointer is now.
    void start(const WindowSystem& windows, const PlatformWindow& window) {
        windows.pointerPosition(pointerX_, pointerY_);
        windowX_ = window.x();
        windowY_ = window.y();
        active_ = true;
    }

    /// Moves `window` (client size `width` × `height`) after the pointer and
    /// says whether a drag is under way. A drag whose button is no longer
    /// held ends here: its release went to another window.
    bool follow(const WindowSystem& windows, PlatformWindow& window, int width, int height, bool buttonHeld) {
        if (active_ && !buttonHeld) active_ = false;
        if (!active_) return false;
        int x = 0, y = 0;
        windows.pointerPosition(x, y);
        window.setBounds(windowX_ + x - pointerX_, windowY_ + y - pointerY_, width, height);
        return true;
    }

    /// Ends the drag; says whether one was under way.
    bool stop() {
        const bool was = active_;
        active_ = false;
        return was;
    }

    bool active() const { return active_; }

private:
    bool active_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    int windowX_ = 0, windowY_ = 0;
};

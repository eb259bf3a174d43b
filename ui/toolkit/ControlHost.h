#pragma once

#include <array>
#include <functional>
#include <vector>

#include "common/MillisecondClock.h"
#include "ui/toolkit/Control.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/WindowSurface.h"

/// Holds the controls of one window (not owning them): hit-tests presses,
/// captures the pointer from a press to its release, tracks hover and focus,
/// finds double clicks on an injectable clock, and collects dirty rectangles
/// that `present` repaints and shows once per loop pass.
///
/// Stable interface: a window forwards its events (in its image coordinates)
/// to the `pointer*`, `wheel`, `key*` and `text*` calls, draws what lies under
/// the controls in `paintBackground`, and calls `present` from the loop's
/// redraw step.
class ControlHost {
public:
    static constexpr int doubleClickMs = 500;
    /// How far (pixels, each way) the second press of a double click may be.
    static constexpr int doubleClickSlop = 4;
    static constexpr int maxDirty = 8;

    explicit ControlHost(const MillisecondClock& clock) : clock_(clock) {}
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    /// Adds a control on top of the others; it is repainted on the next pass.
    void add(Control& control);
    void remove(Control& control);
    /// Removes every control (the window is set up anew).
    void clear();
    const std::vector<Control*>& controls() const { return controls_; }

    /// The topmost visible, enabled control under a point, or null.
    Control* hitTest(int x, int y) const;

    /// True when a control took the press.
    bool pointerDown(int x, int y, MouseButton button, const InputState& state);
    void pointerMove(int x, int y, const InputState& state);
    /// True when a captured press ended here.
    bool pointerUp(int x, int y, MouseButton button, const InputState& state);
    bool wheel(int x, int y, int steps, const InputState& state);
    /// The pointer left the window: nothing is hovered any more.
    void pointerLeft();
    /// Keys go to the focused control; an unused Tab moves the focus
    /// (Shift+Tab backwards). True when used.
    bool keyDown(int keyCode, const InputState& state);
    bool keyUp(int keyCode, const InputState& state);
    bool textInput(const std::string& utf8);
    void textEditing(const std::string& composition, int cursor);

    Control* captured() const { return captured_; }
    Control* hovered() const { return hovered_; }
    Control* focus() const { return focus_; }
    void setFocus(Control* control);
    /// Moves the focus to the next (or previous) focusable control; false
    /// when there is none.
    bool moveFocus(bool backwards);
    /// True when the last press was the second of a double click.
    bool lastPressWasDouble() const { return lastDouble_; }
    /// The pointer shape for where the pointer is.
    CursorShape cursor() const;

    /// Marks a rectangle (host coordinates) for repainting.
    void invalidate(const Rect& rect);
    void invalidateAll();
    bool dirty() const { return dirtyCount_ > 0; }
    /// The union of everything marked; empty when nothing is.
    Rect dirtyBounds() const;

    /// Draws under the controls, for one dirty rectangle; the painter is
    /// already clipped to it. Without it, the image's pixels stay as they are.
    std::function<void(Painter&)> paintBackground;
    /// The area repainted when everything is invalidated (the image's bounds
    /// when left empty).
    Rect area = Rect::empty();

    /// Repaints every dirty rectangle into `image` (background, then the
    /// controls in order) and, when `surface` is given, copies each of those
    /// rectangles to it. Returns the union of what was painted.
    Rect present(Limage& image, TextRasterizer* fonts, WindowSurface* surface);

private:
    PointerEvent eventFor(const Control& control, int x, int y, MouseButton button, const InputState& state) const;
    void setHovered(Control* control);
    friend class Control;
    void forget(Control& control);

    const MillisecondClock& clock_;
    std::vector<Control*> controls_;
    Control* captured_ = nullptr;
    MouseButton capturedButton_ = MouseButton::Left;
    Control* hovered_ = nullptr;
    Control* focus_ = nullptr;
    std::array<Rect, maxDirty> dirty_{};
    int dirtyCount_ = 0;
    bool allDirty_ = false;
    // The last press, for double clicks.
    bool havePress_ = false;
    std::uint32_t pressMs_ = 0;
    int pressX_ = 0, pressY_ = 0;
    MouseButton pressButton_ = MouseButton::Left;
    bool lastDouble_ = false;
};

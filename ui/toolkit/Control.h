#pragma once

#include <string>

#include "ui/toolkit/Rect.h"
#include "ui/toolkit/WindowSystem.h"

class ControlHost;
class Painter;

/// A pointer event as a control receives it: coordinates are the control's
/// own (0, 0 is the top-left of its rectangle), even while it holds the
/// pointer captured and the pointer has left it.
struct PointerEvent {
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    InputState state;
    /// The second press within the double-click time at about the same place.
    bool doubleClick = false;
    /// Wheel steps (positive away from the user); 0 for other events.
    int wheelSteps = 0;
};

/// A key event; `keyCode` is one of KeyCode (or an upper-case letter or digit).
struct KeyEvent {
    int keyCode = 0;
    InputState state;
};

/// The base of every drawn control: a rectangle in its window's image, a
/// `paint` that only reads the control's state, handlers that change it, and
/// `invalidate` to ask for a repaint on the next loop pass.
///
/// Stable interface: subclasses override what they react to; handlers that
/// return bool answer whether they used the event (unused keys go on to the
/// window, an unused press does not capture the pointer).
class Control {
public:
    Control() = default;
    explicit Control(const Rect& rect) : rect_(rect) {}
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    /// The rectangle in the host's (window image) coordinates, edges included.
    const Rect& rect() const { return rect_; }
    /// Moves or resizes; the old and the new place are repainted.
    void setRect(const Rect& rect);
    int width() const { return rect_.width(); }
    int height() const { return rect_.height(); }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    /// Draws the control; the painter's origin is the rectangle's top-left
    /// and its clip the rectangle. Must not change the control's state.
    virtual void paint(Painter& painter) const = 0;

    /// A press inside the control; true takes the pointer until the release.
    virtual bool pointerDown(const PointerEvent&) { return false; }
    /// Moves over the control, or anywhere while it holds the pointer.
    virtual void pointerMove(const PointerEvent&) {}
    /// The release that ends a captured press (anywhere).
    virtual void pointerUp(const PointerEvent&) {}
    virtual bool wheel(const PointerEvent&) { return false; }
    /// The pointer came over the control or left it.
    virtual void hoverChanged(bool) {}

    /// Only the focused control gets keys and text.
    virtual bool keyDown(const KeyEvent&) { return false; }
    virtual bool keyUp(const KeyEvent&) { return false; }
    /// Typed text, UTF-8, after any input-method composition.
    virtual bool textInput(const std::string&) { return false; }
    /// The input method's composition while it is being typed ("" ends it).
    virtual void textEditing(const std::string&, int /*cursor*/) {}
    /// Whether a click or Tab gives the control the keyboard focus.
    virtual bool focusable() const { return false; }
    virtual void focusChanged(bool) {}
    /// The pointer shape over the control.
    virtual CursorShape cursor() const { return CursorShape::Arrow; }

    /// Repaints the whole control, or a part given in its own coordinates.
    void invalidate();
    void invalidate(const Rect& local);

    bool hovered() const;
    bool focused() const;
    bool captured() const;
    ControlHost* host() const { return host_; }

private:
    friend class ControlHost;
    Rect rect_ = Rect::none();
    ControlHost* host_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
};

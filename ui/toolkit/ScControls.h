#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/Control.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/WidgetFaces.h"

class ScControls;

/// The base of the drawn widgets of dialogs and panels: a control with the
/// theme's colours taken at creation and the set that reports its changes.
class ScControl : public Control {
public:
    ScControl(const Rect& rect, const Theme& theme) : Control(rect), theme_(theme) {}
    const Theme& theme() const { return theme_; }
    /// The bound variable, for refresh and change reports; null for none.
    virtual const void* variable() const { return nullptr; }

protected:
    friend class ScControls;
    /// Reports a changed bound variable to the set's change handler.
    void changed(const void* variable);
    Theme theme_;
    ScControls* set_ = nullptr;
};

/// A push button, a toggle bound to a flag, or a radio button bound to an
/// integer and a value. A caption in angle brackets ("<play>", "<minus>",
/// "<plus>", "<reset>", "<sound>", "<Lock>") is drawn as a glyph.
class ScButton : public ScControl {
public:
    using Kind = ButtonKind;

    ScButton(const Rect& rect, const Theme& theme, std::string caption);
    ScButton(const Rect& rect, const Theme& theme, std::string caption, bool* flag, bool inverted = false);
    ScButton(const Rect& rect, const Theme& theme, std::string caption, int* choice, int value);

    Kind kind() const { return kind_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    int captionOffset = 0;
    bool pressed() const { return pressed_; }
    /// Lit: the toggle's flag (or its negation when inverted), the radio's choice.
    bool lit() const;
    /// A push button's identifier for its window (dialog buttons are 0..2).
    int id = -1;

    /// Acts as a click: flips a toggle, sets a radio, reports a push.
    void activate();

    const void* variable() const override;
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    bool keyDown(const KeyEvent& e) override;
    bool focusable() const override { return true; }
    CursorShape cursor() const override { return CursorShape::Hand; }

private:
    Kind kind_;
    std::string caption_;
    bool* flag_ = nullptr;
    bool inverted_ = false;
    int* choice_ = nullptr;
    int value_ = 0;
    bool pressed_ = false;
};

/// An image switch bound to a flag: a click flips it; shows one of two images.
class ScSwitch : public ScControl {
public:
    ScSwitch(const Rect& rect, const Theme& theme, bool* flag, const Limage* on, const Limage* off)
        : ScControl(rect, theme), flag_(flag), on_(on), off_(off) {}
    const void* variable() const override { return flag_; }
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    CursorShape cursor() const override { return CursorShape::Hand; }

private:
    bool* flag_;
    const Limage* on_;
    const Limage* off_;
};

/// A fader bound to a value 0..1. Vertical faders are 40 wide and length + 51
/// high (a 15-pixel caption band, 18 pixels of track end at each end);
/// horizontal ones (a negative length) are length + 36 wide and 17 high.
class ScFader : public ScControl {
public:
    static constexpr int jumpDistance = FaderRule::jumpDistance;

    /// At (x, y); a negative `length` makes it horizontal.
    ScFader(int x, int y, int length, const Theme& theme, std::string caption, double* value, int ticks);

    bool vertical() const { return vertical_; }
    int length() const { return length_; }
    /// Track start and end in host coordinates along the fader's axis.
    int trackStart() const;
    int trackEnd() const { return trackStart() + length_; }
    /// The knob's centre along the axis, in host coordinates.
    int knobPosition() const;
    double value() const { return *value_; }
    const std::string& caption() const { return caption_; }
    int ticks() const { return ticks_; }
    /// The tick drawn longer (−1: the middle one).
    int longTick = -1;
    /// Value change per wheel step; 0 (the default) ignores the wheel.
    double wheelStep = 0;

    const void* variable() const override { return value_; }
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    bool wheel(const PointerEvent& e) override;
    CursorShape cursor() const override { return vertical_ ? CursorShape::SizeNS : CursorShape::SizeWE; }

private:
    void store(double v);
    bool vertical_;
    int length_;
    std::string caption_;
    double* value_;
    int ticks_;
    FaderRule rule_{0, 1, true};
};

/// The widget set of a dialog or panel: owns its buttons, switches and faders,
/// adds them to a control host, and reports changes of bound variables.
class ScControls {
public:
    ScControls(ControlHost& host, const Theme& theme) : host_(host), theme_(theme) {}
    ~ScControls();
    ScControls(const ScControls&) = delete;
    ScControls& operator=(const ScControls&) = delete;

    void setTheme(const Theme& theme) { theme_ = theme; }
    const Theme& theme() const { return theme_; }

    ScButton& addButton(int x, int y, int width, int height, const std::string& caption);
    ScButton& addToggle(int x, int y, int width, int height, const std::string& caption, bool* flag,
                        bool inverted = false);
    ScButton& addRadio(int x, int y, int width, int height, const std::string& caption, int* choice, int value);
    ScSwitch& addSwitch(const Rect& rect, bool* flag, const Limage* on, const Limage* off);
    ScFader& addFader(int x, int y, int length, const std::string& caption, double* value, int ticks);
    /// Removes every widget.
    void clear();

    /// Repaints every widget.
    void redrawAll();
    /// Repaints the widgets bound to `variable` after code changed it.
    void refresh(const void* variable);

    /// A bound variable changed by the user (also given to `onChange`).
    std::function<void(const void* variable)> onChange;
    /// A push button was clicked (pressed and released on it) or activated by key.
    std::function<void(ScButton& button)> onPush;

    /// The push button pressed now, or the "none" rectangle.
    Rect pressedRect() const;
    /// The variable the last pointer-down changed, or null.
    const void* lastChanged() const { return lastChanged_; }
    void resetLastChanged() { lastChanged_ = nullptr; }

    const std::vector<std::unique_ptr<ScButton>>& buttons() const { return buttons_; }
    const std::vector<std::unique_ptr<ScSwitch>>& switches() const { return switches_; }
    const std::vector<std::unique_ptr<ScFader>>& faders() const { return faders_; }
    ControlHost& host() { return host_; }

private:
    friend class ScControl;
    friend class ScButton;
    void report(const void* variable);
    template <class T>
    T& adopt(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> widget);

    ControlHost& host_;
    Theme theme_;
    std::vector<std::unique_ptr<ScButton>> buttons_;
    std::vector<std::unique_ptr<ScSwitch>> switches_;
    std::vector<std::unique_ptr<ScFader>> faders_;
    const void* lastChanged_ = nullptr;
};

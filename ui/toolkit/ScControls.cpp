/*
 * Implements the drawn widgets of dialogs and panels: push, toggle and radio buttons, image
 * switches and faders, where the bound kinds write straight into a variable the caller owns
 * through a pointer. ScControls creates each widget, links it back to itself and adds it to the
 * control host. A widget that changes its variable calls changed, which goes through the set's
 * report to lastChanged_ and then onChange. A radio change also asks the set to repaint every
 * widget bound to the same integer, and push buttons report through onPush.
 */
#include "ui/toolkit/ScControls.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

namespace {

/// A raised face, for a switch without images.
void face(Painter& p, const Rect& r, int colour, int edge) {
    // The gradient fills only the inside, one pixel in from each edge, running between the colour
    // scaled by 1.18 and by 0.86; frameRect then draws the border on the outer ring of pixels.
    p.gradient({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Colours::scale(colour, 1.18),
               Colours::scale(colour, 0.86), false);
    p.frameRect(r, edge);
}

}  // namespace

// A widget with no set, one not added through ScControls, reports nothing.
void ScControl::changed(const void* variable) {
    if (set_) set_->report(variable);
}

// ---------------------------------------------------------------- ScButton

ScButton::ScButton(const Rect& rect, const Theme& theme, std::string caption)
    : ScControl(rect, theme), kind_(Kind::push), caption_(std::move(caption)) {}

ScButton::ScButton(const Rect& rect, const Theme& theme, std::string caption, bool* flag, bool inverted)
    : ScControl(rect, theme), kind_(Kind::toggle), caption_(std::move(caption)), flag_(flag), inverted_(inverted) {}

ScButton::ScButton(const Rect& rect, const Theme& theme, std::string caption, int* choice, int value)
    : ScControl(rect, theme), kind_(Kind::radio), caption_(std::move(caption)), choice_(choice), value_(value) {}

void ScButton::setCaption(std::string caption) {
    caption_ = std::move(caption);
    invalidate();
}

bool ScButton::lit() const {
    switch (kind_) {
        // An inverted toggle whose flag is false is lit, since false != true; a radio is lit only
        // while the shared integer equals its own value.
        case Kind::toggle: return flag_ && (*flag_ != inverted_);
        case Kind::radio: return choice_ && *choice_ == value_;
        case Kind::push: return false;
    }
    return false;
}

// Push buttons return null, which refresh never matches because it ignores a null variable.
const void* ScButton::variable() const {
    if (kind_ == Kind::toggle) return flag_;
    if (kind_ == Kind::radio) return choice_;
    return nullptr;
}

void ScButton::activate() {
    switch (kind_) {
        case Kind::toggle:
            if (!flag_) return;
            *flag_ = !*flag_;
            invalidate();
            changed(flag_);
            break;
        case Kind::radio:
            // Choosing the value already held returns before any repaint or report; otherwise the
            // refresh below repaints every widget bound to choice_, this button included, so no
            // separate invalidate is needed.
            if (!choice_ || *choice_ == value_) return;
            *choice_ = value_;
            // The other radios of the same integer go dark.
            if (set_) set_->refresh(choice_);
            changed(choice_);
            break;
        case Kind::push:
            // A push changes no variable, so nothing reaches onChange or lastChanged_.
            if (set_ && set_->onPush) set_->onPush(*this);
            break;
    }
}

// Only the left button is taken. A push button just goes down here and acts on the release;
// toggles and radios act at once on the press.
bool ScButton::pointerDown(const PointerEvent& e) {
    if (e.button != MouseButton::Left) return false;
    if (kind_ == Kind::push) {
        pressed_ = true;
        invalidate();
        return true;
    }
    activate();
    return true;
}

// The event position is local to the button: for a 60 × 22 button, a release at (60, 5) falls
// outside and only lets the button up.
void ScButton::pointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    invalidate();
    // Released away from the button, nothing happens.
    if (e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height()) activate();
}

// Space without Ctrl or Alt acts as a full click, so a push button reports at once without ever
// showing as pressed; Shift is not checked.
bool ScButton::keyDown(const KeyEvent& e) {
    if (e.keyCode != KeyCode::space || e.state.ctrl || e.state.alt) return false;
    activate();
    return true;
}

void ScButton::paint(Painter& p) const {
    ButtonLook look;
    look.kind = kind_;
    look.pressed = pressed_;
    look.lit = lit();
    look.enabled = enabled();
    look.focused = focused();
    look.captionOffset = captionOffset;
    paintButton(p, width(), height(), theme_, caption_, look);
}

// ---------------------------------------------------------------- ScSwitch

void ScSwitch::paint(Painter& p) const {
    // With no flag the off image is used; a missing or invalid image falls back to a drawn face in
    // the lit or plain button colour.
    const Limage* img = flag_ && *flag_ ? on_ : off_;
    if (img && img->isValid()) {
        p.blit(*img, 0, 0);
    } else {
        face(p, {0, 0, width() - 1, height() - 1}, flag_ && *flag_ ? theme_.buttonLit : theme_.buttonFace, theme_.edge);
    }
}

bool ScSwitch::pointerDown(const PointerEvent& e) {
    // Without a flag the press stays unused; otherwise the switch acts on the press alone, with
    // nothing done on release.
    if (e.button != MouseButton::Left || !flag_) return false;
    *flag_ = !*flag_;
    invalidate();
    changed(flag_);
    return true;
}

// ---------------------------------------------------------------- ScFader

ScFader::ScFader(int x, int y, int length, const Theme& theme, std::string caption, double* value, int ticks)
    : ScControl(length < 0 ? Rect{x, y, x + (-length) + 35, y + 16} : Rect{x, y, x + 39, y + length + 50}, theme),
      vertical_(length >= 0),
      length_(std::max(1, length < 0 ? -length : length)),
      caption_(std::move(caption)),
      value_(value),
      ticks_(std::max(1, ticks)) {}

// A vertical track starts below the 15-pixel caption band and an 18-pixel track end; a horizontal
// one starts 18 pixels in from the left. For a vertical fader at y = 100 the track starts at 133.
int ScFader::trackStart() const { return vertical_ ? rect().top + 15 + 18 : rect().left + 18; }

int ScFader::knobPosition() const { return FaderRule(trackStart(), length_, vertical_).knob(*value_); }

// Clamping keeps the value in 0..1: at 0.95 with a wheel step of 0.1, 1.05 becomes 1.0, and if the
// value was already 1.0 there is no repaint and no report.
void ScFader::store(double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (v == *value_) return;
    *value_ = v;
    invalidate();
    changed(value_);
}

bool ScFader::pointerDown(const PointerEvent& e) {
    if (e.button != MouseButton::Left) return false;
    if (vertical_ && e.y < 15) return false;  // the caption band
    // The rule is rebuilt from the current geometry on each press and kept, so the drags that
    // follow use the same track. Event positions are local, so the fader's top or left is added to
    // reach host coordinates like the track's.
    rule_ = FaderRule(trackStart(), length_, vertical_);
    store(rule_.press(vertical_ ? e.y + rect().top : e.x + rect().left, *value_));
    return true;
}

void ScFader::pointerMove(const PointerEvent& e) {
    // Moves change the value only while captured() holds, going through the rule saved at the
    // press.
    if (!captured()) return;
    store(rule_.drag(vertical_ ? e.y + rect().top : e.x + rect().left));
}

bool ScFader::wheel(const PointerEvent& e) {
    // A zero or negative wheelStep, or a zero step count, leaves the event unused; each step adds
    // wheelStep, so negative steps lower the value, clamped by store.
    if (wheelStep <= 0 || e.wheelSteps == 0) return false;
    store(*value_ + e.wheelSteps * wheelStep);
    return true;
}

void ScFader::paint(Painter& p) const {
    // FaderLook takes the track start and knob centre relative to the fader's own top or left, so
    // a vertical fader always gets s = 33.
    const int origin = vertical_ ? rect().top : rect().left;
    FaderLook look;
    look.vertical = vertical_;
    look.s = trackStart() - origin;
    look.length = length_;
    look.k = knobPosition() - origin;
    look.ticks = ticks_;
    look.longTick = longTick;
    paintFader(p, width(), height(), theme_, caption_, look);
}

// ---------------------------------------------------------------- ScControls

ScControls::~ScControls() { clear(); }

// set_ is linked before the host sees the widget, so every change report reaches this set. The
// widget lives on the heap, so the returned reference stays valid as the vector grows, until clear
// destroys it.
template <class T>
T& ScControls::adopt(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> widget) {
    widget->set_ = this;
    host_.add(*widget);
    list.push_back(std::move(widget));
    return *list.back();
}

ScButton& ScControls::addButton(int x, int y, int width, int height, const std::string& caption) {
    return adopt(buttons_, std::make_unique<ScButton>(Rect{x, y, x + width - 1, y + height - 1}, theme_, caption));
}

ScButton& ScControls::addToggle(int x, int y, int width, int height, const std::string& caption, bool* flag,
                                bool inverted) {
    return adopt(buttons_, std::make_unique<ScButton>(Rect{x, y, x + width - 1, y + height - 1}, theme_, caption, flag,
                                                      inverted));
}

ScButton& ScControls::addRadio(int x, int y, int width, int height, const std::string& caption, int* choice,
                               int value) {
    return adopt(buttons_,
                 std::make_unique<ScButton>(Rect{x, y, x + width - 1, y + height - 1}, theme_, caption, choice, value));
}

ScSwitch& ScControls::addSwitch(const Rect& rect, bool* flag, const Limage* on, const Limage* off) {
    return adopt(switches_, std::make_unique<ScSwitch>(rect, theme_, flag, on, off));
}

ScFader& ScControls::addFader(int x, int y, int length, const std::string& caption, double* value, int ticks) {
    return adopt(faders_, std::make_unique<ScFader>(x, y, length, theme_, caption, value, ticks));
}

// Destroying the unique pointers frees every widget, and the last reported variable is forgotten.
void ScControls::clear() {
    buttons_.clear();
    switches_.clear();
    faders_.clear();
    lastChanged_ = nullptr;
}

void ScControls::redrawAll() {
    for (auto& b : buttons_) b->invalidate();
    for (auto& s : switches_) s->invalidate();
    for (auto& f : faders_) f->invalidate();
}

void ScControls::refresh(const void* variable) {
    // A null variable returns at once: push buttons give null from variable(), so without this
    // every push button would be repainted.
    if (!variable) return;
    for (auto& b : buttons_)
        if (b->variable() == variable) b->invalidate();
    for (auto& s : switches_)
        if (s->variable() == variable) s->invalidate();
    for (auto& f : faders_)
        if (f->variable() == variable) f->invalidate();
}

// Only push buttons set pressed_, and only between press and release; the first one found wins,
// otherwise none() gives (-1, -1, -1, -1).
Rect ScControls::pressedRect() const {
    for (const auto& b : buttons_)
        if (b->pressed()) return b->rect();
    return Rect::none();
}

// Every change report, from any widget kind, is stored before onChange runs, so the handler can
// already read lastChanged().
void ScControls::report(const void* variable) {
    lastChanged_ = variable;
    if (onChange) onChange(variable);
}

#include "ui/toolkit/ScControls.h"

#include <algorithm>
#include <cmath>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

namespace {

constexpr FontSpec captionFont{11, false};
constexpr FontSpec buttonFont{12, false};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

/// A raised face: a light-to-dark gradient inside a one-pixel edge.
void face(Painter& p, const Rect& r, int colour, int edge) {
    p.gradient({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Colours::scale(colour, 1.18),
               Colours::scale(colour, 0.86), false);
    p.frameRect(r, edge);
}

}  // namespace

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
        case Kind::toggle: return flag_ && (*flag_ != inverted_);
        case Kind::radio: return choice_ && *choice_ == value_;
        case Kind::push: return false;
    }
    return false;
}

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
            if (!choice_ || *choice_ == value_) return;
            *choice_ = value_;
            // The other radios of the same integer go dark.
            if (set_) set_->refresh(choice_);
            changed(choice_);
            break;
        case Kind::push:
            if (set_ && set_->onPush) set_->onPush(*this);
            break;
    }
}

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

void ScButton::pointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    invalidate();
    // Released away from the button, nothing happens.
    if (e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height()) activate();
}

bool ScButton::keyDown(const KeyEvent& e) {
    if (e.keyCode != KeyCode::space || e.state.ctrl || e.state.alt) return false;
    activate();
    return true;
}

void ScButton::paint(Painter& p) const {
    const Rect r{0, 0, width() - 1, height() - 1};
    const bool down = pressed_ || lit();
    const int faceColour = kind_ == Kind::push && pressed_ ? Colours::scale(theme_.buttonFace, 0.8) : theme_.buttonFace;
    if (!enabled()) {
        p.fillRect(r, theme_.background);
        p.frameRect(r, theme_.edge);
    } else {
        face(p, r, faceColour, theme_.edge);
    }
    const bool glyph = caption_.size() > 2 && caption_.front() == '<' && caption_.back() == '>';
    if (kind_ != Kind::push && !glyph) {
        // The lamp: a bar for toggles, a round light for radios. A glyph
        // button has none: its glyph lights instead.
        const int lamp = down ? theme_.buttonLit : Colours::mix(theme_.edge, theme_.buttonFace, 0.35);
        const int cx = width() / 2, cy = height() / 2;
        if (kind_ == Kind::toggle) {
            p.fillRect({cx - 6, cy - 3, cx + 6, cy + 3}, lamp);
            p.frameRect({cx - 7, cy - 4, cx + 7, cy + 4}, theme_.edge);
        } else {
            p.smoothCircle(cx - 0.5, cy - 0.5, 4.5, true, lamp);
            p.smoothCircle(cx - 0.5, cy - 0.5, 5.5, false, theme_.edge);
        }
    }
    const int textColour = enabled() ? theme_.buttonText : Colours::mix(theme_.buttonText, theme_.buttonFace, 0.6);
    if (glyph) {
        paintGlyph(p, caption_.substr(1, caption_.size() - 2), down ? theme_.buttonLit : textColour);
    } else if (!caption_.empty() && kind_ == Kind::push) {
        const int w = p.textWidth(caption_, buttonFont);
        const int h = p.lineHeight(buttonFont);
        const int shift = pressed_ ? 1 : 0;
        p.text((width() - w) / 2 + captionOffset + shift, (height() - h) / 2 + shift, caption_, buttonFont, textColour);
    }
    if (focused()) {
        for (int x = 2; x < width() - 2; x += 2) {
            p.pixel(x, 2, theme_.edge);
            p.pixel(x, height() - 3, theme_.edge);
        }
    }
}

void ScButton::paintGlyph(Painter& p, const std::string& name, int colour) const {
    const double cx = width() / 2.0 - 0.5, cy = height() / 2.0 - 0.5;
    const double s = std::min(width(), height()) * 0.25;
    if (name == "play") {
        p.polygon({{static_cast<int>(cx - s * 0.7), static_cast<int>(cy - s)},
                   {static_cast<int>(cx - s * 0.7), static_cast<int>(cy + s + 1)},
                   {static_cast<int>(cx + s), static_cast<int>(cy + 0.5)}},
                  colour);
    } else if (name == "minus" || name == "plus") {
        p.smoothLine(cx - s, cy, cx + s, cy, colour);
        p.smoothLine(cx - s, cy + 1, cx + s, cy + 1, colour);
        if (name == "plus") {
            p.smoothLine(cx, cy - s + 0.5, cx, cy + s + 0.5, colour);
            p.smoothLine(cx + 1, cy - s + 0.5, cx + 1, cy + s + 0.5, colour);
        }
    } else if (name == "reset") {
        p.smoothCircle(cx, cy, s, false, colour);
        p.smoothLine(cx + s, cy - s * 0.2, cx + s + 2, cy - s * 0.9, colour);
        p.smoothLine(cx + s, cy - s * 0.2, cx + s - 2.5, cy - s * 0.8, colour);
    } else if (name == "sound") {
        p.polygon({{static_cast<int>(cx - s), static_cast<int>(cy - s * 0.4)},
                   {static_cast<int>(cx - s * 0.4), static_cast<int>(cy - s * 0.4)},
                   {static_cast<int>(cx + s * 0.3), static_cast<int>(cy - s)},
                   {static_cast<int>(cx + s * 0.3), static_cast<int>(cy + s + 1)},
                   {static_cast<int>(cx - s * 0.4), static_cast<int>(cy + s * 0.4 + 1)},
                   {static_cast<int>(cx - s), static_cast<int>(cy + s * 0.4 + 1)}},
                  colour);
        p.smoothLine(cx + s * 0.7, cy - s * 0.5, cx + s * 0.7, cy + s * 0.5, colour);
    } else if (name == "Lock") {
        p.fillRect(
            {static_cast<int>(cx - s), static_cast<int>(cy - 1), static_cast<int>(cx + s), static_cast<int>(cy + s)},
            colour);
        p.smoothCircle(cx, cy - 2, s * 0.6, false, colour);
    } else {
        // An unknown glyph shows its name, so it is noticed.
        p.text(2, 2, name, captionFont, colour);
    }
}

// ---------------------------------------------------------------- ScSwitch

void ScSwitch::paint(Painter& p) const {
    const Limage* img = flag_ && *flag_ ? on_ : off_;
    if (img && img->isValid()) {
        p.blit(*img, 0, 0);
    } else {
        face(p, {0, 0, width() - 1, height() - 1}, flag_ && *flag_ ? theme_.buttonLit : theme_.buttonFace, theme_.edge);
    }
}

bool ScSwitch::pointerDown(const PointerEvent& e) {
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

int ScFader::trackStart() const { return vertical_ ? rect().top + 15 + 18 : rect().left + 18; }

int ScFader::knobPosition() const {
    const double v = clamp01(*value_);
    return trackStart() + static_cast<int>(std::lround((vertical_ ? 1 - v : v) * length_));
}

void ScFader::store(double v) {
    v = clamp01(v);
    if (v == *value_) return;
    *value_ = v;
    invalidate();
    changed(value_);
}

bool ScFader::pointerDown(const PointerEvent& e) {
    if (e.button != MouseButton::Left) return false;
    if (vertical_ && e.y < 15) return false;  // the caption band
    const int pointer = vertical_ ? e.y + rect().top : e.x + rect().left;
    const int s = trackStart();
    if (std::abs(pointer - knobPosition()) > jumpDistance) {
        const double t = static_cast<double>(pointer - s) / length_;
        store(vertical_ ? 1 - t : t);
    }
    dragValue_ = *value_;
    dragPointer_ = pointer;
    return true;
}

void ScFader::pointerMove(const PointerEvent& e) {
    if (!captured()) return;
    const int pointer = vertical_ ? e.y + rect().top : e.x + rect().left;
    const double delta = static_cast<double>(pointer - dragPointer_) / length_;
    store(vertical_ ? dragValue_ - delta : dragValue_ + delta);
}

bool ScFader::wheel(const PointerEvent& e) {
    if (wheelStep <= 0 || e.wheelSteps == 0) return false;
    store(*value_ + e.wheelSteps * wheelStep);
    return true;
}

void ScFader::paint(Painter& p) const {
    const int s = trackStart() - (vertical_ ? rect().top : rect().left);
    const int e = s + length_;
    const int slot = Colours::scale(theme_.background, 0.55);
    const int tick = Colours::mix(theme_.background, theme_.text, 0.55);
    const int k = knobPosition() - (vertical_ ? rect().top : rect().left);
    if (vertical_) {
        if (!caption_.empty()) {
            const int w = p.textWidth(caption_, captionFont);
            p.text((width() - w) / 2, 1, caption_, captionFont, theme_.text);
        }
        const int cx = width() / 2;
        for (int i = 0; i <= ticks_; ++i) {
            const int y = s + static_cast<int>(std::lround(static_cast<double>(length_) * i / ticks_));
            const bool longOne = longTick >= 0 ? i == longTick : 2 * i == ticks_;
            const int reach = longOne ? 14 : 9;
            p.line(cx - reach, y, cx - 6, y, tick);
            p.line(cx + 6, y, cx + reach, y, tick);
        }
        p.fillRect({cx - 2, s, cx + 1, e}, slot);
        p.frameRect({cx - 3, s - 1, cx + 2, e + 1}, theme_.edge);
        const Rect knob{cx - 12, k - 5, cx + 11, k + 5};
        face(p, knob, theme_.buttonFace, theme_.edge);
        p.line(knob.left + 2, k, knob.right - 2, k, theme_.buttonLit);
    } else {
        const int cy = height() / 2;
        for (int i = 0; i <= ticks_; ++i) {
            const int x = s + static_cast<int>(std::lround(static_cast<double>(length_) * i / ticks_));
            const bool longOne = longTick >= 0 ? i == longTick : 2 * i == ticks_;
            p.line(x, longOne ? 0 : 2, x, cy - 4, tick);
        }
        p.fillRect({s, cy - 1, e, cy + 2}, slot);
        p.frameRect({s - 1, cy - 2, e + 1, cy + 3}, theme_.edge);
        const Rect knob{k - 5, 1, k + 5, height() - 1};
        face(p, knob, theme_.buttonFace, theme_.edge);
        p.line(k, knob.top + 2, k, knob.bottom - 2, theme_.buttonLit);
    }
}

// ---------------------------------------------------------------- ScControls

ScControls::~ScControls() { clear(); }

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
    if (!variable) return;
    for (auto& b : buttons_)
        if (b->variable() == variable) b->invalidate();
    for (auto& s : switches_)
        if (s->variable() == variable) s->invalidate();
    for (auto& f : faders_)
        if (f->variable() == variable) f->invalidate();
}

Rect ScControls::pressedRect() const {
    for (const auto& b : buttons_)
        if (b->pressed()) return b->rect();
    return Rect::none();
}

void ScControls::report(const void* variable) {
    lastChanged_ = variable;
    if (onChange) onChange(variable);
}

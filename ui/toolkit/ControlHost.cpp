/*
 * Dispatches one window's input to its controls and repaints them. A press goes to the topmost
 * control under it, which may capture the pointer; moves, the wheel and the matching release then
 * follow that control wherever the pointer goes. Keys and text go to the focused control.
 * captured_, hovered_ and focus_ are plain pointers that remove, forget and clear reset.
 * invalidate gathers up to maxDirty merged rectangles, and present repaints each one with the
 * background and the visible controls under it, then empties the list.
 */
#include "ui/toolkit/ControlHost.h"

#include <algorithm>
#include <cstdlib>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

// Clearing detaches every control, so a control destroyed after the host does not call back into
// it.
ControlHost::~ControlHost() { clear(); }

void ControlHost::add(Control& control) {
    // Adding a control that is already here does nothing, so no control appears twice in the list
    // or in the paint order.
    if (control.host_ == this) return;
    if (control.host_) control.host_->remove(control);
    control.host_ = this;
    // Later controls are painted after earlier ones and hit-tested before them, so the last one
    // added is on top.
    controls_.push_back(&control);
    control.invalidate();
}

void ControlHost::remove(Control& control) {
    if (control.host_ != this) return;
    // The old place is marked while host_ is still set, because afterwards invalidate would do
    // nothing.
    control.invalidate();
    forget(control);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
    control.host_ = nullptr;
}

void ControlHost::clear() {
    // Unlike remove, no focusChanged(false) is sent and nothing is marked per control;
    // invalidateAll marks the whole area instead.
    for (Control* c : controls_) c->host_ = nullptr;
    controls_.clear();
    captured_ = hovered_ = focus_ = nullptr;
    invalidateAll();
}

void ControlHost::forget(Control& control) {
    if (captured_ == &control) captured_ = nullptr;
    if (hovered_ == &control) hovered_ = nullptr;
    if (focus_ == &control) {
        focus_ = nullptr;
        // Only the loss of focus is announced; losing capture or hover sends no pointerUp or
        // hoverChanged.
        control.focusChanged(false);
    }
}

Control* ControlHost::hitTest(int x, int y) const {
    // The walk starts at the last control added, so the topmost one wins where rectangles overlap.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* c = *it;
        if (c->visible() && c->enabled() && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

PointerEvent ControlHost::eventFor(const Control& control, int x, int y, MouseButton button,
                                   const InputState& state) const {
    PointerEvent e;
    // Example: a control at left 10, top 20 gets a press at (15, 30) as (5, 10); during a capture
    // the values can be negative or past the size.
    e.x = x - control.rect().left;
    e.y = y - control.rect().top;
    e.button = button;
    e.state = state;
    return e;
}

bool ControlHost::pointerDown(int x, int y, MouseButton button, const InputState& state) {
    // Double clicks are found here for every press, so a window can ask too.
    const std::uint32_t now = clock_.nowMs();
    // The unsigned subtraction stays right across a clock wrap. Example: a press at 1000 ms at
    // (50, 50), then the same button at 1400 ms at (53, 48): 400 ≤ 500 and both offsets ≤ 4, so
    // this is a double click.
    lastDouble_ = havePress_ && button == pressButton_ && now - pressMs_ <= static_cast<std::uint32_t>(doubleClickMs) &&
                  std::abs(x - pressX_) <= doubleClickSlop && std::abs(y - pressY_) <= doubleClickSlop;
    // A third press starts a new pair instead of making another double click.
    havePress_ = !lastDouble_;
    pressMs_ = now;
    pressX_ = x;
    pressY_ = y;
    pressButton_ = button;

    // During a capture the press is neither hit-tested nor delivered, but it still counts for
    // double clicks above.
    if (captured_) return true;  // a second button during a drag belongs to the drag
    Control* target = hitTest(x, y);
    setHovered(target);
    if (!target) return false;
    // Focus moves before the handler runs, so the control is already focused during its own press.
    if (target->focusable()) setFocus(target);
    PointerEvent e = eventFor(*target, x, y, button, state);
    e.doubleClick = lastDouble_;
    // A refused press returns false so the window may use it; the hover and focus set above stay.
    if (!target->pointerDown(e)) return false;
    // The handler may have hidden or removed the control.
    if (target->host_ == this && target->visible() && target->enabled()) {
        captured_ = target;
        capturedButton_ = button;
    }
    return true;
}

void ControlHost::pointerMove(int x, int y, const InputState& state) {
    if (captured_) {
        // Moves always carry Left as their button, and the hover is not updated while a control
        // holds the capture.
        captured_->pointerMove(eventFor(*captured_, x, y, MouseButton::Left, state));
        return;
    }
    Control* target = hitTest(x, y);
    setHovered(target);
    if (target) target->pointerMove(eventFor(*target, x, y, MouseButton::Left, state));
}

bool ControlHost::pointerUp(int x, int y, MouseButton button, const InputState& state) {
    // A release of another button, or one without a capture, is not used; the capture lasts until
    // its own button comes up.
    if (!captured_ || button != capturedButton_) return false;
    Control* target = captured_;
    captured_ = nullptr;
    target->pointerUp(eventFor(*target, x, y, button, state));
    // Hover may have moved during the drag.
    setHovered(hitTest(x, y));
    return true;
}

bool ControlHost::wheel(int x, int y, int steps, const InputState& state) {
    // During a capture the wheel goes to the capturing control even when the pointer is away from
    // it; the event's button is Middle.
    Control* target = captured_ ? captured_ : hitTest(x, y);
    if (!target) return false;
    PointerEvent e = eventFor(*target, x, y, MouseButton::Middle, state);
    e.wheelSteps = steps;
    return target->wheel(e);
}

void ControlHost::pointerLeft() {
    // During a capture the hover is kept; pointerUp sets it again from the release position.
    if (!captured_) setHovered(nullptr);
}

void ControlHost::setHovered(Control* control) {
    // Repeated moves over the same control send no hoverChanged; the old control is told it was
    // left before the new one is told it was entered.
    if (control == hovered_) return;
    Control* old = hovered_;
    hovered_ = control;
    if (old) old->hoverChanged(false);
    if (control) control->hoverChanged(true);
}

void ControlHost::setFocus(Control* control) {
    if (control == focus_) return;
    // A control of another host, or one that is not focusable, is ignored and the focus stays;
    // null clears the focus.
    if (control && (control->host_ != this || !control->focusable())) return;
    Control* old = focus_;
    focus_ = control;
    if (old) {
        old->focusChanged(false);
        old->invalidate();
    }
    if (control) {
        control->focusChanged(true);
        control->invalidate();
    }
}

bool ControlHost::moveFocus(bool backwards) {
    const int n = static_cast<int>(controls_.size());
    if (n == 0) return false;
    // start is the focused control's index, or -1 when nothing is focused.
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (controls_[static_cast<std::size_t>(i)] == focus_) start = i;
    for (int step = 1; step <= n; ++step) {
        // Example with n 4 and the focus at 1: forwards tries 2, 3, 0, 1; backwards tries 0, then
        // 3 (−1 + 4), 2, 1. With no focus, forwards starts at 0 and backwards at 3.
        int i = start < 0 ? (backwards ? n - step : step - 1) : (start + (backwards ? -step : step)) % n;
        if (i < 0) i += n;
        Control* c = controls_[static_cast<std::size_t>(i)];
        if (c->focusable() && c->visible() && c->enabled()) {
            // When the only eligible control is the focused one, the call reports success and
            // sends no notification.
            if (c == focus_) return true;
            setFocus(c);
            return true;
        }
    }
    return false;
}

bool ControlHost::keyDown(int keyCode, const InputState& state) {
    if (focus_ && focus_->keyDown({keyCode, state})) return true;
    // Tab with Ctrl or Alt is left to the window; Shift only chooses the direction.
    if (keyCode == KeyCode::tab && !state.ctrl && !state.alt) return moveFocus(state.shift);
    return false;
}

bool ControlHost::keyUp(int keyCode, const InputState& state) { return focus_ && focus_->keyUp({keyCode, state}); }

bool ControlHost::textInput(const std::string& utf8) { return focus_ && focus_->textInput(utf8); }

void ControlHost::textEditing(const std::string& composition, int cursor) {
    if (focus_) focus_->textEditing(composition, cursor);
}

CursorShape ControlHost::cursor() const {
    const Control* c = captured_ ? captured_ : hovered_;
    return c ? c->cursor() : CursorShape::Arrow;
}

void ControlHost::invalidate(const Rect& rect) {
    // While allDirty_ holds, everything is already due for repainting, so new marks are dropped.
    if (rect.isEmpty() || allDirty_) return;
    // Overlapping rectangles merge; when the list is full everything becomes
    // one rectangle. A fixed array keeps idle passes free of allocations.
    Rect r = rect;
    // A merge can make r overlap an entry the scan already passed, so the scan restarts at 0, and
    // the last entry fills the freed slot. Example: (0,0,9,9) and (20,0,29,9) are marked, then
    // (5,0,24,9) touches both, and all three become one rectangle spanning 0..29.
    for (int i = 0; i < dirtyCount_;) {
        if (!dirty_[static_cast<std::size_t>(i)].intersected(r).isEmpty()) {
            r = r.united(dirty_[static_cast<std::size_t>(i)]);
            dirty_[static_cast<std::size_t>(i)] = dirty_[static_cast<std::size_t>(--dirtyCount_)];
            i = 0;
        } else {
            ++i;
        }
    }
    // When every slot is taken, the list collapses into one bounding rectangle, which may take in
    // areas that were not dirty.
    if (dirtyCount_ == maxDirty) {
        for (int i = 1; i < dirtyCount_; ++i) dirty_[0] = dirty_[0].united(dirty_[static_cast<std::size_t>(i)]);
        dirtyCount_ = 1;
        dirty_[0] = dirty_[0].united(r);
        return;
    }
    dirty_[static_cast<std::size_t>(dirtyCount_++)] = r;
}

void ControlHost::invalidateAll() {
    // With an area set, the old marks are discarded and the area is marked like any rectangle.
    // Without one the image's bounds are unknown here, so a flag and an empty placeholder entry
    // keep dirty() true until present fills in the bounds.
    if (!area.isEmpty()) {
        allDirty_ = false;
        dirtyCount_ = 0;
        invalidate(area);
        return;
    }
    allDirty_ = true;
    dirtyCount_ = 1;
    dirty_[0] = Rect::empty();
}

Rect ControlHost::dirtyBounds() const {
    // Without known bounds, the answer covers the largest possible image.
    if (allDirty_) return {0, 0, Limage::maxSize - 1, Limage::maxSize - 1};
    Rect r = Rect::empty();
    for (int i = 0; i < dirtyCount_; ++i) r = r.united(dirty_[static_cast<std::size_t>(i)]);
    return r;
}

Rect ControlHost::present(Limage& image, TextRasterizer* fonts, WindowSurface* surface) {
    // With an invalid image the marks are kept for a later pass.
    if (dirtyCount_ == 0 || !image.isValid()) return Rect::empty();
    if (allDirty_) {
        allDirty_ = false;
        dirty_[0] = image.bounds();
    }
    Rect painted = Rect::empty();
    for (int i = 0; i < dirtyCount_; ++i) {
        // Marks are cut to the image, and a rectangle wholly outside it paints nothing.
        const Rect r = dirty_[static_cast<std::size_t>(i)].intersected(image.bounds());
        if (r.isEmpty()) continue;
        {
            Painter p(image, fonts);
            p.pushClip(r);
            if (paintBackground) paintBackground(p);
            for (const Control* c : controls_) {
                if (!c->visible() || c->rect().intersected(r).isEmpty()) continue;
                // push moves the origin and clip to the control's rectangle, as paint expects.
                p.push(c->rect());
                c->paint(p);
                p.pop();
            }
        }
        if (surface) Limage::copyToWindow(image, *surface, r, 0, 0);
        painted = painted.united(r);
    }
    dirtyCount_ = 0;
    return painted;
}

/*
 * Reports each state change of a control to its host: every setter repaints the affected area
 * through invalidate, and hiding or disabling also makes the host drop any capture, hover or focus
 * on the control. Without a host, invalidate does nothing and the setters only record the new
 * state.
 */
#include "ui/toolkit/Control.h"

#include "ui/toolkit/ControlHost.h"

Control::~Control() {
    // Removal clears the host's capture, hover and focus on this control and takes it off the
    // host's list.
    if (host_) host_->remove(*this);
}

void Control::setRect(const Rect& rect) {
    if (rect == rect_) return;
    // Invalidating both before and after the change repaints the uncovered old area as well as the
    // new one.
    invalidate();
    rect_ = rect;
    invalidate();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    if (!visible && host_) {
        // Still visible here, so the old place is repainted without it.
        invalidate();
        visible_ = false;
        host_->forget(*this);
        return;
    }
    visible_ = visible;
    invalidate();
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && host_) host_->forget(*this);
    invalidate();
}

void Control::invalidate() {
    if (host_) host_->invalidate(rect_);
}

void Control::invalidate(const Rect& local) {
    // The local rectangle is moved into host coordinates and cut to the control, so nothing
    // outside the control is repainted.
    if (host_) host_->invalidate(local.offset(rect_.left, rect_.top).intersected(rect_));
}

bool Control::hovered() const { return host_ && host_->hovered() == this; }
bool Control::focused() const { return host_ && host_->focus() == this; }
bool Control::captured() const { return host_ && host_->captured() == this; }

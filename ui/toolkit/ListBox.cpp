/*
 * Draws a list and turns pointer, wheel, key and typed-text events into calls on its ListBoxModel,
 * which holds the items, the selection and the first shown line. Most entry points first call
 * layout so the model's visible-line count matches the current height before it scrolls or
 * selects. User actions compare the selection before and after, so onSelect fires only on a
 * change, while select and setItems change the model without calling it. paint reads the model and
 * thumbRect to draw the rows, the highlight and a scroll bar shown only when there are more items
 * than visible lines.
 */
#include "ui/toolkit/ListBox.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

ListBox::ListBox(TextRasterizer& fonts, const MillisecondClock& clock) : fonts_(fonts), clock_(clock) {}

// At least 1, so the divisions by the row height in layout, pointerDown and paint never divide by
// zero.
int ListBox::rowHeight() const { return std::max(1, fonts_.lineHeight(font_) + 2); }

// A 100-pixel box with 15-pixel rows shows (100 - 4) / 15 = 6 lines.
void ListBox::layout() { model_.setVisibleLines((height() - 2 * padding) / rowHeight()); }

void ListBox::setItems(std::vector<std::string> items) {
    model_.setItems(std::move(items));
    layout();
    invalidate();
}

// Laying out first lets the model scroll the line into view for the current height; onSelect is
// not called.
void ListBox::select(int index) {
    layout();
    model_.select(index);
    invalidate();
}

void ListBox::selectByUser(int index) {
    const int before = model_.selected();
    model_.select(index);
    invalidate();
    if (model_.selected() != before && onSelect) onSelect(model_.selected());
}

Rect ListBox::thumbRect() const {
    if (!hasScrollBar()) return Rect::none();
    const int track = height() - 2;
    const int count = model_.count(), visible = model_.visibleLines();
    // count is never 0 here since the bar needs count > visible; 20 of 100 lines on a 98-pixel
    // track give 98 * 20 / 100 = 19 pixels, but never fewer than 12.
    const int size = std::max(12, track * visible / count);
    const int maxTop = count - visible;
    // The thumb's top moves from 1 to 1 + track - size as the model's top goes from 0 to maxTop:
    // top 40 of 80 with a 19-pixel thumb gives 1 + 79 * 40 / 80 = 40.
    const int top = 1 + (track - size) * model_.top() / std::max(1, maxTop);
    return Rect::make(width() - scrollBarWidth, top, width() - 2, top + size - 1);
}

bool ListBox::pointerDown(const PointerEvent& e) {
    layout();
    dragOffset_ = -1;
    if (e.button != MouseButton::Left) return true;
    // The hit zone matches the bar area that paint fills; a press above or below the thumb pages
    // by one line less than a screen, a press on it starts a drag.
    if (hasScrollBar() && e.x >= width() - scrollBarWidth - 1) {
        const Rect thumb = thumbRect();
        if (e.y < thumb.top) model_.scroll(-(model_.visibleLines() - 1));
        else if (e.y > thumb.bottom) model_.scroll(model_.visibleLines() - 1);
        else dragOffset_ = e.y - thumb.top;
        invalidate();
        return true;
    }
    // Division truncates toward zero, so a press in the top padding maps to row 0; the e.y <
    // padding test rejects it.
    const int line = model_.lineAtRow((e.y - padding) / rowHeight());
    if (line < 0 || e.y < padding) return true;
    selectByUser(line);
    // The selection comes first, so a double click may fire onSelect before onActivate.
    if (e.doubleClick && onActivate) onActivate(line);
    return true;
}

void ListBox::pointerMove(const PointerEvent& e) {
    if (!captured()) return;
    if (dragOffset_ >= 0) {
        const Rect thumb = thumbRect();
        const int track = height() - 2 - thumb.height();
        const int maxTop = model_.count() - model_.visibleLines();
        // Inverts thumbRect's mapping with rounding: track 79 and maxTop 80 with the thumb's top
        // at 41 give (40 * 80 + 39) / 79 = 41; a thumb filling the track keeps the list at the
        // top.
        const int wanted = track > 0 ? ((e.y - dragOffset_ - 1) * maxTop + track / 2) / track : 0;
        // The model scrolls only relatively, so the difference from the current top is passed.
        model_.scroll(std::clamp(wanted, 0, maxTop) - model_.top());
        invalidate();
        return;
    }
    // Dragging over the lines moves the selection, as in most list boxes.
    const int row = std::clamp((e.y - padding) / rowHeight(), 0, model_.visibleLines() - 1);
    if (e.y < padding) model_.scroll(-1);
    if (e.y >= height() - padding) model_.scroll(1);
    const int line = model_.lineAtRow(row);
    if (line >= 0) selectByUser(line);
    invalidate();
}

bool ListBox::wheel(const PointerEvent& e) {
    layout();
    model_.wheel(e.wheelSteps);
    invalidate();
    return true;
}

bool ListBox::keyDown(const KeyEvent& e) {
    layout();
    const int before = model_.selected();
    // Keys other than the model's navigation keys return false and leave the list unchanged.
    if (!model_.key(e.keyCode)) return false;
    invalidate();
    if (model_.selected() != before && onSelect) onSelect(model_.selected());
    return true;
}

bool ListBox::textInput(const std::string& utf8) {
    layout();
    // Text that matches nothing is still reported as handled.
    if (!model_.typeAhead(utf8, clock_.nowMs())) return true;
    invalidate();
    if (onSelect) onSelect(model_.selected());
    return true;
}

void ListBox::paint(Painter& p) const {
    const Rect all = Rect::make(0, 0, width() - 1, height() - 1);
    p.fillRect(all, backgroundColour);
    p.frameRect(all, focused() ? focusFrameColour : frameColour);
    // Rows stop left of the scroll bar when it is shown, so long items never draw over it.
    const int textRight = hasScrollBar() ? width() - scrollBarWidth - 2 : width() - 2;
    p.pushClip(Rect::make(1, 1, textRight, height() - 2));
    const int rh = rowHeight();
    const int visible = (height() - 2 * padding) / rh;
    for (int row = 0; row < visible; ++row) {
        const int line = model_.top() + row;
        if (line >= model_.count()) break;
        const int y = padding + row * rh;
        const bool chosen = line == model_.selected();
        if (chosen)
            p.fillRect(Rect::make(1, y, textRight, y + rh - 1), focused() ? selectionColour : inactiveSelectionColour);
        // On a focused highlight the text uses the background colour.
        p.text(padding + 2, y + 1, model_.items()[static_cast<std::size_t>(line)], font_,
               chosen && focused() ? backgroundColour : textColour);
    }
    p.pop();
    if (hasScrollBar()) {
        p.fillRect(Rect::make(width() - scrollBarWidth - 1, 1, width() - 2, height() - 2), barColour);
        p.fillRect(thumbRect(), thumbColour);
    }
}

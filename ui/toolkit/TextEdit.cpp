/*
 * Wraps TextEditModel, which holds the text, caret, selection and input-method composition, and
 * maps it to pixels through topLine_ and scrollX_ before painting it. Every editing path ends in
 * changed. changed scrolls the caret into view, invalidates, re-announces the caret rectangle to
 * the text services while focused, and fires onChange only when the text itself changed. The model
 * measures text through this control's textWidth, so its widths match what is drawn.
 */
#include "ui/toolkit/TextEdit.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"
#include "ui/toolkit/TextServices.h"
#include "ui/toolkit/Utf8.h"

TextEdit::TextEdit(TextRasterizer& fonts, TextServices& services, bool multiLine)
    : fonts_(fonts), services_(services), model_(multiLine) {
    model_.setMeasure([this](std::string_view piece) { return textWidth(piece); });
}

TextEdit::~TextEdit() {
    // Stops text input if the control still has focus when destroyed, so the input service is not
    // left started for it.
    if (focused()) services_.stopTextInput();
}

// At least 1, so divisions by the line height never divide by zero.
int TextEdit::lineHeight() const { return std::max(1, fonts_.lineHeight(font_)); }

int TextEdit::textWidth(std::string_view piece) const {
    return piece.empty() ? 0 : fonts_.textWidth(std::string(piece), font_);
}

int TextEdit::visibleLines() const {
    if (!model_.multiLine()) return 1;
    // Counts the whole lines that fit between the top and bottom padding, at least 1.
    return std::max(1, (height() - 2 * padding) / lineHeight());
}

void TextEdit::setText(const std::string& utf8) {
    model_.setText(utf8);
    // New text scrolls back to the first line and the left edge.
    topLine_ = scrollX_ = 0;
    ensureCaretVisible();
    invalidate();
}

void TextEdit::setMaxLength(int characters) {
    model_.setMaxLength(characters);
    invalidate();
}

void TextEdit::selectAll() {
    model_.selectAll();
    ensureCaretVisible();
    invalidate();
}

Rect TextEdit::caretRect() const {
    const int line = model_.lineOf(model_.caret());
    const int start = model_.lineStart(line);
    std::string before =
        model_.text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(model_.caret() - start));
    const std::string& composing = model_.composition();
    if (!composing.empty())
        before += composing.substr(
            0, static_cast<std::size_t>(Utf8::offsetOfCharacter(composing, model_.compositionCursor())));
    const int x = padding + textWidth(before) - scrollX_;
    const int y = padding + (line - topLine_) * lineHeight();
    return Rect::make(x, y, x, y + lineHeight() - 1);
}

void TextEdit::ensureCaretVisible() {
    const int line = model_.lineOf(model_.caret());
    if (line < topLine_) topLine_ = line;
    if (line >= topLine_ + visibleLines()) topLine_ = line - visibleLines() + 1;
    // The clamp keeps topLine_ between 0 and the last line.
    topLine_ = std::clamp(topLine_, 0, std::max(0, model_.lineCount() - 1));
    const int inner = std::max(1, width() - 2 * padding);
    const Rect caret = caretRect();
    // caretX is in unscrolled text coordinates, measured from the text's left edge.
    const int caretX = caret.left - padding + scrollX_;
    // Keep a little of the text beside the caret in view while scrolling sideways.
    const int margin = std::min(inner / 4, 20);
    if (caretX - scrollX_ < 0) scrollX_ = std::max(0, caretX - margin);
    // Worked example: inner 200, margin 20, caretX 250, scrollX_ 0. Since 250 > 199, scrollX_
    // becomes 250 − 200 + 1 + 20 = 71, leaving the caret at 179.
    if (caretX - scrollX_ > inner - 1) scrollX_ = caretX - inner + 1 + margin;
    if (scrollX_ < 0) scrollX_ = 0;
}

int TextEdit::offsetAt(int x, int y) const {
    // Clicks above or below the text clamp to the first or last line.
    const int line = std::clamp(topLine_ + (y - padding) / lineHeight(), 0, model_.lineCount() - 1);
    const std::string_view text = model_.lineText(line);
    const int start = model_.lineStart(line);
    const int target = x - padding + scrollX_;
    // Starts at offset 0 and tries each character boundary, keeping the prefix whose width is
    // nearest the click. A click in the right half of a character therefore lands after it, and
    // ties keep the earlier offset.
    int best = 0, bestDistance = std::abs(target);
    for (int p = Utf8::next(text, 0); p > 0 && p <= static_cast<int>(text.size()); p = Utf8::next(text, p)) {
        const int d = std::abs(textWidth(text.substr(0, static_cast<std::size_t>(p))) - target);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
        if (p == static_cast<int>(text.size())) break;
    }
    return start + best;
}

void TextEdit::changed(bool textChanged) {
    ensureCaretVisible();
    invalidate();
    if (focused()) {
        // The caret is offset by rect() so the text service gets it in the coordinates above the
        // control, placing the candidate window near it.
        const Rect caret = caretRect().offset(rect().left, rect().top);
        services_.startTextInput(caret);
    }
    if (textChanged && onChange) onChange();
}

bool TextEdit::pointerDown(const PointerEvent& e) {
    // Other buttons are consumed but change nothing.
    if (e.button != MouseButton::Left) return true;
    if (e.doubleClick) {
        // A double click selects the word under the pointer; a single click moves the caret, and
        // Shift extends the selection.
        model_.selectWord(offsetAt(e.x, e.y));
    } else {
        model_.setCaret(offsetAt(e.x, e.y), e.state.shift);
    }
    changed(false);
    return true;
}

void TextEdit::pointerMove(const PointerEvent& e) {
    if (!captured()) return;
    // Dragging past an edge scrolls, since the offset is found beyond it.
    model_.setCaret(offsetAt(e.x, e.y), true);
    changed(false);
}

bool TextEdit::wheel(const PointerEvent& e) {
    if (!model_.multiLine()) return false;
    const int maxTop = std::max(0, model_.lineCount() - visibleLines());
    // Each wheel step moves three lines, positive steps toward the top, kept within the lines that
    // can show.
    topLine_ = std::clamp(topLine_ - e.wheelSteps * 3, 0, maxTop);
    invalidate();
    return true;
}

bool TextEdit::keyDown(const KeyEvent& e) {
    // Enter (in one line), Esc and Tab belong to the dialog; every other key
    // stays here, so that typing a letter never triggers a dialog's hot key.
    if (e.keyCode == KeyCode::escape || e.keyCode == KeyCode::tab) return false;
    if (e.keyCode == KeyCode::enter && !model_.multiLine()) return false;
    if (!model_.composition().empty()) return true;  // the input method owns the keys while composing
    // The page size is visible lines minus one, at least 1, so one line stays in view across page
    // moves.
    const auto result = model_.key(e.keyCode, e.state, services_.clipboard(), std::max(1, visibleLines() - 1));
    // Ignored keys are still consumed but cause no repaint.
    if (result != TextEditModel::KeyResult::ignored) changed(result == TextEditModel::KeyResult::changed);
    return true;
}

bool TextEdit::textInput(const std::string& utf8) {
    const bool textChanged = model_.insert(utf8);
    // changed runs even when insert reports no change, so the caret and text service are updated
    // anyway.
    changed(textChanged);
    return true;
}

void TextEdit::textEditing(const std::string& composition, int cursor) {
    model_.setComposition(composition, cursor);
    changed(false);
}

void TextEdit::focusChanged(bool focused) {
    if (focused) {
        services_.startTextInput(caretRect().offset(rect().left, rect().top));
    } else {
        // Losing focus discards any uncommitted composition.
        model_.setComposition("", 0);
        services_.stopTextInput();
    }
    invalidate();
}

void TextEdit::paint(Painter& p) const {
    const Rect all = Rect::make(0, 0, width() - 1, height() - 1);
    p.fillRect(all, enabled() ? background_ : disabledColour);
    p.frameRect(all, focused() ? focusFrameColour : frameColour);
    p.pushClip(Rect::make(1, 1, width() - 2, height() - 2));
    const int lh = lineHeight();
    const int caretLine = model_.lineOf(model_.caret());
    const int selStart = model_.selectionStart(), selEnd = model_.selectionEnd();
    // One line beyond the visible count is drawn so a partly visible bottom line appears; the clip
    // trims it.
    const int last = std::min(model_.lineCount() - 1, topLine_ + visibleLines());
    for (int line = topLine_; line <= last; ++line) {
        const int y = padding + (line - topLine_) * lh;
        const int start = model_.lineStart(line);
        std::string text(model_.lineText(line));
        const int x = padding - scrollX_;
        const std::string& composing = model_.composition();
        // On the caret line a composition is spliced into a copy of the text and underlined, and
        // no selection is drawn for that line.
        if (line == caretLine && !composing.empty()) {
            // The composition shows at the caret, underlined, until it is committed.
            const std::size_t at = static_cast<std::size_t>(model_.caret() - start);
            const int from = x + textWidth(std::string_view(text).substr(0, at));
            text.insert(at, composing);
            p.text(x, y, text, font_, text_);
            p.line(from, y + lh - 1, from + textWidth(composing) - 1, y + lh - 1, text_);
            continue;
        }
        p.text(x, y, text, font_, text_);
        // The selected part again, white on the selection colour.
        const int a = std::max(selStart, start), b = std::min(selEnd, start + static_cast<int>(text.size()));
        // The selection runs past this line's end in multi-line text, meaning the line break
        // itself is selected.
        const bool breakSelected = selStart <= start + static_cast<int>(text.size()) &&
                                   selEnd > start + static_cast<int>(text.size()) && model_.multiLine();
        if (a < b || breakSelected) {
            const int left =
                x + textWidth(std::string_view(text).substr(0, static_cast<std::size_t>(std::max(0, a - start))));
            int right =
                x + textWidth(std::string_view(text).substr(0, static_cast<std::size_t>(std::max(0, b - start)))) - 1;
            if (breakSelected) right += 4;  // a selected line break shows as a short band
            const Rect band = Rect::make(left, y, right, y + lh - 1);
            // The text is redrawn clipped to the band, so only the selected part changes colour.
            p.pushClip(band);
            // Without focus the selection shows grey, and its text stays in the normal colour.
            p.fillRect(band, focused() ? selectionColour : Colours::make(200, 200, 200));
            p.text(x, y, text, font_, focused() ? selectedTextColour : text_);
            p.pop();
        }
    }
    if (focused()) {
        const Rect caret = caretRect();
        p.fillRect(caret, text_);
    }
    p.pop();
}

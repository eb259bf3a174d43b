/*
 * Keeps a list's items, selected line, first shown line and visible-line count consistent as each
 * changes: changes clamp top_ into 0..maxTop, and where the selection can move keepSelectionInView
 * pulls top_ so the selected line is shown. key maps navigation keys to a target line and
 * typeAhead builds a case-insensitive prefix from text typed within typeAheadPauseMs of each
 * other; both move the selection through select.
 */
#include "ui/toolkit/ListBoxModel.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Utf8.h"

void ListBoxModel::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    for (std::string& item : items_) item = Utf8::sanitize(item);
    // An emptied list gives min(selected_, -1) = -1, clearing the selection; a selection past a
    // shorter list moves to its last line.
    selected_ = std::min(selected_, count() - 1);
    top_ = std::clamp(top_, 0, maxTop());
    prefix_.clear();
}

void ListBoxModel::select(int index) {
    // Index 7 in a 5-item list selects 4; a negative index or an empty list clears the selection.
    selected_ = index < 0 || items_.empty() ? -1 : std::min(index, count() - 1);
    keepSelectionInView();
}

void ListBoxModel::setVisibleLines(int lines) {
    visible_ = std::max(1, lines);
    top_ = std::clamp(top_, 0, maxTop());
    keepSelectionInView();
}

int ListBoxModel::maxTop() const { return std::max(0, count() - visible_); }

void ListBoxModel::scroll(int lines) { top_ = std::clamp(top_ + lines, 0, maxTop()); }

int ListBoxModel::lineAtRow(int row) const {
    const int line = top_ + row;
    return row >= 0 && row < visible_ && line < count() ? line : -1;
}

void ListBoxModel::keepSelectionInView() {
    if (selected_ < 0) return;
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + visible_) top_ = selected_ - visible_ + 1;
    top_ = std::clamp(top_, 0, maxTop());
}

bool ListBoxModel::key(int keyCode) {
    if (items_.empty()) return false;
    const int current = selected_;
    int target = current;
    switch (keyCode) {
        case KeyCode::up: target = current < 0 ? 0 : current - 1; break;
        case KeyCode::down: target = current + 1; break;
        // Pages move one line less than a screen but at least one; with nothing selected, Up, Page
        // Up and Down all land on the first line.
        case KeyCode::pageUp: target = current < 0 ? 0 : current - (visible_ - 1 > 0 ? visible_ - 1 : 1); break;
        case KeyCode::pageDown: target = current + (visible_ - 1 > 0 ? visible_ - 1 : 1); break;
        case KeyCode::home: target = 0; break;
        case KeyCode::end: target = count() - 1; break;
        default: return false;
    }
    // Clamping holds Up at the first line and Down at the last; any navigation key also ends a
    // type-ahead search.
    select(std::clamp(target, 0, count() - 1));
    prefix_.clear();
    return true;
}

bool ListBoxModel::typeAhead(const std::string& utf8, std::uint32_t nowMs) {
    if (items_.empty() || utf8.empty()) return false;
    const std::string typed = Utf8::asciiLower(utf8);
    // The difference is unsigned, so a clock that wraps around still yields the elapsed time.
    if (prefix_.empty() || nowMs - lastTypedMs_ > typeAheadPauseMs) prefix_.clear();
    lastTypedMs_ = nowMs;
    // "b", "b", "b" walks through the lines starting with b; "ba" narrows.
    const bool repeatedLetter = prefix_ == typed;
    if (!repeatedLetter) prefix_ += typed;
    auto matches = [&](int line) {
        const std::string& item = items_[static_cast<std::size_t>(line)];
        const std::size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos) return false;
        return Utf8::asciiLower(std::string_view(item).substr(first, prefix_.size())) == prefix_;
    };
    const int start = selected_ < 0 ? 0 : (repeatedLetter ? selected_ + 1 : selected_);
    for (int i = 0; i < count(); ++i) {
        // Wraps from the last line to the first, visiting each line once.
        const int line = (start + i) % count();
        if (matches(line)) {
            const bool changed = line != selected_;
            select(line);
            return changed;
        }
    }
    return false;
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The lines, selection and scroll position of a list box, apart from any
/// window: what the wheel, the keys, a click and typed letters do to it.
class ListBoxModel {
public:
    /// Typed letters within this time of each other search as one prefix.
    static constexpr std::uint32_t typeAheadPauseMs = 1000;
    /// Lines moved per wheel step.
    static constexpr int wheelLines = 3;

    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }

    /// The selected line, or −1.
    int selected() const { return selected_; }
    /// Selects a line (clamped into the list; −1 clears) and scrolls it into view.
    void select(int index);

    /// How many lines the box shows at once (at least 1).
    void setVisibleLines(int lines);
    int visibleLines() const { return visible_; }
    /// The first line shown.
    int top() const { return top_; }
    /// Scrolls by `lines` (negative: up), kept inside the list.
    void scroll(int lines);
    /// The wheel: `steps` as SDL reports them (positive: away from the user, up).
    void wheel(int steps) { scroll(-steps * wheelLines); }
    /// The line shown at visible row `row`, or −1 past the end.
    int lineAtRow(int row) const;

    /// Up, Down, Page Up, Page Down, Home and End; true when the key was one of them.
    bool key(int keyCode);
    /// Typed text (UTF-8) at time `nowMs`: selects the next line that starts
    /// with the letters typed so far, ignoring case and leading blanks. A
    /// repeated single letter steps through the lines starting with it.
    /// True when the selection changed.
    bool typeAhead(const std::string& utf8, std::uint32_t nowMs);

private:
    void keepSelectionInView();
    int maxTop() const;

    std::vector<std::string> items_;
    int selected_ = -1;
    int top_ = 0;
    int visible_ = 1;
    std::string prefix_;
    std::uint32_t lastTypedMs_ = 0;
};

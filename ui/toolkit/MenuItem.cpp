/*
 * Parses a menu item's text by consuming optional one-character markers in a fixed order, then
 * splitting what remains at the first '|' into caption and shortcut.
 */
#include "ui/toolkit/MenuItem.h"

namespace {

// Markers out of order stay in the caption: "@>Open" is a disabled item captioned ">Open".
bool take(const std::string& text, std::size_t& pos, char marker) {
    if (pos < text.size() && text[pos] == marker) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

MenuItem MenuItem::parse(const std::string& source) {
    MenuItem item;
    // An empty source is read as one space, giving caption " ".
    const std::string text = source.empty() ? std::string(" ") : source;
    std::size_t pos = 0;
    for (int i = 0; i < 2 && take(text, pos, '>'); ++i) ++item.indent;
    item.separator = take(text, pos, '-');
    item.dottedSeparator = take(text, pos, '~');
    item.disabled = take(text, pos, '@');
    item.check = take(text, pos, '#');
    item.radio = take(text, pos, '$');
    // '-' is accepted again after the check and radio markers, so "#-" also makes a separator.
    if (take(text, pos, '-')) item.separator = true;
    item.heading = take(text, pos, '^');
    const std::string rest = text.substr(pos);
    const std::size_t bar = rest.find('|');
    item.caption = rest.substr(0, bar);
    if (bar != std::string::npos) {
        item.shortcut = rest.substr(bar + 1);
        // A leading '@' marks the shortcut disabled: "Save|@Ctrl+S" gives shortcut "Ctrl+S".
        if (!item.shortcut.empty() && item.shortcut[0] == '@') {
            item.shortcutDisabled = true;
            item.shortcut.erase(0, 1);
        }
    }
    return item;
}

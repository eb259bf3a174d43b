#pragma once

#include <string>

/// One menu item text read through its prefix markers: ">" indent (up to
/// twice), "-" separator, "~" dotted separator, "@" disabled, "#" check,
/// "$" radio, "-" again, "^" heading, then "caption|shortcut".
struct MenuItem {
    int indent = 0;
    bool separator = false;
    bool dottedSeparator = false;
    bool disabled = false;
    bool check = false;
    bool radio = false;
    bool heading = false;
    std::string caption;
    std::string shortcut;
    bool shortcutDisabled = false;

    static MenuItem parse(const std::string& text);
    bool operator==(const MenuItem&) const = default;
};

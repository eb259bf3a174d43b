/*
 * Checks that MenuItem::parse reads the leading markers of a menu line, its caption and its
 * |-separated shortcut, one table row per combination of markers.
 */
#include "ui/toolkit/MenuItem.h"

#include <gtest/gtest.h>

TEST(MenuItemTest, MarkersAreReadInOrder) {
    struct Case {
        const char* text;
        MenuItem expected;
    };
    // Builds the expected item with its fields in MenuItem's order; the shortcut defaults to empty
    // and enabled.
    auto item = [](int indent, bool sep, bool dotted, bool disabled, bool check, bool radio, bool heading,
                   const char* caption, const char* shortcut = "", bool shortcutDisabled = false) {
        return MenuItem{indent, sep, dotted, disabled, check, radio, heading, caption, shortcut, shortcutDisabled};
    };
    // Indent stops at two '>', so a third stays in the caption. '-' and '@' are read in either
    // order, but '@' after '#$' stays text. Only the first '|' splits, and an '@' opening the
    // shortcut disables it. An empty line gives the caption " ".
    const Case cases[] = {
        {"Plain", item(0, false, false, false, false, false, false, "Plain")},
        {"-@Cut", item(0, true, false, true, false, false, false, "Cut")},
        {"@-Cut", item(0, true, false, true, false, false, false, "Cut")},
        {"$-Repeat", item(0, true, false, false, false, true, false, "Repeat")},
        {">>#Deep", item(2, false, false, false, true, false, false, "Deep")},
        {">>>Three", item(2, false, false, false, false, false, false, ">Three")},
        {"~Dotted", item(0, false, true, false, false, false, false, "Dotted")},
        {"-^W e b", item(0, true, false, false, false, false, true, "W e b")},
        {"Save|Ctrl+S", item(0, false, false, false, false, false, false, "Save", "Ctrl+S")},
        {"Repeat All|@R", item(0, false, false, false, false, false, false, "Repeat All", "R", true)},
        {"A|b|c", item(0, false, false, false, false, false, false, "A", "b|c")},
        {"", item(0, false, false, false, false, false, false, " ")},
        {"#$@X", item(0, false, false, false, true, true, false, "@X")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuItem::parse(c.text), c.expected);
    }
}

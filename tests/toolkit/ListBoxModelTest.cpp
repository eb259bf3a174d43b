#include "ui/toolkit/ListBoxModel.h"

#include <gtest/gtest.h>

#include "ui/toolkit/KeyCodes.h"

namespace {

// Ten items, each with a leading space, in a view four lines high.
ListBoxModel tenLines(int visible) {
    ListBoxModel list;
    list.setItems({" Blues", " Bossa", " Country", " Disco", " Funk", " Jazz", " Pop", " Reggae", " Rock", " Waltz"});
    list.setVisibleLines(visible);
    return list;
}

}  // namespace

TEST(ListBoxModelTest, KeysMoveTheSelectionAndScrollItIntoView) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int selected;
        int top;
    };
    using namespace KeyCode;
    // With four visible lines, five downs reach 4 and scroll top to 4-3 = 1. End gives 9 with top
    // 6. Page down moves 4-1 = 3 lines. Page up from 9 gives 6, which is already on screen, so top
    // stays 6.
    const std::vector<Case> cases = {
        {"down from nothing selects the first", {down}, 0, 0},
        {"down walks and scrolls", {down, down, down, down, down}, 4, 1},
        {"up at the top stays", {down, up, up}, 0, 0},
        {"end selects the last", {end}, 9, 6},
        {"home after end", {end, home}, 0, 0},
        {"page down moves a page less one", {down, pageDown}, 3, 0},
        {"page down past the end stops at the last", {end, pageDown}, 9, 6},
        {"page up", {end, pageUp}, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBoxModel list = tenLines(4);
        for (int k : c.keys) EXPECT_TRUE(list.key(k));
        EXPECT_EQ(list.selected(), c.selected);
        EXPECT_EQ(list.top(), c.top);
    }
}

TEST(ListBoxModelTest, WheelScrollsWithoutMovingTheSelection) {
    ListBoxModel list = tenLines(4);
    list.select(1);
    // One notch moves three lines: -1 takes top from 0 to 3, and -5 would reach 18 but stops at 6.
    list.wheel(-1);  // towards the user: down
    EXPECT_EQ(list.top(), 3);
    EXPECT_EQ(list.selected(), 1);
    list.wheel(-5);
    EXPECT_EQ(list.top(), 6);  // never past the last page
    list.wheel(10);
    EXPECT_EQ(list.top(), 0);
    // lineAtRow maps a view row to an item counted from top; with top 6, row 3 is item 9, and row
    // 4 lies outside the four rows and gives -1.
    EXPECT_EQ(list.lineAtRow(2), 2);
    list.wheel(-3);
    EXPECT_EQ(list.lineAtRow(3), 9);
    EXPECT_EQ(list.lineAtRow(4), -1);
}

TEST(ListBoxModelTest, TypeAheadFindsLinesByPrefix) {
    struct Typed {
        const char* text;
        std::uint32_t atMs;
    };
    struct Case {
        const char* name;
        std::vector<Typed> typed;
        int selected;
    };
    // Times are in milliseconds, and items match despite their leading space. Letters typed within
    // a short pause join into one prefix; "o" typed 2000 ms later starts alone, matches nothing,
    // and 7 stays. Repeating one letter steps to its next match and wraps: the first b gives
    // Blues, the second Bossa, the third Blues again.
    const std::vector<Case> cases = {
        {"a letter selects the first match", {{"r", 0}}, 7},
        {"a prefix narrows", {{"r", 0}, {"o", 200}}, 8},
        {"case does not matter", {{"J", 0}}, 5},
        {"the same letter again steps on", {{"b", 0}, {"b", 100}}, 1},
        {"stepping wraps around", {{"b", 0}, {"b", 100}, {"b", 200}}, 0},
        {"a pause starts a new search", {{"r", 0}, {"o", 2000}}, 7},
        {"no match keeps the selection", {{"d", 0}, {"x", 100}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBoxModel list = tenLines(4);
        for (const Typed& t : c.typed) list.typeAhead(t.text, t.atMs);
        EXPECT_EQ(list.selected(), c.selected);
        // Type-ahead also scrolls so that the selection lies within top .. top+visibleLines-1.
        EXPECT_LE(list.top(), list.selected());
        EXPECT_GT(list.top() + list.visibleLines(), list.selected());
    }
}

TEST(ListBoxModelTest, NewItemsKeepTheSelectionInside) {
    ListBoxModel list = tenLines(4);
    // Shrinking the list clamps the selection to the new last item and resets top. An empty list
    // leaves no selection, and Down reports it did nothing.
    list.select(9);
    list.setItems({"one", "two"});
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.top(), 0);
    list.setItems({});
    EXPECT_EQ(list.selected(), -1);
    EXPECT_FALSE(list.key(KeyCode::down));
}

/*
 * Tests ListBox as a control inside a ControlHost. Pointer, wheel, key and text events go through
 * the host. Results show in the model, in the onSelect and onActivate callbacks and in the painted
 * pixels. A ManualClock lets tests space clicks and keystrokes in time for double clicks and
 * type-ahead.
 */
#include "ui/toolkit/ListBox.h"

#include <gtest/gtest.h>

#include "FakeText.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

/// Twenty lines in a box that shows five.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.create(300, 200);
        std::vector<std::string> items;
        // Even indices are "Jazz" and odd ones "Rock", so type-ahead on j steps through 0, 2, 4
        // and so on.
        for (int i = 0; i < 20; ++i) items.push_back((i % 2 ? "Rock " : "Jazz ") + std::to_string(i));
        const int rh = list.rowHeight();
        // The height is two paddings plus five rows, so exactly five lines fit, as the first test
        // checks.
        list.setRect(Rect::make(10, 10, 209, 10 + 2 * ListBox::padding + 5 * rh - 1));
        list.setItems(items);
        host.add(list);
        list.onSelect = [this](int i) { selections.push_back(i); };
        list.onActivate = [this](int i) { activated.push_back(i); };
    }
    // Image y of a point 3 pixels inside a view row, below the list's top at 10 and its padding.
    int rowY(int row) const { return 10 + ListBox::padding + row * list.rowHeight() + 3; }
    void click(int x, int y) {
        host.pointerDown(x, y, MouseButton::Left, {});
        host.pointerUp(x, y, MouseButton::Left, {});
    }

    ManualClock clock{5000};
    ControlHost host{clock};
    FakeText fonts;
    ListBox list{fonts, clock};
    Limage image;
    std::vector<int> selections;
    std::vector<int> activated;
};

}  // namespace

TEST_F(ListBoxTest, ClickSelectsAndDoubleClickActivates) {
    EXPECT_EQ(list.model().visibleLines(), 5);
    click(50, rowY(2));
    EXPECT_EQ(list.selected(), 2);
    EXPECT_TRUE(list.focused());
    // A second click on the same row 300 ms later is a double click and activates; it reports no
    // new selection.
    clock.advance(300);
    click(50, rowY(2));
    EXPECT_EQ(activated, std::vector<int>{2});
    // After 2000 ms a click on another row only selects, so selections ends as {2, 3} and
    // activated keeps one entry.
    clock.advance(2000);
    click(50, rowY(3));
    EXPECT_EQ(selections, (std::vector<int>{2, 3}));
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(ListBoxTest, WheelKeysAndLettersScrollAndSelect) {
    // Two notches of three lines scroll to 6 without selecting; the click on view row 0 then picks
    // item 6.
    host.wheel(50, rowY(1), -2, {});
    EXPECT_EQ(list.model().top(), 6);
    EXPECT_EQ(list.selected(), -1);
    click(50, rowY(0));
    EXPECT_EQ(list.selected(), 6);
    EXPECT_TRUE(host.keyDown(KeyCode::end, {}));
    EXPECT_EQ(list.selected(), 19);
    EXPECT_EQ(list.model().top(), 15);
    EXPECT_FALSE(host.keyDown(KeyCode::enter, {}));  // Enter is the dialog's
    // From 19 the search for j wraps to item 0. 100 ms later a second j steps to the next Jazz at
    // 2, and top follows back to 0.
    host.textInput("j");
    EXPECT_EQ(list.selected(), 0);  // wraps to the first "Jazz"
    clock.advance(100);
    host.textInput("j");
    EXPECT_EQ(list.selected(), 2);
    EXPECT_EQ(list.model().top(), 0);
}

TEST_F(ListBoxTest, ScrollBarPagesAndDrags) {
    // thumbRect is relative to the list, so 10 is added for image coordinates.
    const Rect thumb = list.thumbRect();
    ASSERT_FALSE(thumb.isEmpty());
    const int barX = 10 + thumb.centreX();
    // A click below the thumb pages down by 5-1 = 4 lines.
    click(barX, 10 + thumb.bottom + 5);  // below the thumb: a page down
    EXPECT_EQ(list.model().top(), 4);
    const Rect moved = list.thumbRect();
    host.pointerDown(barX, 10 + moved.top + 1, MouseButton::Left, {});
    // Dragging the thumb far past the bottom stops at the last page, where top is 20-5 = 15.
    host.pointerMove(barX, 10 + list.height() + 40, {});  // far below: the end
    host.pointerUp(barX, 10 + list.height() + 40, MouseButton::Left, {});
    EXPECT_EQ(list.model().top(), 15);
    EXPECT_EQ(list.selected(), -1);  // scrolling never selects
}

TEST_F(ListBoxTest, PaintsTheSelectedLineAndTheThumb) {
    host.setFocus(&list);
    list.select(1);
    host.present(image, &fonts, nullptr);
    const int textX = 10 + ListBox::padding + 2;
    // FakeText fills 5 of every 6 columns, so textX+1 is a letter pixel and textX+5 a gap showing
    // the band behind.
    EXPECT_EQ(image.pixel(textX + 1, rowY(1)), ListBox::backgroundColour);  // white letters on the band
    EXPECT_EQ(image.pixel(textX + 5, rowY(1)), ListBox::selectionColour);
    EXPECT_EQ(image.pixel(textX + 1, rowY(0)), ListBox::textColour);
    const Rect thumb = list.thumbRect();
    EXPECT_EQ(image.pixel(10 + thumb.centreX(), 10 + thumb.centreY()), ListBox::thumbColour);
    // Without focus the selected band is drawn in the inactive colour.
    host.setFocus(nullptr);
    host.present(image, &fonts, nullptr);
    EXPECT_EQ(image.pixel(textX + 5, rowY(1)), ListBox::inactiveSelectionColour);
}

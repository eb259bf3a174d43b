/*
 * Drives the text editor widget through a ControlHost on a manual clock, using fake glyphs with a
 * fixed advance, so pointer positions and painted pixels can be worked out from character indices.
 * The tests cover placing the caret by pointer, drag and double-click selection, routing of keys
 * and typed text to the focused editor, the text services' activation and clipboard, horizontal
 * scrolling, painting of the selection, caret and composition, and a multi-line editor that
 * scrolls by wheel.
 */
#include "ui/toolkit/TextEdit.h"

#include <gtest/gtest.h>

#include "FakeText.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/TextServices.h"

namespace {

/// A 200 × 20 one-line editor at (10, 10) in a 300 × 120 image; FakeText
/// draws every character as a 5-pixel block on a 6-pixel advance.
class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.create(300, 120);
        // The corners are inclusive: 10..209 by 10..29 gives the 200 × 20 editor described above.
        edit.setRect(Rect::make(10, 10, 209, 29));
        host.add(edit);
    }
    /// The x (image) of the left edge of character `i` of the shown text.
    int charX(int i) const { return 10 + TextEdit::padding + i * FakeText::advance - edit.scrollX(); }
    // A press and release at one point, with the same modifiers on both, so Shift extends the
    // current selection instead of starting a new one.
    void click(int x, int y, bool shift = false) {
        InputState s;
        s.shift = shift;
        host.pointerDown(x, y, MouseButton::Left, s);
        host.pointerUp(x, y, MouseButton::Left, s);
    }
    // Paints the host's controls into the test image with the fake fonts. The image pixels are
    // then read back directly.
    void paint() { host.present(image, &fonts, nullptr); }

    // The clock only moves when a test advances it, so click timing is exact.
    ManualClock clock{5000};
    ControlHost host{clock};
    FakeText fonts;
    LocalTextServices services;
    TextEdit edit{fonts, services, false};
    Limage image;
};

}  // namespace

TEST_F(TextEditTest, PointerPlacesTheCaretAndDragSelects) {
    edit.setText("chords and bass");
    // One pixel into character 3 rounds to the edge before it, and the click also gives the editor
    // focus.
    click(charX(3) + 1, 15);
    EXPECT_TRUE(edit.focused());
    EXPECT_EQ(edit.model().caret(), 3);
    EXPECT_FALSE(edit.model().hasSelection());
    // The advance is 6 pixels, so +4 is past the middle and the edge after character 6 wins: caret
    // 7. The anchor stays at 3, which selects "rds ".
    click(charX(6) + 4, 15, true);  // nearer the edge after character 6
    EXPECT_EQ(edit.model().selectedText(), "rds ");
    // A whole second passes, so the next press is not paired with the earlier click, while two
    // presses 200 ms apart make a double click.
    clock.advance(1000);
    host.pointerDown(charX(0), 15, MouseButton::Left, {});
    host.pointerMove(charX(6), 15, {});
    host.pointerMove(charX(4), 15, {});
    host.pointerUp(charX(4), 15, MouseButton::Left, {});
    // The selection follows the pointer's last position rather than the furthest it reached: the
    // drag went out to 6 and came back, leaving offsets 0 to 4.
    EXPECT_EQ(edit.model().selectedText(), "chor");
}

TEST_F(TextEditTest, DoubleClickSelectsAWord) {
    edit.setText("chords and bass");
    // Offset 8 lies inside "and" (a = 7). The second click 200 ms later is a double click and
    // selects the word.
    click(charX(8), 15);
    clock.advance(200);
    click(charX(8), 15);
    EXPECT_EQ(edit.model().selectedText(), "and");
}

TEST_F(TextEditTest, TypedTextAndKeysEditTheFocusedEditorOnly) {
    edit.setMaxLength(8);
    // With no focused control, typed text is refused and the call reports it was not handled.
    EXPECT_FALSE(host.textInput("x"));  // nothing has the focus yet
    host.setFocus(&edit);
    // Focusing an editor switches the text services on, and clearing the focus below switches them
    // off.
    EXPECT_TRUE(services.active);
    int changes = 0;
    edit.onChange = [&] { ++changes; };
    // One text input is one change even though it carries many characters. The limit of 8 keeps "1
    // 2 3 4 " and drops the rest.
    host.textInput("1 2 3 4 5");
    EXPECT_EQ(edit.text(), "1 2 3 4 ");
    EXPECT_TRUE(host.keyDown(KeyCode::backspace, {}));
    EXPECT_EQ(edit.text(), "1 2 3 4");
    EXPECT_EQ(changes, 2);
    // Letters and Space stay in the editor; Enter, Esc and Tab go on to the dialog.
    EXPECT_TRUE(host.keyDown('T', {}));
    EXPECT_TRUE(host.keyDown(KeyCode::space, {}));
    EXPECT_FALSE(host.keyDown(KeyCode::enter, {}));
    EXPECT_FALSE(host.keyDown(KeyCode::escape, {}));
    EXPECT_EQ(changes, 2);
    host.setFocus(nullptr);
    EXPECT_FALSE(services.active);
}

TEST_F(TextEditTest, ClipboardKeysUseTheDesktopClipboard) {
    host.setFocus(&edit);
    edit.setText("1 2 3");
    InputState ctrl;
    ctrl.ctrl = true;
    host.keyDown('A', ctrl);
    host.keyDown('X', ctrl);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(services.clipboard().text(), "1 2 3");
    services.clipboard().setText("A\nB");
    host.keyDown('V', ctrl);
    // The one-line editor turns the pasted line break into a blank, as the model does for typed
    // text.
    EXPECT_EQ(edit.text(), "A B");
}

TEST_F(TextEditTest, LongTextScrollsToKeepTheCaretInView) {
    host.setFocus(&edit);
    // 60 characters at 6 pixels each make 360 pixels, so the text has to scroll for the caret at
    // the end to be visible.
    host.textInput(std::string(60, 'x'));  // 360 pixels in a 194-pixel field
    EXPECT_GT(edit.scrollX(), 0);
    const Rect caret = edit.caretRect();
    // caretRect is in the editor's own coordinates, so staying inside the padding on both sides
    // means the caret is on screen.
    EXPECT_GE(caret.left, TextEdit::padding);
    EXPECT_LT(caret.left, edit.width() - TextEdit::padding);
    host.keyDown(KeyCode::home, {});
    // Home brings the scroll back to 0, and the caret then sits exactly at the left padding.
    EXPECT_EQ(edit.scrollX(), 0);
    EXPECT_EQ(edit.caretRect().left, TextEdit::padding);
}

TEST_F(TextEditTest, PaintsTextSelectionCaretAndComposition) {
    edit.setText("abcd");
    host.setFocus(&edit);
    InputState shift;
    shift.shift = true;
    host.keyDown(KeyCode::left, shift);  // "d" selected, caret before it
    paint();
    // Five rows below the top of the text, inside the glyph blocks, which start at the padding.
    const int y = 10 + TextEdit::padding + 5;
    EXPECT_EQ(image.pixel(charX(0) + 2, y), TextEdit::textColour);
    EXPECT_EQ(image.pixel(charX(3) + 2, y), TextEdit::selectedTextColour);
    // Column 5 of each 6-pixel advance is the gap between blocks, so it shows the selection
    // background rather than a glyph.
    EXPECT_EQ(image.pixel(charX(3) + 5, y), TextEdit::selectionColour);              // the gap between blocks
    // The caret is drawn in the text colour at the left edge of the selected "d", on the first
    // text row.
    EXPECT_EQ(image.pixel(charX(3), 10 + TextEdit::padding), TextEdit::textColour);  // the caret
    EXPECT_EQ(image.pixel(10, 10), TextEdit::focusFrameColour);

    host.keyDown(KeyCode::end, {});
    // A composition of "ka" with its cursor after both letters is shown after "abcd" without
    // changing the text.
    host.textEditing("ka", 2);
    paint();
    const int underline = 10 + TextEdit::padding + fonts.lineHeight(edit.font()) - 1;
    // The underline runs along the bottom text row under the composed characters, 4 and 5, and
    // stops before character 6.
    EXPECT_EQ(image.pixel(charX(4) + 5, underline), TextEdit::textColour);  // under the composition
    EXPECT_EQ(image.pixel(charX(6) + 3, underline), TextEdit::backgroundColour);
    EXPECT_EQ(edit.text(), "abcd");
    // The caret follows the composition cursor to after character 6, and it is given in editor
    // coordinates, hence minus the left edge of 10.
    EXPECT_EQ(edit.caretRect().left, charX(6) - 10);
    // Committing replaces the composition with the final string and empties it.
    host.textInput("か");
    EXPECT_EQ(edit.text(), "abcdか");
    EXPECT_EQ(edit.model().composition(), "");
}

TEST_F(TextEditTest, MultiLineEditorBreaksLinesAndScrollsByWheel) {
    TextEdit notes(fonts, services, true);
    // The height is two paddings plus exactly three line heights, which gives three visible lines.
    notes.setRect(Rect::make(10, 40, 209, 40 + 2 * TextEdit::padding + 3 * fonts.lineHeight(notes.font()) - 1));
    host.add(notes);
    host.setFocus(&notes);
    EXPECT_EQ(notes.visibleLines(), 3);
    for (int i = 0; i < 6; ++i) {
        host.textInput("line");
        // Unlike the one-line editor, Enter is handled here because it inserts a line break.
        EXPECT_TRUE(host.keyDown(KeyCode::enter, {}));
    }
    EXPECT_EQ(notes.model().lineCount(), 7);
    EXPECT_EQ(notes.topLine(), 4);  // the caret's line is the last shown
    // One wheel notch moves the top line from 4 to 1, three lines. The later 5 notches stop at 0
    // instead of going negative.
    host.wheel(50, 50, 1, {});
    EXPECT_EQ(notes.topLine(), 1);
    host.wheel(50, 50, 5, {});
    EXPECT_EQ(notes.topLine(), 0);
}

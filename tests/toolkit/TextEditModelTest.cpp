/*
 * Checks the editing model on its own, with no window, font or widget behind it. The main test is
 * a table of cases. Each case starts with some text and the caret at its end, runs a script of
 * typed text and key presses, then compares the final text, the caret and anchor byte offsets, and
 * sometimes a local clipboard. The smaller tests call the model directly to cover clipping to a
 * maximum length, snapping the caret to UTF-8 character boundaries, selecting a word, showing a
 * composition before it is committed, and keeping the column when an injected width function
 * measures the text.
 */
#include "ui/toolkit/TextEditModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

/// One step of a script: typed text, or a key with modifiers ("C" Ctrl, "S" Shift).
struct Step {
    // Inserted through the model's insert path, so the same filtering applies as for pasted text.
    std::string typed;
    // 0 marks a typed step; any other value is a key code, and for ctrl() it is the letter's own
    // character code, such as 'A'.
    int key = 0;
    std::string modifiers;
};

Step typed(std::string text) { return {std::move(text), 0, ""}; }
Step key(int code, std::string modifiers = "") { return {"", code, std::move(modifiers)}; }
Step ctrl(char letter) { return {"", letter, "C"}; }

// One row of the table: the editor's kind and limit, the starting text, the script, and the
// expected state afterwards.
struct Case {
    const char* name;
    bool multiLine;
    // A limit in characters, not bytes: "ééé€" under a limit of 3 keeps 6 bytes. Rows with 0 type
    // without a cap.
    int maxLength;
    std::string start;  ///< the text before the script; the caret at its end
    std::vector<Step> script;
    std::string text;
    // Both are byte offsets into the expected text. The anchor equals the caret when nothing is
    // selected. A caret below the anchor means a backward selection: "abcd" with two Shift+Left
    // presses ends with caret 2 and anchor 4.
    int caret;
    int anchor;
    std::string clipboard = "-";  ///< "-" when the clipboard is not checked
};

// Plays a script against one model and clipboard in order, so each step sees the caret and
// selection that the steps before it left behind.
void run(TextEditModel& model, LocalClipboard& clipboard, const std::vector<Step>& script) {
    for (const Step& step : script) {
        if (step.key == 0) {
            model.insert(step.typed);
            continue;
        }
        InputState state;
        state.ctrl = step.modifiers.find('C') != std::string::npos;
        state.shift = step.modifiers.find('S') != std::string::npos;
        model.key(step.key, state, clipboard, 2);
    }
}

}  // namespace

// Each row is independent. Its name is attached to any failure through SCOPED_TRACE, so the
// failing row can be found in a loop over 45 rows.
TEST(TextEditModelTest, KeySequencesGiveTextCaretAndSelection) {
    using namespace KeyCode;
    // clang-format off
    const std::vector<Case> cases = {
        {"typing appends at the caret", false, 0, "", {typed("ab"), typed("c")}, "abc", 3, 3},
        {"left then typing inserts", false, 0, "ac", {key(left), typed("b")}, "abc", 2, 2},
        {"backspace removes one character", false, 0, "abc", {key(backspace)}, "ab", 2, 2},
        {"backspace at the start does nothing", false, 0, "abc", {key(home), key(backspace)}, "abc", 0, 0},
        {"delete removes forward", false, 0, "abc", {key(home), key(del)}, "bc", 0, 0},
        {"left steps over a two-byte character", false, 0, "aé", {key(left)}, "aé", 1, 1},
        {"backspace removes a whole four-byte character", false, 0, "x🎸", {key(backspace)}, "x", 1, 1},
        {"delete removes a whole three-byte character", false, 0, "€1", {key(home), key(del)}, "1", 0, 0},
        {"shift+left selects backwards", false, 0, "abcd", {key(left, "S"), key(left, "S")}, "abcd", 2, 4},
        {"shift+right after home selects forwards", false, 0, "abcd", {key(home), key(right, "S")}, "abcd", 1, 0},
        {"typing replaces the selection", false, 0, "abcd", {key(left, "S"), key(left, "S"), typed("X")}, "abX", 3, 3},
        {"right collapses a selection to its end", false, 0, "abcd", {key(home, "S"), key(right)}, "abcd", 4, 4},
        {"left collapses a selection to its start", false, 0, "abcd", {key(home, "S"), key(left)}, "abcd", 0, 0},
        {"shift+home selects to the start", false, 0, "abc", {key(home, "S")}, "abc", 0, 3},
        {"end after home", false, 0, "abc", {key(home), key(end)}, "abc", 3, 3},
        {"ctrl+left goes to the word start", false, 0, "play the song", {key(left, "C")}, "play the song", 9, 9},
        {"ctrl+left twice skips blanks and punctuation", false, 0, "one, two", {key(left, "C"), key(left, "C")},
         "one, two", 0, 0},
        {"ctrl+right goes to the word end", false, 0, "one two", {key(home), key(right, "C"), key(right, "C")},
         "one two", 7, 7},
        {"ctrl+shift+left selects a word", false, 0, "one two", {key(left, "CS")}, "one two", 4, 7},
        {"ctrl+backspace deletes a word", false, 0, "one two", {key(backspace, "C")}, "one ", 4, 4},
        {"ctrl+delete deletes to the word end", false, 0, "one two", {key(home), key(del, "C")}, " two", 0, 0},
        {"words of accented letters", false, 0, "día señor", {key(left, "C")}, "día señor", 5, 5},
        {"ctrl+a selects everything", false, 0, "abc", {key(home), ctrl('A')}, "abc", 3, 0},
        {"ctrl+c copies the selection", false, 0, "abc", {key(left, "S"), ctrl('C')}, "abc", 2, 3, "c"},
        {"ctrl+x cuts the selection", false, 0, "abc", {key(home), key(right, "S"), ctrl('X')}, "bc", 0, 0, "a"},
        {"ctrl+x without a selection keeps the text", false, 0, "abc", {ctrl('X')}, "abc", 3, 3, ""},
        {"ctrl+v pastes at the caret", false, 0, "abc", {ctrl('A'), ctrl('C'), key(end), ctrl('V')}, "abcabc", 6, 6,
         "abc"},
        {"shift+delete cuts, shift+insert pastes", false, 0, "ab",
         {key(left, "S"), key(del, "S"), key(home), key(insert, "S")}, "ba", 1, 1, "b"},
        {"paste into one line turns breaks into blanks", false, 0, "", {typed("a\r\nb\nc")}, "a b c", 5, 5},
        {"control characters are dropped, tabs become blanks", false, 0, "", {typed("a\x01\tb\x7f")}, "a b", 3, 3},
        {"damaged bytes become replacement characters", false, 0, "", {typed("a\xff")}, "a\xEF\xBF\xBD", 4, 4},
        {"maximum length stops typing", false, 3, "ab", {typed("cd")}, "abc", 3, 3},
        {"maximum length counts characters, not bytes", false, 3, "", {typed("ééé€")}, "ééé", 6, 6},
        {"a full editor still replaces a selection", false, 3, "abc", {key(left, "S"), typed("XY")}, "abX", 3, 3},
        {"up and down do nothing in one line", false, 0, "abc", {key(up), key(down)}, "abc", 3, 3},
        {"enter does nothing in one line", false, 0, "abc", {key(enter)}, "abc", 3, 3},
        {"enter breaks the line in many lines", true, 0, "ab", {key(left), key(enter)}, "a\nb", 2, 2},
        {"up keeps the column", true, 0, "abcd\nxy\nlmno", {key(up), key(up)}, "abcd\nxy\nlmno", 4, 4},
        {"down past the end goes to the end", true, 0, "ab\ncd", {key(home, "C"), key(down), key(down)}, "ab\ncd",
         5, 5},
        {"up on the first line goes to its start", true, 0, "abc", {key(up)}, "abc", 0, 0},
        {"shift+down selects a line", true, 0, "ab\ncd", {key(home, "C"), key(down, "S")}, "ab\ncd", 3, 0},
        {"home and end stay on the line", true, 0, "ab\ncd", {key(home)}, "ab\ncd", 3, 3},
        {"ctrl+home goes to the text's start", true, 0, "ab\ncd", {key(home, "C")}, "ab\ncd", 0, 0},
        {"page up moves by the page", true, 0, "a\nb\nc\nd", {key(pageUp)}, "a\nb\nc\nd", 3, 3},
        {"multi-line paste keeps breaks", true, 0, "", {typed("a\r\nb")}, "a\nb", 3, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per row, so no caret, selection, remembered column or composition leaks
        // from one row into the next.
        TextEditModel model(c.multiLine);
        model.setMaxLength(c.maxLength);
        // The limit is set before the text, so the starting text is already clipped, and the caret
        // starts at its end.
        model.setText(c.start);
        // Each row gets its own clipboard, so a copy or cut can only be seen by the row that made
        // it.
        LocalClipboard clipboard;
        run(model, clipboard, c.script);
        EXPECT_EQ(model.text(), c.text);
        EXPECT_EQ(model.caret(), c.caret);
        EXPECT_EQ(model.anchor(), c.anchor);
        // Rows that leave the clipboard at "-" skip this check. An empty string is a real
        // expectation, as in Ctrl+X with no selection.
        if (c.clipboard != "-") {
            EXPECT_EQ(clipboard.text(), c.clipboard);
        }
    }
}

// setText obeys the current limit, and lowering the limit later also shortens text already held,
// pulling the caret back to the new end.
TEST(TextEditModelTest, SetTextRepairsAndCutsToTheMaximum) {
    TextEditModel model;
    model.setMaxLength(80);
    model.setText(std::string(100, 'x'));
    EXPECT_EQ(model.text().size(), 80u);
    // Going from 80 to 4 cuts the stored text from 80 bytes to "xxxx" and moves the caret from 80
    // to 4.
    model.setMaxLength(4);
    EXPECT_EQ(model.text(), "xxxx");
    EXPECT_EQ(model.caret(), 4);
}

// In "aé€" the byte offsets are a = 0, é = 1–2 and € = 3–5. An offset inside a character is moved
// back to that character's first byte.
TEST(TextEditModelTest, CaretIsKeptOnCharacterBoundaries) {
    TextEditModel model;
    model.setText("aé€");
    model.setCaret(2, false);  // inside "é"
    EXPECT_EQ(model.caret(), 1);
    // Extending the selection keeps the anchor at 1, and offset 5 snaps back to 3, so exactly the
    // two bytes of "é" are selected.
    model.setCaret(5, true);  // inside "€"
    EXPECT_EQ(model.caret(), 3);
    EXPECT_EQ(model.selectedText(), "é");
}

// The word is found around a byte offset. A position on a blank selects the run of blanks rather
// than a neighbouring word.
TEST(TextEditModelTest, DoubleClickSelectsTheWord) {
    TextEditModel model;
    model.setText("play the song");
    // Offset 6 is the "h" of "the" (t = 5, h = 6, e = 7), so the selection grows out to both ends
    // of that word.
    model.selectWord(6);
    EXPECT_EQ(model.selectedText(), "the");
    model.selectWord(4);
    EXPECT_EQ(model.selectedText(), " ");
}

// A composition is kept apart from the text with its own cursor. The text stays "a" until insert
// commits the final string, and committing clears the composition.
TEST(TextEditModelTest, CompositionIsShownUntilCommitted) {
    TextEditModel model;
    model.setText("a");
    model.setComposition("にほ", 1);
    EXPECT_EQ(model.composition(), "にほ");
    EXPECT_EQ(model.compositionCursor(), 1);
    EXPECT_EQ(model.text(), "a");
    model.insert("日本");
    EXPECT_EQ(model.composition(), "");
    EXPECT_EQ(model.text(), "a日本");
}

// Vertical moves keep an x position, not a byte count. Here the widths differ from the byte
// counts, so the two give different answers.
TEST(TextEditModelTest, UpAndDownUseTheMeasuredColumn) {
    // Wide letters: "W" is three units, everything else one.
    TextEditModel model(true);
    // Returns the pixel width of a piece of text. The model uses it in place of counting
    // characters whenever it maps a caret to an x position and back.
    model.setMeasure([](std::string_view piece) {
        int w = 0;
        for (char c : piece) w += c == 'W' ? 3 : 1;
        return w;
    });
    model.setText("WW\nabcdefg");
    // Offset 2 is the end of "WW", which measures 3 + 3 = 6 units.
    model.setCaret(2, false);  // after "WW": x = 6
    LocalClipboard clipboard;
    model.key(KeyCode::down, {}, clipboard);
    // The second line starts at offset 3, and its letters are one unit each, so x = 6 is reached
    // after 6 letters: caret 3 + 6 = 9.
    EXPECT_EQ(model.caret(), 3 + 6);
}

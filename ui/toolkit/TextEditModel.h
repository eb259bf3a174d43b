#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/toolkit/WindowSystem.h"

class Clipboard;

/// The text, caret and selection of a one-line or multi-line editor, apart
/// from any window. Positions are byte offsets into the UTF-8 text and always
/// lie on a character boundary; the selection runs between the anchor and the
/// caret. The text is kept valid UTF-8: damaged input is repaired on the way in.
class TextEditModel {
public:
    /// Pixel width of a piece of one line, used by Up and Down to keep the
    /// caret's column; the default counts characters.
    using Measure = std::function<int(std::string_view)>;

    /// What a key did.
    enum class KeyResult { ignored, moved, changed };

    explicit TextEditModel(bool multiLine = false);

    bool multiLine() const { return multiLine_; }
    /// The most characters the text may hold; 0 for no limit. A longer text
    /// is cut to it.
    void setMaxLength(int characters);
    int maxLength() const { return maxLength_; }
    void setMeasure(Measure measure);

    /// Replaces the text; the caret goes to its end with nothing selected.
    void setText(std::string_view utf8);
    const std::string& text() const { return text_; }

    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    int selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string selectedText() const;
    /// Moves the caret; with `extend` the anchor stays, so the selection grows.
    void setCaret(int offset, bool extend);
    void selectAll();
    /// Selects the word around `offset` (a double click).
    void selectWord(int offset);

    /// Typed or pasted text replaces the selection. Line breaks become blanks
    /// in a one-line editor, other control characters are dropped, and what
    /// does not fit under the maximum length is left out. True when the text changed.
    bool insert(std::string_view utf8);
    /// Backspace and Delete: the selection, else one character or (with
    /// `word`) up to the word boundary.
    bool erase(bool forward, bool word);

    /// Caret moves; `extend` is Shift, `word` is Ctrl.
    void moveHorizontal(bool right, bool extend, bool word);
    /// Up and Down by `lines` (negative: up), keeping the caret's column.
    void moveVertical(int lines, bool extend);
    /// Home and End of the line, or of the whole text with `wholeText` (Ctrl).
    void moveToLineEdge(bool end, bool extend, bool wholeText);

    /// The common editing keys, with the clipboard for Ctrl+C/X/V (also
    /// Ctrl+Insert, Shift+Delete, Shift+Insert). `pageLines` is how many
    /// lines Page Up and Page Down move. Characters arrive through `insert`.
    KeyResult key(int keyCode, const InputState& state, Clipboard& clipboard, int pageLines = 10);

    /// The text an input method is composing, shown at the caret until it is
    /// committed (through `insert`) or dropped.
    void setComposition(std::string_view utf8, int cursorCharacters);
    const std::string& composition() const { return composition_; }
    int compositionCursor() const { return compositionCursor_; }

    // Lines of the text (a one-line editor has one).
    int lineCount() const;
    int lineOf(int offset) const;
    int lineStart(int line) const;
    int lineEnd(int line) const;  ///< the offset of the line's break, or the text's end
    std::string_view lineText(int line) const;

private:
    std::string clean(std::string_view utf8) const;
    void replaceSelection(const std::string& with);
    int wordLeft(int offset) const;
    int wordRight(int offset) const;
    int columnX(int offset) const;
    int offsetAtX(int line, int x) const;

    bool multiLine_;
    int maxLength_ = 0;
    Measure measure_;
    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    int preferredX_ = -1;  ///< the column Up and Down keep; −1 when the caret moved otherwise
    std::string composition_;
    int compositionCursor_ = 0;
};

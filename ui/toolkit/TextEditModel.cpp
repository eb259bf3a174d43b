/*
 * Keeps an editor's text, caret and selection as byte offsets into UTF-8 text, and applies edits,
 * caret moves and keys to them with no window involved. Text that enters through setText, insert
 * or setComposition first passes through clean, which repairs the UTF-8 and drops or rewrites
 * control characters, so the stored text holds no CR or tab, and no line break in a one-line
 * model. Each move resets preferredX_ to −1, except moveVertical, which sets it so that a run of
 * Up and Down presses keeps one column. Line queries scan the text for '\n' on every call.
 */
#include "ui/toolkit/TextEditModel.h"

#include <algorithm>
#include <cstdlib>

#include "ui/toolkit/Clipboard.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Utf8.h"

namespace {

// Every code point from 0x80 up counts as part of a word, except the three listed. U+FFFD is the
// mark that Utf8::sanitize puts in place of damaged bytes.
bool isWordCharacter(std::uint32_t cp) {
    if (cp >= 0x80) return cp != 0xA0 && cp != 0x3000 && cp != 0xFFFD;
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == '_';
}

}  // namespace

TextEditModel::TextEditModel(bool multiLine) : multiLine_(multiLine) {
    // Until setMeasure is called, columns are counted in characters, so Up and Down keep the
    // character column.
    measure_ = [](std::string_view piece) { return Utf8::length(piece); };
}

void TextEditModel::setMaxLength(int characters) {
    // A negative limit becomes 0, which means no limit.
    maxLength_ = std::max(0, characters);
    if (maxLength_ > 0 && Utf8::length(text_) > maxLength_) {
        // The cut always falls on a character boundary. Caret and anchor are then pulled back
        // inside the shorter text, while the composition is left as it is.
        text_.resize(static_cast<std::size_t>(Utf8::offsetOfCharacter(text_, maxLength_)));
        caret_ = std::min(caret_, static_cast<int>(text_.size()));
        anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
    }
}

void TextEditModel::setMeasure(Measure measure) {
    // An empty function is ignored, so measure_ can always be called.
    if (measure) measure_ = std::move(measure);
}

void TextEditModel::setText(std::string_view utf8) {
    text_ = clean(utf8);
    // offsetOfCharacter stops at the text's end, so a text under the limit is not cut: with a
    // limit of 5, "abc" stays "abc".
    if (maxLength_ > 0) text_.resize(static_cast<std::size_t>(Utf8::offsetOfCharacter(text_, maxLength_)));
    caret_ = anchor_ = static_cast<int>(text_.size());
    preferredX_ = -1;
    composition_.clear();
}

std::string TextEditModel::selectedText() const {
    return text_.substr(static_cast<std::size_t>(selectionStart()),
                        static_cast<std::size_t>(selectionEnd() - selectionStart()));
}

void TextEditModel::setCaret(int offset, bool extend) {
    caret_ = Utf8::snap(text_, offset);
    if (!extend) anchor_ = caret_;
    preferredX_ = -1;
}

void TextEditModel::selectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    preferredX_ = -1;
}

void TextEditModel::selectWord(int offset) {
    offset = Utf8::snap(text_, offset);
    // At the text's end, or on a non-word character, the else branch selects that single
    // character. At the end this gives an empty selection.
    if (offset < static_cast<int>(text_.size()) && isWordCharacter(Utf8::decode(text_, offset))) {
        int start = offset;
        while (start > 0 && isWordCharacter(Utf8::decode(text_, Utf8::previous(text_, start))))
            start = Utf8::previous(text_, start);
        anchor_ = start;
        // The first loop of wordRight stops at once on a word character, so the caret lands on the
        // word's end. For "foo bar" and offset 5, the selection is 4..7, "bar".
        caret_ = wordRight(offset);
    } else {
        anchor_ = offset;
        caret_ = Utf8::next(text_, offset);
    }
    preferredX_ = -1;
}

std::string TextEditModel::clean(std::string_view utf8) const {
    // Sanitizing first makes the byte-wise filter below keep every multi-byte sequence whole,
    // because all of their bytes are 0x80 or above.
    const std::string valid = Utf8::sanitize(utf8);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF are all one line break.
            if (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') ++i;
            // For example, "a\r\nb" becomes "a\nb" in a multi-line model and "a b" in a one-line
            // model.
            out += multiLine_ ? '\n' : ' ';
        } else if (c == '\t') {
            out += ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}

void TextEditModel::replaceSelection(const std::string& with) {
    const int start = selectionStart();
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionEnd() - start), with);
    // With no selection, start is the caret, so this inserts at the caret and leaves the caret
    // after the new text.
    caret_ = anchor_ = start + static_cast<int>(with.size());
    preferredX_ = -1;
}

bool TextEditModel::insert(std::string_view utf8) {
    // Inserting commits the composition, so the composed text is dropped here.
    composition_.clear();
    std::string piece = clean(utf8);
    if (maxLength_ > 0) {
        // Only characters outside the selection count, because the selection is about to be
        // replaced. With a limit of 5 and "bc" selected in "abcd", kept is 2 and room is 3, so
        // pasting "xyzw" gives "axyzd".
        const int kept = Utf8::length(text_) - Utf8::length(selectedText());
        const int room = std::max(0, maxLength_ - kept);
        piece.resize(static_cast<std::size_t>(Utf8::offsetOfCharacter(piece, room)));
    }
    // An empty insert over a selection gets past both checks and deletes the selection.
    if (piece.empty() && !hasSelection()) return false;
    // Typing into a full editor keeps the selection rather than deleting it.
    if (piece.empty() && !utf8.empty()) return false;
    replaceSelection(piece);
    return true;
}

bool TextEditModel::erase(bool forward, bool word) {
    // With no selection, the caret alone moves while the anchor stays, so the character or word to
    // erase becomes the selection.
    if (!hasSelection()) {
        if (forward) caret_ = word ? wordRight(caret_) : Utf8::next(text_, caret_);
        else caret_ = word ? wordLeft(caret_) : Utf8::previous(text_, caret_);
    }
    // Still nothing selected means the caret was already at the edge that was asked for: Backspace
    // at 0 or Delete at the end. Nothing is changed then.
    if (!hasSelection()) return false;
    replaceSelection("");
    return true;
}

int TextEditModel::wordLeft(int offset) const {
    // The first loop skips non-word characters to the left and the second runs to the start of the
    // word. In "foo  bar", moving left from 5 gives 0.
    int p = offset;
    while (p > 0 && !isWordCharacter(Utf8::decode(text_, Utf8::previous(text_, p)))) p = Utf8::previous(text_, p);
    while (p > 0 && isWordCharacter(Utf8::decode(text_, Utf8::previous(text_, p)))) p = Utf8::previous(text_, p);
    return p;
}

int TextEditModel::wordRight(int offset) const {
    const int size = static_cast<int>(text_.size());
    // This skips non-word characters and then runs to the end of the next word. In "foo bar",
    // moving right from 3 gives 7.
    int p = offset;
    while (p < size && !isWordCharacter(Utf8::decode(text_, p))) p = Utf8::next(text_, p);
    while (p < size && isWordCharacter(Utf8::decode(text_, p))) p = Utf8::next(text_, p);
    return p;
}

void TextEditModel::moveHorizontal(bool right, bool extend, bool word) {
    int target = caret_;
    // Ctrl+arrow with a selection does not collapse it. It moves by a word from the caret and
    // drops the selection.
    if (hasSelection() && !extend && !word) {
        // An arrow without Shift collapses the selection to its side.
        target = right ? selectionEnd() : selectionStart();
    } else if (right) {
        target = word ? wordRight(caret_) : Utf8::next(text_, caret_);
    } else {
        target = word ? wordLeft(caret_) : Utf8::previous(text_, caret_);
    }
    setCaret(target, extend);
}

int TextEditModel::columnX(int offset) const {
    // The column is a width measured with measure_ from the start of the caret's line.
    const int start = lineStart(lineOf(offset));
    return measure_(
        std::string_view(text_).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
}

int TextEditModel::offsetAtX(int line, int x) const {
    const int start = lineStart(line), end = lineEnd(line);
    // The line start stands for a prefix of width 0. Each later boundary replaces it only when
    // strictly nearer, so a tie keeps the earlier offset. With the default measure and x = 2 on
    // "abc", the result is the offset before 'c'.
    int best = start, bestDistance = std::abs(x);
    // The test p > start ends the loop when the line is empty at the text's end, where next does
    // not advance.
    for (int p = Utf8::next(text_, start); p <= end && p > start; p = Utf8::next(text_, p)) {
        const int d = std::abs(measure_(std::string_view(text_).substr(static_cast<std::size_t>(start),
                                                                       static_cast<std::size_t>(p - start))) -
                               x);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
        if (p == end) break;
    }
    return best;
}

void TextEditModel::moveVertical(int lines, bool extend) {
    // A caret column of 10 moved Down onto a 3-character line lands at column 3. The next Down
    // onto a long line returns to column 10, because x stays in preferredX_.
    const int x = preferredX_ >= 0 ? preferredX_ : columnX(caret_);
    const int line = lineOf(caret_);
    // Page moves past either end stop on the first or last line.
    const int target = std::clamp(line + lines, 0, lineCount() - 1);
    int offset = caret_;
    if (target != line) offset = offsetAtX(target, x);
    else if (lines < 0) offset = 0;  // Up on the first line goes to its start, Down on the last to its end.
    else if (lines > 0) offset = static_cast<int>(text_.size());
    caret_ = offset;
    if (!extend) anchor_ = caret_;
    // Reaching the first or last line, or staying on it, clears the kept column.
    preferredX_ = target != line ? x : -1;
}

void TextEditModel::moveToLineEdge(bool end, bool extend, bool wholeText) {
    int target = 0;
    if (wholeText) target = end ? static_cast<int>(text_.size()) : 0;
    else target = end ? lineEnd(lineOf(caret_)) : lineStart(lineOf(caret_));
    setCaret(target, extend);
}

TextEditModel::KeyResult TextEditModel::key(int keyCode, const InputState& state, Clipboard& clipboard, int pageLines) {
    const bool ctrl = state.ctrl, shift = state.shift;
    // insert and erase report false when nothing changed, and that becomes ignored here.
    auto changed = [](bool c) { return c ? KeyResult::changed : KeyResult::ignored; };
    switch (keyCode) {
        case KeyCode::left:
        case KeyCode::right: moveHorizontal(keyCode == KeyCode::right, shift, ctrl); return KeyResult::moved;
        case KeyCode::up:
        case KeyCode::down:
            // A one-line model leaves vertical keys and Enter ignored, so the caller may handle
            // them itself.
            if (!multiLine_) return KeyResult::ignored;
            moveVertical(keyCode == KeyCode::up ? -1 : 1, shift);
            return KeyResult::moved;
        case KeyCode::pageUp:
        case KeyCode::pageDown:
            if (!multiLine_) return KeyResult::ignored;
            moveVertical(keyCode == KeyCode::pageUp ? -pageLines : pageLines, shift);
            return KeyResult::moved;
        case KeyCode::home:
        case KeyCode::end: moveToLineEdge(keyCode == KeyCode::end, shift, ctrl || !multiLine_); return KeyResult::moved;
        case KeyCode::backspace: return changed(erase(false, ctrl));
        case KeyCode::del:
            // Shift+Delete with a selection is a cut; without a selection it is a plain Delete.
            if (shift && hasSelection()) {
                clipboard.setText(selectedText());
                return changed(erase(true, false));
            }
            return changed(erase(true, ctrl));
        case KeyCode::insert:
            // Ctrl+Insert with nothing selected falls through to the Shift check below.
            if (ctrl && hasSelection()) {
                clipboard.setText(selectedText());
                return KeyResult::moved;
            }
            if (shift) return changed(insert(clipboard.text()));
            return KeyResult::ignored;
        case KeyCode::enter:
            if (!multiLine_) return KeyResult::ignored;
            return changed(insert("\n"));
        default: break;
    }
    // Letter shortcuts need Ctrl without Alt. Key codes are the capital letters, so Ctrl+Shift+A
    // also selects all.
    if (!ctrl || state.alt) return KeyResult::ignored;
    switch (keyCode) {
        case 'A': selectAll(); return KeyResult::moved;
        case 'C':
            if (hasSelection()) clipboard.setText(selectedText());
            return KeyResult::moved;
        case 'X':
            if (!hasSelection()) return KeyResult::moved;
            clipboard.setText(selectedText());
            return changed(erase(true, false));
        case 'V': {
            const std::string pasted = clipboard.text();
            if (pasted.empty()) return KeyResult::moved;
            // A paste that changes nothing, for example into a full editor, still counts as
            // handled.
            return insert(pasted) ? KeyResult::changed : KeyResult::moved;
        }
        default: return KeyResult::ignored;
    }
}

void TextEditModel::setComposition(std::string_view utf8, int cursorCharacters) {
    composition_ = clean(utf8);
    // The cursor counts characters of the cleaned composition and is clamped to 0 through its
    // length.
    compositionCursor_ = std::clamp(cursorCharacters, 0, Utf8::length(composition_));
}

// An empty text still has one line.
int TextEditModel::lineCount() const { return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n')); }

int TextEditModel::lineOf(int offset) const {
    offset = std::clamp(offset, 0, static_cast<int>(text_.size()));
    // An offset at a '\n' belongs to the line that the break ends.
    return static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
}

int TextEditModel::lineStart(int line) const {
    // A line number past the last line gives the text's end.
    if (line <= 0) return 0;
    int seen = 0;
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n' && ++seen == line) return static_cast<int>(i) + 1;
    return static_cast<int>(text_.size());
}

int TextEditModel::lineEnd(int line) const {
    const std::size_t start = static_cast<std::size_t>(lineStart(line));
    const std::size_t brk = text_.find('\n', start);
    return static_cast<int>(brk == std::string::npos ? text_.size() : brk);
}

std::string_view TextEditModel::lineText(int line) const {
    const int start = lineStart(line);
    // The line's break is not included.
    return std::string_view(text_).substr(static_cast<std::size_t>(start),
                                          static_cast<std::size_t>(lineEnd(line) - start));
}

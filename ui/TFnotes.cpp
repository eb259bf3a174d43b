/*
 * Edits the session notes in a TextEdit that the window owns. Typing only sets changed_; commit
 * splits the editor's text into lines, writes them into the session and records one undo entry.
 * open builds the window from the session's notes. refresh pulls later session changes into the
 * editor unless unsaved typing is pending, and retheme rebuilds in the new colours while keeping
 * both the text and changed_.
 */
#include "ui/TFnotes.h"

#include "app/Grooveloom.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/TextEdit.h"

namespace {

constexpr int editorLeft = 24;
constexpr int editorTop = 40;
constexpr int editorWidth = 557;

}  // namespace

TFnotes::TFnotes(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock,
                 TextServices& text)
    : TFshadeDialog(windows, fonts, app.loop, clock),
      app_(app),
      editor_(std::make_unique<TextEdit>(fonts, text, true)) {
    editor_->onChange = [this] { changed_ = true; };
}

TFnotes::~TFnotes() {
    // The editor goes before the dialog's host that holds it.
    host().clear();
}

// Example: "a\r\nb\n" gives "a", "b", "" (a final line break yields a last empty line), and textOf
// gives back "a\nb\n". Empty text gives no lines, but "\n" gives two empty ones.
Llist<std::string> TFnotes::linesOf(const std::string& text) {
    Llist<std::string> lines;
    if (text.empty()) return lines;  // an empty editor holds no lines
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // pasted from a file with CR LF
        lines.add(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string TFnotes::textOf(const Llist<std::string>& lines) {
    std::string text;
    for (int i = 0; i < lines.count(); ++i) {
        if (i > 0) text += '\n';
        text += lines.get(i);
    }
    return text;
}

void TFnotes::build(const std::string& text) {
    const bool silver = app_.options.whiteModel;
    setTheme(silver ? Theme::shadeSilver() : Theme::shadeDark());
    const bool wasPlaced = placed_;
    // The position is read before setUp and restored only once the window has been placed before.
    const int oldX = window().x(), oldY = window().y();
    setUp(windowWidth, windowHeight, "Session Notes");
    if (wasPlaced) window().setBounds(oldX, oldY, windowWidth, windowHeight);
    placed_ = true;

    editor_->setRect(
        Rect::make(editorLeft, editorTop, editorLeft + editorWidth - 1, editorTop + windowHeight - 116 - 1));
    editor_->setColours(silver ? Colours::make(255, 255, 255) : Colours::make(64, 64, 64),
                        silver ? Colours::make(0, 0, 0) : Colours::make(232, 232, 232));
    editor_->setMaxLength(0);
    editor_->setText(text);
    ShadeUI& u = ui();
    u.addControl(*editor_);
    u.setX(windowWidth - 128);
    u.setY(windowHeight - 48);
    u.addButton("Close", closeButton, buttonWidth);
    u.onClick = [this](int id) {
        if (id == closeButton) hide();
    };
    // With the focus on the editor, onKeyDown's host().keyDown reaches it.
    host().setFocus(editor_.get());
}

void TFnotes::open() {
    if (!shown()) {
        // Each showing starts from the session (a new or opened one included).
        build(textOf(app_.core.sessionNotes));
        // Cleared after build so the loaded text is not taken as typing, whatever setText
        // reported.
        changed_ = false;
        show();
    } else {
        window().activate();
    }
    paintAll();
    presentDirty();
}

void TFnotes::hide() {
    if (shown()) close(-1);
    // Runs even when the window was already hidden; commit returns at once when nothing changed.
    commit();
}

bool TFnotes::commit() {
    if (!changed_) return false;
    // Cleared before the session is written, so a second commit does nothing.
    changed_ = false;
    const Llist<std::string> lines = linesOf(editor_->text());
    app_.core.sessionNotes = lines;
    app_.history.record("Edit session notes");
    if (notesChanged) notesChanged();
    return true;
}

void TFnotes::refresh() {
    // Pending typing is not overwritten. An editor that already holds the same text is left alone.
    if (!shown() || changed_) return;
    const std::string text = textOf(app_.core.sessionNotes);
    if (text == editor_->text()) return;
    editor_->setText(text);
    presentDirty();
}

void TFnotes::retheme() {
    if (!shown()) return;
    // build calls setText again, so the flag is saved first and put back afterwards.
    const bool changed = changed_;
    build(editor_->text());
    changed_ = changed;
    paintAll();
    presentDirty();
}

void TFnotes::onKeyDown(int keyCode, const InputState& state) {
    // Esc closes, also from inside the editor; every other key is the editor's.
    if (keyCode == KeyCode::escape) {
        hide();
        return;
    }
    host().keyDown(keyCode, state);
    presentDirty();
}

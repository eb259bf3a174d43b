/*
 * Drives the session-notes window through the shared dialog fixture. The window opens by command
 * with the session's lines joined into its editor, and typing stays in the editor. When the window
 * lets go (deactivation, Esc, the Close button, the close glyph or a command), the text is written
 * back as one undoable history entry labelled "Edit session notes". Further tests check that
 * opening and closing without typing records nothing, that Enter and Space stay in the editor,
 * that a new session empties the next showing, and that a display model change recolours the
 * window without losing typing. Two standalone tests check the text-to-lines conversion and
 * compare golden pictures in both models.
 */
#include "ui/TFnotes.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "GoldenImage.h"
#include "app/AppCommands.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "ui/toolkit/TextEdit.h"

namespace {

// The helpers reach the notes window, the session's note lines, the command table and the history
// through DialogFixture, so each test feeds events straight into the window's handlers.
class Notes : public DialogFixture {
protected:
    TFnotes& notes() { return dialogs().notes(); }
    Llist<std::string>& sessionNotes() { return engine().core.sessionNotes; }
    AppCommands& commands() { return *app->commandTable(); }
    // Text arrives as text input, not as key events, so it is inserted where the editor's caret
    // stands.
    void type(const std::string& text) { notes().onTextInput(text); }
    // A click is a left press and release at the same point with an empty modifier state.
    void clickAt(int x, int y) {
        notes().onMouseDown(x, y, MouseButton::Left, {});
        notes().onMouseUp(x, y, MouseButton::Left, {});
    }
    // Label of the history entry at the current index, which is the entry the last record left.
    std::string lastLabel() { return engine().history.entryLabel(engine().history.currentIndex()); }
    // Builds an Llist from literals so that whole line lists can be compared with a single
    // equality.
    static Llist<std::string> lines(std::initializer_list<const char*> texts) {
        Llist<std::string> out;
        for (const char* t : texts) out.add(t);
        return out;
    }
};

TEST_F(Notes, TheSessionNotesCommandOpensTheWindowWithTheSessionsLines) {
    sessionNotes() = lines({"Intro twice", "Solo over page B"});
    ASSERT_TRUE(commands().run(CommandId::SessionNotes));
    ASSERT_TRUE(notes().shown());
    EXPECT_EQ(notes().width(), 604);
    EXPECT_EQ(notes().height(), 340);
    EXPECT_EQ(notes().editor().text(), "Intro twice\nSolo over page B");
    const Rect editor = notes().editor().rect();
    EXPECT_EQ(editor.left, 24);
    EXPECT_EQ(editor.top, 40);
    EXPECT_EQ(editor.width(), 557);
    // The editor's height follows the window's height minus 116, so the 340-high window gives 224.
    EXPECT_EQ(editor.height(), 340 - 116);
    // A freshly loaded window counts as unchanged, so letting go of it now would record nothing.
    EXPECT_FALSE(notes().changed());
}

TEST_F(Notes, TypedNotesGoIntoTheSessionAsOneUndoStepWhenTheWindowLetsGo) {
    struct Case {
        const char* name;
        std::function<void()> letGo;
        bool closes;
    };
    // Each way the window can let go. `closes` tells whether the window must be hidden afterwards:
    // deactivation and a running command leave it shown.
    const Case cases[] = {
        {"a click on the main window", [&] { notes().onDeactivate(); }, false},
        {"Esc", [&] { notes().onKeyDown(KeyCode::escape, {}); }, true},
        {"the Close button", [&] { clickAt(604 - 128 + 52, 340 - 48 + 11); }, true},
        {"the close glyph", [&] { clickAt(604 - 20, 16); }, true},
        {"a command (Undo) runs", [&] { commands().run(CommandId::Undo); }, false},
    };
    // Every case starts from the same state: the single line "Verse", a reset history and a
    // freshly reopened window, so an earlier case leaves no trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessionNotes() = lines({"Verse"});
        engine().history.reset("[New session]");
        notes().hide();
        notes().open();
        const int entries = engine().history.entryCount();
        // Two separate inputs must end up after "Verse" as " xy", so the reopened editor's caret
        // sits after the existing text.
        type(" x");
        type("y");
        EXPECT_TRUE(notes().changed());
        EXPECT_EQ(sessionNotes(), lines({"Verse"})) << "typing alone changes nothing yet";
        c.letGo();
        EXPECT_EQ(notes().shown(), !c.closes);
        EXPECT_FALSE(notes().changed());
        // In the Undo case, the command makes the window let go first and is then undone. So this
        // case checks the undone text and the redo label instead of the entry count.
        if (std::string(c.name).find("Undo") != std::string::npos) {
            // The edit went in first, so the undo takes exactly it back.
            EXPECT_EQ(sessionNotes(), lines({"Verse"}));
            EXPECT_EQ(notes().editor().text(), "Verse") << "the open window follows the undo";
            EXPECT_EQ(engine().history.redoLabel(), "Edit session notes");
            continue;
        }
        // In every other case, both inputs form exactly one history entry, and one undo restores
        // the original line.
        EXPECT_EQ(sessionNotes(), lines({"Verse xy"}));
        EXPECT_EQ(engine().history.entryCount(), entries + 1);
        EXPECT_EQ(lastLabel(), "Edit session notes");
        ASSERT_TRUE(engine().history.undo());
        EXPECT_EQ(sessionNotes(), lines({"Verse"}));
    }
}

TEST_F(Notes, OpeningAndClosingWithoutTypingRecordsNothing) {
    const int entries = engine().history.entryCount();
    notes().open();
    // Deactivation with no change must not record anything. Esc then hides the window, and the
    // history stays unmodified.
    notes().onDeactivate();
    notes().onKeyDown(KeyCode::escape, {});
    EXPECT_FALSE(notes().shown());
    EXPECT_EQ(engine().history.entryCount(), entries);
    EXPECT_FALSE(engine().history.modified);
}

TEST_F(Notes, EnterBreaksTheLineAndOtherKeysStayInTheEditor) {
    sessionNotes().clear();
    notes().open();
    type("a");
    notes().onKeyDown(KeyCode::enter, {});
    type("b");
    // A raw space key code is sent while the editor has focus, and the transport must stay
    // stopped.
    notes().onKeyDown(' ', {});  // Space is the editor's, not play
    EXPECT_TRUE(notes().shown());
    EXPECT_FALSE(engine().transport.running());
    // Hiding the window also lets it go, so "a", the line break and "b" become two session lines.
    notes().hide();
    EXPECT_EQ(sessionNotes(), lines({"a", "b"}));
}

TEST_F(Notes, TheNextShowingLoadsTheNotesOfANewSession) {
    sessionNotes() = lines({"old song"});
    notes().open();
    notes().hide();
    // A new session empties the lines, and the next open reads them again instead of keeping the
    // old editor text.
    ASSERT_TRUE(commands().run(CommandId::NewSession));
    EXPECT_EQ(sessionNotes().count(), 0);
    notes().open();
    EXPECT_EQ(notes().editor().text(), "");
}

TEST_F(Notes, ADisplayModelChangeRecoloursTheWindowAndKeepsTheTyping) {
    Options& o = engine().options;
    o.whiteModel = false;
    notes().open();
    type("draft");
    notes().paintAll();
    const Rect e = notes().editor().rect();
    // The sample point lies 4 pixels inside the editor's bottom-right corner, inside the field and
    // away from the text typed at its start.
    const int darkField = notes().image().pixel(e.right - 4, e.bottom - 4);
    EXPECT_EQ(darkField, Colours::make(64, 64, 64));
    o.whiteModel = true;
    // The window is rethemed before it is repainted. Its editor text and its changed flag must
    // survive the retheme.
    notes().retheme();
    notes().paintAll();
    EXPECT_EQ(notes().image().pixel(e.right - 4, e.bottom - 4), Colours::make(255, 255, 255));
    EXPECT_EQ(notes().editor().text(), "draft");
    EXPECT_TRUE(notes().changed()) << "the typing still goes in later";
    // Puts the option back to the value this test set at its start.
    o.whiteModel = false;
}

TEST(NotesLines, EditorTextAndLinesMapOneToOne) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // An empty text gives no lines, and a trailing newline gives a trailing empty line. A "\r\n"
    // pair splits like "\n", with the "\r" dropped.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\n", {"one", ""}},
        {"\n\nthree", {"", "", "three"}},
        {"dos\r\nline", {"dos", "line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Llist<std::string> lines = TFnotes::linesOf(c.text);
        ASSERT_EQ(lines.count(), static_cast<int>(c.lines.size()));
        for (int i = 0; i < lines.count(); ++i) EXPECT_EQ(lines.get(i), c.lines[static_cast<std::size_t>(i)]);
        // The round trip through textOf is checked only when the input has no "\r", because the
        // joined text uses a plain "\n".
        if (std::string(c.text).find('\r') == std::string::npos) {
            EXPECT_EQ(TFnotes::textOf(lines), c.text);
        }
    }
}

TEST(NotesGolden, BothModels) {
    FreeTypeRasterizer fonts;
    // The golden pictures depend on real glyphs, so the test is skipped when no font loads.
    if (!fonts.valid()) GTEST_SKIP() << "no font to draw with";
    ManualClock clock{1000};
    FakeWindowSystem windows;
    Grooveloom app(manualClockSetup(clock));
    app.core.sessionNotes.add("Capo on the 2nd fret.");
    app.core.sessionNotes.add("Intro: page 1 twice, then the verse.");
    LocalTextServices text;
    // A new window is built for each model, after the option is set, so its colours come from that
    // model.
    for (const bool silver : {true, false}) {
        SCOPED_TRACE(silver ? "silver" : "dark");
        app.options.whiteModel = silver;
        TFnotes notes(app, windows, fonts, clock, text);
        notes.open();
        notes.host().setFocus(nullptr);  // no caret, so the picture does not depend on blinking
        notes.paintAll();
        golden::expectGolden(notes.image(), silver ? "notes" : "notes-dark");
    }
}

}  // namespace

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/Llist.h"
#include "ui/toolkit/TFshadeDialog.h"
#include "ui/toolkit/TextServices.h"

class Grooveloom;
class TextEdit;

/// The session notes: a shade window with a multi-line editor that stays
/// open beside the main window (not modal). Typing only marks the notes as
/// changed; they go into the session, as one "Edit session notes" undo step,
/// when the window loses the input (a click elsewhere), closes, or before a
/// command acts on the session. Hidden, not destroyed, when closed.
class TFnotes : public TFshadeDialog {
public:
    static constexpr int windowWidth = 604;
    static constexpr int windowHeight = 340;
    static constexpr int closeButton = 0;

    TFnotes(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock,
            TextServices& text);
    ~TFnotes() override;

    /// Loads the session's notes into the editor and shows the window (centred
    /// on the screen the first time, where the user left it afterwards).
    void open();
    /// Hides the window, taking the notes into the session first.
    void hide();
    bool shown() const { return visible(); }

    /// Takes the edited notes into the session when they changed: the
    /// session's lines are replaced and the history records "Edit session
    /// notes". True when something was taken.
    bool commit();
    bool changed() const { return changed_; }

    /// The session's notes changed elsewhere (undo, a new or opened session):
    /// an open window that holds no typing of its own shows them.
    void refresh();
    /// The display model changed: the window is built again in the new
    /// colours, keeping what was typed.
    void retheme();

    /// The editor's lines, one per entry.
    static Llist<std::string> linesOf(const std::string& text);
    /// The lines joined by line breaks.
    static std::string textOf(const Llist<std::string>& lines);

    TextEdit& editor() { return *editor_; }

    /// The session changed (the main window's menus show the undo entry).
    std::function<void()> notesChanged;

    void onKeyDown(int keyCode, const InputState& state) override;
    void onCloseQuery() override { hide(); }
    /// The close glyph hides the window; the notes go in then.
    void closeRequested() override { hide(); }
    void onDeactivate() override { commit(); }

private:
    /// Sets the window up in the current display model around the editor.
    void build(const std::string& text);

    Grooveloom& app_;
    std::unique_ptr<TextEdit> editor_;
    bool changed_ = false;
    bool placed_ = false;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/LoopPass.h"
#include "common/MillisecondClock.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/ShadeUI.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/WindowSystem.h"

/// A borderless shade window carrying a `ShadeUI` set: the help messages of
/// dialogs, and the base of the mixer and session notes windows. Shown
/// beside the main window (`show`), or waited for modally (`runModal`) with
/// the loop pass running inside, so the music plays on.
class TFshadeDialog : public WindowEventHandler {
public:
    static constexpr int buttonWidth = 104;
    static constexpr int okButton = 0;

    TFshadeDialog(WindowSystem& windows, TextRasterizer& fonts, LoopPass& loop, const MillisecondClock& clock);
    ~TFshadeDialog() override;

    void setTheme(const Theme& theme) { theme_ = theme; }
    const Theme& theme() const { return theme_; }

    /// Sizes the window (centred on the screen) and sets the set up anew
    /// with the frame and `title`.
    void setUp(int width, int height, const std::string& title);

    /// Shows the window without waiting (repainted whole).
    void show();
    /// Shows the window and waits until it is closed; the result given to
    /// `close`, −1 for Esc, the close glyph or the program quitting.
    int runModal();
    /// Hides the window; a modal wait returns `result`.
    void close(int result);
    bool visible() const;
    int result() const { return result_; }

    /// A help message: the lines, a first line "title:..." giving the title
    /// (else the application title), and an "OK" button; waits modally.
    void helpMessage(const std::vector<std::string>& lines);
    std::string applicationTitle = "Grooveloom";

    /// Repaints what changed and shows it.
    void presentDirty();
    /// Paints the whole window into its image now, shown or not.
    void paintAll();

    ShadeUI& ui() { return ui_; }
    ControlHost& host() { return host_; }
    PlatformWindow& window() { return *window_; }
    const Limage& image() const { return image_; }
    int width() const { return ui_.width(); }
    int height() const { return ui_.height(); }
    bool waiting() const { return waiting_; }

    /// The close glyph was pressed; closes the window unless overridden.
    virtual void closeRequested() { close(-1); }

    void onPaint() override;
    void onKeyDown(int keyCode, const InputState& state) override;
    void onKeyUp(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseMove(int x, int y, const InputState& state) override;
    void onMouseUp(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseWheel(int x, int y, int steps, const InputState& state) override;
    void onTextInput(const std::string& utf8) override;
    void onTextEditing(const std::string& composition, int cursor) override;
    void onMouseLeave() override { host_.pointerLeft(); }
    void onCloseQuery() override { close(-1); }

protected:
    TextRasterizer& fonts() { return fonts_; }

private:
    WindowSystem& windows_;
    TextRasterizer& fonts_;
    LoopPass& loop_;
    Theme theme_ = Theme::shadeDark();
    std::unique_ptr<PlatformWindow> window_;
    ControlHost host_;
    ShadeUI ui_;
    Limage image_;
    int result_ = -1;
    bool waiting_ = false;
};

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LoopPass.h"
#include "common/MillisecondClock.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/ScControls.h"
#include "ui/toolkit/TFshadeDialog.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/WindowDrag.h"
#include "ui/toolkit/WindowSystem.h"

/// A drop-down value box of a dialog: a caption, a box with the current
/// value text; a click asks the dialog's `chooseValue` for a new choice.
class ValueBox : public Control {
public:
    ValueBox(const Rect& box, const Theme& theme, int slot) : Control(box), theme_(theme), slot_(slot) {}
    int slot() const { return slot_; }
    const std::string& value() const { return value_; }
    void setValue(std::string value);
    std::function<void(ValueBox&)> onClick;
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    CursorShape cursor() const override { return CursorShape::Hand; }

private:
    Theme theme_;
    int slot_;
    std::string value_;
};

/// A row of tabs bound to an integer: the tab clicked becomes the selected one.
class TabStrip : public Control {
public:
    TabStrip(const Rect& rect, const Theme& theme, std::vector<std::string> labels, int* selected);
    int count() const { return static_cast<int>(labels_.size()); }
    Rect tabRect(int index) const;  ///< in host coordinates
    std::function<void(int from, int to)> onSwitch;
    void select(int index);
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    bool keyDown(const KeyEvent& e) override;
    bool focusable() const override { return true; }
    CursorShape cursor() const override { return CursorShape::Hand; }

private:
    Theme theme_;
    std::vector<std::string> labels_;
    int* selected_;
};

/// The dialog window every dialog and message box of the program is shown in.
/// A dialog function sets it up (size, title, texts, widgets), names up to
/// three buttons with `show` and waits modally; the loop pass keeps running
/// inside the wait, so the music plays on and the main window keeps drawing.
///
/// Two frame styles: `dialog` (a 24-pixel title band closed by a two-pixel
/// line, a button band at the bottom) and `shade` (the 33-pixel title band
/// with a close glyph of the shade windows; message boxes and help texts).
class TFdialog : public WindowEventHandler {
public:
    enum class Style { dialog, shade };
    static constexpr int kindMessageBox = 24;
    static constexpr int kindAbout = 23;
    static constexpr int kindMultiLineEditor = 2;
    static constexpr int kindNone = 30;
    static constexpr int dialogTimer = 1;
    static constexpr int timerMs = 10;
    static constexpr int buttonWidth = 104;
    static constexpr int buttonStep = 112;

    TFdialog(WindowSystem& windows, TextRasterizer& fonts, LoopPass& loop, const MillisecondClock& clock);
    ~TFdialog() override;

    /// The title shown when a dialog names none.
    std::string applicationTitle = "Grooveloom";

    void setTheme(const Theme& theme) { theme_ = theme; }
    const Theme& theme() const { return theme_; }

    /// Sizes the window (centred on the screen), titles it and paints the
    /// frame. Removes the widgets, texts and handlers of the previous dialog.
    void setUp(int width, int height, const std::string& title, int kind, Style style = Style::dialog);

    /// A text: a leading "^" makes it bold, a leading "~" or a web address a
    /// link (link colour, underlined, opened on a click); a band width above
    /// 0 fills a section band from y + 4 to y + 21 behind it. `size` −1 is 11
    /// pixels, `colour` −1 the theme's text colour.
    void addText(int x, int y, const std::string& text, int size = -1, int colour = -1, int bandWidth = 0);
    /// A thin line from (x1, y1) to (x2, y2), both ends included, that joins
    /// a label to what it names; `colour` −1 is the text colour, softened.
    void addLine(int x1, int y1, int x2, int y2, int colour = -1);
    /// A check: a 27 × 22 toggle with its caption at (x + 32, y + 4).
    ScButton& addCheck(int x, int y, const std::string& caption, bool* flag);
    /// An option: a 27 × 22 radio button with its caption at (x + 32, y + 4).
    ScButton& addOption(int x, int y, const std::string& caption, int* choice, int value);
    /// A push button 22 high (33 when tall); its click goes to `onButton`.
    ScButton& addPushButton(int x, int y, int width, const std::string& caption, bool tall = false);
    /// A fader; a leading "%" in the caption is dropped and gives 10 ticks,
    /// as does a length of 70 or more; otherwise 4.
    ScFader& addFader(int x, int y, int length, const std::string& caption, double* value);
    /// A value box: caption at (x, y + 4), a 22-pixel box at x + labelWidth.
    ValueBox& addValueBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                          const std::string& value, int slot);
    /// The "?" help glyph; a click shows `helpLines` in a help message.
    void addHelpGlyph(int x, int y, std::vector<std::string> helpLines);
    /// Tabs bound to `selected`. Widgets and texts added after `beginTab(i)`
    /// show only while tab i is selected; `beginTab(-1)` returns to all tabs.
    TabStrip& addTabs(int x, int y, int width, std::vector<std::string> labels, int* selected);
    void beginTab(int index) { addingTab_ = index; }
    /// Adds a control of another kind (text editors, lists) to the dialog.
    void addControl(Control& control);

    /// Shows the dialog with up to three buttons (empty captions are left
    /// out) and waits; returns the index of the button that closed it, −1
    /// for Esc, a close, or the program quitting.
    int show(const std::string& button1, const std::string& button2 = "", const std::string& button3 = "");
    /// A message box: `lines` under `title`; buttons "OK" (+ "Cancel"), or
    /// "Yes", "No" (+ "Cancel"). Returns the button index, −1 for Esc.
    int messageBox(const std::vector<std::string>& lines, const std::string& title, bool withCancel, bool yesNo);
    /// A help message in the lighter shade window (a first line "title:..."
    /// gives the title; button "OK"); waits for it.
    void helpMessage(const std::vector<std::string>& lines);
    /// The window help messages are shown in (made on first use).
    TFshadeDialog& helpWindow();

    /// Closes the dialog with `result` (the waiting `show` returns it).
    void close(int result);
    bool visible() const;
    int kind() const { return kind_; }
    int result() const { return result_; }

    /// Runs `onTick` every 10 ms while the dialog is shown (on request).
    void setTimer(bool on);
    std::function<void()> onTick;
    /// A bound variable changed through a widget.
    std::function<void(const void* variable)> onChange;
    /// A push button that is not one of the named buttons was clicked.
    std::function<void(ScButton& button)> onButton;
    /// A key the dialog does not handle itself; true when used.
    std::function<bool(int keyCode, const InputState& state)> onKey;
    /// A value box was clicked; its screen rectangle is given for the menu.
    std::function<void(ValueBox& box, const Rect& screenRect)> chooseValue;
    /// A link text was clicked.
    std::function<void(const std::string& link)> openLink;
    /// Shows help lines; without it the help glyph opens a help message.
    std::function<void(const std::vector<std::string>& lines)> showHelp;
    /// Runs right after the dialog is shown (a test chord, an animation start).
    std::function<void()> onShown;

    /// Repaints what changed and shows it (once per loop pass while shown).
    void presentDirty();
    /// Paints the whole dialog into its image now, shown or not.
    void paintAll();

    const Limage& image() const { return image_; }
    ControlHost& host() { return host_; }
    ScControls& widgets() { return widgets_; }
    PlatformWindow& window() { return *window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Rectangles of the named buttons (none when not shown).
    Rect buttonRect(int index) const;
    Rect helpGlyphRect() const { return helpRect_; }
    Rect linkRect() const;
    bool dragging() const { return drag_.active(); }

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
    void onTimer(int timerId) override;

private:
    struct TextItem {
        int x, y;
        std::string text;
        FontSpec font;
        int colour;
        int bandWidth;
        bool link;
        int tab;
        Rect rect;  // where it was drawn
    };
    struct LineItem {
        int x1, y1, x2, y2;
        int colour;
        int tab;
    };
    void paintFrame();
    void switchTab(int from, int to);
    void applyTabVisibility();
    int titleBandHeight() const { return style_ == Style::shade ? 33 : 24; }
    void pushed(ScButton& button);

    WindowSystem& windows_;
    TextRasterizer& fonts_;
    LoopPass& loop_;
    const MillisecondClock& clock_;
    std::unique_ptr<PlatformWindow> window_;
    std::unique_ptr<TFshadeDialog> helpWindow_;
    ControlHost host_;
    ScControls widgets_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<std::pair<Control*, int>> tabOf_;
    std::vector<TextItem> texts_;
    std::vector<LineItem> lines_;
    std::vector<std::string> help_;
    Limage image_;
    Limage frame_;  // background, frame and texts; the controls paint over it
    Theme theme_ = Theme::dark();
    Style style_ = Style::dialog;
    std::string title_;
    int kind_ = kindNone;
    int width_ = 0, height_ = 0;
    int result_ = -1;
    int addingTab_ = -1;
    int* tabSelected_ = nullptr;
    ScButton* named_[3] = {nullptr, nullptr, nullptr};
    Rect helpRect_ = Rect::none();
    bool open_ = false;
    bool timerOn_ = false;
    WindowDrag drag_;
};

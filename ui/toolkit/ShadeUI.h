#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/Control.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/WidgetFaces.h"
#include "ui/toolkit/WindowDrag.h"
#include "ui/toolkit/WindowSystem.h"

class ShadeUI;

/// The base of the widgets of the shade windows (mixer, session notes, help
/// messages): a control with the theme's colours taken at creation.
class ShadeControl : public Control {
public:
    ShadeControl(const Rect& rect, const Theme& theme) : Control(rect), theme_(theme) {}
    const Theme& theme() const { return theme_; }
    /// The bound variable, for refresh and change reports; null for none.
    virtual const void* variable() const { return nullptr; }

protected:
    friend class ShadeUI;
    /// Reports a changed bound variable to the set.
    void changed(const void* variable);
    Theme theme_;
    ShadeUI* set_ = nullptr;
};

/// A push button with an identifier (reported on the press), a toggle bound
/// to a flag, or a radio button bound to an integer and a value.
class ShadeButton : public ShadeControl {
public:
    ShadeButton(const Rect& rect, const Theme& theme, std::string caption, int id);
    ShadeButton(const Rect& rect, const Theme& theme, std::string caption, bool* flag);
    ShadeButton(const Rect& rect, const Theme& theme, std::string caption, int* choice, int value);

    ButtonKind kind() const { return kind_; }
    int id() const { return id_; }
    const std::string& caption() const { return caption_; }
    bool pressed() const { return pressed_; }
    bool lit() const;
    /// Acts as a press: reports a push, flips a toggle, sets a radio.
    void activate();

    const void* variable() const override;
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    CursorShape cursor() const override { return CursorShape::Hand; }

private:
    ButtonKind kind_;
    std::string caption_;
    int id_ = -1;
    bool* flag_ = nullptr;
    int* choice_ = nullptr;
    int value_ = 0;
    bool pressed_ = false;
};

/// A vertical fader bound to a value 0..1: 40 pixels wide, length + 51 high,
/// its track from 33 pixels below the top to 18 above the bottom.
class ShadeFader : public ShadeControl {
public:
    ShadeFader(int x, int y, int length, const Theme& theme, std::string caption, double* value, int ticks);

    int length() const { return length_; }
    int trackStart() const { return rect().top + 33; }
    int trackEnd() const { return trackStart() + length_; }
    int knobPosition() const;
    double value() const { return *value_; }
    const std::string& caption() const { return caption_; }
    int ticks() const { return ticks_; }

    const void* variable() const override { return value_; }
    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    CursorShape cursor() const override { return CursorShape::SizeNS; }

private:
    void store(double v);
    int length_;
    std::string caption_;
    double* value_;
    int ticks_;
    FaderRule rule_{0, 1, true};
};

/// The widget set of a shade window, frame included.
///
/// Layout goes through a cursor: a position (x, y), a cell (22 × 22 unless
/// set) and a gap. Adding an item puts it at the cursor and leaves the cursor
/// where it was; `nextCell` steps right by the cell width plus the gap.
///
/// The frame: a 33-pixel title band with the title, optional title-menu
/// items after it, and at the right end the close glyph and an optional
/// second glyph. A press on the close glyph sets the close request; the
/// band between the last menu item (+ 8) and the glyphs (− 8) moves the
/// window while dragged and shows the four-way move pointer.
class ShadeUI {
public:
    static constexpr int titleBand = 33;
    static constexpr int defaultCell = 22;
    static constexpr FontSpec textFont{11, false};

    ShadeUI(ControlHost& host, TextRasterizer& fonts, const Theme& theme);
    ~ShadeUI();
    ShadeUI(const ShadeUI&) = delete;
    ShadeUI& operator=(const ShadeUI&) = delete;

    /// The window the frame moves and points in (screen points come from it).
    void attach(WindowSystem& windows, PlatformWindow& window);

    /// Starts anew: a frame of `width` × `height` with `title`, no items, the
    /// cursor at (0, 0) with a 22 × 22 cell and no gap, no close request.
    void setUp(int width, int height, const std::string& title, const Theme& theme);
    const Theme& theme() const { return theme_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& title() const { return title_; }

    // ---- the cursor
    int x() const { return x_; }
    int y() const { return y_; }
    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    int gap() const { return gap_; }
    void setX(int x) { x_ = x; }
    void setY(int y) { y_ = y; }
    void setCell(int width, int height) {
        cellW_ = width;
        cellH_ = height;
    }
    void setGap(int gap) { gap_ = gap; }
    void stepX(int dx) { x_ += dx; }
    /// Right by the cell width plus the gap.
    void nextCell() { x_ += cellW_ + gap_; }
    void moveY(int dy) { y_ += dy; }

    // ---- items at the cursor; each returns where it went
    /// A text in the 11-pixel font (a leading "^" makes it bold) from the
    /// cursor's x, centred in the cell's height (so it lines up with buttons).
    Rect addText(const std::string& text, int colour = -1);
    /// A horizontal line of `length` pixels from the cursor.
    Rect addLine(int length, int colour = -1);
    /// A push button of the cell's size (or `width` wide) reporting `id`.
    ShadeButton& addButton(const std::string& caption, int id, int width = -1);
    ShadeButton& addToggle(const std::string& caption, bool* flag);
    ShadeButton& addRadio(const std::string& caption, int* choice, int value);
    /// A vertical fader with its top-left at the cursor.
    ShadeFader& addFader(int length, const std::string& caption, double* value, int ticks);
    /// A control of another kind (a text editor) in the set's host; it leaves
    /// the host at the next `setUp`.
    void addControl(Control& control);

    // ---- the frame
    void setTitleMenu(std::vector<std::string> items);
    /// Shows the second glyph (named as a button glyph, e.g. "shade").
    void setSecondGlyph(const std::string& glyph) { secondGlyph_ = glyph; }
    Rect closeGlyphRect() const;
    Rect secondGlyphRect() const;
    Rect titleMenuRect(int index) const;
    /// The part of the title band that moves the window.
    Rect moveBand() const;
    bool closeRequested() const { return closeRequest_; }
    void clearCloseRequest() { closeRequest_ = false; }
    bool moving() const { return drag_.active(); }

    // ---- reports
    /// A push button was pressed; `lastClick` is its identifier.
    std::function<void(int id)> onClick;
    int lastClick() const { return lastClick_; }
    /// A bound variable changed through a widget.
    std::function<void(const void* variable)> onChange;
    /// A title-menu item was clicked; (x, y) is the screen point under it.
    std::function<void(int item, int screenX, int screenY)> onTitleMenu;
    /// The close glyph was pressed (after the request is set).
    std::function<void()> onClose;
    std::function<void()> onSecondGlyph;

    /// Repaints every widget, or those bound to `variable`.
    void redrawAll();
    void refresh(const void* variable);

    // ---- input in window coordinates; true when used
    bool pointerDown(int x, int y, MouseButton button, const InputState& state);
    void pointerMove(int x, int y, const InputState& state);
    bool pointerUp(int x, int y, MouseButton button, const InputState& state);
    /// The pointer shape at a point of the window.
    CursorShape cursorAt(int x, int y) const;

    /// Draws the frame and the texts and lines (the host's background).
    void paintBackground(Painter& painter);

    const std::vector<std::unique_ptr<ShadeButton>>& buttons() const { return buttons_; }
    const std::vector<std::unique_ptr<ShadeFader>>& faders() const { return faders_; }
    ControlHost& host() { return host_; }

private:
    friend class ShadeControl;
    friend class ShadeButton;
    struct TextItem {
        Rect rect;
        std::string text;
        FontSpec font;
        int colour;
    };
    struct LineItem {
        Rect rect;
        int colour;
    };
    void report(const void* variable);
    void clicked(int id);
    void clear();
    void paintFrame();
    template <class T>
    T& adopt(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> widget);

    ControlHost& host_;
    TextRasterizer& fonts_;
    Theme theme_;
    WindowSystem* windows_ = nullptr;
    PlatformWindow* window_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string title_;
    std::vector<std::string> menu_;
    std::vector<Rect> menuRects_;
    std::string secondGlyph_;
    int x_ = 0, y_ = 0, cellW_ = defaultCell, cellH_ = defaultCell, gap_ = 0;
    std::vector<TextItem> texts_;
    std::vector<LineItem> lines_;
    std::vector<std::unique_ptr<ShadeButton>> buttons_;
    std::vector<std::unique_ptr<ShadeFader>> faders_;
    std::vector<Control*> others_;
    Limage frame_;
    bool frameDirty_ = true;
    bool closeRequest_ = false;
    int lastClick_ = -1;
    WindowDrag drag_;
};

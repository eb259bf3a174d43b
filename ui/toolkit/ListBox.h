#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/MillisecondClock.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Control.h"
#include "ui/toolkit/ListBoxModel.h"
#include "ui/toolkit/TextRasterizer.h"

/// A list of text lines drawn by the program: one line selected, scrolled
/// by the wheel, the keys and a scroll bar, chosen by click, double click and
/// typed letters. Its lines, selection and scrolling live in `model()`.
class ListBox : public Control {
public:
    static constexpr int padding = 2;
    static constexpr int scrollBarWidth = 14;
    static constexpr int backgroundColour = Colours::make(255, 255, 255);
    static constexpr int textColour = Colours::make(0, 0, 0);
    static constexpr int frameColour = Colours::make(122, 122, 122);
    static constexpr int focusFrameColour = Colours::make(0, 120, 215);
    static constexpr int selectionColour = Colours::make(51, 153, 255);
    static constexpr int inactiveSelectionColour = Colours::make(205, 205, 205);
    static constexpr int barColour = Colours::make(235, 235, 235);
    static constexpr int thumbColour = Colours::make(170, 170, 170);

    /// `clock` times the type-ahead.
    ListBox(TextRasterizer& fonts, const MillisecondClock& clock);

    const ListBoxModel& model() const { return model_; }
    void setItems(std::vector<std::string> items);
    int selected() const { return model_.selected(); }
    void select(int index);

    /// Called when the user selected another line (click, keys, letters).
    std::function<void(int)> onSelect;
    /// Called on a double click on a line.
    std::function<void(int)> onActivate;

    int rowHeight() const;
    /// The rectangle of the scroll bar's thumb (control coordinates), or none
    /// when every line fits.
    Rect thumbRect() const;

    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    bool wheel(const PointerEvent& e) override;
    bool keyDown(const KeyEvent& e) override;
    bool textInput(const std::string& utf8) override;
    bool focusable() const override { return true; }
    void focusChanged(bool) override { invalidate(); }

private:
    void layout();
    bool hasScrollBar() const { return model_.count() > model_.visibleLines(); }
    void selectByUser(int index);

    TextRasterizer& fonts_;
    const MillisecondClock& clock_;
    ListBoxModel model_;
    FontSpec font_{11, false};
    int dragOffset_ = -1;  ///< pointer's distance from the thumb's top while dragging it
};

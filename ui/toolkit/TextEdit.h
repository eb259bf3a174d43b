#pragma once

#include <functional>
#include <string>

#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Control.h"
#include "ui/toolkit/TextEditModel.h"
#include "ui/toolkit/TextRasterizer.h"

class TextServices;

/// A one-line or multi-line text editor drawn by the program: the caret,
/// the selection (by pointer, Shift+keys, double click), word steps, the
/// clipboard keys and the input method, scrolled to keep the caret in view.
/// The text and its editing rules live in `model()`; this class maps pointer
/// and keys onto it and draws it.
class TextEdit : public Control {
public:
    static constexpr int padding = 3;
    static constexpr int backgroundColour = Colours::make(255, 255, 255);
    static constexpr int textColour = Colours::make(0, 0, 0);
    static constexpr int frameColour = Colours::make(122, 122, 122);
    static constexpr int focusFrameColour = Colours::make(0, 120, 215);
    static constexpr int selectionColour = Colours::make(51, 153, 255);
    static constexpr int selectedTextColour = Colours::make(255, 255, 255);
    static constexpr int disabledColour = Colours::make(240, 240, 240);

    TextEdit(TextRasterizer& fonts, TextServices& services, bool multiLine);
    ~TextEdit() override;

    const TextEditModel& model() const { return model_; }
    const std::string& text() const { return model_.text(); }
    /// Replaces the text; the caret goes to its end.
    void setText(const std::string& utf8);
    /// At most this many characters; 0 for no limit.
    void setMaxLength(int characters);
    void selectAll();
    const FontSpec& font() const { return font_; }

    /// The field and text colours (black on white unless set).
    void setColours(int background, int text) {
        background_ = background;
        text_ = text;
        invalidate();
    }

    /// Called after every change of the text by the user.
    std::function<void()> onChange;

    // Scrolling: the first line shown and the horizontal offset in pixels.
    int topLine() const { return topLine_; }
    int scrollX() const { return scrollX_; }
    /// Lines that fit the height.
    int visibleLines() const;
    /// The caret's rectangle in the control's coordinates.
    Rect caretRect() const;

    void paint(Painter& painter) const override;
    bool pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    bool wheel(const PointerEvent& e) override;
    bool keyDown(const KeyEvent& e) override;
    bool textInput(const std::string& utf8) override;
    void textEditing(const std::string& composition, int cursor) override;
    bool focusable() const override { return true; }
    void focusChanged(bool focused) override;
    CursorShape cursor() const override { return CursorShape::IBeam; }

private:
    int lineHeight() const;
    int textWidth(std::string_view piece) const;
    /// The text offset nearest to a point in control coordinates.
    int offsetAt(int x, int y) const;
    void ensureCaretVisible();
    void changed(bool textChanged);

    TextRasterizer& fonts_;
    TextServices& services_;
    TextEditModel model_;
    FontSpec font_{11, false};
    int background_ = backgroundColour;
    int text_ = textColour;
    int topLine_ = 0;
    int scrollX_ = 0;
};

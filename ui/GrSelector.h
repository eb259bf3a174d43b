#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/DisplayState.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/Rect.h"

class ChordTypes;
class TextRasterizer;

/// One clickable item of a selector panel.
struct Sensor {
    Rect rect = Rect::none();  ///< panel coordinates
    /// Text, or a glyph name in angle brackets, optionally after marker
    /// prefixes: "@" no lamp, "*" a triangle marker and no lamp, "^" bold,
    /// "%" a dotted marker, "~" no frame and no lamp.
    std::string caption;
    bool lit = false;
    int code = -1;
    /// ≥ 0 a radio group; −1 a toggle; −2 a push item.
    int group = -1;
    bool flash = false;
    int detailIndex = -1;
    Rect detailRect = Rect::none();
    /// ≥ 0: the caption is the quality of this chord type, drawn as a chord symbol.
    int symbolStyle = -1;
    bool tall = false;
    bool noteMark = false;
    bool boldWhenLit = false;
};

struct SelectorLabel {
    int x = 0, y = 0;
    std::string text;
    bool bold = false;
    bool centred = false;
};

struct SelectorLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    /// 0 the frame colour, 1 the text colour.
    int colour = 0;
    bool dotted = false;
};

/// The selector panel that is shown: its items, labels and lines, its
/// position on the main display and its painted image. Builders (in
/// SelectorBuilders) fill it for each kind of panel.
class GrSelector {
public:
    /// Empties the lists and sets the kind, place and size (display coordinates).
    void begin(SelectorKind kind, int left, int top, int width, int height);
    Sensor& add(const Rect& rect, const std::string& caption, int code, int group = -1, bool lit = false);
    void label(int x, int y, const std::string& text, bool bold = false, bool centred = false);
    void line(int x1, int y1, int x2, int y2, int colour = 0, bool dotted = false);

    SelectorKind kind() const { return kind_; }
    bool open() const { return kind_ != SelectorKind::None; }
    /// The panel's rectangle on the main display.
    Rect rect() const { return rect_; }
    const std::vector<Sensor>& sensors() const { return sensors_; }
    std::vector<Sensor>& sensors() { return sensors_; }
    /// The item with code `code`, or null.
    Sensor* find(int code);
    /// Rectangle of the item with code `code` on the main display (for menus under it).
    Rect itemRect(int code) const;

    /// The item code at a main-display point, or −1. Lights radio items (and
    /// unlights the rest of their group), flips toggles; records whether the
    /// point hit the expand glyph or a detail rectangle.
    int hitTest(int x, int y);
    bool hitExpand() const { return hitExpand_; }
    bool hitDetail() const { return hitDetail_; }
    /// The expand glyph's rectangle in panel coordinates (none when absent).
    Rect expandRect = Rect::none();
    bool expanded = false;

    /// The code chosen by the previous click, for a second click on the same item.
    int lastCode = -1;
    std::uint32_t lastClickMs = 0;

    void close();

    /// Paints the panel into its own image and blits it onto `target`.
    void paint(Limage& target, TextRasterizer& fonts, const ChordTypes& types, int textColour, int sharpFlatMode,
               bool altNotation7s5, bool altNotationM7b5);

private:
    SelectorKind kind_ = SelectorKind::None;
    Rect rect_ = Rect::none();
    std::vector<Sensor> sensors_;
    std::vector<SelectorLabel> labels_;
    std::vector<SelectorLine> lines_;
    Limage image_;
    bool hitExpand_ = false;
    bool hitDetail_ = false;
};

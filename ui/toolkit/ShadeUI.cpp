/*
 * Builds the shade windows: a drawn frame with a title band, an optional title menu and glyphs,
 * plus buttons, faders, texts and lines placed at a layout cursor. ShadeUI owns its buttons and
 * faders and adds them, and any outside controls, to the control host; texts and lines are plain
 * items painted into a cached frame bitmap that paintBackground blits. Pointer input in window
 * coordinates goes first to the title band (close, second glyph, menu items, window move) and
 * otherwise to the host. Widgets report through set_: value changes to onChange, push presses to
 * lastClick_ and onClick. setUp must come before building, since it clears everything.
 */
#include "ui/toolkit/ShadeUI.h"

#include <algorithm>

#include "ui/toolkit/Painter.h"

namespace {

// titleFont serves the title and the placing of the menu items; glyphSize is the side of both
// square title glyphs.
constexpr FontSpec titleFont{12, true};
constexpr int glyphSize = 22;

}  // namespace

void ShadeControl::changed(const void* variable) {
    if (set_) set_->report(variable);
}

// ---------------------------------------------------------------- ShadeButton

ShadeButton::ShadeButton(const Rect& rect, const Theme& theme, std::string caption, int id)
    : ShadeControl(rect, theme), kind_(ButtonKind::push), caption_(std::move(caption)), id_(id) {}

ShadeButton::ShadeButton(const Rect& rect, const Theme& theme, std::string caption, bool* flag)
    : ShadeControl(rect, theme), kind_(ButtonKind::toggle), caption_(std::move(caption)), flag_(flag) {}

ShadeButton::ShadeButton(const Rect& rect, const Theme& theme, std::string caption, int* choice, int value)
    : ShadeControl(rect, theme),
      kind_(ButtonKind::radio),
      caption_(std::move(caption)),
      choice_(choice),
      value_(value) {}

// Unlike ScButton there is no inverted flag: a toggle is lit exactly while its flag is true.
bool ShadeButton::lit() const {
    switch (kind_) {
        case ButtonKind::toggle: return flag_ && *flag_;
        case ButtonKind::radio: return choice_ && *choice_ == value_;
        case ButtonKind::push: return false;
    }
    return false;
}

const void* ShadeButton::variable() const {
    if (kind_ == ButtonKind::toggle) return flag_;
    if (kind_ == ButtonKind::radio) return choice_;
    return nullptr;
}

// A push hands its identifier to the set through clicked, which records lastClick_ before calling
// onClick.
void ShadeButton::activate() {
    switch (kind_) {
        case ButtonKind::toggle:
            if (!flag_) return;
            *flag_ = !*flag_;
            invalidate();
            changed(flag_);
            break;
        case ButtonKind::radio:
            // Choosing the value already held returns with no repaint or report; refresh repaints
            // every widget bound to choice_, this button included.
            if (!choice_ || *choice_ == value_) return;
            *choice_ = value_;
            // The other radios of the same integer go dark.
            if (set_) set_->refresh(choice_);
            changed(choice_);
            break;
        case ButtonKind::push:
            if (set_) set_->clicked(id_);
            break;
    }
}

// A push button is drawn down and reports at once, so onClick runs before the release arrives.
bool ShadeButton::pointerDown(const PointerEvent& e) {
    if (e.button != MouseButton::Left) return false;
    if (kind_ == ButtonKind::push) {
        pressed_ = true;
        invalidate();
    }
    // A shade button acts on the press; the release only lets it up.
    activate();
    return true;
}

// The release position is ignored; the release only ends the drawn press.
void ShadeButton::pointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    invalidate();
}

void ShadeButton::paint(Painter& p) const {
    ButtonLook look;
    look.kind = kind_;
    look.pressed = pressed_;
    look.lit = lit();
    look.enabled = enabled();
    paintButton(p, width(), height(), theme_, caption_, look);
}

// ---------------------------------------------------------------- ShadeFader

ShadeFader::ShadeFader(int x, int y, int length, const Theme& theme, std::string caption, double* value, int ticks)
    : ShadeControl(Rect{x, y, x + 39, y + std::max(1, length) + 50}, theme),
      length_(std::max(1, length)),
      caption_(std::move(caption)),
      value_(value),
      ticks_(std::max(1, ticks)) {}

// The rule here is always vertical; it maps the value to the knob centre in host coordinates along
// the track from trackStart.
int ShadeFader::knobPosition() const { return FaderRule(trackStart(), length_, true).knob(*value_); }

// Out-of-range values are clamped to 0..1, and an unchanged result returns without repaint or
// report, so further drags that give 1.0 past the end report nothing more.
void ShadeFader::store(double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (v == *value_) return;
    *value_ = v;
    invalidate();
    changed(value_);
}

bool ShadeFader::pointerDown(const PointerEvent& e) {
    // y is local, and rows above 15 are the caption band, left unused. The rule is rebuilt on each
    // press so later drags use the geometry of that press.
    if (e.button != MouseButton::Left || e.y < 15) return false;  // not on the caption
    rule_ = FaderRule(trackStart(), length_, true);
    store(rule_.press(e.y + rect().top, *value_));
    return true;
}

void ShadeFader::pointerMove(const PointerEvent& e) {
    // Only while captured; y is turned into host coordinates by adding the fader's top, as in
    // pointerDown.
    if (captured()) store(rule_.drag(e.y + rect().top));
}

// Track start and knob centre go to FaderLook relative to the fader's top, so the track always
// starts at 33.
void ShadeFader::paint(Painter& p) const {
    FaderLook look;
    look.vertical = true;
    look.s = trackStart() - rect().top;
    look.length = length_;
    look.k = knobPosition() - rect().top;
    look.ticks = ticks_;
    paintFader(p, width(), height(), theme_, caption_, look);
}

// ---------------------------------------------------------------- ShadeUI

ShadeUI::ShadeUI(ControlHost& host, TextRasterizer& fonts, const Theme& theme)
    : host_(host), fonts_(fonts), theme_(theme) {}

// clear takes every control out of the host before the owned widgets are destroyed.
ShadeUI::~ShadeUI() { clear(); }

// Without attach the title band cannot move the window, and title-menu screen points use a window
// position of (0, 0).
void ShadeUI::attach(WindowSystem& windows, PlatformWindow& window) {
    windows_ = &windows;
    window_ = &window;
}

// Owned widgets leave the host before the vectors destroy them. Outside controls are held by
// address only, not owned. Texts and lines go too, but the title menu, second glyph and cursor are
// left for setUp to reset.
void ShadeUI::clear() {
    for (auto& b : buttons_) host_.remove(*b);
    for (auto& f : faders_) host_.remove(*f);
    // A control of the window's own may be gone already; only those still held are let go.
    const auto& held = host_.controls();
    for (Control* c : others_)
        if (std::find(held.begin(), held.end(), c) != held.end()) host_.remove(*c);
    others_.clear();
    buttons_.clear();
    faders_.clear();
    texts_.clear();
    lines_.clear();
}

// clear runs first, so every earlier widget is gone before the size and theme change. Width and
// height are clamped to 1..Limage::maxSize, so the frame bitmap is never zero-sized. The handlers
// such as onClick and onChange are kept. Any window drag under way is ended, the frame is marked
// for repainting and the whole host redrawn.
void ShadeUI::setUp(int width, int height, const std::string& title, const Theme& theme) {
    clear();
    theme_ = theme;
    width_ = std::clamp(width, 1, Limage::maxSize);
    height_ = std::clamp(height, 1, Limage::maxSize);
    title_ = title;
    menu_.clear();
    menuRects_.clear();
    secondGlyph_.clear();
    x_ = y_ = gap_ = 0;
    cellW_ = cellH_ = defaultCell;
    closeRequest_ = false;
    lastClick_ = -1;
    drag_.stop();
    frameDirty_ = true;
    host_.invalidateAll();
}

template <class T>
T& ShadeUI::adopt(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> widget) {
    widget->set_ = this;
    host_.add(*widget);
    list.push_back(std::move(widget));
    return *list.back();
}

// A leading '^' is dropped and turns the font bold. The text is centred in the cell's height: with
// cell height 22 and line height 13, top = y + (22 − 13) / 2 = y + 4. Width is at least 1, so an
// empty text still gets a valid rectangle. Texts live in the frame bitmap, so the frame is marked
// dirty and the area invalidated.
Rect ShadeUI::addText(const std::string& text, int colour) {
    TextItem t{Rect::none(), text, textFont, colour < 0 ? theme_.text : colour};
    if (!t.text.empty() && t.text[0] == '^') {
        t.font.bold = true;
        t.text.erase(0, 1);
    }
    const int w = std::max(1, fonts_.textWidth(t.text, t.font));
    const int h = fonts_.lineHeight(t.font);
    const int top = y_ + (cellH_ - h) / 2;
    t.rect = {x_, top, x_ + w - 1, top + h - 1};
    texts_.push_back(t);
    frameDirty_ = true;
    host_.invalidate(t.rect);
    return t.rect;
}

// The line is one pixel high at the cursor's y; a length of 0 or less still gives one pixel. A
// negative colour picks a mix of the theme's text and background colours.
Rect ShadeUI::addLine(int length, int colour) {
    const Rect r{x_, y_, x_ + std::max(1, length) - 1, y_};
    lines_.push_back({r, colour < 0 ? Colours::mix(theme_.text, theme_.background, 0.45) : colour});
    frameDirty_ = true;
    host_.invalidate(r);
    return r;
}

// A width above 0 overrides the cell width; the height is always the cell height, and the cursor
// does not move.
ShadeButton& ShadeUI::addButton(const std::string& caption, int id, int width) {
    const int w = width > 0 ? width : cellW_;
    return adopt(buttons_,
                 std::make_unique<ShadeButton>(Rect{x_, y_, x_ + w - 1, y_ + cellH_ - 1}, theme_, caption, id));
}

ShadeButton& ShadeUI::addToggle(const std::string& caption, bool* flag) {
    return adopt(buttons_,
                 std::make_unique<ShadeButton>(Rect{x_, y_, x_ + cellW_ - 1, y_ + cellH_ - 1}, theme_, caption, flag));
}

ShadeButton& ShadeUI::addRadio(const std::string& caption, int* choice, int value) {
    return adopt(buttons_, std::make_unique<ShadeButton>(Rect{x_, y_, x_ + cellW_ - 1, y_ + cellH_ - 1}, theme_,
                                                         caption, choice, value));
}

// The fader's top-left is the cursor; its size comes from length, not from the cell.
ShadeFader& ShadeUI::addFader(int length, const std::string& caption, double* value, int ticks) {
    return adopt(faders_, std::make_unique<ShadeFader>(x_, y_, length, theme_, caption, value, ticks));
}

// The control is not owned; only its address is kept, and clear removes it from the host only if
// the host still lists it.
void ShadeUI::addControl(Control& control) {
    host_.add(control);
    others_.push_back(&control);
}

// Item places depend on the title's width, so this must follow setUp, which sets the title and
// empties the menu. A title 60 wide gives x = 96; an item 30 wide gets columns 90..131, and the
// next starts at x = 146, its rectangle at 140.
void ShadeUI::setTitleMenu(std::vector<std::string> items) {
    menu_ = std::move(items);
    menuRects_.clear();
    int x = 12 + fonts_.textWidth(title_, titleFont) + 24;
    for (const std::string& item : menu_) {
        const int w = fonts_.textWidth(item, textFont);
        menuRects_.push_back({x - 6, 0, x + w + 5, titleBand - 2});
        x += w + 20;
    }
    frameDirty_ = true;
    host_.invalidate({0, 0, width_ - 1, titleBand - 1});
}

// With titleBand 33 and glyphSize 22, top = 5, so the glyph spans rows 5..26; for a width of 300
// it spans columns 270..291, 8 pixels in from the right edge.
Rect ShadeUI::closeGlyphRect() const {
    const int top = (titleBand - glyphSize) / 2;
    return {width_ - 8 - glyphSize, top, width_ - 9, top + glyphSize - 1};
}

// The second glyph sits 4 pixels left of the close glyph, columns 244..265 for a width of 300;
// without a glyph name it is none().
Rect ShadeUI::secondGlyphRect() const {
    if (secondGlyph_.empty()) return Rect::none();
    const Rect c = closeGlyphRect();
    return c.offset(-glyphSize - 4, 0);
}

Rect ShadeUI::titleMenuRect(int index) const {
    if (index < 0 || index >= static_cast<int>(menuRects_.size())) return Rect::none();
    return menuRects_[static_cast<std::size_t>(index)];
}

// For width 300 with no menu and no second glyph, the band spans columns 0..262 across the title
// band's full height.
Rect ShadeUI::moveBand() const {
    const int left = menuRects_.empty() ? 0 : menuRects_.back().right + 8;
    const int right = (secondGlyph_.empty() ? closeGlyphRect() : secondGlyphRect()).left - 8;
    return {left, 0, right, titleBand - 1};
}

void ShadeUI::report(const void* variable) {
    if (onChange) onChange(variable);
}

// Recorded before onClick runs, so the handler can already read lastClick().
void ShadeUI::clicked(int id) {
    lastClick_ = id;
    if (onClick) onClick(id);
}

void ShadeUI::redrawAll() {
    for (auto& b : buttons_) b->invalidate();
    for (auto& f : faders_) f->invalidate();
}

void ShadeUI::refresh(const void* variable) {
    if (!variable) return;
    for (auto& b : buttons_)
        if (b->variable() == variable) b->invalidate();
    for (auto& f : faders_)
        if (f->variable() == variable) f->invalidate();
}

// Title band hit tests go close glyph, second glyph, menu items, then the move band, and a press
// taken there never reaches the host. The close glyph sets closeRequest_ before onClose. A menu
// item is given the screen point at its left edge just below the band, from the window's position.
// The move band starts a drag only after attach.
bool ShadeUI::pointerDown(int x, int y, MouseButton button, const InputState& state) {
    if (button == MouseButton::Left && y >= 0 && y < titleBand) {
        if (closeGlyphRect().contains(x, y)) {
            closeRequest_ = true;
            if (onClose) onClose();
            return true;
        }
        if (secondGlyphRect().contains(x, y)) {
            if (onSecondGlyph) onSecondGlyph();
            return true;
        }
        for (int i = 0; i < static_cast<int>(menuRects_.size()); ++i)
            if (menuRects_[static_cast<std::size_t>(i)].contains(x, y)) {
                const Rect r = menuRects_[static_cast<std::size_t>(i)];
                const int wx = window_ ? window_->x() : 0, wy = window_ ? window_->y() : 0;
                if (onTitleMenu) onTitleMenu(i, wx + r.left, wy + titleBand);
                return true;
            }
        if (moveBand().contains(x, y) && windows_ && window_) {
            drag_.start(*windows_, *window_);
            window_->setCursor(CursorShape::SizeAll);
            return true;
        }
    }
    return host_.pointerDown(x, y, button, state);
}

// A move taken by the window drag is not passed to the host; the pointer shape is updated after
// every move either way.
void ShadeUI::pointerMove(int x, int y, const InputState& state) {
    if (!(windows_ && window_ && drag_.follow(*windows_, *window_, width_, height_, state.leftButton)))
        host_.pointerMove(x, y, state);
    if (window_) window_->setCursor(cursorAt(x, y));
}

// A left release that ends a window drag is used up; any other release goes to the host.
bool ShadeUI::pointerUp(int x, int y, MouseButton button, const InputState& state) {
    if (button == MouseButton::Left && drag_.stop()) return true;
    return host_.pointerUp(x, y, button, state);
}

// While the host holds a capture, only an active window drag changes the shape, so dragging a
// fader across the title band keeps the host's pointer.
CursorShape ShadeUI::cursorAt(int x, int y) const {
    if (drag_.active() || (!host_.captured() && moveBand().contains(x, y))) return CursorShape::SizeAll;
    if (!host_.captured() && (closeGlyphRect().contains(x, y) || secondGlyphRect().contains(x, y)))
        return CursorShape::Hand;
    for (const Rect& r : menuRects_)
        if (!host_.captured() && r.contains(x, y)) return CursorShape::Hand;
    return host_.cursor();
}

// Rebuilds the whole frame bitmap at the current size: background, title band gradient and bottom
// line, the title at x = 12, menu items 6 pixels into their rectangles, glyphs, the outer border,
// then lines and texts last so they lie above the background.
void ShadeUI::paintFrame() {
    frame_.create(width_, height_);
    Painter p(frame_, &fonts_);
    p.fill(theme_.background);
    p.gradient({0, 0, width_ - 1, titleBand - 1}, Colours::scale(theme_.titleBand, 1.25), theme_.titleBand, false);
    p.line(0, titleBand - 1, width_ - 1, titleBand - 1, theme_.edge);
    p.text(12, (titleBand - p.lineHeight(titleFont)) / 2, title_, titleFont, theme_.titleText);
    for (std::size_t i = 0; i < menu_.size(); ++i) {
        const Rect& r = menuRects_[i];
        p.text(r.left + 6, (titleBand - p.lineHeight(textFont)) / 2, menu_[i], textFont, theme_.titleText);
        // The first item opens a menu: a small arrow says so.
        if (i == 0) {
            // ay = 33 / 2 + 3 = 19; the triangle is 7 pixels wide at its top and points down.
            const int ax = r.right - 1, ay = titleBand / 2 + 3;
            p.polygon({{ax - 3, ay - 1}, {ax + 4, ay - 1}, {ax, ay + 3}}, theme_.titleText);
        }
    }
    const Rect c = closeGlyphRect();
    // paintGlyph is given only the width and height, so push and pop bracket it with the glyph's
    // rectangle.
    p.push(c);
    paintGlyph(p, c.width(), c.height(), "close", theme_.titleText);
    p.pop();
    if (!secondGlyph_.empty()) {
        const Rect g = secondGlyphRect();
        p.push(g);
        paintGlyph(p, g.width(), g.height(), secondGlyph_, theme_.titleText);
        p.pop();
    }
    p.frameRect({0, 0, width_ - 1, height_ - 1}, theme_.edge);
    for (const LineItem& l : lines_) p.line(l.rect.left, l.rect.top, l.rect.right, l.rect.top, l.colour);
    for (const TextItem& t : texts_) p.text(t.rect.left, t.rect.top, t.text, t.font, t.colour);
    frameDirty_ = false;
}

// The cached frame is repainted when marked dirty or when its size no longer matches width_ and
// height_, then blitted at (0, 0).
void ShadeUI::paintBackground(Painter& p) {
    if (frameDirty_ || frame_.width() != width_ || frame_.height() != height_) paintFrame();
    p.blit(frame_, 0, 0);
}

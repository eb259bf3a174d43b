/*
 * Implements a modal dialog window and two controls it hosts: a drop-down value box and a tab
 * strip bound to an outside integer. setUp clears the previous showing, then sizes and centres the
 * window. paintFrame draws a static frame image of background, title band, texts, lines and help
 * glyph, and the ControlHost paints the registered controls over it into a second image that is
 * copied to the window. Every added item records the tab in addingTab_ at that moment, and a tab
 * switch reruns control visibility and frame painting. The expected order is setUp, then the add
 * calls, then show, which adds the named buttons, runs the loop pass modally until the window
 * hides, and returns the result stored by close.
 */
#include "ui/toolkit/TFdialog.h"

#include <algorithm>

#include "ui/toolkit/KeyCodes.h"
#include "ui/toolkit/Painter.h"

namespace {

constexpr FontSpec valueFont{11, false};
constexpr FontSpec titleFont{12, true};

bool startsWithAddress(const std::string& s) {
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.rfind("www.", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------- ValueBox

void ValueBox::setValue(std::string value) {
    // An equal value returns early, so no invalidate and no repaint happen.
    if (value == value_) return;
    value_ = std::move(value);
    invalidate();
}

void ValueBox::paint(Painter& p) const {
    // Rect edges are inclusive, so the frame spans 0 to width()-1.
    const Rect r{0, 0, width() - 1, height() - 1};
    p.fillRect(r, hovered() ? Colours::mix(theme_.buttonFace, theme_.buttonLit, 0.12) : theme_.buttonFace);
    p.frameRect(r, theme_.edge);
    // The clip stops 16 pixels short of the right edge, so a long value cannot run under the arrow
    // drawn around width()-10.
    p.pushClip({3, 0, width() - 16, height() - 1});
    // Centres the line vertically: in a 22-pixel box with a 14-pixel line height, y is (21-14)/2 =
    // 3.
    p.text(5, (height() - p.lineHeight(valueFont)) / 2, value_, valueFont, theme_.buttonText);
    p.pop();
    // The drop-down arrow.
    const int ax = width() - 10, ay = height() / 2 - 1;
    // The triangle is 10 pixels wide at the top and points down to (ax, ay + 3).
    p.polygon({{ax - 4, ay - 2}, {ax + 5, ay - 2}, {ax, ay + 3}}, theme_.buttonText);
}

bool ValueBox::pointerDown(const PointerEvent& e) {
    // Only the left button triggers the click handler; other buttons fall through unhandled.
    if (e.button != MouseButton::Left) return false;
    if (onClick) onClick(*this);
    return false;  // the menu that opens takes the pointer from here
}

// ---------------------------------------------------------------- TabStrip

TabStrip::TabStrip(const Rect& rect, const Theme& theme, std::vector<std::string> labels, int* selected)
    : Control(rect), theme_(theme), labels_(std::move(labels)), selected_(selected) {}

// The strip width is split evenly and the last tab runs to rect().right to take the remainder. For
// width 100 and 3 tabs, w is 33, and the tabs start at offsets 0, 33 and 66, so the last is 34
// wide. max(1, count()) keeps the division defined when there are no labels.
Rect TabStrip::tabRect(int index) const {
    const int n = std::max(1, count());
    const int w = width() / n;
    const int left = rect().left + index * w;
    return {left, rect().top, index == n - 1 ? rect().right : left + w - 1, rect().bottom};
}

void TabStrip::select(int index) {
    // A null binding, an out-of-range index or the already selected index returns early, so
    // onSwitch fires only on a real change, after the new value is written.
    if (!selected_ || index < 0 || index >= count() || index == *selected_) return;
    const int from = *selected_;
    *selected_ = index;
    invalidate();
    if (onSwitch) onSwitch(from, index);
}

void TabStrip::paint(Painter& p) const {
    // Without a bound integer no tab is drawn as selected.
    const int selected = selected_ ? *selected_ : -1;
    p.line(0, height() - 1, width() - 1, height() - 1, theme_.edge);
    for (int i = 0; i < count(); ++i) {
        const Rect r = tabRect(i).offset(-rect().left, -rect().top);
        const bool on = i == selected;
        // Unselected tabs start 3 pixels lower and end 1 higher, so the selected tab stands taller
        // than its neighbours.
        const Rect tab{r.left + 1, r.top + (on ? 0 : 3), r.right - 1, r.bottom - (on ? 0 : 1)};
        p.gradient(tab, Colours::scale(on ? theme_.background : theme_.buttonFace, 1.1),
                   on ? theme_.background : Colours::scale(theme_.buttonFace, 0.9), false);
        p.line(tab.left, tab.top, tab.right, tab.top, theme_.edge);
        p.line(tab.left, tab.top, tab.left, tab.bottom, theme_.edge);
        p.line(tab.right, tab.top, tab.right, tab.bottom, theme_.edge);
        // Redrawing the bottom edge in the background colour erases the baseline under the
        // selected tab, so it opens into the page below.
        if (on) p.line(tab.left + 1, r.bottom, tab.right - 1, r.bottom, theme_.background);
        const FontSpec font{11, on};
        // The width is measured with the same font that draws the label, because the selected
        // label is bold and therefore wider.
        const int w = p.textWidth(labels_[static_cast<std::size_t>(i)], font);
        const int colour = on ? theme_.text : Colours::mix(theme_.text, theme_.buttonFace, 0.3);
        p.text(r.left + (r.width() - w) / 2, tab.top + (tab.height() - p.lineHeight(font)) / 2,
               labels_[static_cast<std::size_t>(i)], font, colour);
    }
    // Focus appears as a dotted line on every second pixel, 3 rows above the selected tab's
    // bottom.
    if (focused() && selected >= 0) {
        const Rect r = tabRect(selected).offset(-rect().left, -rect().top);
        for (int x = r.left + 4; x < r.right - 3; x += 2) p.pixel(x, r.bottom - 3, theme_.edge);
    }
}

bool TabStrip::pointerDown(const PointerEvent& e) {
    if (e.button != MouseButton::Left) return false;
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(e.x + rect().left, e.y + rect().top)) select(i);
    return true;
}

bool TabStrip::keyDown(const KeyEvent& e) {
    if (!selected_ || (e.keyCode != KeyCode::left && e.keyCode != KeyCode::right)) return false;
    // Left adds count()-1, which is one step back modulo count: with 4 tabs, left from 0 gives
    // (0+3)%4 = 3, and right from 3 gives 0.
    select((*selected_ + (e.keyCode == KeyCode::left ? count() - 1 : 1)) % count());
    return true;
}

// ---------------------------------------------------------------- TFdialog

TFdialog::TFdialog(WindowSystem& windows, TextRasterizer& fonts, LoopPass& loop, const MillisecondClock& clock)
    : windows_(windows), fonts_(fonts), loop_(loop), clock_(clock), host_(clock), widgets_(host_, theme_) {
    // The dialog is the event handler of its own popup window, and the host paints frame_ as the
    // background that controls draw over.
    window_ = windows_.createPopupWindow(*this);
    host_.paintBackground = [this](Painter& p) {
        // frame_ is not valid before the first setUp, so nothing is blitted until then.
        if (frame_.isValid()) p.blit(frame_, 0, 0);
    };
    // These lambdas read onChange and pushed at call time, so setUp can replace the handlers
    // without rewiring widgets_.
    widgets_.onChange = [this](const void* variable) {
        if (onChange) onChange(variable);
    };
    widgets_.onPush = [this](ScButton& button) { pushed(button); };
}

TFdialog::~TFdialog() {
    widgets_.clear();
    owned_.clear();
    host_.clear();
}

void TFdialog::setUp(int width, int height, const std::string& title, int kind, Style style) {
    // Handlers and widgets belong to one showing.
    widgets_.clear();
    owned_.clear();
    host_.clear();
    tabOf_.clear();
    texts_.clear();
    lines_.clear();
    help_.clear();
    onTick = nullptr;
    onChange = nullptr;
    onButton = nullptr;
    onKey = nullptr;
    chooseValue = nullptr;
    onShown = nullptr;
    // The named buttons were removed with widgets_, so their pointers are cleared; only show sets
    // them again.
    for (auto& b : named_) b = nullptr;
    helpRect_ = Rect::none();
    addingTab_ = -1;
    tabSelected_ = nullptr;
    result_ = -1;

    widgets_.setTheme(theme_);
    kind_ = kind;
    style_ = style;
    // Zero or negative sizes become 1, and oversized values are capped at Limage::maxSize before
    // the images are created.
    width_ = std::clamp(width, 1, Limage::maxSize);
    height_ = std::clamp(height, 1, Limage::maxSize);
    title_ = title.empty() ? applicationTitle : title;
    window_->setCaption(title_);
    image_.create(width_, height_);
    frame_.create(width_, height_);
    host_.area = image_.bounds();
    // max(0, …) keeps the top-left corner on screen when the dialog is larger than the screen: a
    // screen 1280 wide and a dialog 1400 wide give x = -60, which becomes 0.
    const int x = (windows_.screenWidth() - width_) / 2;
    const int y = (windows_.screenHeight() - height_) / 2;
    window_->setBounds(std::max(0, x), std::max(0, y), width_, height_);
    // The empty frame is painted at once; each later add repaints it with the new item.
    paintFrame();
}

// Rebuilds the static layer from scratch. Each text's rect is recomputed, and texts on a hidden
// tab keep Rect::none, so link hit-testing and linkRect skip them.
void TFdialog::paintFrame() {
    Painter p(frame_, &fonts_);
    p.fill(theme_.background);
    const int band = titleBandHeight();
    if (style_ == Style::shade) {
        p.gradient({0, 0, width_ - 1, band - 1}, Colours::scale(theme_.titleBand, 1.25), theme_.titleBand, false);
        p.line(0, band - 1, width_ - 1, band - 1, theme_.edge);
        p.text(12, (band - p.lineHeight(titleFont)) / 2, title_, titleFont, theme_.titleText);
        // The close glyph at the right end.
        const double cx = width_ - 20.5, cy = band / 2.0 - 0.5;
        // Two passes one pixel apart thicken each stroke of the cross.
        for (int t = 0; t < 2; ++t) {
            p.smoothLine(cx - 4 + t, cy - 4, cx + 4 + t, cy + 4, theme_.titleText);
            p.smoothLine(cx + 4 + t, cy - 4, cx - 4 + t, cy + 4, theme_.titleText);
        }
    } else {
        p.gradient({0, 0, width_ - 1, band - 1}, Colours::scale(theme_.titleBand, 1.2), theme_.titleBand, false);
        p.text(10, (band - p.lineHeight(titleFont)) / 2, title_, titleFont, theme_.titleText);
        // A two-pixel edge at rows 24–25 closes the 24-pixel title band.
        p.fillRect({0, 24, width_ - 1, 25}, theme_.edge);
        if (kind_ != kindMessageBox) {
            // Dialogs other than message boxes get a button band in the bottom 64 rows, with an
            // 8-row fade first; show places its buttons at height - 48, inside this band.
            const int top = height_ - 64;
            p.gradient({0, top, width_ - 1, top + 7}, theme_.background, theme_.sectionBand, false);
            p.fillRect({0, top + 8, width_ - 1, height_ - 1}, theme_.sectionBand);
        }
    }
    p.line(0, height_ - 1, width_ - 1, height_ - 1, theme_.edge);
    p.frameRect({0, 0, width_ - 1, height_ - 1}, theme_.edge);

    const int selectedTab = tabSelected_ ? *tabSelected_ : -1;
    for (const LineItem& l : lines_)
        if (l.tab < 0 || l.tab == selectedTab) p.line(l.x1, l.y1, l.x2, l.y2, l.colour);
    for (TextItem& t : texts_) {
        t.rect = Rect::none();
        if (t.tab >= 0 && t.tab != selectedTab) continue;
        // The band starts 6 pixels left of the text and covers rows y+4 to y+21, 18 rows, matching
        // the 22-pixel widget rows.
        if (t.bandWidth > 0) p.fillRect({t.x - 6, t.y + 4, t.x - 6 + t.bandWidth - 1, t.y + 21}, theme_.sectionBand);
        const int w = p.text(t.x, t.y + 4, t.text, t.font, t.colour);
        const int h = p.lineHeight(t.font);
        // max(w, 1) gives an empty text a rect at least one pixel wide.
        t.rect = {t.x, t.y + 4, t.x + std::max(w, 1) - 1, t.y + 4 + h - 1};
        // The underline sits on the last row of the line height.
        if (t.link) p.line(t.x, t.y + 4 + h - 1, t.x + w - 1, t.y + 4 + h - 1, t.colour);
    }
    if (!helpRect_.isEmpty() && helpRect_ != Rect::none()) {
        // A circle of radius 7 centred in the 16 × 16 glyph rect.
        const double cx = helpRect_.left + 7.5, cy = helpRect_.top + 7.5;
        p.smoothCircle(cx, cy, 7, true, theme_.buttonFace);
        p.smoothCircle(cx, cy, 7, false, theme_.text);
        const FontSpec f{11, true};
        p.text(static_cast<int>(cx) - p.textWidth("?", f) / 2 + 1, static_cast<int>(cy) - p.lineHeight(f) / 2 + 1, "?",
               f, theme_.text);
    }
    // A new frame invalidates every control, so the next present redraws them all over it.
    host_.invalidateAll();
}

void TFdialog::addText(int x, int y, const std::string& text, int size, int colour, int bandWidth) {
    // Any negative size or colour selects the defaults, 11 pixels and the theme text colour.
    TextItem t{x,
               y,
               text,
               FontSpec{size < 0 ? 11 : size, false},
               colour < 0 ? theme_.text : colour,
               bandWidth,
               false,
               addingTab_,
               Rect::none()};
    // The prefixes are checked in order: "^~x" becomes a bold link, while "~^x" becomes a link
    // that still shows "^".
    if (!t.text.empty() && t.text[0] == '^') {
        t.font.bold = true;
        t.text.erase(0, 1);
    }
    if (!t.text.empty() && t.text[0] == '~') {
        t.link = true;
        t.text.erase(0, 1);
    } else if (startsWithAddress(t.text)) {
        t.link = true;
    }
    // An explicit colour is kept even for links.
    if (t.link && colour < 0) t.colour = theme_.link;
    texts_.push_back(std::move(t));
    paintFrame();
}

void TFdialog::addLine(int x1, int y1, int x2, int y2, int colour) {
    lines_.push_back(
        {x1, y1, x2, y2, colour < 0 ? Colours::mix(theme_.text, theme_.background, 0.45) : colour, addingTab_});
    paintFrame();
}

void TFdialog::addControl(Control& control) {
    host_.add(control);
    // The control is tagged with the current tab, and visibility is applied at once so a control
    // added to a hidden tab is not shown.
    tabOf_.emplace_back(&control, addingTab_);
    applyTabVisibility();
}

ScButton& TFdialog::addCheck(int x, int y, const std::string& caption, bool* flag) {
    ScButton& b = widgets_.addToggle(x, y, 27, 22, "", flag);
    tabOf_.emplace_back(&b, addingTab_);
    // The caption starts 5 pixels right of the 27-wide toggle; addText adds its own 4-pixel y
    // offset.
    if (!caption.empty()) addText(x + 32, y, caption);
    applyTabVisibility();
    return b;
}

ScButton& TFdialog::addOption(int x, int y, const std::string& caption, int* choice, int value) {
    ScButton& b = widgets_.addRadio(x, y, 27, 22, "", choice, value);
    tabOf_.emplace_back(&b, addingTab_);
    if (!caption.empty()) addText(x + 32, y, caption);
    applyTabVisibility();
    return b;
}

ScButton& TFdialog::addPushButton(int x, int y, int width, const std::string& caption, bool tall) {
    ScButton& b = widgets_.addButton(x, y, width, tall ? 33 : 22, caption);
    tabOf_.emplace_back(&b, addingTab_);
    applyTabVisibility();
    return b;
}

ScFader& TFdialog::addFader(int x, int y, int length, const std::string& caption, double* value) {
    std::string text = caption;
    // Only the first '%' is removed.
    const std::size_t percent = text.find('%');
    if (percent != std::string::npos) text.erase(percent, 1);
    // std::abs makes a negative length count by its magnitude: length -80 gives 10 ticks, and a
    // length of 50 with no '%' gives 4.
    const int ticks = percent != std::string::npos || std::abs(length) >= 70 ? 10 : 4;
    ScFader& f = widgets_.addFader(x, y, length, text, value, ticks);
    tabOf_.emplace_back(&f, addingTab_);
    applyTabVisibility();
    return f;
}

ValueBox& TFdialog::addValueBox(int x, int y, int labelWidth, int boxWidth, const std::string& caption,
                                const std::string& value, int slot) {
    if (!caption.empty()) addText(x, y, caption);
    // The box is 22 rows tall (y to y+21) and starts labelWidth pixels right of the caption.
    auto box = std::make_unique<ValueBox>(Rect{x + labelWidth, y, x + labelWidth + boxWidth - 1, y + 21}, theme_, slot);
    box->setValue(value);
    box->onClick = [this](ValueBox& b) {
        if (!chooseValue) return;
        const Rect r = b.rect();
        // The menu opens under the box, 5 pixels further left and 10 wider.
        chooseValue(b, Rect{r.left - 5, r.top, r.right + 5, r.bottom}.offset(window_->x(), window_->y()));
    };
    // The reference is taken before ownership moves into owned_; the ValueBox object itself stays
    // at the same address.
    ValueBox& ref = *box;
    owned_.push_back(std::move(box));
    addControl(ref);
    return ref;
}

void TFdialog::addHelpGlyph(int x, int y, std::vector<std::string> helpLines) {
    help_ = std::move(helpLines);
    helpRect_ = {x, y, x + 15, y + 15};
    paintFrame();
}

TabStrip& TFdialog::addTabs(int x, int y, int width, std::vector<std::string> labels, int* selected) {
    auto strip = std::make_unique<TabStrip>(Rect{x, y, x + width - 1, y + 23}, theme_, std::move(labels), selected);
    strip->onSwitch = [this](int from, int to) { switchTab(from, to); };
    // Only one tab binding is kept; a later addTabs replaces it.
    tabSelected_ = selected;
    TabStrip& ref = *strip;
    owned_.push_back(std::move(strip));
    // The strip is registered with tab -1 so it stays visible on every tab, and the caller's
    // addingTab_ is restored afterwards.
    const int tab = addingTab_;
    addingTab_ = -1;
    addControl(ref);
    addingTab_ = tab;
    return ref;
}

// select has already written the new index through the shared pointer, so only visibility and the
// frame need redoing.
void TFdialog::switchTab(int, int) {
    applyTabVisibility();
    paintFrame();
}

void TFdialog::applyTabVisibility() {
    const int selected = tabSelected_ ? *tabSelected_ : -1;
    // Controls tagged -1 show on every tab; all of them are hidden when no tab binding exists and
    // the tag is 0 or more.
    for (auto& [control, tab] : tabOf_) control->setVisible(tab < 0 || tab == selected);
}

Rect TFdialog::buttonRect(int index) const {
    // Only indices 0–2 exist, and they are filled only while show has added the buttons.
    if (index < 0 || index > 2 || !named_[index]) return Rect::none();
    return named_[index]->rect();
}

Rect TFdialog::linkRect() const {
    // Returns the first link drawn; links on hidden tabs have Rect::none.
    for (const TextItem& t : texts_)
        if (t.link && t.rect != Rect::none()) return t.rect;
    return Rect::none();
}

int TFdialog::show(const std::string& button1, const std::string& button2, const std::string& button3) {
    // A nested call returns -1 immediately and leaves the running showing untouched.
    if (open_) return -1;  // one showing at a time
    const std::string* captions[3] = {&button1, &button2, &button3};
    // Buttons are right-aligned: each missing caption pushes the start one step right. With width
    // 600, two captions and no 9-pixel shift, x starts at 600 - 343 + 112 = 369, so the buttons
    // sit at 369 and 481, and the second ends at 584.
    int x = width_ - 343 - (kind_ < kindAbout ? 9 : 0);
    for (const std::string* c : captions)
        if (c->empty()) x += buttonStep;
    for (int i = 0; i < 3; ++i) {
        if (captions[i]->empty()) continue;
        // Named buttons are not added to tabOf_, so they show on every tab; id carries their
        // index.
        named_[i] = &widgets_.addButton(x, height_ - 48, buttonWidth, 22, *captions[i]);
        named_[i]->id = i;
        x += buttonStep;
    }
    open_ = true;
    result_ = -1;
    // The whole image is painted and copied before the loop starts, so the first frame appears
    // without waiting for a loop pass.
    paintAll();
    window_->show();
    Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
    // A timer requested through setTimer before showing starts here.
    if (timerOn_) window_->startTimer(dialogTimer, timerMs, false);
    if (onShown) onShown();
    // Presenting in the check runs it once per loop pass.
    const bool ended = loop_.runModal([this] {
        presentDirty();
        windows_.keepFocus(*window_);
        return !window_->visible();
    });
    // If the modal loop ended for another reason, the result is forced to -1.
    if (!ended) result_ = -1;
    window_->stopTimer(dialogTimer);
    window_->hide();
    timerOn_ = false;
    drag_.stop();
    open_ = false;
    kind_ = kindNone;
    return result_;
}

int TFdialog::messageBox(const std::vector<std::string>& lines, const std::string& title, bool withCancel, bool yesNo) {
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, fonts_.textWidth(l, FontSpec{11, false}));
    // Adds 16-pixel margins on each side, with at least 500 and at most the screen width: a widest
    // line of 600 gives 632.
    const int w = std::min(std::max(widest + 32, 500), windows_.screenWidth());
    // 16 pixels per line plus 124 for the title band, margins and button row: 3 lines give 172.
    const int h = 16 * static_cast<int>(lines.size()) + 124;
    setUp(w, h, title, kindMessageBox, Style::shade);
    // Lines start at y 46 in steps of 16; addText's 4-pixel offset puts the first line's text at
    // 50.
    for (std::size_t i = 0; i < lines.size(); ++i) addText(16, 50 + 16 * static_cast<int>(i) - 4, lines[i]);
    if (yesNo) return show("Yes", "No", withCancel ? "Cancel" : "");
    return show("OK", withCancel ? "Cancel" : "");
}

TFshadeDialog& TFdialog::helpWindow() {
    // The help window is created on first use and reused afterwards.
    if (!helpWindow_) helpWindow_ = std::make_unique<TFshadeDialog>(windows_, fonts_, loop_, clock_);
    return *helpWindow_;
}

void TFdialog::helpMessage(const std::vector<std::string>& lines) {
    TFshadeDialog& help = helpWindow();
    help.applicationTitle = applicationTitle;
    // The help window uses the shade theme derived from this dialog's current theme.
    help.setTheme(Theme::shadeFor(theme_));
    help.helpMessage(lines);
}

void TFdialog::close(int result) {
    // Once the window is hidden, later calls are ignored, so the first result stays; hiding the
    // window is what ends show's modal loop.
    if (!window_->visible()) return;
    result_ = result;
    window_->hide();
}

bool TFdialog::visible() const { return window_->visible(); }

void TFdialog::setTimer(bool on) {
    timerOn_ = on;
    // While not shown, only the flag is stored, and show starts the timer.
    if (!open_) return;
    if (on) window_->startTimer(dialogTimer, timerMs, false);
    else window_->stopTimer(dialogTimer);
}

void TFdialog::presentDirty() {
    if (!image_.isValid()) return;
    // A null window makes present paint into the image without copying it anywhere while hidden.
    host_.present(image_, &fonts_, window_->visible() ? window_.get() : nullptr);
}

void TFdialog::paintAll() {
    host_.invalidateAll();
    host_.present(image_, &fonts_, nullptr);
}

void TFdialog::pushed(ScButton& button) {
    // The three named buttons close the dialog with their index; every other push button goes to
    // onButton.
    for (int i = 0; i < 3; ++i)
        if (named_[i] == &button) {
            close(i);
            return;
        }
    if (onButton) onButton(button);
}

void TFdialog::onPaint() {
    if (image_.isValid()) Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
}

void TFdialog::onKeyDown(int keyCode, const InputState& state) {
    // The focused control goes first, then onKey, then the default Enter and Escape handling;
    // Enter is left alone in the multi-line editor kind.
    if (host_.keyDown(keyCode, state)) return;
    if (onKey && onKey(keyCode, state)) return;
    if (keyCode == KeyCode::enter && kind_ != kindMultiLineEditor) {
        close(0);
    } else if (keyCode == KeyCode::escape) {
        close(-1);
    }
}

void TFdialog::onKeyUp(int keyCode, const InputState& state) { host_.keyUp(keyCode, state); }

void TFdialog::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    const int band = style_ == Style::shade ? 33 : 23;
    // In the shade style, a left click in the band's rightmost 30 pixels (around the close glyph)
    // closes with -1.
    if (style_ == Style::shade && button == MouseButton::Left && y < band && x >= width_ - 30) {
        close(-1);
        return;
    }
    // No drag starts while a control holds the pointer or in the about kind.
    if (button == MouseButton::Left && y <= band && kind_ != kindAbout && !host_.captured()) {
        drag_.start(windows_, *window_);
        return;
    }
    widgets_.resetLastChanged();
    if (host_.pointerDown(x, y, button, state)) return;
    if (button != MouseButton::Left) return;
    // The help glyph and links are checked only after the host declines the click.
    if (helpRect_.contains(x, y)) {
        if (showHelp) showHelp(help_);
        else helpMessage(help_);
        return;
    }
    for (const TextItem& t : texts_)
        if (t.link && t.rect.contains(x, y) && openLink) {
            openLink(t.text);
            return;
        }
}

void TFdialog::onMouseMove(int x, int y, const InputState& state) {
    // While a drag is active, moves go to the window drag and never reach the controls.
    if (drag_.follow(windows_, *window_, width_, height_, state.leftButton)) return;
    host_.pointerMove(x, y, state);
    CursorShape shape = host_.cursor();
    // Only the first visible link gets the hand cursor, since linkRect returns that one.
    if (linkRect().contains(x, y)) shape = CursorShape::Hand;
    window_->setCursor(shape);
}

void TFdialog::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    // A left release that ends a drag is not forwarded to the controls.
    if (button == MouseButton::Left && drag_.stop()) return;
    host_.pointerUp(x, y, button, state);
}

void TFdialog::onMouseWheel(int x, int y, int steps, const InputState& state) { host_.wheel(x, y, steps, state); }

void TFdialog::onTextInput(const std::string& utf8) { host_.textInput(utf8); }

void TFdialog::onTextEditing(const std::string& composition, int cursor) { host_.textEditing(composition, cursor); }

void TFdialog::onTimer(int timerId) {
    // Other timer ids are ignored.
    if (timerId == dialogTimer && onTick) onTick();
}

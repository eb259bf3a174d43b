/*
 * Lays out, paints and runs a pop-up menu, waiting in its own loop until the window hides. A show
 * call first runs prepare, which parses the texts, measures them, works out the columns and each
 * item's rectangle, and creates the off-screen image. It then places the window, paints, presents,
 * and keeps passing the host's loop pass (or raw events) until the window is hidden. Mouse
 * handlers write the chosen index into result_, while keys, quitting or losing activation close
 * the menu with −1. hovered_ is shared by the mouse, timer and paint code, and open_ blocks a
 * second show while one is waiting.
 */
#include "ui/toolkit/TFmenu.h"

#include <algorithm>

namespace {

// Captions and marks use black, and disabled ones mix it toward the menu colour in paint.
constexpr int textColour = Colours::make(0, 0, 0);
constexpr int white = Colours::make(255, 255, 255);
// Every caption and shortcut is measured and drawn at this height; headings differ only by the
// bold flag in FontSpec.
constexpr int menuFontHeight = 11;

}  // namespace

TFmenu::TFmenu(WindowSystem& windows, TextRasterizer& fonts, MenuHost host)
    : windows_(windows), fonts_(fonts), host_(std::move(host)), window_(windows.createPopupWindow(*this)) {}

TFmenu::~TFmenu() = default;

int TFmenu::showMenu(const Llist<std::string>& items, int checkedIndex, int x, int y, int colour, int columnWidth) {
    // A plain menu is one column: rowsPerColumn is the item count (at least 1, so an empty list
    // still gives one column), and rowsPerBand 0 selects ordinary rows and the frame.
    return show(items, checkedIndex, x, y, std::max(1, items.count()), 0, colour, columnWidth);
}

int TFmenu::showGrid(const Llist<std::string>& items, int checkedIndex, int x, int y, int rowsPerColumn,
                     int rowsPerBand, int colour, int columnWidth) {
    // Both are clamped to 1, so a grid always has rowsPerBand > 0, which is what prepare and paint
    // test to choose grid mode.
    return show(items, checkedIndex, x, y, std::max(1, rowsPerColumn), std::max(1, rowsPerBand), colour, columnWidth);
}

bool TFmenu::visible() const { return window_ && window_->visible(); }

void TFmenu::prepare(const Llist<std::string>& items, int checkedIndex, int rowsPerColumn, int rowsPerBand, int colour,
                     int columnWidth) {
    items_.clear();
    for (const std::string& text : items) items_.push_back(MenuItem::parse(text));
    // An empty list gets one blank item so that count is at least 1, which the column arithmetic
    // and the window size depend on.
    if (items_.empty()) items_.push_back(MenuItem::parse(" "));
    checkedIndex_ = checkedIndex;
    requestedWidth_ = columnWidth;
    rowsPerColumn_ = std::max(1, rowsPerColumn);
    rowsPerBand_ = rowsPerBand;
    // A negative colour means defaultColour; the resolved value is stored, so updateItems passes
    // the same colour back in.
    colour_ = colour < 0 ? defaultColour : colour;
    hovered_ = -1;
    result_ = -1;
    closedByKey_ = false;

    const int count = static_cast<int>(items_.size());
    // Ceiling division: 7 items with 3 rows per column gives 6 / 3 + 1 = 3 columns.
    columns_ = (count - 1) / rowsPerColumn_ + 1;
    // The window is only as tall as the longest column, so 2 items with rowsPerColumn 10 give 2
    // rows.
    const int rows = std::min(count, rowsPerColumn_);

    // Captions are measured without their markers; an indent needs its room too.
    int captionWidth = 0;
    shortcutWidth_ = 0;
    for (const MenuItem& item : items_) {
        const FontSpec font{menuFontHeight, item.heading};
        // Each indent level adds 16 pixels, matching the 16-pixel step paint adds after its
        // 18-pixel caption margin.
        captionWidth = std::max(captionWidth, fonts_.textWidth(item.caption, font) + item.indent * 16);
        if (!item.shortcut.empty())
            shortcutWidth_ = std::max(shortcutWidth_, fonts_.textWidth(item.shortcut, {menuFontHeight, false}));
    }
    // A requested width is used as given, even when the measured text is wider.
    if (columnWidth > 0) {
        columnWidth_ = columnWidth;
    } else {
        // Worked example: caption 80 and shortcut 30 in one column give 80 + 30 + 64 = 174, above
        // the 112 default; several columns add only 24 because radio marks are not drawn there.
        columnWidth_ = std::max(defaultColumnWidth, captionWidth + shortcutWidth_ + (columns_ == 1 ? 64 : 24));
    }
    const int rowHeightPx = rowsPerBand_ > 0 ? gridRowHeight : rowHeight;
    // The +1 leaves room for the frame's right and bottom line; both sizes are capped at
    // Limage::maxSize.
    windowWidth_ = std::min(Limage::maxSize, columnWidth_ * columns_ + 1);
    windowHeight_ = std::min(Limage::maxSize, rowHeightPx * rows + 1);

    rects_.clear();
    // Items fill columns top to bottom: with rowsPerColumn 3, item 4 lands in column 1, row 1.
    // Each rectangle's right and bottom equal the next cell's left and top.
    for (int i = 0; i < count; ++i) {
        const int column = i / rowsPerColumn_;
        const int row = i % rowsPerColumn_;
        const int left = column * columnWidth_;
        const int top = row * rowHeightPx;
        rects_.push_back({left, top, left + columnWidth_, top + rowHeightPx});
    }
    image_.create(windowWidth_, windowHeight_);
}

void TFmenu::keepOnScreen(int& x, int& y, int w, int h, int screenWidth, int screenHeight, int monitors) {
    // With several monitors the screen's edges are not known well enough to
    // move the menu; it stays where the caller put it.
    if (monitors != 1) return;
    // Right and bottom are pulled in first, then left and top, so a menu larger than the screen
    // keeps its top-left corner at 5. Example: screen 1024 wide, x 1000, w 174 gives x = 845.
    if (x + w > screenWidth - 5) x = screenWidth - 5 - w;
    if (x < 5) x = 5;
    if (y + h > screenHeight - 5) y = screenHeight - 5 - h;
    if (y < 5) y = 5;
}

int TFmenu::show(const Llist<std::string>& items, int checkedIndex, int x, int y, int rowsPerColumn, int rowsPerBand,
                 int colour, int columnWidth) {
    // Returns −1 when a show is already waiting, when the window is still visible, or when no
    // popup window was created.
    if (open_ || visible() || !window_) return -1;
    open_ = true;
    prepare(items, checkedIndex, rowsPerColumn, rowsPerBand, colour, columnWidth);
    if (x == atPointer || y == atPointer) {
        int px = 0, py = 0;
        windows_.pointerPosition(px, py);
        // The corner goes 10 pixels up and left of the pointer, so the pointer starts inside the
        // first item.
        if (x == atPointer) x = px - 10;
        if (y == atPointer) y = py - 10;
    }
    keepOnScreen(x, y, windowWidth_, windowHeight_, windows_.screenWidth(), windows_.screenHeight(),
                 windows_.monitorCount());
    window_->setBounds(x, y, windowWidth_, windowHeight_);
    // Painting before show means the first exposure already has content; present runs after show
    // because it copies only to a visible window.
    paint();
    window_->show();
    present();
    // The timer lets onTimer drop the hover when the pointer leaves without a move event reaching
    // the menu.
    window_->startTimer(hoverCheckTimer, 50, false);

    // Events are dispatched inside the pass, so a click handler sets result_ and hides the window
    // during it.
    while (window_->visible()) {
        if (host_.loop) {
            host_.loop->pass();
        } else {
            windows_.processEvents();
            windows_.sleepMs(LoopPass::stoppedSleepMs);
        }
        // This is checked again right after the pass, so a choice made during it is not
        // overwritten by the −1 below.
        if (!window_->visible()) break;
        const bool quitting = host_.loop && host_.loop->quitting();
        // Quitting, the program losing activation, or the popup losing activity (such as a click
        // elsewhere) ends the menu without a choice.
        if (quitting || !windows_.applicationActive() || !window_->active()) {
            result_ = -1;
            close();
        }
    }
    window_->stopTimer(hoverCheckTimer);
    // open_ is cleared only after the loop, so any show started from within the loop pass is
    // refused.
    open_ = false;
    return result_;
}

void TFmenu::close() {
    if (window_) window_->hide();
}

void TFmenu::cancel() {
    if (!visible()) return;
    result_ = -1;
    close();
}

Rect TFmenu::screenRect() const {
    if (!window_) return Rect::none();
    // Right and bottom are inclusive here, unlike the item rectangles.
    return {window_->x(), window_->y(), window_->x() + windowWidth_ - 1, window_->y() + windowHeight_ - 1};
}

void TFmenu::refresh() {
    if (!visible()) return;
    paint();
    present();
}

void TFmenu::updateItems(const Llist<std::string>& items, int checkedIndex) {
    if (!visible() || items.count() != static_cast<int>(items_.size())) return;
    // Items are compared after parsing, so new texts that parse the same, with the same checked
    // index, cause no relayout or repaint.
    bool same = checkedIndex == checkedIndex_;
    for (int i = 0; same && i < items.count(); ++i)
        same = MenuItem::parse(items.get(i)) == items_[static_cast<std::size_t>(i)];
    if (same) return;
    // prepare resets hovered_ to −1, so the hover is saved and restored around it.
    const int hovered = hovered_;
    const int oldWidth = windowWidth_, oldHeight = windowHeight_;
    prepare(items, checkedIndex, rowsPerColumn_, rowsPerBand_, colour_, requestedWidth_);
    hovered_ = hovered;
    // The window is moved and resized only when the new texts change its size.
    if (windowWidth_ != oldWidth || windowHeight_ != oldHeight) {
        int x = window_->x(), y = window_->y();
        keepOnScreen(x, y, windowWidth_, windowHeight_, windows_.screenWidth(), windows_.screenHeight(),
                     windows_.monitorCount());
        window_->setBounds(x, y, windowWidth_, windowHeight_);
    }
    paint();
    present();
}

void TFmenu::present() {
    if (window_ && window_->visible()) Limage::copyToWindow(image_, *window_, image_.bounds(), 0, 0);
}

void TFmenu::drawCheck(int x, int y, int colour) {
    // A tick in a 9 × 7 box whose top-left is (x, y), two pixels thick.
    for (int t = 0; t < 2; ++t) {
        // A short stroke runs down-right from (x, y+3) to (x+2, y+5), then a long stroke runs
        // up-right to (x+8, y−1). The second pass repeats both one row lower for thickness.
        image_.drawLine(x, y + 3 + t, x + 2, y + 5 + t, colour);
        image_.drawLine(x + 2, y + 5 + t, x + 8, y - 1 + t, colour);
    }
}

void TFmenu::paint() {
    // Every call repaints the whole image. Per item, the layers go band shade, heading fill, hover
    // fill, separators, marks, then text, so the hover covers bands and headings.
    if (!image_.isValid()) return;
    const bool grid = rowsPerBand_ > 0;
    const int rowHeightPx = grid ? gridRowHeight : rowHeight;
    const int frameColour = Colours::scale(colour_, 0.45);
    const int separatorColour = Colours::scale(colour_, 0.6);
    const int hoverColour = Colours::mix(colour_, white, 0.45);
    const int headingColour = Colours::scale(colour_, 0.7);
    const int bandColour = Colours::scale(colour_, 0.9);
    const int dimColour = Colours::mix(textColour, colour_, 0.6);
    const int lineHeight = fonts_.lineHeight({menuFontHeight, false});

    image_.resetClip();
    image_.fill(colour_);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const MenuItem& item = items_[static_cast<std::size_t>(i)];
        const Rect r = rects_[static_cast<std::size_t>(i)];
        const int row = i % rowsPerColumn_;
        const int column = i / rowsPerColumn_;
        const Rect band{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // Shading alternates by band index plus column. With rowsPerBand 4, row 5 in column 0 is
        // band 1 and shaded, while the same row in column 1 is not, giving a checkerboard of
        // bands.
        if (grid && (row / rowsPerBand_ + column) % 2 == 1) image_.fillRect(band, bandColour);
        if (item.heading) image_.fillRect(band, headingColour);
        if (i == hovered_) image_.fillRect(band, hoverColour);
        // Separators run along the item's top edge, dividing it from the item above.
        if (item.separator) image_.drawLine(r.left + 4, r.top, r.right - 4, r.top, separatorColour);
        if (item.dottedSeparator) image_.drawDottedHLine(r.left + 4, r.right - 4, r.top, separatorColour);

        const int centreY = r.top + rowHeightPx / 2;
        const int markColour = item.disabled ? dimColour : textColour;
        if (item.check) drawCheck(r.left + 3, centreY - 3, markColour);
        // Radio dots, including the one for checkedIndex_, appear only in single-column menus.
        if ((item.radio || i == checkedIndex_) && columns_ == 1)
            image_.fillEllipse(r.left + 5, centreY - 3, r.left + 12, centreY + 4, markColour);

        const FontSpec font{menuFontHeight, item.heading};
        // Centres the font's line in the row, then moves it down one pixel.
        const int textY = r.top + (rowHeightPx - lineHeight) / 2 + 1;
        if (item.heading) {
            const int w = fonts_.textWidth(item.caption, font);
            // Headings are centred across the column in white.
            image_.drawText(fonts_, r.left + (columnWidth_ - w) / 2, textY, item.caption, font, white);
        } else {
            image_.drawText(fonts_, r.left + 18 + item.indent * 16, textY, item.caption, font,
                            item.disabled ? dimColour : textColour);
        }
        if (!item.shortcut.empty()) {
            const bool dim = item.shortcutDisabled || item.disabled;
            // All shortcuts start at the same x, so they form a column ending 16 pixels inside the
            // column's right edge.
            image_.drawText(fonts_, r.left + columnWidth_ - shortcutWidth_ - 16, textY, item.shortcut,
                            {menuFontHeight, false}, dim ? dimColour : textColour);
        }
    }
    // Grids get no outer frame.
    if (!grid) image_.frameRect(image_.bounds(), frameColour);
}

void TFmenu::onPaint() { present(); }

void TFmenu::onKeyDown(int, const InputState&) {
    // Any key press cancels; closedByKey_ lets the caller tell this close apart from a click
    // outside.
    result_ = -1;
    closedByKey_ = true;
    close();
}

void TFmenu::onKeyUp(int keyCode, const InputState& state) {
    // Key releases go on to the host, so the main window still sees them while the menu waits.
    if (host_.keyUp) host_.keyUp(keyCode, state);
}

void TFmenu::onMouseMove(int x, int y, const InputState&) {
    int hovered = -1;
    for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
        if (rects_[static_cast<std::size_t>(i)].contains(x, y)) hovered = i;
    if (hovered != hovered_) {
        hovered_ = hovered;
        // Repaints only when the hovered item changes.
        refresh();
    }
}

void TFmenu::onMouseDown(int x, int y, MouseButton, const InputState& state) {
    // The press position decides, so a click made before any pointer motion
    // reached the menu still picks the item under the pointer.
    onMouseMove(x, y, state);
    // A press outside every item leaves hovered_ at −1, so the menu closes without a choice.
    result_ = hovered_;
    close();
}

void TFmenu::onTimer(int timerId) {
    // The check matters only while an item is highlighted and the program is active.
    if (timerId != hoverCheckTimer || !visible() || hovered_ < 0 || !windows_.applicationActive()) return;
    int px = 0, py = 0;
    windows_.pointerPosition(px, py);
    // screenRect and pointerPosition are both in screen coordinates, so a pointer outside the menu
    // clears the stale highlight.
    if (!screenRect().contains(px, py)) {
        hovered_ = -1;
        refresh();
    }
}

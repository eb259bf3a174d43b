#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Llist.h"
#include "common/LoopPass.h"
#include "ui/toolkit/Colours.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/MenuItem.h"
#include "ui/toolkit/WindowSystem.h"

/// What an open menu needs from the rest of the program while it waits, so
/// that playback and the main display go on.
struct MenuHost {
    /// The program's loop pass, run while the menu waits; without one the
    /// menu only delivers events and sleeps.
    LoopPass* loop = nullptr;
    std::function<void(int, const InputState&)> keyUp;  ///< key-ups go on to the main window
};

/// The pop-up menu window. A caller hands it item texts and a position and
/// waits; it returns the index of the clicked item or −1.
class TFmenu : public WindowEventHandler {
public:
    static constexpr int defaultColour = Colours::make(146, 146, 146);
    static constexpr int defaultColumnWidth = 112;
    /// As x or y: the pointer's coordinate minus 10.
    static constexpr int atPointer = -1000;
    static constexpr int rowHeight = 20;
    static constexpr int gridRowHeight = 16;
    static constexpr int hoverCheckTimer = 1;

    TFmenu(WindowSystem& windows, TextRasterizer& fonts, MenuHost host);
    ~TFmenu() override;

    /// Shows the menu and waits for a choice. `colour` and `columnWidth` of −1
    /// mean the defaults. Returns −1 at once when a menu is already open.
    int showMenu(const Llist<std::string>& items, int checkedIndex = -1, int x = atPointer, int y = atPointer,
                 int colour = -1, int columnWidth = -1);
    /// The grid variant: `rowsPerColumn` items per column, 16-pixel rows, and
    /// shaded bands of `rowsPerBand` rows.
    int showGrid(const Llist<std::string>& items, int checkedIndex, int x, int y, int rowsPerColumn, int rowsPerBand,
                 int colour = -1, int columnWidth = -1);

    bool visible() const;
    /// Closes an open menu without a choice, as a click elsewhere does; the
    /// waiting show call then returns −1.
    void cancel();
    /// The menu's screen rectangle while it is shown.
    Rect screenRect() const;
    /// Called from the main loop's tick while the menu is open.
    void refresh();
    /// Replaces the texts of the open menu (its state changed while it was
    /// open, say playback ended); the hovered item stays hovered. Ignored
    /// unless a menu of the same number of items is shown.
    void updateItems(const Llist<std::string>& items, int checkedIndex);

    /// Sets up items, sizes and the image without showing anything; used by
    /// the show functions and by tests that look at the drawing.
    void prepare(const Llist<std::string>& items, int checkedIndex, int rowsPerColumn, int rowsPerBand, int colour,
                 int columnWidth);
    void paint();

    /// Keeps a window of w × h at least 5 pixels inside a single screen.
    static void keepOnScreen(int& x, int& y, int w, int h, int screenWidth, int screenHeight, int monitors);

    const Limage& image() const { return image_; }
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int columnWidth() const { return columnWidth_; }
    int columns() const { return columns_; }
    int itemCount() const { return static_cast<int>(items_.size()); }
    const MenuItem& item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    Rect itemRect(int index) const { return rects_[static_cast<std::size_t>(index)]; }
    int hoveredIndex() const { return hovered_; }
    int result() const { return result_; }
    bool closedByKey() const { return closedByKey_; }

    void onPaint() override;
    void onKeyDown(int keyCode, const InputState& state) override;
    void onKeyUp(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseMove(int x, int y, const InputState& state) override;
    void onTimer(int timerId) override;

private:
    int show(const Llist<std::string>& items, int checkedIndex, int x, int y, int rowsPerColumn, int rowsPerBand,
             int colour, int columnWidth);
    void close();
    void present();
    void drawCheck(int x, int y, int colour);

    WindowSystem& windows_;
    TextRasterizer& fonts_;
    MenuHost host_;
    std::unique_ptr<PlatformWindow> window_;
    Limage image_;

    std::vector<MenuItem> items_;
    std::vector<Rect> rects_;
    int checkedIndex_ = -1;
    int rowsPerColumn_ = 1;
    int rowsPerBand_ = 0;  // 0 for ordinary menus; grids shade bands of rows
    int columns_ = 1;
    int columnWidth_ = defaultColumnWidth;
    int requestedWidth_ = -1;
    int shortcutWidth_ = 0;
    int colour_ = defaultColour;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int hovered_ = -1;
    int result_ = -1;
    bool closedByKey_ = false;
    bool open_ = false;
};

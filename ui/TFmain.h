#pragma once

#include <functional>
#include <memory>

#include "common/MillisecondClock.h"
#include "common/Stopwatch.h"
#include "ui/MainDisplay.h"
#include "ui/ShellApp.h"
#include "ui/StartupNotice.h"
#include "ui/toolkit/ImageTables.h"
#include "ui/toolkit/Limage.h"
#include "ui/toolkit/TFmenu.h"
#include "ui/toolkit/WindowDrag.h"
#include "ui/toolkit/WindowSystem.h"

/// The main window: it owns the back buffer the display is composed in,
/// turns window events into the codes the display expects, and runs the
/// program's own main loop from its start-up timer. It is the window side of
/// the loop pass (input, redraw, sleep) while it exists.
class TFmain : public WindowEventHandler, public LoopWindows {
public:
    static constexpr int startupTimer = 1;
    static constexpr int narrowWidth = 987;
    static constexpr int wideWidth = 1243;
    static constexpr int clientHeight = 614;
    static constexpr int silver = Colours::make(192, 192, 192);

    /// Creates the main window and the menu window; nothing is shown yet.
    TFmain(WindowSystem& windows, TextRasterizer& fonts, const ImageTables& tables, ShellApp& app,
           const MillisecondClock& clock);
    ~TFmain() override;

    /// The create step: back buffer, first drawing, window centred and
    /// shown, and the 100 ms start-up timer armed.
    void create();
    /// Runs the start-up routine once; a second call returns at once.
    void startUp();
    /// The main loop; returns when the quit flag is set. Entered once.
    void mainLoop();

    // The window side of the loop pass.
    void deliverInput() override;
    /// Follows the transport's state, keeps an open menu current, runs the
    /// start-up notice and serves a minimize request.
    void redrawDirty() override;
    void sleepMs(int ms) override { windows_.sleepMs(ms); }
    void sleepUntil(std::uint32_t reading, int ms) override { windows_.sleepUntil(reading, ms); }
    bool loopQuitting() const override { return quit_; }

    void requestQuit() { quit_ = true; }
    void requestMinimize() { minimizeRequest_ = true; }
    bool quitRequested() const { return quit_; }
    bool started() const { return started_; }
    bool looping() const { return looping_; }

    /// Redraws the whole display into the back buffer and shows it.
    void redrawAll();

    /// Called once the first complete frame is on the screen (for timing).
    std::function<void()> onFirstFrame;

    int clientWidth() const { return clientWidth_; }
    const Limage& backBuffer() const { return backBuffer_; }
    PlatformWindow& window() { return *window_; }
    TFmenu& menu() { return *menu_; }
    StartupNotice& notice() { return notice_; }

    // Codes the display's handlers expect.
    /// 1 left, 2 right, 0 middle.
    static int buttonCode(MouseButton button);
    /// For a press: 3 with Alt, else 2 with Shift, else 1 with Ctrl, else 0.
    static int pressModifier(const InputState& state);
    /// For moves and releases: 2 with Shift, else 1 with Ctrl, else 0.
    static int moveModifier(const InputState& state);

    void onPaint() override;
    void onCloseQuery() override;
    void onKeyDown(int keyCode, const InputState& state) override;
    void onKeyUp(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseMove(int x, int y, const InputState& state) override;
    void onMouseUp(int x, int y, MouseButton button, const InputState& state) override;
    void onTimer(int timerId) override;

    /// The display: layout, hover, gestures and the painting of its regions.
    MainDisplay& display() { return *display_; }
    /// The menu titles of the title strip, for hit tests.
    Rect menuTitleRect(int index) const;
    /// The menu title under a client point, or −1.
    int menuTitleAt(int x, int y) const;
    /// Index of the menu bar menu being shown, or −1.
    int openMenuIndex() const { return openMenu_; }
    /// Hit boxes of the minimize and close glyphs at the right of the title strip.
    Rect minimizeGlyphRect() const;
    Rect closeGlyphRect() const;
    /// The part of the title strip that moves the window when dragged.
    bool inDragArea(int x, int y) const;
    bool windowDragging() const { return drag_.active(); }

private:
    void drawDisplay();
    /// Follows the "Wide" option: the window and its back buffer take the
    /// model's width and the regions are laid out anew.
    void applyDisplayWidth();
    void present(const Rect& rect);
    void frameShown();
    void openMenu(int index);
    MenuList menuBarList(int index) const;
    void runMenuEntry(const MenuEntry& entry);
    void restartPlay(MenuCommand command);
    /// While a menu bar menu is open, a pointer on another title switches to it.
    void followPointerOverTitles(int x, int y);
    /// Redraws the title strip and puts it on the screen.
    void showTitleStrip();
    /// Repaints regions of the display (MainDisplay::Region bits) and shows them.
    void showRegions(unsigned regions);
    /// While playing: the cursor, the time and the visualizer follow the song.
    void followPlayback();

    WindowSystem& windows_;
    TextRasterizer& fonts_;
    const ImageTables& tables_;
    ShellApp& app_;
    const MillisecondClock& clock_;
    std::unique_ptr<PlatformWindow> window_;
    std::unique_ptr<TFmenu> menu_;
    std::unique_ptr<MainDisplay> display_;
    // What the playing display showed last, so that a pass repaints only on a change.
    int shownCursorX_ = -1;
    int shownChord_ = -2;
    int shownSecond_ = -1;
    static constexpr std::uint32_t followIntervalMs = 33;
    std::uint32_t followedAtMs_ = 0;
    bool followed_ = false;
    Limage backBuffer_;
    StartupNotice notice_;
    int clientWidth_ = narrowWidth;
    bool started_ = false;
    bool looping_ = false;
    bool quit_ = false;
    bool minimizeRequest_ = false;
    bool firstFrameShown_ = false;
    bool wasRunning_ = false;
    // A press that closed a menu by landing on the main window; it is handed
    // to the display once the menu has returned.
    bool pendingPress_ = false;
    int pendingX_ = 0, pendingY_ = 0;
    MouseButton pendingButton_ = MouseButton::Left;
    InputState pendingState_;
    int openMenu_ = -1;
    MenuList shownList_;  // what the open menu bar menu shows, kept current by the tick
    int switchTo_ = -1;
    WindowDrag drag_;
};

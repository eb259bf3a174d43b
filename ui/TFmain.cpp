#include "ui/TFmain.h"

#include "ui/KeyCodes.h"

namespace {

const char* const menuTitles[] = {"File", "Edit", "Play", "Options", "Help"};
constexpr int menuTitleCount = 5;
constexpr int menuBarTop = 6;
constexpr int menuBarHeight = 20;
constexpr FontSpec menuBarFont{12, false};

}  // namespace

TFmain::TFmain(WindowSystem& windows, TextRasterizer& fonts, const ImageTables& tables, ShellApp& app,
               const MillisecondClock& clock)
    : windows_(windows), fonts_(fonts), tables_(tables), app_(app), clock_(clock), notice_(clock) {
    clientWidth_ = app_.wideModel() ? wideWidth : narrowWidth;
    window_ = windows_.createMainWindow(clientWidth_, clientHeight, "Grooveloom", *this);
    MenuHost host;
    host.keepAlive = [this] { tick(); };
    host.refreshDisplay = [] {};
    host.transportRunning = [this] { return app_.transportRunning(); };
    host.quitting = [this] { return quit_; };
    host.keyUp = [this](int key, const InputState& state) { onKeyUp(key, state); };
    menu_ = std::make_unique<TFmenu>(windows_, fonts_, std::move(host));
}

TFmain::~TFmain() = default;

int TFmain::buttonCode(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return 1;
        case MouseButton::Right: return 2;
        case MouseButton::Middle: return 0;
    }
    return 0;
}

int TFmain::pressModifier(const InputState& s) { return s.alt ? 3 : s.shift ? 2 : s.ctrl ? 1 : 0; }

int TFmain::moveModifier(const InputState& s) { return s.shift ? 2 : s.ctrl ? 1 : 0; }

void TFmain::create() {
    backBuffer_.create(clientWidth_, clientHeight, true);
    drawDisplay();
    app_.playbackStep();
    // The window opens centred on the screen at its fixed client size.
    const int x = (windows_.screenWidth() - clientWidth_) / 2;
    const int y = (windows_.screenHeight() - clientHeight) / 2;
    window_->setBounds(x < 0 ? 0 : x, y < 0 ? 0 : y, clientWidth_, clientHeight);
    window_->show();
    present(backBuffer_.bounds());
    window_->startTimer(startupTimer, 100, true);
}

void TFmain::startUp() {
    if (started_) return;
    started_ = true;
    app_.startUp();
    redrawAll();
}

void TFmain::tick() {
    app_.tick();
    const bool running = app_.transportRunning();
    if (running != wasRunning_) {
        wasRunning_ = running;
        redrawAll();
    }
    if (menu_->visible()) menu_->refresh();
}

void TFmain::mainLoop() {
    if (looping_) return;
    looping_ = true;
    while (!quit_) {
        tick();
        windows_.processEvents();
        if (quit_) break;
        app_.playbackStep();
        const bool noticeWasUp = !notice_.dismissed();
        if (notice_.update(app_.noticeSettings(), app_.transportRunning(), backBuffer_, fonts_,
                           Rect{8, 36, clientWidth_ - 9, clientHeight - 9}, app_.displayTextColour())) {
            redrawAll();
        } else if (noticeWasUp && !notice_.dismissed() && !StartupNotice::text(app_.noticeSettings()).empty()) {
            present(StartupNotice::band(Rect{8, 36, clientWidth_ - 9, clientHeight - 9}));
        }
        windows_.sleepMs(app_.transportRunning() ? 2 : 20);
        if (minimizeRequest_) {
            if (windows_.applicationActive()) windows_.minimizeApplication();
            minimizeRequest_ = false;
        }
    }
    window_->hide();
}

void TFmain::redrawAll() {
    if (!backBuffer_.isValid()) return;
    drawDisplay();
    present(backBuffer_.bounds());
}

void TFmain::present(const Rect& rect) {
    if (!window_->visible()) return;
    Limage::copyToWindow(backBuffer_, *window_, rect, 0, 0);
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        if (onFirstFrame) onFirstFrame();
    }
}

Rect TFmain::menuTitleRect(int index) const {
    int x = 10;
    for (int i = 0; i < menuTitleCount; ++i) {
        const int w = fonts_.textWidth(menuTitles[i], menuBarFont) + 16;
        if (i == index) return {x, menuBarTop, x + w - 1, menuBarTop + menuBarHeight - 1};
        x += w;
    }
    return Rect::none();
}

void TFmain::drawDisplay() {
    // A plain start screen until the full display is built on these pieces.
    Limage& img = backBuffer_;
    img.resetClip();
    img.fill(silver);
    img.gradient(0, 0, clientWidth_ - 1, 31, Colours::make(214, 214, 214), Colours::make(170, 170, 170), false);
    img.drawLine(0, 32, clientWidth_ - 1, 32, Colours::make(120, 120, 120));
    for (int i = 0; i < menuTitleCount; ++i) {
        const Rect r = menuTitleRect(i);
        img.drawText(fonts_, r.left + 8, r.top + (menuBarHeight - fonts_.lineHeight(menuBarFont)) / 2, menuTitles[i],
                     menuBarFont, Colours::make(0, 0, 0));
    }
    const Rect area{8, 36, clientWidth_ - 9, clientHeight - 9};
    img.gradient(area.left, area.top, area.right, area.bottom, Colours::make(34, 38, 46), Colours::make(14, 16, 20),
                 false);
    img.frameRect(area, Colours::make(96, 96, 96));

    const int colour = app_.displayTextColour();
    const FontSpec titleFont{48, true};
    const std::string title = "Grooveloom";
    const int tw = fonts_.textWidth(title, titleFont);
    const int titleY = area.top + (area.height() - fonts_.lineHeight(titleFont)) / 2 - 70;
    img.drawText(fonts_, area.left + (area.width() - tw) / 2, titleY, title, titleFont, colour);

    const std::string name = app_.sessionName();
    const std::string line = name.empty() ? std::string("New session") : name;
    const FontSpec lineFont{15, false};
    const int lw = fonts_.textWidth(line, lineFont);
    img.drawText(fonts_, area.left + (area.width() - lw) / 2, titleY + fonts_.lineHeight(titleFont) + 8, line,
                 lineFont, Colours::scale(colour, 0.7));

    const std::string state = app_.transportRunning() ? "Playing" : "Stopped";
    const FontSpec stateFont{12, false};
    img.drawText(fonts_, area.left + 12, area.bottom - 10 - fonts_.lineHeight(stateFont), state, stateFont,
                 Colours::scale(colour, 0.6));
}

void TFmain::onPaint() {
    if (backBuffer_.isValid()) Limage::copyToWindow(backBuffer_, *window_, backBuffer_.bounds(), 0, 0);
}

void TFmain::onCloseQuery() {
    if (quit_) return;
    if (app_.confirmDiscard()) quit_ = true;
}

void TFmain::onKeyDown(int keyCode, const InputState& state) {
    if (!notice_.dismissed()) {
        notice_.dismiss();
        redrawAll();
    }
    if (state.alt) return;
    if (keyCode == KeyCode::space && !state.ctrl) app_.togglePlay();
}

void TFmain::onKeyUp(int, const InputState&) {}

void TFmain::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    if (menu_->visible()) {
        // This press closes the open menu; it reaches the display afterwards.
        pendingPress_ = true;
        pendingX_ = x;
        pendingY_ = y;
        pendingButton_ = button;
        pendingState_ = state;
        return;
    }
    if (!notice_.dismissed()) {
        notice_.dismiss();
        redrawAll();
    }
    if (buttonCode(button) != 1) return;
    for (int i = 0; i < menuTitleCount; ++i)
        if (menuTitleRect(i).contains(x, y)) {
            openMenu(i);
            return;
        }
}

void TFmain::onMouseMove(int x, int y, const InputState&) {
    bool overTitle = false;
    for (int i = 0; i < menuTitleCount; ++i) overTitle = overTitle || menuTitleRect(i).contains(x, y);
    window_->setCursor(overTitle ? CursorShape::Hand : CursorShape::Arrow);
}

void TFmain::onMouseUp(int, int, MouseButton, const InputState&) {}

void TFmain::onTimer(int timerId) {
    if (timerId != startupTimer) return;
    window_->stopTimer(startupTimer);
    startUp();
    mainLoop();
}

void TFmain::openMenu(int index) {
    const MenuState state = app_.menuState();
    MenuList list;
    switch (index) {
        case 0: list = MenuContents::fileMenu(state); break;
        case 1: list = MenuContents::editMenu(state); break;
        case 2: list = MenuContents::playMenu(state); break;
        case 3: list = MenuContents::optionsMenu(state); break;
        default: list = MenuContents::helpMenu(); break;
    }
    const Rect title = menuTitleRect(index);
    pendingPress_ = false;
    const int chosen = menu_->showMenu(list.items, list.checkedIndex, window_->x() + title.left,
                                       window_->y() + title.bottom + 2);
    if (chosen >= 0) {
        runMenuEntry(list.entryAt(chosen));
    } else if (!menu_->closedByKey() && pendingPress_) {
        pendingPress_ = false;
        onMouseDown(pendingX_, pendingY_, pendingButton_, pendingState_);
    }
    pendingPress_ = false;
}

void TFmain::runMenuEntry(const MenuEntry& entry) {
    const bool running = app_.transportRunning();
    switch (entry.command) {
        case MenuCommand::Exit: onCloseQuery(); break;
        case MenuCommand::PlayFromActualPage:
            if (!running) app_.togglePlay();
            break;
        case MenuCommand::Stop:
            if (running) app_.togglePlay();
            break;
        default: app_.menuCommand(entry); break;
    }
}

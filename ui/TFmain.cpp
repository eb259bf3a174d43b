#include "ui/TFmain.h"

#include "ui/toolkit/KeyCodes.h"

namespace {

const char* const menuTitles[] = {"File", "Edit", "Play", "Options", "Help"};
constexpr int menuTitleCount = 5;
constexpr int menuBarTop = 6;
constexpr int menuBarHeight = 20;
constexpr FontSpec menuBarFont{12, false};
constexpr int titleStripHeight = 32;
constexpr int titleRowCentre = menuBarTop + menuBarHeight / 2;
constexpr int glyphColour = Colours::make(60, 60, 60);
constexpr int litColour = Colours::make(255, 255, 255);
constexpr int titleHighlight = Colours::make(236, 236, 236);

}  // namespace

TFmain::TFmain(WindowSystem& windows, TextRasterizer& fonts, const ImageTables& tables, ShellApp& app,
               const MillisecondClock& clock)
    : windows_(windows), fonts_(fonts), tables_(tables), app_(app), clock_(clock), notice_(clock) {
    clientWidth_ = app_.wideModel() ? wideWidth : narrowWidth;
    window_ = windows_.createMainWindow(clientWidth_, clientHeight, "Grooveloom", *this);
    MenuHost host;
    host.loop = &app_.loop();
    host.keyUp = [this](int key, const InputState& state) { onKeyUp(key, state); };
    menu_ = std::make_unique<TFmenu>(windows_, fonts_, std::move(host));
    app_.loop().setWindows(this);
}

TFmain::~TFmain() {
    if (app_.loop().windows() == this) app_.loop().setWindows(nullptr);
}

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

void TFmain::deliverInput() { windows_.processEvents(); }

void TFmain::redrawDirty() {
    const bool running = app_.transportRunning();
    if (running != wasRunning_) {
        wasRunning_ = running;
        redrawAll();
    }
    if (menu_->visible()) {
        menu_->refresh();
        // The pointer may rest on the main window without sending motion
        // there (a pop-up can hold it), so its position is also polled.
        if (openMenu_ >= 0) {
            // Entries follow the program's state, so "Stop" dims when the song ends.
            shownList_ = menuBarList(openMenu_);
            menu_->updateItems(shownList_.items, shownList_.checkedIndex);
            int px = 0, py = 0;
            windows_.pointerPosition(px, py);
            followPointerOverTitles(px - window_->x(), py - window_->y());
        }
    }
    if (!notice_.dismissed()) {
        const NoticeSettings settings = app_.noticeSettings();
        // Nothing to tell: the notice is done, and idle passes stop asking.
        if (StartupNotice::text(settings).empty()) notice_.dismiss();
        if (notice_.update(settings, running, backBuffer_, fonts_, displayArea(), app_.displayTextColour())) {
            redrawAll();
        } else if (!notice_.dismissed() && !StartupNotice::text(settings).empty()) {
            present(StartupNotice::band(displayArea()));
        }
    }
    if (minimizeRequest_) {
        if (windows_.applicationActive()) windows_.minimizeApplication();
        minimizeRequest_ = false;
    }
}

void TFmain::mainLoop() {
    if (looping_) return;
    looping_ = true;
    while (!quit_) app_.loop().pass();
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

Rect TFmain::displayArea() const { return {8, 36, clientWidth_ - 9, clientHeight - 9}; }

Rect TFmain::menuTitleRect(int index) const {
    int x = 10;
    for (int i = 0; i < menuTitleCount; ++i) {
        const int w = fonts_.textWidth(menuTitles[i], menuBarFont) + 16;
        if (i == index) return {x, menuBarTop, x + w - 1, menuBarTop + menuBarHeight - 1};
        x += w;
    }
    return Rect::none();
}

int TFmain::menuTitleAt(int x, int y) const {
    for (int i = 0; i < menuTitleCount; ++i)
        if (menuTitleRect(i).contains(x, y)) return i;
    return -1;
}

Rect TFmain::minimizeGlyphRect() const {
    const int cx = clientWidth_ - 40;
    return {cx - 7, titleRowCentre - 9, cx + 6, titleRowCentre + 8};
}

Rect TFmain::closeGlyphRect() const {
    const int cx = clientWidth_ - 22;
    return {cx - 7, titleRowCentre - 9, cx + 6, titleRowCentre + 8};
}

bool TFmain::inDragArea(int x, int y) const {
    return y >= 0 && y < titleStripHeight && x > menuTitleRect(menuTitleCount - 1).right + 5 &&
           x < minimizeGlyphRect().left - 10;
}

void TFmain::drawTitleStrip() {
    Limage& img = backBuffer_;
    img.gradient(0, 0, clientWidth_ - 1, titleStripHeight - 1, Colours::make(214, 214, 214),
                 Colours::make(170, 170, 170), false);
    img.drawLine(0, titleStripHeight, clientWidth_ - 1, titleStripHeight, Colours::make(120, 120, 120));
    for (int i = 0; i < menuTitleCount; ++i) {
        const Rect r = menuTitleRect(i);
        if (i == hoveredTitle_ || i == openMenu_) img.fillRect(r, titleHighlight);
        img.drawText(fonts_, r.left + 8, r.top + (menuBarHeight - fonts_.lineHeight(menuBarFont)) / 2, menuTitles[i],
                     menuBarFont, Colours::make(0, 0, 0));
    }
    // Minimize: a 9-pixel stroke; close: a 9 × 9 cross. Each is lit while hovered.
    const int mx = clientWidth_ - 40, cx = clientWidth_ - 22, cy = titleRowCentre;
    const int minimizeColour = hoveredGlyph_ == 1 ? litColour : glyphColour;
    const int closeColour = hoveredGlyph_ == 2 ? litColour : glyphColour;
    img.drawLine(mx - 4, cy + 3, mx + 4, cy + 3, minimizeColour);
    img.drawLine(mx - 4, cy + 4, mx + 4, cy + 4, minimizeColour);
    for (int t = 0; t < 2; ++t) {
        img.drawLine(cx - 4 + t, cy - 4, cx + 4 + t, cy + 4, closeColour);
        img.drawLine(cx + 4 + t, cy - 4, cx - 4 + t, cy + 4, closeColour);
    }
}

void TFmain::setHover(int title, int glyph) {
    if (title == hoveredTitle_ && glyph == hoveredGlyph_) return;
    hoveredTitle_ = title;
    hoveredGlyph_ = glyph;
    if (backBuffer_.isValid()) showTitleStrip();
}

void TFmain::showTitleStrip() {
    drawTitleStrip();
    present({0, 0, clientWidth_ - 1, titleStripHeight});
}

void TFmain::drawDisplay() {
    // A plain start screen until the full display is built on these pieces.
    Limage& img = backBuffer_;
    img.resetClip();
    img.fill(silver);
    drawTitleStrip();
    const Rect area = displayArea();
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
    // While a dialog or message box waits, the main window only draws.
    if (app_.loop().modalDepth() > 0) return;
    if (!notice_.dismissed()) {
        notice_.dismiss();
        redrawAll();
    }
    if (state.alt) return;
    if (keyCode == KeyCode::space && !state.ctrl) app_.togglePlay();
}

void TFmain::onKeyUp(int, const InputState&) {}

void TFmain::onMouseDown(int x, int y, MouseButton button, const InputState& state) {
    if (app_.loop().modalDepth() > 0) return;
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
    const int title = menuTitleAt(x, y);
    if (title >= 0) {
        openMenu(title);
        return;
    }
    if (closeGlyphRect().contains(x, y)) {
        onCloseQuery();
        return;
    }
    if (minimizeGlyphRect().contains(x, y)) {
        requestMinimize();
        return;
    }
    if (inDragArea(x, y)) {
        dragging_ = true;
        windows_.pointerPosition(dragPointerX_, dragPointerY_);
        dragWindowX_ = window_->x();
        dragWindowY_ = window_->y();
    }
}

void TFmain::onMouseMove(int x, int y, const InputState& state) {
    if (menu_->visible()) {
        followPointerOverTitles(x, y);
        return;
    }
    if (dragging_) {
        if (!state.leftButton) {
            // The release happened where this window could not see it.
            dragging_ = false;
        } else {
            int px = 0, py = 0;
            windows_.pointerPosition(px, py);
            window_->setBounds(dragWindowX_ + px - dragPointerX_, dragWindowY_ + py - dragPointerY_, clientWidth_,
                               clientHeight);
            return;
        }
    }
    const int title = menuTitleAt(x, y);
    const int glyph = closeGlyphRect().contains(x, y) ? 2 : minimizeGlyphRect().contains(x, y) ? 1 : 0;
    setHover(title, glyph);
    window_->setCursor(title >= 0 ? CursorShape::Hand : CursorShape::Arrow);
}

void TFmain::onMouseUp(int, int, MouseButton button, const InputState&) {
    if (button == MouseButton::Left) dragging_ = false;
}

void TFmain::followPointerOverTitles(int x, int y) {
    if (openMenu_ < 0 || switchTo_ >= 0) return;
    // A menu pushed up to stay on screen may lie over the titles; it keeps the pointer then.
    if (menu_->screenRect().contains(window_->x() + x, window_->y() + y)) return;
    const int title = menuTitleAt(x, y);
    if (title < 0 || title == openMenu_) return;
    switchTo_ = title;
    menu_->cancel();
}

void TFmain::onTimer(int timerId) {
    if (timerId != startupTimer) return;
    window_->stopTimer(startupTimer);
    startUp();
    mainLoop();
}

void TFmain::openMenu(int index) {
    // Runs menus one after another while the pointer or a click moves from
    // title to title; ends with a choice or with the menu closed elsewhere.
    int next = index;
    while (next >= 0) {
        const int current = next;
        next = -1;
        shownList_ = menuBarList(current);
        const Rect title = menuTitleRect(current);
        pendingPress_ = false;
        switchTo_ = -1;
        openMenu_ = current;
        setHover(-1, 0);
        showTitleStrip();
        const int chosen = menu_->showMenu(shownList_.items, shownList_.checkedIndex, window_->x() + title.left + 6,
                                           window_->y() + title.top + 21);
        openMenu_ = -1;
        showTitleStrip();
        if (chosen >= 0) {
            // A disabled item closes the menu and does nothing.
            if (!MenuItem::parse(shownList_.items.get(chosen)).disabled) runMenuEntry(shownList_.entryAt(chosen));
        } else if (switchTo_ >= 0) {
            next = switchTo_;
        } else if (!menu_->closedByKey() && pendingPress_) {
            const int pressedTitle = buttonCode(pendingButton_) == 1 ? menuTitleAt(pendingX_, pendingY_) : -1;
            if (pressedTitle == current) {
                // A click on the open menu's own title only closes it.
            } else if (pressedTitle >= 0) {
                next = pressedTitle;
            } else {
                pendingPress_ = false;
                onMouseDown(pendingX_, pendingY_, pendingButton_, pendingState_);
            }
        }
        switchTo_ = -1;
        pendingPress_ = false;
    }
}

MenuList TFmain::menuBarList(int index) const {
    const MenuState state = app_.menuState();
    switch (index) {
        case 0: return MenuContents::fileMenu(state);
        case 1: return MenuContents::editMenu(state);
        case 2: return MenuContents::playMenu(state);
        case 3: return MenuContents::optionsMenu(state);
        default: return MenuContents::helpMenu();
    }
}

void TFmain::restartPlay(MenuCommand command) {
    // From the menu these always (re)start: a running transport is stopped first.
    if (app_.transportRunning()) app_.togglePlay();
    switch (command) {
        case MenuCommand::PlayFromActualPage: app_.playFromActualPage(); break;
        case MenuCommand::PlayFromStart: app_.playFromStart(); break;
        default: app_.playFromLoopStart(); break;
    }
}

void TFmain::runMenuEntry(const MenuEntry& entry) {
    switch (entry.command) {
        case MenuCommand::Exit: onCloseQuery(); break;
        case MenuCommand::PlayFromActualPage:
        case MenuCommand::PlayFromStart: restartPlay(entry.command); break;
        case MenuCommand::PlayFromLoopStart:
            if (app_.menuState().loopSet) restartPlay(entry.command);
            break;
        case MenuCommand::Stop:
            if (app_.transportRunning()) app_.togglePlay();
            break;
        default: app_.menuCommand(entry); break;
    }
}

#include "ui/TFmain.h"

#include <algorithm>

#include "app/AppCommands.h"
#include "app/CommandMenus.h"

#include "ui/toolkit/KeyCodes.h"

namespace {

/// The session's name as the panel shows it: no folder, no ".grs".
std::string shownSessionName(std::string name) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".grs") == 0) name.resize(name.size() - 4);
    return name;
}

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
    display_ = std::make_unique<MainDisplay>(app_.engine(), fonts_, clock_, app_.wideModel());
    // Gestures and panel choices end in the commands, so they record their undo steps.
    display_->commands = app_.commandTable();
    display_->mixChanged = [this] { app_.mixChanged(); };
    // Context menus and the drop-down items of the selector panels open in
    // the pop-up menu; a press on the main window that closes one is passed
    // on to the display afterwards (onMouseDown).
    display_->popupMenu = [this](const PopupRequest& r) {
        pendingPress_ = false;
        const int chosen = menu_->showMenu(r.items, r.checked, window_->x() + r.x, window_->y() + r.y, -1, r.width);
        if (chosen >= 0 || menu_->closedByKey()) pendingPress_ = false;
        redrawAll();
        return chosen;
    };
    // A choice stays on the screen while the loop runs on (sound and display
    // go on; presses and keys wait until it is over).
    display_->pause = [this](int ms) {
        redrawAll();
        const std::uint32_t start = clock_.nowMs();
        int passes = 0;
        app_.loop().runModal([&] {
            return clock_.nowMs() - start >= static_cast<std::uint32_t>(ms) || passes++ > ms / LoopPass::playingSleepMs;
        });
    };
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
    // The window gets its image before it is shown: it maps with the display
    // drawn, and the image goes to the screen once.
    Limage::copyToWindow(backBuffer_, *window_, backBuffer_.bounds(), 0, 0);
    window_->show();
    frameShown();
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
    } else if (running) {
        followPlayback();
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
        const Rect band = display_->layout().noticeBand;
        if (notice_.update(settings, running, backBuffer_, fonts_, band, app_.displayTextColour())) {
            redrawAll();
        } else if (!notice_.dismissed() && !StartupNotice::text(settings).empty()) {
            present(band);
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
    frameShown();
}

void TFmain::frameShown() {
    if (firstFrameShown_) return;
    firstFrameShown_ = true;
    if (onFirstFrame) onFirstFrame();
}

Rect TFmain::menuTitleRect(int index) const {
    if (index < 0 || index >= MainLayout::menuCount) return Rect::none();
    return display_->layout().menuTitles[static_cast<std::size_t>(index)];
}

int TFmain::menuTitleAt(int x, int y) const { return display_->layout().menuTitleAt(x, y); }

Rect TFmain::minimizeGlyphRect() const { return display_->layout().minimizeGlyph; }

Rect TFmain::closeGlyphRect() const { return display_->layout().closeGlyph; }

bool TFmain::inDragArea(int x, int y) const { return y < 60 && display_->layout().dragArea.contains(x, y); }

void TFmain::showTitleStrip() { showRegions(MainDisplay::TitleStrip); }

void TFmain::showRegions(unsigned regions) {
    if (!backBuffer_.isValid() || regions == 0) return;
    if (regions == MainDisplay::Everything) {
        redrawAll();
        return;
    }
    display_->openMenu = openMenu_;
    const Rect changed = display_->paint(backBuffer_, regions);
    if (!changed.isEmpty()) present(changed);
}

void TFmain::followPlayback() {
    // About 30 frames a second follow the song smoothly; the loop passes
    // every 2 ms while playing, far more often than anything moves.
    const std::uint32_t now = clock_.nowMs();
    if (followed_ && now - followedAtMs_ < followIntervalMs) return;
    followed_ = true;
    followedAtMs_ = now;
    const MainDisplayModel m = display_->model();
    if (!m.core) return;
    const int x = m.playTick < 0 ? -1 : static_cast<int>(m.playTick * 4);
    const int second = static_cast<int>(m.positionSeconds);
    unsigned regions = MainDisplay::Visualizer;
    if (x != shownCursorX_ || m.soundingChord != shownChord_) regions |= MainDisplay::ChordArea;
    if (second != shownSecond_) regions |= MainDisplay::TimeDisplay;
    shownCursorX_ = x;
    shownChord_ = m.soundingChord;
    shownSecond_ = second;
    showRegions(regions);
}

void TFmain::applyDisplayWidth() {
    const int width = app_.wideModel() ? wideWidth : narrowWidth;
    if (width == clientWidth_) return;
    // The window grows or shrinks about its centre and stays on the screen.
    const int oldWidth = clientWidth_;
    clientWidth_ = width;
    display_->setWide(width == wideWidth);
    if (backBuffer_.isValid()) backBuffer_.create(clientWidth_, clientHeight, true);
    int x = window_->x() - (width - oldWidth) / 2;
    x = std::min(x, windows_.screenWidth() - width);
    window_->setBounds(std::max(0, x), window_->y(), clientWidth_, clientHeight);
}

void TFmain::drawDisplay() {
    applyDisplayWidth();
    backBuffer_.resetClip();
    display_->sessionName = shownSessionName(app_.sessionName());
    display_->openMenu = openMenu_;
    display_->relayout();
    display_->paint(backBuffer_, MainDisplay::Everything);
}

void TFmain::onPaint() {
    if (backBuffer_.isValid()) Limage::copyToWindow(backBuffer_, *window_, backBuffer_.bounds(), 0, 0);
}

void TFmain::onCloseQuery() {
    if (quit_) return;
    if (AppCommands* commands = app_.commandTable()) {
        commands->closeRequest();
        quit_ = commands->quitRequested;
        return;
    }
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
    if (keyCode == KeyCode::escape && display_->closeSelector()) {
        redrawAll();
        return;
    }
    if (AppCommands* commands = app_.commandTable()) {
        // The key map speaks the same virtual key numbers as the window.
        if (commands->keyDown(KeyPress{keyCode, state.ctrl, state.shift, state.alt})) {
            display_->followCommands();
            redrawAll();
        }
        if (commands->quitRequested) quit_ = true;
        return;
    }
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
    // A press cancels a running count-in and ends an audition.
    if (AppCommands* commands = app_.commandTable()) commands->pointerDown();
    if (!notice_.dismissed()) {
        notice_.dismiss();
        redrawAll();
    }
    unsigned regions = 0;
    const PressOutcome out = display_->press(x, y, buttonCode(button), pressModifier(state), false, regions);
    showRegions(regions);
    switch (out.intent) {
        case PressIntent::OpenMenu: openMenu(out.index); break;
        case PressIntent::Quit: onCloseQuery(); break;
        case PressIntent::Minimize: requestMinimize(); break;
        case PressIntent::WindowDrag: drag_.start(windows_, *window_); break;
        default: break;
    }
    // A press that closed one of the display's pop-up menus acts where it fell.
    if (pendingPress_) {
        pendingPress_ = false;
        if (!display_->pressOnlyClosesMenu(pendingX_, pendingY_))
            onMouseDown(pendingX_, pendingY_, pendingButton_, pendingState_);
    }
}

void TFmain::onMouseMove(int x, int y, const InputState& state) {
    if (menu_->visible()) {
        followPointerOverTitles(x, y);
        return;
    }
    if (drag_.follow(windows_, *window_, clientWidth_, clientHeight, state.leftButton)) return;
    const unsigned regions =
        state.leftButton ? display_->drag(x, y, moveModifier(state)) : display_->hover(x, y, false);
    showRegions(regions);
    const DisplayState& s = display_->state();
    const bool resize = s.hoveredHandle >= 0 || s.resizeChord >= 0;
    window_->setCursor(resize ? CursorShape::SizeWE
                              : (s.hoveredMenuTitle >= 0 ? CursorShape::Hand : CursorShape::Arrow));
}

void TFmain::onMouseUp(int x, int y, MouseButton button, const InputState& state) {
    if (button == MouseButton::Left) drag_.stop();
    showRegions(display_->release(x, y, buttonCode(button), moveModifier(state)));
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
        display_->state().hoveredMenuTitle = -1;
        display_->state().hoveredGlyph = 0;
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
    if (AppCommands* commands = app_.commandTable()) {
        MenuList list;
        for (const CommandMenuItem& item : CommandMenus::barMenu(*commands, index)) {
            list.addCommand(item.text, item.id, item.args);
        }
        return list;
    }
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
    if (entry.id != CommandId::Count) {
        if (AppCommands* commands = app_.commandTable()) {
            // A disabled item or a heading was clicked: the table refuses it.
            commands->run(entry.id, entry.args);
            display_->followCommands();
            if (commands->quitRequested) quit_ = true;
            redrawAll();
        }
        return;
    }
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

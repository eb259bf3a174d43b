#include "platform/gui/SdlWindowSystem.h"

#include <SDL.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "common/MillisecondClock.h"
#include "platform/gui/SdlWindow.h"
#include "ui/TFmain.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

InputState inputState(Uint16 mod, Uint32 buttons) {
    InputState s;
    s.ctrl = (mod & KMOD_CTRL) != 0;
    s.shift = (mod & KMOD_SHIFT) != 0;
    s.alt = (mod & KMOD_ALT) != 0;
    s.leftButton = (buttons & SDL_BUTTON_LMASK) != 0;
    return s;
}

MouseButton mouseButton(Uint8 button) {
    return button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                      : (button == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left);
}

// Whether D-Bus can find a session bus by itself: named in the environment,
// or the per-user bus of systemd sessions.
bool sessionBusKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// libX11 keeps a compose cache only for a process that is neither root nor
// set-user-ID.
bool composeCacheKept() { return ::geteuid() != 0 && ::getuid() == ::geteuid(); }

// Opening the input method reads the locale's whole Compose file (thousands
// of lines; about 10 ms). libX11 keeps what it read in a cache where
// XCOMPOSECACHE names a folder of the user's, or in ~/.compose-cache when
// that folder exists, and then opens it in a fraction of a millisecond; it
// keeps no cache for root. The program's cache folder is offered when the
// user has chosen neither.
std::string composeCacheFolder() {
    if (std::getenv("XCOMPOSECACHE") || !composeCacheKept()) return {};
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home && *home == '/' ? home : "";
    struct stat st {};
    if (!homeFolder.empty() && ::stat((homeFolder + "/.compose-cache").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return {};
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string base = cache && *cache == '/' ? cache : homeFolder.empty() ? "" : homeFolder + "/.cache";
    if (base.empty()) return {};
    const std::string folder = base + "/grooveloom";
    ::mkdir(base.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : std::string();
}

// Runs `task` on a second thread while `start` runs on this one (one after
// the other unless `beside`), and returns what the task threw.
//
// SDL sets the whole locale from the environment while it opens the input
// method, and back again: the task gets a copy of the locale as it is now,
// so nothing it reads changes meanwhile. The environment is only written
// before and after; SDL's start reads it but does not write it. Without the
// locale copy or the thread the two run one after the other.
std::exception_ptr alongside(const std::function<void()>& task, const std::function<void()>& start, bool beside) {
    std::exception_ptr failure;
    if (!task) {
        start();
        return failure;
    }
    locale_t own = beside ? ::duplocale(LC_GLOBAL_LOCALE) : nullptr;
    std::thread helper;
    if (own) {
        try {
            helper = std::thread([&] {
                ::uselocale(own);
                try {
                    task();
                } catch (...) {
                    failure = std::current_exception();
                }
                ::uselocale(LC_GLOBAL_LOCALE);
            });
        } catch (const std::system_error&) {}
    }
    if (!helper.joinable()) {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    start();
    if (helper.joinable()) helper.join();
    if (own) ::freelocale(own);
    return failure;
}

}  // namespace

SdlWindowSystem::SdlWindowSystem(double scaleSetting, const std::function<void()>& meanwhile) {
    // Quitting is the program's decision: closing a window asks first.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The windows show finished images: the plain window surface is enough.
    // Left to itself SDL puts an OpenGL texture behind it, which on machines
    // without a graphics driver runs in a software rasterizer many times
    // slower than copying the pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The windows' class names the program for the desktop (its entry and
    // icon), not the file that runs it (grooveloom-full); a user's own
    // setting is kept.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "grooveloom", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "grooveloom", 0);
    // With no session bus to find, D-Bus would try to start one for SDL's
    // input-method support: a child process at every start, and a bus daemon
    // left behind where one is installed. An address that cannot connect
    // skips that; it is taken away again so that programs we start see the
    // environment unchanged.
    const bool noSessionBus = !sessionBusKnown();
    if (noSessionBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Likewise the compose cache is offered to SDL's start only.
    const std::string composeCache = composeCacheFolder();
    if (!composeCache.empty()) ::setenv("XCOMPOSECACHE", composeCache.c_str(), 1);
    int initialized = -1;
    // Without a cache libX11 reads the Compose file a character at a time
    // through stdio, which glibc locks once the process has a second thread:
    // that costs about what building beside SDL's start saves, so then the
    // two run one after the other.
    const std::exception_ptr failure = alongside(
        meanwhile, [&] { initialized = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }, composeCacheKept());
    if (noSessionBus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!composeCache.empty()) ::unsetenv("XCOMPOSECACHE");
    if (failure) {
        if (initialized == 0) SDL_Quit();
        std::rethrow_exception(failure);
    }
    if (initialized != 0) {
        error_ = SDL_GetError();
        return;
    }
    ok_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    focusless_ = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    if (scaleSetting >= DisplayScale::minimum) {
        scale_ = DisplayScale(scaleSetting);
    } else {
        float ddpi = 0, hdpi = 0, vdpi = 0;
        SDL_Rect bounds{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &bounds);
        if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0) hdpi = 96;
        scale_ = DisplayScale::automatic(hdpi, bounds.w, bounds.h, TFmain::wideWidth, TFmain::clientHeight);
    }
    cursors_.assign(static_cast<std::size_t>(CursorShape::SizeAll) + 1, nullptr);
}

SdlWindowSystem::~SdlWindowSystem() {
    for (SDL_Cursor* c : cursors_)
        if (c) SDL_FreeCursor(c);
    if (ok_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // When nothing else in the process uses SDL (the synthesizer may, for
        // audio), shut it down fully so its helper connections are released.
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) SDL_Quit();
    }
}

std::unique_ptr<PlatformWindow> SdlWindowSystem::createMainWindow(int clientWidth, int clientHeight,
                                                                  const std::string& caption,
                                                                  WindowEventHandler& handler) {
    auto window = std::make_unique<SdlWindow>(*this, handler, false, clientWidth, clientHeight, caption);
    main_ = window.get();
    return window;
}

std::unique_ptr<PlatformWindow> SdlWindowSystem::createToolWindow(int clientWidth, int clientHeight,
                                                                  const std::string& caption,
                                                                  WindowEventHandler& handler) {
    return std::make_unique<SdlWindow>(*this, handler, false, clientWidth, clientHeight, caption, true);
}

std::unique_ptr<PlatformWindow> SdlWindowSystem::createPopupWindow(WindowEventHandler& handler) {
    return std::make_unique<SdlWindow>(*this, handler, true, 1, 1, "");
}

void SdlWindowSystem::addWindow(SdlWindow* window) { windows_.push_back(window); }

void SdlWindowSystem::removeWindow(SdlWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window; }),
                  timers_.end());
    if (main_ == window) main_ = nullptr;
    if (focusGiven_ == window) focusGiven_ = nullptr;
}

SdlWindow* SdlWindowSystem::find(std::uint32_t windowId) const {
    if (windowId == 0) return nullptr;  // no window, or one not made yet
    for (SdlWindow* w : windows_)
        if (w->id() == windowId) return w;
    return nullptr;
}

SdlWindow* SdlWindowSystem::keyTarget(std::uint32_t windowId) const {
    // An open pop-up takes the keys even though the main window keeps the
    // focus: the one that took the input last, until a press elsewhere.
    SdlWindow* latest = nullptr;
    for (SdlWindow* w : windows_)
        if (w->popup() && w->visible() && !w->popupDismissed() && (!latest || w->activatedAt() > latest->activatedAt()))
            latest = w;
    if (latest) return latest;
    // SDL on X11 names the window it last saw gain the focus, and takes a
    // fifth of a second to see a change: an Esc pressed at once in a window
    // just opened would reach the main window and quit the program.
    if (!focusless_ && focusGiven_ && focusGiven_->visible()) return focusGiven_;
    SdlWindow* w = find(windowId);
    return w ? w : main_;
}

void SdlWindowSystem::processEvents() {
    if (!ok_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // A termination signal: ask like a close of the main window.
                if (main_) main_->handler().onCloseQuery();
                break;
            case SDL_WINDOWEVENT: {
                SdlWindow* w = find(e.window.windowID);
                if (!w) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        w->repaint();
                        w->handler().onPaint();
                        break;
                    case SDL_WINDOWEVENT_MOVED: w->refreshPosition(); break;
                    case SDL_WINDOWEVENT_LEAVE:
                        // A move to a point outside ends hover marks drawn in the window.
                        w->handler().onMouseMove(-1, -1,
                                                 inputState(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr)));
                        break;
                    case SDL_WINDOWEVENT_CLOSE: w->handler().onCloseQuery(); break;
                    // SDL's idea of the focus is current again.
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focusGiven_ = nullptr; break;
                    default: break;
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int code = keyCode(e.key.keysym.sym);
                SdlWindow* w = keyTarget(e.key.windowID);
                if (!w || code == 0) break;
                const InputState s = inputState(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
                if (e.type == SDL_KEYDOWN) w->handler().onKeyDown(code, s);
                else w->handler().onKeyUp(code, s);
                break;
            }
            case SDL_TEXTINPUT: {
                SdlWindow* w = keyTarget(e.text.windowID);
                if (w) w->handler().onTextInput(e.text.text);
                break;
            }
            case SDL_TEXTEDITING: {
                SdlWindow* w = keyTarget(e.edit.windowID);
                if (w) w->handler().onTextEditing(e.edit.text, e.edit.start);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                SdlWindow* w = find(e.button.windowID);
                if (!w) break;
                const int x = scale_.toImage(e.button.x), y = scale_.toImage(e.button.y);
                const InputState s = inputState(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    // A press moves the input to its window; pop-ups that had it are told.
                    std::vector<SdlWindow*> dismissed;
                    for (SdlWindow* other : windows_)
                        if (other != w && other->popup() && other->visible() && other->dismissPopup())
                            dismissed.push_back(other);
                    if (w->popup() && w->popupDismissed()) w->activate();
                    for (SdlWindow* other : dismissed)
                        if (std::find(windows_.begin(), windows_.end(), other) != windows_.end())
                            other->handler().onDeactivate();
                    w->handler().onMouseDown(x, y, mouseButton(e.button.button), s);
                } else {
                    w->handler().onMouseUp(x, y, mouseButton(e.button.button), s);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                SdlWindow* w = find(e.motion.windowID);
                if (!w) break;
                w->handler().onMouseMove(scale_.toImage(e.motion.x), scale_.toImage(e.motion.y),
                                         inputState(SDL_GetModState(), e.motion.state));
                break;
            }
            case SDL_MOUSEWHEEL: {
                SdlWindow* w = find(e.wheel.windowID);
                if (!w) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                w->handler().onMouseWheel(scale_.toImage(x), scale_.toImage(y), e.wheel.y,
                                          inputState(SDL_GetModState(), 0));
                break;
            }
            default: break;
        }
    }
    fireTimers();
}

void SdlWindowSystem::startTimer(SdlWindow* window, int timerId, int intervalMs, bool oneShot) {
    stopTimer(window, timerId);
    timers_.push_back({window, timerId, SDL_GetTicks() + static_cast<std::uint32_t>(std::max(1, intervalMs)),
                       std::max(1, intervalMs), oneShot});
}

void SdlWindowSystem::stopTimer(SdlWindow* window, int timerId) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == timerId; }),
                  timers_.end());
}

void SdlWindowSystem::fireTimers() {
    const std::uint32_t now = SDL_GetTicks();
    // Handlers may run loops of their own that come back here, so the due
    // timers are taken out or rescheduled before any of them runs. They are
    // gathered on the stack, as this runs in every pass of the loop and an
    // idle pass allocates nothing; more than fit stay due for the next call.
    std::array<Timer, 8> due;
    std::size_t dueCount = 0;
    for (auto it = timers_.begin(); it != timers_.end() && dueCount < due.size();) {
        if (static_cast<std::int32_t>(now - it->due) >= 0) {
            due[dueCount++] = *it;
            if (it->oneShot) {
                it = timers_.erase(it);
                continue;
            }
            it->due = now + static_cast<std::uint32_t>(it->interval);
        }
        ++it;
    }
    for (std::size_t i = 0; i < dueCount; ++i) {
        const Timer& t = due[i];
        if (std::find(windows_.begin(), windows_.end(), t.window) != windows_.end()) t.window->handler().onTimer(t.id);
    }
}

void SdlWindowSystem::sleepMs(int milliseconds) { SDL_Delay(static_cast<Uint32>(std::max(0, milliseconds))); }

void SdlWindowSystem::sleepUntil(std::uint32_t reading, int milliseconds) {
    SystemClock::sleepUntil(reading, milliseconds);
}

int SdlWindowSystem::screenWidth() const {
    SDL_Rect r{0, 0, 0, 0};
    if (!ok_ || SDL_GetDisplayBounds(0, &r) != 0) return 1280;
    return scale_.toImage(r.w);
}

int SdlWindowSystem::screenHeight() const {
    SDL_Rect r{0, 0, 0, 0};
    if (!ok_ || SDL_GetDisplayBounds(0, &r) != 0) return 800;
    return scale_.toImage(r.h);
}

int SdlWindowSystem::monitorCount() const { return ok_ ? std::max(1, SDL_GetNumVideoDisplays()) : 1; }

void SdlWindowSystem::pointerPosition(int& x, int& y) const {
    int sx = 0, sy = 0;
    SDL_GetGlobalMouseState(&sx, &sy);
    x = scale_.toImage(sx);
    y = scale_.toImage(sy);
}

bool SdlWindowSystem::hasFocus(const SdlWindow* window) const {
    if (focusless_) return window->visible();
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus && SDL_GetWindowID(focus) == window->id();
}

bool SdlWindowSystem::applicationActive() const {
    if (focusless_) return main_ && main_->visible();
    return SDL_GetKeyboardFocus() != nullptr;
}

void SdlWindowSystem::minimizeApplication() {
    if (main_) main_->minimize();
}

InputState SdlWindowSystem::keyboardState() const { return inputState(SDL_GetModState(), 0); }

SDL_Cursor* SdlWindowSystem::cursor(CursorShape shape) {
    const auto index = static_cast<std::size_t>(shape);
    if (index >= cursors_.size()) return nullptr;
    if (!cursors_[index]) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (shape) {
            case CursorShape::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
            case CursorShape::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
            case CursorShape::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
            case CursorShape::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
            case CursorShape::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
            case CursorShape::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
            case CursorShape::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
            case CursorShape::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
        }
        cursors_[index] = SDL_CreateSystemCursor(id);
    }
    return cursors_[index];
}

int SdlWindowSystem::keyCode(std::int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode::f1 + (key - SDLK_F1);
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::backspace;
        case SDLK_TAB: return KeyCode::tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::control;
        case SDLK_LALT:
        case SDLK_RALT: return KeyCode::alt;
        case SDLK_ESCAPE: return KeyCode::escape;
        case SDLK_SPACE: return KeyCode::space;
        case SDLK_PAGEUP: return KeyCode::pageUp;
        case SDLK_PAGEDOWN: return KeyCode::pageDown;
        case SDLK_END: return KeyCode::end;
        case SDLK_HOME: return KeyCode::home;
        case SDLK_LEFT: return KeyCode::left;
        case SDLK_UP: return KeyCode::up;
        case SDLK_RIGHT: return KeyCode::right;
        case SDLK_DOWN: return KeyCode::down;
        case SDLK_INSERT: return KeyCode::insert;
        case SDLK_DELETE: return KeyCode::del;
        case SDLK_KP_PLUS: return KeyCode::numpadAdd;
        case SDLK_KP_MINUS: return KeyCode::numpadSubtract;
        case SDLK_EQUALS:
        case SDLK_PLUS: return KeyCode::plus;
        case SDLK_MINUS: return KeyCode::minus;
        case SDLK_COMMA: return 188;
        case SDLK_PERIOD: return 190;
        default: return 0;
    }
}

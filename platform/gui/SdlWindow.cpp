#include "platform/gui/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/gui/SdlWindowSystem.h"

SdlWindow::SdlWindow(SdlWindowSystem& system, WindowEventHandler& handler, bool popup, int clientWidth,
                     int clientHeight, const std::string& caption, bool framed)
    : system_(system),
      handler_(handler),
      popup_(popup),
      framed_(framed),
      caption_(caption),
      width_(clientWidth),
      height_(clientHeight) {
    // Listed from the start, so that its timers run before it is made.
    system_.addWindow(this);
}

bool SdlWindow::realize() {
    if (window_ || realizeTried_) return window_ != nullptr;
    realizeTried_ = true;
    // The main window draws its own title strip; tool windows keep the
    // desktop's frame, as the desktop draws it for utility windows.
    Uint32 flags = SDL_WINDOW_HIDDEN | (framed_ ? SDL_WINDOW_UTILITY : SDL_WINDOW_BORDERLESS);
    if (popup_) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    const DisplayScale& scale = system_.scale();
    const int x = placed_ ? scale.toScreen(x_) : SDL_WINDOWPOS_CENTERED;
    const int y = placed_ ? scale.toScreen(y_) : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(caption_.c_str(), x, y, scale.toScreen(width_), scale.toScreen(height_), flags);
    if (!window_) return false;
    // The window only shows finished images. At whole-number scales they go
    // straight to the window's surface, and only the changed rectangle is
    // sent to the display; a fractional scale needs the renderer's
    // smoothing. The software renderer is enough for that; it also starts
    // far faster than an OpenGL context, which on machines without a
    // graphics driver compiles its shaders at start.
    const double f = scale.factor();
    if (f != std::ceil(f) || !SDL_GetWindowSurface(window_)) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    id_ = SDL_GetWindowID(window_);
    createTexture();
    return true;
}

SdlWindow::~SdlWindow() {
    system_.removeWindow(this);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::createTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    // Above 1× the image is enlarged here by the next whole number, with its
    // text drawn again at that size, so letters stay sharp; the renderer
    // only narrows that to a fractional scale.
    const double f = system_.scale().factor();
    hiFactor_ = f > 1.0 ? static_cast<int>(std::ceil(f - 1e-9)) : 1;
    // At 1x without a renderer the window's own surface keeps what it shows.
    if (direct()) {
        shown_.release();
        return;
    }
    shown_.create(width_ * hiFactor_, height_ * hiFactor_);
    if (!renderer_) return;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, f == hiFactor_ ? "nearest" : "linear");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width_ * hiFactor_,
                                 height_ * hiFactor_);
}

void SdlWindow::copyFromImage(const Limage& image, const Rect& clip, int dx, int dy) {
    if (!realize()) return;
    if (direct()) {
        copyToSurface(image, clip, dx, dy);
        return;
    }
    if (!shown_.isValid()) return;
    const int f = hiFactor_;
    const Rect r = clip.intersected({0, 0, width_ - 1, height_ - 1});
    if (r.isEmpty()) return;
    if (f > 1) {
        Limage::enlarge(image, r, dx, dy, f, shown_);
    } else {
        for (int y = r.top; y <= r.bottom; ++y) {
            const std::uint8_t* src = image.row(y - dy) + (r.left - dx) * 3;
            std::copy(src, src + r.width() * 3, shown_.row(y) + r.left * 3);
        }
    }
    const Rect area{r.left * f, r.top * f, r.right * f + f - 1, r.bottom * f + f - 1};
    if (!renderer_) {
        if (visible_) present(area);
        return;
    }
    if (texture_) {
        const SDL_Rect rect{area.left, area.top, area.width(), area.height()};
        SDL_UpdateTexture(texture_, &rect, shown_.row(area.top) + area.left * 3, shown_.width() * 3);
    }
    repaint();
}

void SdlWindow::copyToSurface(const Limage& image, const Rect& clip, int dx, int dy) {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface) return;
    const Rect r = clip.intersected({0, 0, std::min(width_, surface->w) - 1, std::min(height_, surface->h) - 1});
    if (r.isEmpty()) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(r.top) * surface->pitch +
                   r.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB24, image.row(r.top - dy) + (r.left - dx) * 3,
                      image.width() * 3, surface->format->format, target, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!visible_) return;
    const SDL_Rect rect{r.left, r.top, r.width(), r.height()};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlWindow::present(const Rect& area) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !shown_.isValid()) return;
    const Rect r =
        area.intersected({0, 0, std::min(shown_.width(), surface->w) - 1, std::min(shown_.height(), surface->h) - 1});
    if (r.isEmpty()) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* target = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(r.top) * surface->pitch +
                   r.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB24, shown_.row(r.top) + r.left * 3, shown_.width() * 3,
                      surface->format->format, target, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect rect{r.left, r.top, r.width(), r.height()};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlWindow::repaint() {
    if (!visible_) return;
    if (direct()) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!renderer_) {
        present(shown_.bounds());
        return;
    }
    if (!texture_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::show() {
    if (!realize()) return;
    popupDismissed_ = false;
    activatedAt_ = system_.nextActivation();
    SDL_ShowWindow(window_);
    visible_ = true;
    if (!popup_) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
        system_.focusGiven(this);
    }
    repaint();
}

void SdlWindow::hide() {
    if (window_) SDL_HideWindow(window_);
    visible_ = false;
}

void SdlWindow::setBounds(int x, int y, int clientWidth, int clientHeight) {
    x_ = x;
    y_ = y;
    placed_ = true;
    if (!window_) {
        // Made at this place and size when it is needed.
        width_ = clientWidth;
        height_ = clientHeight;
        return;
    }
    const DisplayScale& scale = system_.scale();
    if (clientWidth != width_ || clientHeight != height_) {
        width_ = clientWidth;
        height_ = clientHeight;
        createTexture();
    }
    // SDL drops the window's surface on any size request, even for the size
    // it has: a new shared image with the display would be made for nothing.
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window_, &shownWidth, &shownHeight);
    if (shownWidth != scale.toScreen(width_) || shownHeight != scale.toScreen(height_))
        SDL_SetWindowSize(window_, scale.toScreen(width_), scale.toScreen(height_));
    SDL_SetWindowPosition(window_, scale.toScreen(x), scale.toScreen(y));
}

void SdlWindow::refreshPosition() {
    if (!window_) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    x_ = system_.scale().toImage(x);
    y_ = system_.scale().toImage(y);
}

bool SdlWindow::active() const {
    if (!visible_) return false;
    // Pop-ups never take the keyboard; they stay active until a press lands
    // on another window of the program.
    if (popup_) return !popupDismissed_;
    return system_.hasFocus(this);
}

void SdlWindow::activate() {
    if (!window_ || !visible_) return;
    popupDismissed_ = false;
    activatedAt_ = system_.nextActivation();
    // A pop-up (override-redirect on X11) is not stacked by the window
    // manager, so the main window clicked meanwhile may now cover it.
    SDL_RaiseWindow(window_);
    if (!popup_) {
        SDL_SetWindowInputFocus(window_);
        system_.focusGiven(this);
    }
}

void SdlWindow::setCaption(const std::string& caption) {
    caption_ = caption;
    if (window_) SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::setCursor(CursorShape shape) {
    if (SDL_Cursor* c = system_.cursor(shape)) SDL_SetCursor(c);
}

void SdlWindow::startTimer(int timerId, int intervalMs, bool oneShot) {
    system_.startTimer(this, timerId, intervalMs, oneShot);
}

void SdlWindow::stopTimer(int timerId) { system_.stopTimer(this, timerId); }

void SdlWindow::minimize() {
    if (window_) SDL_MinimizeWindow(window_);
}

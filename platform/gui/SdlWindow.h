#pragma once

#include <string>

#include "ui/toolkit/Limage.h"
#include "ui/toolkit/WindowSystem.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class SdlWindowSystem;

/// One SDL window showing a composed image, enlarged by the display scale.
/// It keeps a copy of what it shows, so exposures repaint without the owner.
///
/// The SDL window itself is made when it is first given an image or shown,
/// at the place and size asked for by then: the program makes its menu and
/// dialog windows at start, and most of them never open in a session.
class SdlWindow final : public PlatformWindow {
public:
    SdlWindow(SdlWindowSystem& system, WindowEventHandler& handler, bool popup, int clientWidth, int clientHeight,
              const std::string& caption, bool framed = false);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void copyFromImage(const Limage& image, const Rect& clip, int dx, int dy) override;
    int clientWidth() const override { return width_; }
    int clientHeight() const override { return height_; }

    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    void setBounds(int x, int y, int clientWidth, int clientHeight) override;
    int x() const override { return x_; }
    int y() const override { return y_; }
    bool active() const override;
    void activate() override;
    void setCaption(const std::string& caption) override;
    void setCursor(CursorShape shape) override;
    void startTimer(int timerId, int intervalMs, bool oneShot) override;
    void stopTimer(int timerId) override;

    // Used by the window system when it routes events.
    WindowEventHandler& handler() { return handler_; }
    unsigned id() const { return id_; }
    bool popup() const { return popup_; }
    /// True when this pop-up just lost the input (it was active before).
    bool dismissPopup() {
        const bool was = !popupDismissed_;
        popupDismissed_ = true;
        return was;
    }
    bool popupDismissed() const { return popupDismissed_; }
    /// When the window last took the input (a count; higher is later).
    unsigned long activatedAt() const { return activatedAt_; }
    void minimize();
    /// Shows the kept copy again (after an exposure or a restore).
    void repaint();
    /// The window's current position in screen pixels, read back after the
    /// window manager may have moved it.
    void refreshPosition();

private:
    /// Makes the SDL window if it is not made yet; false when it cannot be.
    bool realize();
    void createTexture();
    /// Whether images go straight to the window's surface, which keeps them
    /// (1x, no renderer); otherwise `shown_` keeps the enlarged copy.
    bool direct() const { return !renderer_ && hiFactor_ == 1; }
    void copyToSurface(const Limage& image, const Rect& clip, int dx, int dy);
    /// Copies a rectangle of the shown image to the window's surface and
    /// sends only that rectangle to the display (no renderer in use).
    void present(const Rect& area);

    SdlWindowSystem& system_;
    WindowEventHandler& handler_;
    bool popup_;
    bool framed_;
    bool realizeTried_ = false;
    bool placed_ = false;  ///< a position was asked for
    std::string caption_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Limage shown_;  ///< what the window shows, enlarged by `hiFactor_` (unused when direct)
    int hiFactor_ = 1;
    unsigned id_ = 0;
    int width_;
    int height_;
    int x_ = 0;
    int y_ = 0;
    bool visible_ = false;
    bool popupDismissed_ = false;
    unsigned long activatedAt_ = 0;
};

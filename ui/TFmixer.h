#pragma once

#include <functional>
#include <string>

#include "common/Llist.h"
#include "ui/toolkit/TFshadeDialog.h"

class Grooveloom;
class GrSessionMix;

/// The session mixer: a shade window beside the main one whose faders are
/// bound to the session mix, so a drag is heard at once while the music
/// plays. Each drag records one undo step ("Mixer - ..."), however many
/// values it passes. Not modal: it stays open until closed and is hidden,
/// not destroyed.
class TFmixer : public TFshadeDialog {
public:
    static constexpr int clientHeight = 289;
    /// The identifiers of the window's push buttons.
    enum ButtonId { closeId = 0, resetDrumsId = 1, resetBassId = 2, resetChordsId = 3, menuId = 4 };
    /// The items of the custom-mix menu.
    enum MenuItem { saveMix = 0, loadMix = 1, deleteMix = 2 };

    TFmixer(Grooveloom& app, WindowSystem& windows, TextRasterizer& fonts, const MillisecondClock& clock);

    /// Shows the window; the first time centred over the main window with
    /// its top 37 pixels above the main window's top (not above the screen).
    void open();
    void hide();
    bool shown() const { return visible(); }

    /// The session mix changed elsewhere (undo, a new session, the main
    /// display's faders, a style change): the faders and reset buttons follow.
    void refresh();
    /// The display model changed: the window takes the new colours.
    void retheme();

    /// The custom-mix menu's texts for the current style.
    Llist<std::string> customMixMenu() const;
    /// Runs a custom-mix menu item (disabled ones do nothing).
    void customMix(int item);

    /// The main window's bounds (for the first placement).
    std::function<Rect()> mainBounds;
    /// Shows the custom-mix menu at a screen point; the chosen index or −1.
    std::function<int(const Llist<std::string>& items, int x, int y)> popupMenu;
    /// The main display's volume controls and anything else showing the mix.
    std::function<void()> mixChanged;
    /// A key the mixer does not use goes to the main window's key handling.
    std::function<void(int keyCode, const InputState& state)> passKey;

    /// The undo label of a change of `variable` (a field of the session mix).
    std::string labelOf(const void* variable) const;

    void onKeyDown(int keyCode, const InputState& state) override;
    void onMouseDown(int x, int y, MouseButton button, const InputState& state) override;
    void onMouseUp(int x, int y, MouseButton button, const InputState& state) override;

private:
    void build();
    void clicked(int id);
    void changed(const void* variable);
    void reset(int section);
    void record(const std::string& label);
    GrSessionMix& mix();

    Grooveloom& app_;
    TextRasterizer& fonts_;
    bool placed_ = false;
    bool inDrag_ = false;        ///< between pointer-down and pointer-up
    bool dragRecorded_ = false;  ///< the drag already has its undo step
    bool menuPending_ = false;   ///< the "..." press opens the menu once it is handled
    ShadeButton* resets_[3] = {nullptr, nullptr, nullptr};
};

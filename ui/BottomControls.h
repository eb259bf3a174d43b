#pragma once

#include <functional>

#include "common/MillisecondClock.h"
#include "ui/MainLayout.h"
#include "ui/toolkit/ControlHost.h"
#include "ui/toolkit/ScControls.h"

class Limage;
class TextRasterizer;

/// The bottom control panel's widgets: the master, drums, bass, chords and
/// tempo faders, the sound button, and the reset, plus and minus buttons.
/// They are bound to copies of the session's values (`sync` brings them up
/// to date), so a widget never edits the session itself: each change comes
/// out as an action that the display runs as a command.
class BottomControls {
public:
    enum class Action {
        MasterVolume,
        DrumsVolume,
        BassVolume,
        ChordsVolume,
        Tempo,
        Mute,
        ResetVolumes,
        ResetTempo,
        ResetKeyShift,
    };

    /// What the widgets show. Fader values are 0..1; the reset buttons are
    /// lit while their values are at the defaults.
    struct Values {
        double master = 1.0, drums = 0.8, bass = 0.8, chords = 0.8, tempo = 0.5;
        bool muted = false;
        bool volumesAtDefault = true;
        bool tempoAtStyle = true;
        bool keyAtZero = true;
        bool operator==(const Values&) const = default;
    };

    explicit BottomControls(const MillisecondClock& clock);

    /// Places the widgets for a layout; the key-shift buttons only where the layout has them.
    void build(const MainLayout& layout, const Theme& theme);
    void sync(const Values& values);
    const Values& values() const { return values_; }

    /// A press; true when a widget took it (it then holds the pointer until the release).
    bool pointerDown(int x, int y, int button);
    void pointerMove(int x, int y);
    /// The release; true when it ended a press of the panel.
    bool pointerUp(int x, int y, int button);
    /// True while a widget holds the pointer (a fader drag, a held button).
    bool holding() const { return host_.captured() != nullptr; }

    /// Draws every widget over what is already in `img`.
    void paint(Limage& img, TextRasterizer& fonts) const;

    /// A widget changed a value; `amount` is the fader's new value (0..1).
    std::function<void(Action action, double amount)> onAction;

    const ScControls& widgets() const { return widgets_; }
    /// The widget of an action, for tests and hit boxes; null when not built.
    const ScControl* widgetOf(Action action) const;

private:
    void changed(const void* variable);

    ControlHost host_;
    ScControls widgets_;
    Values values_;
};

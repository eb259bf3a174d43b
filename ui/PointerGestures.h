#pragma once

#include <cstdint>

#include "ui/DisplayState.h"
#include "ui/MainLayout.h"
#include "ui/PageGeometry.h"

/// What a pointer-down on the main display asks for, once the rules that
/// act and go on (closing a panel, selecting chords, pressing a diamond)
/// have been applied. The first rule that applies wins.
enum class PressIntent {
    None,
    MenuClosed,  // a pop-up menu was open: this press only closes it
    OpenMenu,    // index: menu title
    Quit,
    Minimize,
    WindowDrag,
    SelectorClick,  // the open panel takes the click
    PlayFromBeat,   // index: tick of the beat
    PlayButton,
    OpenStyleSelector,
    OpenTempoSelector,
    OpenKeySelector,
    TempoMinus,
    TempoPlus,
    KeyMinus,
    KeyPlus,
    AddChord,
    OpenChordSelector,  // index: chord
    AuditionChord,      // index: chord
    OpenPointPanel,     // index: point
    AddSlot,
    OpenPageSelector,  // index: slot
    PointMenu,         // index: point
    AddPoint,          // index: position in ticks
    NewPointMenu,      // index: position in ticks
    OpenSession,
    ToggleBars,
    CycleVisualizer,
    ChordMenu,  // index: chord
    NextRepeatMode,
    NextPrecountMode,
    ReferenceTones,
    TransposingMenu,
    OpenLink,  // index: link 0..4
    LoopDrag,  // index: bar
    LoopHelp,
    LoopMenu,  // index: bar
    PageMenu,
    SelectSlot,  // index: slot
    SlotMenu,    // index: slot
    PasteMenu,
};

/// Everything a pointer-down is judged by besides the point itself.
struct PressInput {
    int x = 0, y = 0;
    /// 1 left, 2 right, 0 other.
    int button = 1;
    /// 3 Alt, 2 Shift, 1 Ctrl, 0 none (Alt wins over Shift, Shift over Ctrl).
    int modifier = 0;
    bool menuVisible = false;
    bool playing = false;
    int slotCount = 1;
    int currentSlot = 0;
    int chordClipboardCount = 0;
    bool loopHelpShown = true;
    bool visualizerShown = false;
    Rect visualizer = Rect::none();
    /// The bar count before the current slot and the page's last bar, for loop bars.
    int barsBeforeSlot = 0;
    int lastBarOfPage = 7;
    std::uint32_t nowMs = 0;
};

/// The complete answer for one pointer-down.
struct PressOutcome {
    bool closeSelector = false;  // rule 1
    bool toBottomPanel = false;  // rule 6
    /// Rule 7: 1 select the chord alone (when not selected), 2 select the range from the anchor.
    int chordPick = 0;
    int pickedChord = -1;
    bool deselectAll = false;  // rule 8
    int pressedPoint = -1;     // rule 9
    bool doubleClick = false;
    /// Play the chord through the chord audition (Alt, or the chord the open selector edits).
    bool audition = false;
    PressIntent intent = PressIntent::None;
    int index = -1;
};

/// The pointer rules of the main display as pure functions of the layout,
/// the page's geometry and the display state.
class PointerGestures {
public:
    static constexpr std::uint32_t doubleClickMs = 500;
    /// A chord press becomes a drag after moving more than this many pixels.
    static constexpr int dragThreshold = 10;
    static constexpr int maxSlots = 80;

    /// Hover tracking for a point (rules 1 to 5 of hover): fills the hovered
    /// fields of `state`. Returns which bands need a redraw: bit 0 the chord
    /// area, bit 1 the sequence strip, bit 2 the arrangement-point row.
    static int trackHover(DisplayState& state, const MainLayout& layout, const PageGeometry& page, int x, int y,
                          bool menuVisible);

    /// Decides a pointer-down. `state` must hold the hover of this point;
    /// the last-click fields are updated for a left press.
    static PressOutcome press(DisplayState& state, const MainLayout& layout, const PageGeometry& page,
                              const PressInput& in);

    /// Whether a chord press has moved far enough to become a drag.
    static bool startsDrag(int pressX, int x) { return x - pressX > dragThreshold || pressX - x > dragThreshold; }
};

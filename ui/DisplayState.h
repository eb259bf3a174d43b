#pragma once

#include <cstdint>

#include "ui/toolkit/Rect.h"

/// The selector panel that is open over the main display.
enum class SelectorKind { None = 0, Style = 1, Tempo = 2, KeyShift = 3, Chord = 4, Page = 5, Point = 6 };

/// What the main display remembers between events: hover, the open panel,
/// the last click and any drag under way. Indexes are −1 for "none".
struct DisplayState {
    int pointerX = -1, pointerY = -1;
    int hoveredChord = -1;
    int hoveredHandle = -1;
    int hoveredPoint = -1;
    int hoveredPosition = -1;
    bool addChordHovered = false;
    bool addSlotHovered = false;
    int hoveredMenuTitle = -1;
    /// 1 minimize, 2 close.
    int hoveredGlyph = 0;

    SelectorKind selector = SelectorKind::None;
    Rect selectorRect = Rect::none();
    int selectorChord = -1;
    int selectorSlot = -1;
    int selectorPoint = -1;

    int anchorChord = -1;
    // The last left click: when, and what was hovered then.
    bool haveLastClick = false;
    std::uint32_t lastClickMs = 0;
    int lastClickChord = -1, lastClickHandle = -1, lastClickPoint = -1;

    // Drags.
    int resizeChord = -1;
    bool chordPressed = false;
    int pressX = 0;
    bool chordDragging = false;
    int dropIndex = -1;
    bool copyOnDrop = false;
    int pressedPoint = -1;
    bool pointDragging = false;
    int dragSourcePoint = -1;
    bool loopDragging = false;
    int loopAnchorBar = -1;
    bool windowDragging = false;
    bool playPressed = false;
    bool faderDragging = false;

    int lastAuditionedChord = -1;
};

#include "ui/PointerGestures.h"

// Turns pointer moves and presses into updates of the shared DisplayState and into intents for the
// caller. trackHover stores the hovered chord, handle, point and position, and press reads those
// stored values instead of hit testing them again, so hover must be tracked at the press point
// first. press tries regions in a fixed priority order and returns at the first match, setting
// side flags such as closeSelector, deselectAll and chordPick along the way.
int PointerGestures::trackHover(DisplayState& s, const MainLayout& layout, const PageGeometry& page, int x, int y,
                                bool menuVisible) {
    const bool oldAddChord = s.addChordHovered;
    const bool oldAddSlot = s.addSlotHovered;
    const int oldPosition = s.hoveredPosition;
    s.pointerX = x;
    s.pointerY = y;
    // Point and position hovers stay frozen while a menu shows or a chord is being resized; the
    // chord hover stays frozen while a point is dragged.
    if (!menuVisible && s.resizeChord < 0) {
        s.hoveredPoint = page.pointAt(x, y);
        s.hoveredPosition = page.positionAt(x, y, s.pointDragging);
    }
    if (!s.pointDragging) s.hoveredChord = page.chordAt(x, y);
    s.addSlotHovered =
        page.addBox().contains(x, y) && s.selector != SelectorKind::Chord && s.selector != SelectorKind::Point;
    const bool handles =
        s.selector == SelectorKind::None || s.selector == SelectorKind::Chord || s.selector == SelectorKind::Point;
    // Resize handles count only with no panel, a chord panel or a point panel open.
    s.hoveredHandle = handles ? page.handleAt(x, y) : -1;
    // A handle overlapping the ghost box takes the press, so the add-chord highlight is suppressed
    // there.
    s.addChordHovered = page.ghostBox().contains(x, y) && s.hoveredHandle < 0 &&
                        (s.selector == SelectorKind::None || s.selector == SelectorKind::Chord);
    (void)layout;
    // Bit 1 marks a changed add-chord highlight, bit 2 the add-slot highlight, bit 4 the hovered
    // position.
    int redraw = 0;
    if (oldAddChord != s.addChordHovered) redraw |= 1;
    if (oldAddSlot != s.addSlotHovered) redraw |= 2;
    if (oldPosition != s.hoveredPosition) redraw |= 4;
    return redraw;
}

PressOutcome PointerGestures::press(DisplayState& s, const MainLayout& layout, const PageGeometry& page,
                                    const PressInput& in) {
    PressOutcome out;
    const int x = in.x, y = in.y;
    const bool left = in.button == 1, right = in.button == 2;
    auto done = [&](PressIntent intent, int index = -1) {
        out.intent = intent;
        out.index = index;
        return out;
    };

    // What was open before this press: a click outside a panel closes it but
    // still reopens the same kind of panel on another chord, slot or diamond.
    const SelectorKind wasOpen = s.selector;
    // Closing comes first, so noneOpen below sees the panel closed while wasOpen still knows its
    // kind.
    if (s.selector != SelectorKind::None && !s.selectorRect.contains(x, y)) {
        out.closeSelector = true;
        s.selector = SelectorKind::None;
    }
    // A press while a menu shows only closes the menu, plus any panel closed above.
    if (in.menuVisible) return done(PressIntent::MenuClosed);
    const int title = layout.menuTitleAt(x, y);
    if (title >= 0) return done(PressIntent::OpenMenu, title);
    if (layout.closeGlyph.contains(x, y)) return done(PressIntent::Quit);
    if (layout.minimizeGlyph.contains(x, y)) return done(PressIntent::Minimize);
    if (layout.dragArea.contains(x, y) && y < 60) return done(PressIntent::WindowDrag);

    // Double click: a second plain left press within 0.5 s on what was hovered before.
    out.doubleClick = left && in.modifier == 0 && s.haveLastClick && in.nowMs - s.lastClickMs < doubleClickMs &&
                      s.hoveredChord == s.lastClickChord && s.hoveredHandle == s.lastClickHandle &&
                      s.hoveredPoint == s.lastClickPoint;
    if (left) {
        s.haveLastClick = true;
        s.lastClickMs = in.nowMs;
        s.lastClickChord = s.hoveredChord;
        s.lastClickHandle = s.hoveredHandle;
        s.lastClickPoint = s.hoveredPoint;
    }

    if (layout.bottomBand.contains(x, y)) out.toBottomPanel = true;
    const bool noneOpen = s.selector == SelectorKind::None;
    const int chord = s.hoveredChord;
    // A handle press starts a resize instead of picking the chord; modifier 0 picks and anchors,
    // modifier 2 picks without moving the anchor, modifier 1 marks the drag to copy on drop.
    if (left && noneOpen && s.hoveredHandle >= 0) {
        s.resizeChord = s.hoveredHandle;
    } else if (chord >= 0 && left && noneOpen) {
        if (in.modifier == 0) {
            out.chordPick = 1;
            s.anchorChord = chord;
        } else if (in.modifier == 2) {
            out.chordPick = 2;
        }
        out.pickedChord = chord;
        s.chordPressed = true;
        s.pressX = x;
        s.copyOnDrop = in.modifier == 1;
    }
    const bool onField = layout.barsButton.contains(x, y) || layout.repeatField.contains(x, y) ||
                         layout.precountField.contains(x, y) || layout.referenceToneButton.contains(x, y) ||
                         layout.transposingField.contains(x, y);
    // Deselects on a left press hitting no chord and no field, and on any press in the point row.
    if ((left && chord < 0 && !onField) || layout.pointRow.contains(x, y)) out.deselectAll = true;
    if (s.hoveredPoint >= 0 && left && noneOpen) {
        out.pressedPoint = s.hoveredPoint;
        s.pressedPoint = s.hoveredPoint;
    }
    // A resize, just started or still running, ends the search with no intent.
    if (s.resizeChord >= 0) return done(PressIntent::None);

    // A panel still open here means the press fell inside its rectangle.
    if (s.selector != SelectorKind::None) return done(PressIntent::SelectorClick);
    if (left) {
        const int beat = page.beatAt(x, y);
        if (beat >= 0) return done(PressIntent::PlayFromBeat, beat);
    }
    if (left && layout.onPlayButton(x, y)) {
        s.playPressed = true;
        return done(PressIntent::PlayButton);
    }
    if (left) {
        // A press on the style field while the style selector was open does not open it again.
        if (layout.styleField.contains(x, y) && wasOpen != SelectorKind::Style)
            return done(PressIntent::OpenStyleSelector);
        if (layout.tempoField.contains(x, y)) return done(PressIntent::OpenTempoSelector);
        if (layout.keyField.contains(x, y)) return done(PressIntent::OpenKeySelector);
        if (layout.tempoMinus.contains(x, y)) return done(PressIntent::TempoMinus);
        if (layout.tempoPlus.contains(x, y)) return done(PressIntent::TempoPlus);
        if (layout.keyMinus.contains(x, y)) return done(PressIntent::KeyMinus);
        if (layout.keyPlus.contains(x, y)) return done(PressIntent::KeyPlus);
        if (page.ghostBox().contains(x, y) && noneOpen) return done(PressIntent::AddChord);
    }
    if (chord >= 0 && (left || in.modifier == 3)) {
        // A chord panel opens on a double click, or at once if a chord panel was open; audition
        // happens on modifier 3 or a press on the chord that panel showed.
        const bool reopen = (left && out.doubleClick) || wasOpen == SelectorKind::Chord;
        out.audition = in.modifier == 3 || (wasOpen == SelectorKind::Chord && chord == s.selectorChord);
        if (reopen) return done(PressIntent::OpenChordSelector, chord);
        if (out.audition) return done(PressIntent::AuditionChord, chord);
    }
    if (s.hoveredPoint >= 0 && left && (out.doubleClick || wasOpen == SelectorKind::Point))
        return done(PressIntent::OpenPointPanel, s.hoveredPoint);
    const int slot = page.slotAt(x, y);
    // At maxSlots the add box stops adding and the press falls through to later checks.
    if (left && page.addBox().contains(x, y) && in.slotCount < maxSlots) return done(PressIntent::AddSlot);
    // A page panel opens on a double click of the current slot, or on any slot once a page panel
    // was open.
    if (slot >= 0 && left && ((out.doubleClick && slot == in.currentSlot) || wasOpen == SelectorKind::Page))
        return done(PressIntent::OpenPageSelector, slot);
    if (s.hoveredPoint >= 0 && right) return done(PressIntent::PointMenu, s.hoveredPoint);
    if (s.hoveredPoint < 0 && s.hoveredPosition >= 0 && layout.pointRow.contains(x, y)) {
        if (left) return done(PressIntent::AddPoint, s.hoveredPosition);
        if (right) return done(PressIntent::NewPointMenu, s.hoveredPosition);
    }
    // Buttons other than 1 and 2 end here.
    if (!left && !right) return done(PressIntent::None);
    if (left && (layout.sessionCaption.contains(x, y) || layout.sessionName.contains(x, y)))
        return done(PressIntent::OpenSession);
    if (left && layout.barsButton.contains(x, y)) return done(PressIntent::ToggleBars);
    if (left && in.visualizerShown && in.visualizer.contains(x, y)) return done(PressIntent::CycleVisualizer);
    if (right && chord >= 0) return done(PressIntent::ChordMenu, chord);
    if (left) {
        if (layout.repeatField.contains(x, y)) return done(PressIntent::NextRepeatMode);
        if (layout.precountField.contains(x, y)) return done(PressIntent::NextPrecountMode);
        if (layout.referenceToneButton.contains(x, y)) return done(PressIntent::ReferenceTones);
        if (layout.transposingField.contains(x, y)) return done(PressIntent::TransposingMenu);
        for (int i = 0; i < MainLayout::linkCount; ++i)
            if (layout.links[static_cast<std::size_t>(i)].contains(x, y)) return done(PressIntent::OpenLink, i);
    }
    if (layout.ruler.contains(x, y)) {
        // Offsetting by barsBeforeSlot counts bars from the song's start: bar 2 of a slot after 16
        // bars gives 18.
        const int bar = page.barAt(x, in.lastBarOfPage) + in.barsBeforeSlot;
        // A left press drags the loop only once the loop help has been shown; otherwise it returns
        // LoopHelp.
        if (left) return done(in.loopHelpShown ? PressIntent::LoopDrag : PressIntent::LoopHelp, bar);
        return done(PressIntent::LoopMenu, bar);
    }
    const bool inGhost = page.ghostBox().contains(x, y);
    // Over the ghost box a right press gives no page menu; the paste menu comes only while the
    // chord clipboard holds something.
    if (right && layout.chordArea.contains(x, y) && !inGhost) return done(PressIntent::PageMenu);
    if (slot >= 0) return done(left ? PressIntent::SelectSlot : PressIntent::SlotMenu, slot);
    if (right && inGhost && in.chordClipboardCount > 0) return done(PressIntent::PasteMenu);
    return done(PressIntent::None);
}

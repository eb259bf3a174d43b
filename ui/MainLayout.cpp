/*
 * Computes the client-pixel rectangle of each main-window region once, in the constructor, from
 * the layout settings, and answers two hit tests against the stored values. The constructor works
 * top to bottom: bands, menu titles, window glyphs and drag area, session panel, fields, page
 * area, then the bottom panel. Several rectangles are placed from ones computed earlier (the drag
 * area from the last menu title and the minimize glyph, the reset and tempo buttons from the sound
 * button, the key buttons from the tempo buttons), so that order must be kept. Regions that the
 * settings turn off become Rect::none().
 */
#include "ui/MainLayout.h"

MainLayout::MainLayout(const LayoutSettings& s) : settings(s), width(s.wide ? wideWidth : narrowWidth) {
    const int W = width;
    const int H = height;
    const bool wide = s.wide;
    titleStrip = {0, 0, W - 1, titleStripBottom};
    mainPanel = {30, 70, W - 31, H - 210};
    bottomBand = {0, H - 198, W - 1, H - 1};

    // Menu titles: text from x 11 at y 23, each box the text + 12 wide from
    // 2 pixels left of the text, y 19 to 40, 2 pixels between boxes.
    int boxLeft = 9;
    // Each box is the title's advance width plus 12 and starts 2 pixels after the previous one.
    // With the default widths {24, 24, 24, 40, 24}, the first box spans x 9..44 with its text at
    // 11, and the next starts at 47. The fourth box spans 123..174 and the fifth spans 177..212.
    for (int i = 0; i < menuCount; ++i) {
        const int w = s.menuTitleWidths[static_cast<std::size_t>(i)] + 12;
        menuTitles[static_cast<std::size_t>(i)] = {boxLeft, 19, boxLeft + w - 1, 40};
        menuTextX[static_cast<std::size_t>(i)] = boxLeft + 2;
        boxLeft += w + 2;
    }
    // Integer division: (19 + 40) / 2 = 29, the same as the field's default.
    titleRowCentreY = (19 + 40) / 2;
    const int cy = titleRowCentreY;
    // Each glyph is 14 by 18 pixels around a centre at W − 40 or W − 22. On the narrow width,
    // minimize spans x 940..953 and close spans x 958..971, both from y 20 to 37.
    minimizeGlyph = {W - 40 - 7, cy - 9, W - 40 + 6, cy + 8};
    closeGlyph = {W - 22 - 7, cy - 9, W - 22 + 6, cy + 8};
    // Uses the last menu title and the minimize glyph, so both must already be set. With the
    // default titles on the narrow width, the drag area spans x 218..929.
    dragArea = {menuTitles[menuCount - 1].right + 5 + 1, 0, minimizeGlyph.left - 10 - 1, 59};

    sessionPanel = {35, 75, W - 36, 125};
    sessionCaption = {40, 77, 112, 91};
    sessionName = {40, 89, W / 2, 123};
    // Option fields: 69-pixel boxes at the right end of the panel's top line.
    auto box = [&](int slotFromRight) {
        const int right = W - 41 - slotFromRight * 72;
        return Rect{right - 68, 80, right, 91};
    };
    referenceToneButton = box(0);
    precountField = box(1);
    repeatField = box(2);
    transposingField = s.transposingInstrumentField ? box(3) : Rect::none();
    // Only the links that are set get a 41-pixel button at a 43-pixel step from x 115. Unset links
    // leave no gap, so the third set link sits at x 201 whatever its index.
    int linkX = 115;
    for (int i = 0; i < linkCount; ++i) {
        if (!s.links[static_cast<std::size_t>(i)]) {
            links[static_cast<std::size_t>(i)] = Rect::none();
            continue;
        }
        links[static_cast<std::size_t>(i)] = {linkX, 80, linkX + 40, 91};
        linkX += 43;
    }
    // With the fourth option box present, the time display moves 76 pixels left so that it stays
    // clear of the box.
    const int timeX = s.transposingInstrumentField ? W - 487 : W - 411;
    timeDisplay = {timeX, 80, timeX + 99, 90};
    visualizerBand = {W / 2, 96, W - 31, 116};

    const int fieldW = wide ? 286 : 222;
    styleField = {46, 149, 46 + fieldW - 1, 184};
    const int tempoX = wide ? 334 : 270;
    tempoField = {tempoX, 149, tempoX + fieldW - 1, 184};
    keyField = {wide ? 622 : 494, 149, wide ? 910 : 718, 184};

    pointRow = {33, 198, W - 34, 220};
    barsButton = {W - 88, 182, W - 88 + 41, 182 + 11};
    chordArea = {46, 222, W - 45, 330};
    beatStrip = {46, 283, W - 45, 317};
    ruler = {46, 319, W - 45, 330};
    sequenceStrip = {46, 347, W - 44, 371};
    noticeBand = {31, 250, W - 32, 290};

    // The key buttons need a column at the right, so the play button and the master faders move 42
    // pixels left when they are shown.
    const int shift = s.keyShiftButtons ? 42 : 0;
    playX = (wide ? 838 : 606) - shift;
    playY = H - 93;
    // A 53-by-53 square around the centre, which is 2 × 26 + 1. With key buttons on the narrow
    // width, the centre is at (564, 521).
    playButton = {playX - playRadius, playY - playRadius, playX + playRadius, playY + playRadius};

    // The widgets of the bottom panel start at H − 176: a fader's caption band,
    // then its 100-pixel track; the buttons stand beside the track's middle.
    faderTop = H - 176;
    const int masterX = (wide ? 373 : 245) - shift;
    // The four mixer faders are 64 pixels apart. With key buttons on the narrow width, masterX is
    // 203 and the faders start at 203, 267, 331 and 395.
    for (int i = 0; i < 4; ++i) {
        const int x = masterX + 64 * i;
        faders[static_cast<std::size_t>(i)] = {x, faderTop, x + faderWidth - 1, faderTop + faderHeight - 1};
    }
    // faderTop + 33 + 50 = H − 93, which is playY, so the middle buttons line up with the play
    // button's centre.
    const int trackMiddle = faderTop + faderTrackTop + faderLength / 2;
    const int b = buttonSize;
    soundButton = {masterX - 46, trackMiddle - b / 2, masterX - 46 + b - 1, trackMiddle - b / 2 + b - 1};
    const int resetX = faders[3].right + 6;
    volumeReset = {resetX, soundButton.top, resetX + b - 1, soundButton.bottom};
    const int tempoFaderX = playX + playRadius + 40;
    // The tempo fader starts 40 pixels right of the play button's right edge, for example at 564 +
    // 26 + 40 = 630.
    faders[4] = {tempoFaderX, faderTop, tempoFaderX + faderWidth - 1, faderTop + faderHeight - 1};
    const int buttonsX = tempoFaderX + faderWidth + 6;
    // Plus ends 7 pixels above the reset button and minus starts 7 pixels below it. All three are
    // 24 high and share the sound button's middle row.
    tempoPlus = {buttonsX, trackMiddle - b / 2 - b - 6, buttonsX + b - 1, trackMiddle - b / 2 - 7};
    tempoReset = {buttonsX, soundButton.top, buttonsX + b - 1, soundButton.bottom};
    tempoMinus = {buttonsX, soundButton.bottom + 7, buttonsX + b - 1, soundButton.bottom + 6 + b};
    if (s.keyShiftButtons) {
        // The key column stands 40 pixels right of the tempo buttons and reuses their rows. Its
        // label sits below minus and reaches 14 and 13 pixels beyond the buttons on each side.
        const int kx = buttonsX + b + 40;
        keyLabel = {kx - 14, tempoMinus.bottom + 8, kx + b + 13, tempoMinus.bottom + 20};
        keyPlus = {kx, tempoPlus.top, kx + b - 1, tempoPlus.bottom};
        keyReset = {kx, tempoReset.top, kx + b - 1, tempoReset.bottom};
        keyMinus = {kx, tempoMinus.top, kx + b - 1, tempoMinus.bottom};
    } else {
        keyLabel = keyPlus = keyReset = keyMinus = Rect::none();
    }
}

// Returns the first title that contains the point. The boxes have 2-pixel gaps between them, so at
// most one can match, and a point in a gap gives −1.
int MainLayout::menuTitleAt(int x, int y) const {
    for (int i = 0; i < menuCount; ++i)
        if (menuTitles[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

// Tests a circle of radius 27 in integers. The point (playX + 27, playY) hits, while (playX + 20,
// playY + 20) misses because 800 > 729.
bool MainLayout::onPlayButton(int x, int y) const {
    const int dx = x - playX, dy = y - playY;
    const int r = playRadius + 1;
    return dx * dx + dy * dy <= r * r;
}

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
    for (int i = 0; i < menuCount; ++i) {
        const int w = s.menuTitleWidths[static_cast<std::size_t>(i)] + 12;
        menuTitles[static_cast<std::size_t>(i)] = {boxLeft, 19, boxLeft + w - 1, 40};
        menuTextX[static_cast<std::size_t>(i)] = boxLeft + 2;
        boxLeft += w + 2;
    }
    titleRowCentreY = (19 + 40) / 2;
    const int cy = titleRowCentreY;
    minimizeGlyph = {W - 40 - 7, cy - 9, W - 40 + 6, cy + 8};
    closeGlyph = {W - 22 - 7, cy - 9, W - 22 + 6, cy + 8};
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
    int linkX = 115;
    for (int i = 0; i < linkCount; ++i) {
        if (!s.links[static_cast<std::size_t>(i)]) {
            links[static_cast<std::size_t>(i)] = Rect::none();
            continue;
        }
        links[static_cast<std::size_t>(i)] = {linkX, 80, linkX + 40, 91};
        linkX += 43;
    }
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

    const int shift = s.keyShiftButtons ? 42 : 0;
    playX = (wide ? 838 : 606) - shift;
    playY = H - 93;
    playButton = {playX - playRadius, playY - playRadius, playX + playRadius, playY + playRadius};

    faderTop = H - 176;
    const int masterX = (wide ? 373 : 245) - shift;
    for (int i = 0; i < 4; ++i) {
        const int x = masterX + 64 * i;
        faders[static_cast<std::size_t>(i)] = {x, faderTop, x + 23, faderTop + faderLength - 1};
    }
    soundButton = {masterX - 46, faderTop + 38, masterX - 46 + 23, faderTop + 38 + 23};
    const int resetX = faders[3].right + 20;
    volumeReset = {resetX, faderTop + 38, resetX + 23, faderTop + 38 + 23};
    const int tempoFaderX = playX + playRadius + 60;
    faders[4] = {tempoFaderX, faderTop, tempoFaderX + 23, faderTop + faderLength - 1};
    const int buttonsX = tempoFaderX + 36;
    tempoPlus = {buttonsX, faderTop + 8, buttonsX + 23, faderTop + 31};
    tempoReset = {buttonsX, faderTop + 38, buttonsX + 23, faderTop + 61};
    tempoMinus = {buttonsX, faderTop + 68, buttonsX + 23, faderTop + 91};
    if (s.keyShiftButtons) {
        const int kx = buttonsX + 56;
        keyLabel = {kx - 8, faderTop + 100, kx + 40, faderTop + 112};
        keyPlus = {kx, faderTop + 8, kx + 23, faderTop + 31};
        keyReset = {kx, faderTop + 38, kx + 23, faderTop + 61};
        keyMinus = {kx, faderTop + 68, kx + 23, faderTop + 91};
    } else {
        keyLabel = keyPlus = keyReset = keyMinus = Rect::none();
    }
}

int MainLayout::menuTitleAt(int x, int y) const {
    for (int i = 0; i < menuCount; ++i)
        if (menuTitles[static_cast<std::size_t>(i)].contains(x, y)) return i;
    return -1;
}

bool MainLayout::onPlayButton(int x, int y) const {
    const int dx = x - playX, dy = y - playY;
    const int r = playRadius + 1;
    return dx * dx + dy * dy <= r * r;
}

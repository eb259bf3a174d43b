#pragma once

#include <array>

#include "ui/toolkit/Rect.h"

/// What the main display's layout depends on besides its width.
struct LayoutSettings {
    bool wide = false;
    bool keyShiftButtons = true;
    bool transposingInstrumentField = false;
    /// Which of the five session links are set; only those get a button.
    std::array<bool, 5> links{};
    /// Advance widths of the five menu titles in the 11-pixel font.
    std::array<int, 5> menuTitleWidths{24, 24, 24, 40, 24};

    bool operator==(const LayoutSettings&) const = default;
};

/// The rectangles of every region of the main window, in client pixels, for
/// the narrow (987) or wide (1243) model. Computed once per layout change;
/// a region that is not shown is `Rect::none()` and matches no point.
struct MainLayout {
    static constexpr int narrowWidth = 987;
    static constexpr int wideWidth = 1243;
    static constexpr int height = 614;
    static constexpr int titleStripBottom = 58;
    static constexpr int menuCount = 5;
    static constexpr int linkCount = 5;
    /// Radius of the play button (half its picture's width).
    static constexpr int playRadius = 26;

    explicit MainLayout(const LayoutSettings& settings = LayoutSettings{});

    LayoutSettings settings;
    int width = narrowWidth;

    // Bands.
    Rect titleStrip, mainPanel, bottomBand;
    // Title strip.
    std::array<Rect, menuCount> menuTitles{};
    std::array<int, menuCount> menuTextX{};
    Rect minimizeGlyph, closeGlyph, dragArea;
    int titleRowCentreY = 29;
    // Session panel and its top line.
    Rect sessionPanel, sessionCaption, sessionName;
    Rect repeatField, precountField, referenceToneButton, transposingField;
    std::array<Rect, linkCount> links{};
    Rect timeDisplay;
    /// Where the note visualizer may draw (its kinds draw part of it).
    Rect visualizerBand;
    // Fields.
    Rect styleField, tempoField, keyField;
    // Page area.
    Rect pointRow, barsButton, chordArea, beatStrip, ruler, sequenceStrip, noticeBand;
    // Bottom control panel.
    int playX = 0, playY = 0;
    Rect playButton;
    int faderTop = 0;
    static constexpr int faderLength = 100;
    /// A vertical fader of the widget set: 40 wide, its track 33 pixels
    /// below its top (caption band and track end), length + 51 high.
    static constexpr int faderWidth = 40;
    static constexpr int faderTrackTop = 33;
    static constexpr int faderHeight = faderLength + 51;
    /// The sound, reset, plus and minus buttons.
    static constexpr int buttonSize = 24;
    /// Master, Drums, Bass, Chords faders, then the tempo fader.
    std::array<Rect, 5> faders{};
    Rect soundButton, volumeReset;
    Rect tempoPlus, tempoReset, tempoMinus;
    Rect keyLabel, keyPlus, keyReset, keyMinus;

    /// The menu title under a point, or −1.
    int menuTitleAt(int x, int y) const;
    /// True when the point lies on the round play button (half width + 1 from its centre).
    bool onPlayButton(int x, int y) const;
};

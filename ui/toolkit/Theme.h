#pragma once

#include "ui/toolkit/Colours.h"

/// The colours a dialog, message box or shade window is drawn in.
struct Theme {
    int background;
    int text;
    int link;
    int titleBand;  ///< the band behind the title
    int titleText;
    int buttonFace;  ///< an unlit button
    int buttonLit;   ///< a lit toggle or radio, a pressed push button
    int buttonText;
    int edge;         ///< lines around buttons, tracks and bands
    int sectionBand;  ///< the band behind section headings

    /// The dark display model.
    static constexpr Theme dark() {
        return {Colours::make(80, 80, 80),   Colours::make(190, 175, 136), Colours::make(176, 176, 255),
                Colours::make(56, 56, 56),   Colours::make(220, 210, 180), Colours::make(104, 104, 104),
                Colours::make(236, 178, 64), Colours::make(230, 222, 200), Colours::make(40, 40, 40),
                Colours::make(66, 66, 66)};
    }
    /// The "Silver" display model.
    static constexpr Theme silver() {
        return {Colours::make(232, 232, 232), Colours::make(80, 80, 80), Colours::make(176, 176, 255),
                Colours::make(200, 200, 200), Colours::make(40, 40, 40), Colours::make(246, 246, 246),
                Colours::make(250, 170, 40),  Colours::make(40, 40, 40), Colours::make(150, 150, 150),
                Colours::make(214, 214, 214)};
    }
    /// The light look of the About dialog.
    static constexpr Theme light() {
        return {Colours::make(240, 240, 240), Colours::make(0, 0, 0), Colours::make(64, 64, 255),
                Colours::make(212, 212, 212), Colours::make(0, 0, 0), Colours::make(250, 250, 250),
                Colours::make(250, 170, 40),  Colours::make(0, 0, 0), Colours::make(150, 150, 150),
                Colours::make(222, 222, 222)};
    }
    /// Shade windows (mixer, notes, help messages) on the dark model.
    static constexpr Theme shadeDark() { return dark(); }
    /// Shade windows on the "Silver" model: a slightly darker grey.
    static constexpr Theme shadeSilver() {
        Theme t = silver();
        t.background = Colours::make(224, 224, 224);
        t.text = Colours::make(72, 72, 72);
        return t;
    }
    /// The shade look that goes with a dialog theme (light ones take the Silver shade).
    static constexpr Theme shadeFor(const Theme& dialog) {
        return dialog.background == dark().background ? shadeDark() : shadeSilver();
    }
};

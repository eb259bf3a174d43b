#pragma once

#include <string>

#include "playback/NoteVisualizer.h"
#include "ui/DisplayState.h"
#include "ui/MainLayout.h"
#include "ui/PageGeometry.h"
#include "ui/toolkit/Theme.h"

class ChordTypes;
class GrCore;
class Limage;
class NoteVisualizer;
class Options;
class Styles;
class TextRasterizer;

/// The session and the playing state as the main display shows them.
struct MainDisplayModel {
    const GrCore* core = nullptr;
    const Options* options = nullptr;
    const Styles* styles = nullptr;
    const ChordTypes* types = nullptr;
    const NoteVisualizer* visualizer = nullptr;
    NoteVisualizerView visualizerView;
    /// The session file's name without folder and extension; "" for a new session.
    std::string sessionName;
    bool playing = false;
    /// The play button is held down.
    bool playPressed = false;
    /// The shown page is playing: position on it in ticks; else −1.
    double playTick = -1;
    int soundingChord = -1;
    int barsBeforeSlot = 0;
    double positionSeconds = 0;
    double totalSeconds = 0;
    /// The style's own tempo (the tempo reset button is lit at it).
    int styleTempo = 120;
    /// A style number the style field shows instead of the session's (−1 none).
    int shownStyle = -1;
    char decimalSeparator = '.';
};

/// Paints the regions of the main window from the model, read-only. Every
/// region has its own call so that a change repaints only its rectangle.
class MainDisplayPainter {
public:
    MainDisplayPainter(Limage& img, TextRasterizer& fonts, const MainLayout& layout)
        : img_(img), fonts_(fonts), layout_(layout) {}

    /// Everything, as on the first frame.
    void drawAll(const MainDisplayModel& model, const DisplayState& state, int openMenu);

    void drawTitleStrip(const DisplayState& state, int openMenu);
    void drawSessionPanel(const MainDisplayModel& model, const DisplayState& state);
    void drawFields(const MainDisplayModel& model, const DisplayState& state);
    void drawTimeDisplay(const MainDisplayModel& model);
    /// The note visualizer; returns its region (`Rect::none()` while it is off).
    Rect drawVisualizer(const MainDisplayModel& model, const DisplayState& state, bool sideLabels);
    void drawPageArea(const MainDisplayModel& model, const DisplayState& state);
    void drawBottomPanel(const MainDisplayModel& model);

    /// The colours of the bottom panel's widgets for the display model.
    static Theme bottomTheme(const Options* options);
    /// The display text colour of the options.
    static int textColour(const Options& options);
    /// "440.00 Hz" with the given decimal separator.
    static std::string masterTuneText(int cents, int semitones, char separator);
    /// "mm:ss" of whole seconds.
    static std::string clockText(double seconds);
    /// The key-shift field's text for key shift 0..11 ("" for 0, "     shift -5" ...).
    static std::string keyShiftText(int key);

private:
    void drawField(const Rect& r, const std::string& caption, const std::string& value, int textColour);
    void drawOptionBox(const Rect& r, const std::string& text, int textColour, bool lit);

    Limage& img_;
    TextRasterizer& fonts_;
    const MainLayout& layout_;
};

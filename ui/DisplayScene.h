#pragma once

#include <memory>
#include <string>

#include "common/MillisecondClock.h"
#include "ui/MainDisplay.h"

class Grooveloom;
class Limage;
class TextRasterizer;

/// A main display over a session of its own, on a manual clock and without
/// a sound device: the same painting the window does, for golden images,
/// screenshots and benchmarks.
class DisplayScene {
public:
    /// `dataDir` holds the shipped Styles/ and Samples/; `configDir` the
    /// settings (an empty or missing folder gives the defaults).
    DisplayScene(const std::string& dataDir, const std::string& configDir, bool wide);
    ~DisplayScene();

    Grooveloom& engine() { return *engine_; }
    MainDisplay& display() { return *display_; }
    ManualClock& clock() { return clock_; }

    /// Opens a session file; false when it cannot be read.
    bool open(const std::string& path);
    /// Plays from the start for `ms` milliseconds of main-loop passes.
    void play(int ms);
    /// Lays out and paints the whole display into `img` (created to size).
    void paint(Limage& img, TextRasterizer& fonts);
    /// Rebuilds the display after a change of options such as "Wide".
    void setWide(bool wide);

private:
    ManualClock clock_{100000};
    std::unique_ptr<Grooveloom> engine_;
    std::unique_ptr<MainDisplay> display_;
    TextRasterizer* fonts_ = nullptr;
    bool wide_ = false;
    std::string sessionName_;
};

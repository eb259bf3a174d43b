#pragma once

#include <functional>
#include <memory>

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "playback/MidiDeviceList.h"

class TFmain;

/// Settings for a windowed run that do not come from the command line.
struct WindowAppSettings {
    /// Display scale; 0 reads GROOVELOOM_SCALE, else picks it from the screen.
    double scale = 0;
    /// Called once the first frame is on the screen; tests and benchmarks use
    /// it to look at the window and to end the run (TFmain::requestQuit).
    std::function<void(TFmain&)> onFirstFrame;
    /// Runs the first-start sound check (until the options say it was done).
    bool soundCheck = false;
    /// Write the settings files at exit.
    bool saveSettings = true;
    /// The MIDI output devices; null leaves the program without output (every
    /// message is dropped), as tests want.
    std::unique_ptr<MidiDeviceList> devices;
};

/// Opens the main window and runs the program until it quits. Returns the
/// process exit status: 0, or 1 when no window could be opened.
int runWindowApp(const CommandLine& commandLine, const AppPaths& paths, WindowAppSettings settings);

#include "ui/WindowApp.h"

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/PosixProcessLauncher.h"
#include "platform/gui/SdlTextServices.h"
#include "platform/gui/SdlWindowSystem.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/TFmain.h"
#include "ui/WindowPrompts.h"
#include "ui/toolkit/DisplayScale.h"
#include "ui/toolkit/ImageTables.h"

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// For start-up measurements: with GROOVELOOM_FIRST_FRAME_FROM set, the program
// prints the time from that moment (CLOCK_MONOTONIC in nanoseconds, as the
// caller read it just before starting the program; anything else means from
// here) to its first frame on the screen, and quits.
void measureFirstFrame(WindowAppSettings& settings) {
    const char* from = std::getenv("GROOVELOOM_FIRST_FRAME_FROM");
    if (from == nullptr || settings.onFirstFrame) return;
    char* end = nullptr;
    long long start = std::strtoll(from, &end, 10);
    if (end == from || *end != '\0' || start <= 0) start = monotonicNanoseconds();
    settings.onFirstFrame = [start](TFmain& main) {
        std::printf("first frame: %.1f ms\n", static_cast<double>(monotonicNanoseconds() - start) / 1e6);
        std::fflush(stdout);
        main.requestQuit();
    };
}

}  // namespace

int runWindowApp(const CommandLine& commandLine, const AppPaths& paths, WindowAppSettings settings) {
    measureFirstFrame(settings);
    double scale = settings.scale;
    if (scale <= 0) {
        const char* env = std::getenv("GROOVELOOM_SCALE");
        if (!env || !DisplayScale::parse(env, scale)) scale = 0;
    }
    // Timing of playback depends on the loop waking up on time; a higher
    // priority helps where the system allows it and is harmless where not.
    setpriority(PRIO_PROCESS, 0, -5);

    // The engine comes first, so it outlives the windows that call into it.
    // It is built while SDL opens the display: it uses no SDL and writes no
    // environment, and nothing else touches it until the windows are up.
    std::optional<GrooveloomShellApp> engine;
    SdlWindowSystem windows(
        scale, [&] { engine.emplace(commandLine, paths, settings.saveSettings, std::move(settings.devices)); });
    GrooveloomShellApp& app = *engine;
    if (!windows.ok()) {
        std::cerr << "grooveloom: cannot open a window: " << windows.error() << "\n";
        return 1;
    }
    FreeTypeRasterizer fonts;
    if (!fonts.valid()) {
        std::cerr << "grooveloom: no usable font found (looked for Tahoma and DejaVu Sans)\n";
        return 1;
    }
    ImageTables tables;
    SystemClock clock;
    TFmain mainWindow(windows, fonts, tables, app, clock);
    app.attach(mainWindow, windows, fonts, clock);
    app.soundCheckAtStart = settings.soundCheck;
    SdlTextServices text(windows.scale());
    PosixProcessLauncher launcher;
    WindowPrompts::Hooks hooks;
    hooks.ask = [&](const Prompt& prompt) { return app.askWithMessageBox(prompt); };
    // Dialogs and openers wait in passes of the loop, so the music goes on,
    // and the main window ignores its input meanwhile.
    hooks.loop = &app.loop();
    hooks.linkFolder = [&] { return app.sessionFolder(); };
    WindowPrompts prompts({windows, fonts, text, clock, launcher}, paths, std::move(hooks));
    app.setPrompts(&prompts);
    if (settings.onFirstFrame) mainWindow.onFirstFrame = [&] { settings.onFirstFrame(mainWindow); };
    mainWindow.create();
    // The start-up timer runs the main loop from inside this wait.
    while (!mainWindow.quitRequested()) {
        windows.processEvents();
        if (!mainWindow.quitRequested()) windows.sleepMs(5);
    }
    app.setPrompts(nullptr);
    app.detach();
    return 0;
}

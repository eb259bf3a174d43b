// The toolkit's figures: painting a whole dialog the size of the options
// dialog into its image, a mixer-sized shade window whole and for one fader
// drag step, and the allocations of an idle loop pass of the window program.
// These need the window libraries.
#include <benchmark/benchmark.h>

#ifdef GL_HAVE_GUI

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/SdlWindowSystem.h"
#include "ui/GrooveloomShellApp.h"
#include "ui/TFmain.h"
#include "ui/toolkit/TFdialog.h"
#include "ui/toolkit/TFshadeDialog.h"

// g++ takes the replaced operator delete below for a mismatch with the
// operator new it pairs with; both are ours and use malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of the process, so a loop pass can be checked for none.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Idle : LoopEngine {
    void tick() override {}
    void playbackStep() override {}
    bool loopPlaying() const override { return false; }
};

/// The options dialog's layout: two columns of checks and value boxes,
/// section texts, a help glyph and two buttons.
struct OptionsLike {
    bool flags[14] = {};
    int choice = 0;
    double level = 0.5;

    void build(TFdialog& d) {
        d.setUp(640, 430, "Options", 19);
        d.addText(25, 34, "^General", -1, -1, 280);
        for (int i = 0; i < 7; ++i) d.addCheck(25, 50 + 30 * i, "Flat notes by default in new session", &flags[i]);
        d.addText(345, 34, "^Model", -1, -1, 270);
        for (int i = 0; i < 3; ++i) d.addCheck(345, 50 + 30 * i, "Key shift buttons", &flags[7 + i]);
        for (int i = 0; i < 4; ++i) d.addValueBox(345, 170 + 30 * i, 95, 104, "Chord colors", "Pastel spectrum", i);
        d.addOption(25, 290, "Show bars", &choice, 0);
        d.addOption(25, 320, "Show bar numbers", &choice, 1);
        d.addFader(560, 40, 70, "%Level", &level);
        d.addHelpGlyph(610, 30, {"Help"});
    }
};

void setUpHeadlessVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

/// What a window bench stands on: a window system on the dummy driver (unless
/// SDL_VIDEODRIVER says otherwise), fonts, and an idle loop with its clock.
struct WindowKit {
    bool video = (setUpHeadlessVideo(), true);
    SdlWindowSystem windows{1.0};
    FreeTypeRasterizer fonts;
    Idle idle;
    LoopPass loop{idle, {}};
    SystemClock clock;

    /// False, with the bench marked skipped, when there is no window system or font.
    bool ready(benchmark::State& state) const {
        if (windows.ok() && fonts.valid()) return true;
        state.SkipWithError("no window system or font");
        return false;
    }
};

/// Repainting everything of an options-sized dialog into its image.
void DialogRepaint(benchmark::State& state) {
    WindowKit kit;
    if (!kit.ready(state)) return;
    TFdialog dialog(kit.windows, kit.fonts, kit.loop, kit.clock);
    OptionsLike options;
    options.build(dialog);
    for (auto _ : state) {
        dialog.paintAll();
        benchmark::DoNotOptimize(dialog.image().pixel(320, 200));
    }
}
BENCHMARK(DialogRepaint)->Unit(benchmark::kMillisecond);

/// Setting the dialog up from nothing (frame, texts, widgets) and painting it.
void DialogSetUpAndPaint(benchmark::State& state) {
    WindowKit kit;
    if (!kit.ready(state)) return;
    TFdialog dialog(kit.windows, kit.fonts, kit.loop, kit.clock);
    OptionsLike options;
    for (auto _ : state) {
        options.build(dialog);
        dialog.paintAll();
    }
}
BENCHMARK(DialogSetUpAndPaint)->Unit(benchmark::kMillisecond);

/// A mixer-sized shade window: 892 x 289, fourteen faders laid out by the
/// cursor, a text.
struct MixerLike {
    double values[14] = {};

    void build(TFshadeDialog& shade) {
        shade.setUp(892, 289, "Session Mixer");
        ShadeUI& ui = shade.ui();
        ui.setCell(40, 22);
        ui.setGap(15);
        ui.setX(29);
        ui.setY(50);
        for (double& v : values) {
            v = 0.5;
            ui.addFader(100, "level", &v, 10);
            ui.nextCell();
        }
        ui.setX(24);
        ui.setY(289 - 48);
        ui.addText("Music style's custom mix");
    }
};

/// One step of a fader drag in the mixer-sized shade window, repainting
/// only what it marked dirty.
void ShadeFaderDragStep(benchmark::State& state) {
    WindowKit kit;
    if (!kit.ready(state)) return;
    TFshadeDialog shade(kit.windows, kit.fonts, kit.loop, kit.clock);
    MixerLike mixer;
    mixer.build(shade);
    shade.paintAll();
    const ShadeFader& f = *shade.ui().faders().front();
    const int x = f.rect().centreX(), y = f.knobPosition();
    InputState held;
    held.leftButton = true;
    shade.onMouseDown(x, y, MouseButton::Left, {});
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        shade.onMouseMove(x, y - 20 + step, held);  // repaints what the move dirtied
        benchmark::DoNotOptimize(shade.image().pixel(x, y));
    }
    shade.onMouseUp(x, y, MouseButton::Left, {});
}
BENCHMARK(ShadeFaderDragStep)->Unit(benchmark::kMicrosecond);

/// The same window painted whole.
void ShadeWindowRepaint(benchmark::State& state) {
    WindowKit kit;
    if (!kit.ready(state)) return;
    TFshadeDialog shade(kit.windows, kit.fonts, kit.loop, kit.clock);
    MixerLike mixer;
    mixer.build(shade);
    for (auto _ : state) {
        shade.paintAll();
        benchmark::DoNotOptimize(shade.image().pixel(100, 100));
    }
}
BENCHMARK(ShadeWindowRepaint)->Unit(benchmark::kMillisecond);

/// Allocations of one pass of the window program's loop while it is idle
/// (started, stopped, no input, nothing to redraw). The figure is the counter
/// "allocations_per_pass"; the label says "ALLOCATES" when it is not 0. The
/// driver is SDL's dummy unless SDL_VIDEODRIVER says otherwise (x11 on Xvfb:
/// `SDL_VIDEODRIVER=x11 xvfb-run -a bench/ToolkitBench --benchmark_filter=Idle`).
void IdleLoopPassAllocations(benchmark::State& state) {
    setUpHeadlessVideo();
    const auto dir = std::filesystem::temp_directory_path() / ("gl-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    AppPaths paths;
    paths.configDir = dir.string();
    paths.dataDir = GL_SOURCE_DATA_DIR;
    paths.documentsDir = dir.string();
    GrooveloomShellApp app(CommandLine{}, paths, false, nullptr);
    SdlWindowSystem windows(1.0);
    FreeTypeRasterizer fonts;
    if (!windows.ok() || !fonts.valid()) {
        state.SkipWithError("no window system or font");
        return;
    }
    ImageTables tables;
    SystemClock clock;
    TFmain main(windows, fonts, tables, app, clock);
    app.attach(main, windows, fonts, clock);
    main.create();
    // The program runs its start-up routine and then idles in the main
    // loop's passes; here the routine runs directly, so that the measured
    // passes are the main loop's and do not contain its start. The start-up
    // notice is a few seconds of animation, not idling, so it is dismissed.
    main.window().stopTimer(TFmain::startupTimer);
    main.startUp();
    main.notice().dismiss();
    // Settle: the first passes take the window system's first events.
    for (int i = 0; i < 20; ++i) app.loop().pass();
    long total = 0;
    long passes = 0;
    long allocatingPasses = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        app.loop().pass();
        const long made = allocations.load() - before;
        total += made;
        allocatingPasses += made > 0 ? 1 : 0;
        ++passes;
    }
    state.counters["allocations_per_pass"] = passes ? static_cast<double>(total) / passes : 0;
    state.counters["allocating_passes"] = static_cast<double>(allocatingPasses);
    if (total > 0) state.SetLabel("ALLOCATES");
    app.detach();
    std::filesystem::remove_all(dir);
}
BENCHMARK(IdleLoopPassAllocations)->Iterations(100)->Unit(benchmark::kMillisecond);

/// The same for the engine alone: the headless loop's idle pass.
void HeadlessIdlePassAllocations(benchmark::State& state) {
    GrooveloomSetup setup;
    setup.paths.dataDir = GL_SOURCE_DATA_DIR;
    setup.saveSettingsOnExit = false;
    setup.sleep = [](int) {};
    Grooveloom engine(std::move(setup));
    for (int i = 0; i < 5; ++i) engine.loop.pass();
    long total = 0;
    long passes = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        engine.loop.pass();
        total += allocations.load() - before;
        ++passes;
    }
    state.counters["allocations_per_pass"] = passes ? static_cast<double>(total) / passes : 0;
}
BENCHMARK(HeadlessIdlePassAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif

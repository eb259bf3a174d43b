// Time from start to the first frame on screen, a full repaint of the main
// window and the drawing of a menu. These need the window libraries; a
// benchmark build without them registers nothing here.
#include <benchmark/benchmark.h>

#ifdef GL_HAVE_GUI

#include <unistd.h>
#include <chrono>
#include <filesystem>

#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/SdlWindowSystem.h"
#include "ui/MenuContents.h"
#include "ui/TFmain.h"
#include "ui/WindowApp.h"

namespace {

AppPaths benchPaths() {
    AppPaths paths;
    paths.configDir = (std::filesystem::temp_directory_path() / ("gl-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(paths.configDir);
    paths.dataDir = GL_SOURCE_DATA_DIR;
    paths.documentsDir = paths.configDir;
    return paths;
}

/// Everything from the creation of the application object to the first
/// composed frame copied to the window.
void StartToFirstFrame(benchmark::State& state) {
    const AppPaths paths = benchPaths();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        WindowAppSettings settings;
        settings.scale = 1;
        settings.saveSettings = false;
        settings.onFirstFrame = [&](TFmain& main) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            main.requestQuit();
        };
        if (runWindowApp(CommandLine{}, paths, std::move(settings)) != 0) {
            state.SkipWithError("no window could be opened");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

class IdleApp final : public ShellApp, public LoopEngine {
public:
    void startUp() override {}
    void tick() override {}
    bool loopPlaying() const override { return false; }
    LoopPass& loop() override { return loop_; }
    LoopPass loop_{*this, {}};
    void playbackStep() override {}
    bool transportRunning() const override { return false; }
    void togglePlay() override {}
    bool confirmDiscard() override { return true; }
    bool wideModel() const override { return false; }
    NoticeSettings noticeSettings() const override { return {}; }
    int displayTextColour() const override { return Colours::make(150, 180, 255); }
    MenuState menuState() const override { return {}; }
    bool menuCommand(const MenuEntry&) override { return false; }
    std::string sessionName() const override { return "Benchmark.grs"; }
};

/// Composing the whole main window and copying it to the screen.
void FullRepaint(benchmark::State& state) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    FreeTypeRasterizer fonts;
    ImageTables tables;
    SystemClock clock;
    IdleApp app;
    TFmain main(windows, fonts, tables, app, clock);
    main.create();
    for (auto _ : state) main.redrawAll();
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

/// Laying out and drawing the Edit menu with real text.
void MenuPaint(benchmark::State& state) {
    SdlWindowSystem windows(1.0);
    if (!windows.ok()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    FreeTypeRasterizer fonts;
    TFmenu menu(windows, fonts, MenuHost{});
    const MenuList edit = MenuContents::editMenu(MenuState{});
    for (auto _ : state) {
        menu.prepare(edit.items, -1, edit.items.count(), 0, -1, -1);
        menu.paint();
    }
}
BENCHMARK(MenuPaint)->Unit(benchmark::kMicrosecond);

/// Every blend and tint table, each computed on its first use.
void TablesOnce(benchmark::State& state) {
    for (auto _ : state) {
        const ImageTables tables;
        for (int t = 0; t < tintTableCount; ++t) benchmark::DoNotOptimize(tables.tintTable(static_cast<TintTable>(t)));
        for (int t = 0; t < blendTableCount; ++t)
            benchmark::DoNotOptimize(tables.blendTable(static_cast<BlendTable>(t)));
    }
}
BENCHMARK(TablesOnce)->Unit(benchmark::kMillisecond);

}  // namespace

#endif

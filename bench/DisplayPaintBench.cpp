// The main display's painting: a full repaint of a sample session at 1x, the
// same enlarged to 2x as the window shows it on a high-resolution screen, and
// the repaint that a hover change causes. Goals: 4 ms, 8 ms and 0.5 ms.
#include <benchmark/benchmark.h>

#ifdef GL_HAVE_GUI

#include "app/Grooveloom.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "ui/DisplayScene.h"
#include "ui/toolkit/Limage.h"

namespace {

const char* const sample = GL_SOURCE_DATA_DIR "/Samples/Pop Song with Intro, Verse and Chorus.grs";

void FullDisplayRepaint(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    FreeTypeRasterizer fonts;
    DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
    if (!scene.open(sample)) {
        state.SkipWithError("sample missing");
        return;
    }
    scene.engine().options.visualizeMode = 1;
    Limage img;
    scene.paint(img, fonts);
    Limage shown;
    shown.create(img.width() * scale, img.height() * scale);
    for (auto _ : state) {
        scene.display().paint(img, MainDisplay::Everything);
        // The enlargement the window does, text drawn again at the larger size.
        if (scale > 1) Limage::enlarge(img, img.bounds(), 0, 0, scale, shown);
        benchmark::DoNotOptimize(shown.row(0));
    }
}
BENCHMARK(FullDisplayRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

/// The pointer moving on and off the add box of the sequence strip.
void HoverRepaint(benchmark::State& state) {
    FreeTypeRasterizer fonts;
    DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
    if (!scene.open(sample)) {
        state.SkipWithError("sample missing");
        return;
    }
    Limage img;
    scene.paint(img, fonts);
    MainDisplay& display = scene.display();
    const GrCore& core = scene.engine().core;
    const PageGeometry page(display.layout(), core.pageOfSlot(core.shownSlot), core.isThreeFour(),
                            core.pageSequence.count());
    const int x = page.addBox().left + 2, y = page.addBox().top + 2;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const unsigned regions = on ? display.hover(x, y, false) : display.hover(x, 500, false);
        benchmark::DoNotOptimize(display.paint(img, regions));
    }
}
BENCHMARK(HoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif

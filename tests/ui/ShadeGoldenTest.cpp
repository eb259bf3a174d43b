// A small shade window and a help message painted with the real font and
// compared with their golden images (GoldenImage.h).

#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/toolkit/TFshadeDialog.h"

namespace {

// Stands in for the engine: every hook does nothing except deliverInput, which runs the fake
// window system's events. A loop run through it therefore advances only by what FakeWindowSystem
// delivers.
struct QuietLoop : LoopEngine, LoopWindows {
    explicit QuietLoop(FakeWindowSystem& w) : windows(w) {}
    void tick() override {}
    void playbackStep() override {}
    bool loopPlaying() const override { return false; }
    void deliverInput() override { windows.processEvents(); }
    void redrawDirty() override {}
    void sleepMs(int) override {}
    FakeWindowSystem& windows;
};

class ShadeGolden : public ::testing::Test {
protected:
    FreeTypeRasterizer fonts;
    FakeWindowSystem windows;
    ManualClock clock;
    QuietLoop engine{windows};
    // The loop pass uses QuietLoop as its engine and, once SetUp calls setWindows, as its windows
    // too.
    LoopPass loop{engine, {}};
    void SetUp() override {
        // The golden images depend on the real font, so the test is skipped when none is found.
        if (!fonts.valid()) GTEST_SKIP() << "no font to draw with";
        loop.setWindows(&engine);
    }
};

}  // namespace

TEST_F(ShadeGolden, ASmallShadeWindow) {
    // The setX, setY, moveY, stepX and setCell calls place each control before it is added. The
    // painted image is then compared with the stored golden image.
    TFshadeDialog shade{windows, fonts, loop, clock};
    shade.setUp(300, 230, "Shade Window");
    ShadeUI& ui = shade.ui();
    ui.setTitleMenu({"View"});
    ui.setSecondGlyph("shade");
    double low = 0.25, high = 0.8;
    bool loud = true;
    int choice = 1;
    ui.setX(20);
    ui.setY(45);
    ui.addFader(100, "Low", &low, 10);
    ui.setCell(40, 22);
    ui.setGap(10);
    ui.nextCell();
    ui.addFader(100, "High", &high, 4);
    ui.nextCell();
    ui.setCell(27, 22);
    ui.addToggle("", &loud);
    ui.stepX(32);
    ui.addText("^Loud");
    ui.setX(120);
    ui.moveY(30);
    ui.addRadio("", &choice, 0);
    ui.nextCell();
    ui.addRadio("", &choice, 1);
    ui.setX(120);
    ui.moveY(30);
    ui.addLine(150);
    ui.moveY(8);
    ui.addText("Two radios, one choice");
    ui.setCell(22, 22);
    ui.setX(20);
    ui.setY(230 - 40);
    ui.addButton("<reset>", 1);
    ui.setX(300 - 128);
    // The Close button takes 104 as an extra argument, which the reset button does not.
    ui.addButton("Close", 0, 104);
    shade.paintAll();
    golden::expectGolden(shade.image(), "shade-window");
}

TEST_F(ShadeGolden, AHelpMessage) {
    TFshadeDialog help{windows, fonts, loop, clock};
    help.setTheme(Theme::shadeSilver());
    Limage shot;
    // The capture is queued on the fake window system's script, which runs while helpMessage
    // waits. It paints and copies the image before close(0) ends the message, which is why shot,
    // not help.image(), is compared afterwards.
    windows.script.push_back([&] {
        help.paintAll();
        shot.create(help.image().width(), help.image().height(), true);
        shot.blit(help.image(), 0, 0);
        help.close(0);
    });
    help.helpMessage({"title:Loop help", "Click a bar to start the loop there,",
                      "then click the last bar of the loop with Shift held.", "", "Esc or OK closes this message."});
    golden::expectGolden(shot, "shade-help");
}

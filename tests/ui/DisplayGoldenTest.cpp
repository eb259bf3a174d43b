// The main display painted for a handful of sessions and compared with small
// PNG images kept in tests/ui/goldens. Text is antialiased, so a few pixels
// may differ a little between font library versions; each image allows that.
//
// After a change on purpose: tools/update-goldens.sh shows what changed and,
// with --update, writes the new images.

#include <gtest/gtest.h>

#include <string>

#include "GoldenImage.h"
#include "app/Grooveloom.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "ui/DisplayScene.h"
#include "ui/toolkit/Limage.h"

namespace {

using golden::crop;
using golden::expectGolden;

class DisplayGolden : public testing::Test {
protected:
    void SetUp() override {
        if (!fonts.valid()) GTEST_SKIP() << "no font to draw with";
    }
    std::string sample(const std::string& name) const { return std::string(GL_SOURCE_DATA_DIR) + "/Samples/" + name; }
    /// The page area: the arrangement-point row, the chord area and the sequence strip.
    static Rect pageBand(int width) { return {30, 180, width - 31, 372}; }

    FreeTypeRasterizer fonts;
    Limage img;
};

}  // namespace

TEST_F(DisplayGolden, EmptySessionWholeWindow) {
    DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
    scene.paint(img, fonts);
    ASSERT_EQ(img.width(), 987);
    expectGolden(img, "empty");
}

TEST_F(DisplayGolden, SamplesPageArea) {
    struct Case {
        const char* file;
        const char* golden;
    };
    for (const Case c : {Case{"Minor Blues in C.grs", "blues"}, Case{"Jazz Waltz in F.grs", "waltz"},
                         Case{"Bossa Nova in D Minor.grs", "bossa"}}) {
        SCOPED_TRACE(c.file);
        DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
        ASSERT_TRUE(scene.open(sample(c.file)));
        scene.paint(img, fonts);
        expectGolden(crop(img, pageBand(987)), c.golden);
    }
}

TEST_F(DisplayGolden, FullPageWithSlashChordsDiamondsAndLoop) {
    DisplayScene scene(GL_SOURCE_DATA_DIR, "", true);
    Grooveloom& e = scene.engine();
    GrPage& page = e.core.pages[0];
    page.clear();
    const int roots[] = {0, 9, 2, 7, 4, 9, 5, 10, 3, 8, 1, 6, 11, 4, 9, 2};
    const int types[] = {6, 5, 14, 4, 24, 1, 0, 29, 15, 12, 3, 25, 8, 57, 30, 23};
    for (int i = 0; i < 16; ++i)
        page.addChord(GrChord(roots[i], types[i], 0, i % 3 == 1 ? roots[i] + 4 : GrChord::noBass, false, 48));
    for (int pos : {0, 96, 192, 384, 576}) page.addPoint(pos);
    e.core.loopStart = 4;
    e.core.loopEnd = 7;
    e.core.loopRegionActive = true;
    e.options.chordColoring = 2;
    e.options.biColor = true;
    page.setSelected(2, true);
    scene.paint(img, fonts);
    // Hover a diamond and press another: their looks differ from the plain ones.
    DisplayState& s = scene.display().state();
    s.hoveredPoint = 1;
    s.pressedPoint = 2;
    s.hoveredPosition = 672;
    scene.paint(img, fonts);
    expectGolden(crop(img, pageBand(1243)), "fullpage-wide");
}

TEST_F(DisplayGolden, PlayingAtAKnownPosition) {
    DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
    ASSERT_TRUE(scene.open(sample("Funk Vamp with Loop.grs")));
    scene.play(2500);
    ASSERT_TRUE(scene.engine().transport.running());
    scene.paint(img, fonts);
    expectGolden(crop(img, {30, 70, 956, 372}), "playing");
}

TEST_F(DisplayGolden, VisualizerKinds) {
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        DisplayScene scene(GL_SOURCE_DATA_DIR, "", false);
        Grooveloom& e = scene.engine();
        e.options.visualizeMode = kind;
        e.options.visualTranspose = 2;
        for (int key : {36, 48, 55, 60, 64, 67, 70, 76}) e.visualizer.strike(key, key < 50);
        scene.paint(img, fonts);
        expectGolden(crop(img, {530, 94, 956, 118}), "visualizer-" + std::to_string(kind));
    }
}

// The main display painted for a handful of sessions and compared with small
// PNG images kept in tests/ui/goldens. Text is antialiased, so a few pixels
// may differ a little between font library versions; each image allows that.
//
// After a change on purpose: tools/update-goldens.sh shows what changed and,
// with --update, writes the new images.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Grooveloom.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "platform/gui/PngFile.h"
#include "ui/DisplayScene.h"
#include "ui/toolkit/Limage.h"

namespace {

constexpr const char* goldenDir = GL_TEST_FIXTURES "/../ui/goldens";

/// A pixel counts as different when a channel is off by more than this.
constexpr int channelTolerance = 40;
/// The share of pixels that may differ (antialiased glyph edges).
constexpr double allowedShare = 0.004;

Limage crop(const Limage& img, const Rect& r) {
    Limage out;
    out.create(r.width(), r.height(), true);
    out.blit(img, -r.left, -r.top);
    return out;
}

std::string outDir() {
    const char* dir = std::getenv("GL_GOLDEN_OUT");
    return dir && *dir ? dir : "golden-out";
}

/// Compares with the golden of `name`, or writes it when asked to.
void expectGolden(const Limage& actual, const std::string& name) {
    const std::string path = std::string(goldenDir) + "/" + name + ".png";
    const char* update = std::getenv("GL_UPDATE_GOLDENS");
    if (update && *update == '1') {
        ASSERT_TRUE(PngFile::write(actual, path)) << path;
        return;
    }
    Limage golden;
    ASSERT_TRUE(PngFile::read(path, golden)) << "missing golden " << path << " (tools/update-goldens.sh --update)";
    ASSERT_EQ(golden.width(), actual.width()) << name;
    ASSERT_EQ(golden.height(), actual.height()) << name;
    Limage diff;
    diff.create(actual.width(), actual.height(), true);
    long differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const std::uint8_t* a = actual.row(y);
        const std::uint8_t* g = golden.row(y);
        std::uint8_t* d = diff.row(y);
        for (int x = 0; x < actual.width() * 3; x += 3) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[x + c] - g[x + c]));
            const bool off = worst > channelTolerance;
            differing += off ? 1 : 0;
            // The difference image: the golden dimmed, with changed pixels in red.
            d[x] = off ? 255 : static_cast<std::uint8_t>(g[x] / 3);
            d[x + 1] = off ? 0 : static_cast<std::uint8_t>(g[x + 1] / 3);
            d[x + 2] = off ? 0 : static_cast<std::uint8_t>(g[x + 2] / 3);
        }
    }
    const long allowed = static_cast<long>(allowedShare * actual.width() * actual.height());
    if (differing > allowed) {
        std::filesystem::create_directories(outDir());
        PngFile::write(actual, outDir() + "/" + name + ".actual.png");
        PngFile::write(diff, outDir() + "/" + name + ".diff.png");
    }
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ; see " << outDir();
}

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
    for (int i = 0; i < 16; ++i) page.addChord(GrChord(roots[i], types[i], 0, i % 3 == 1 ? roots[i] + 4 : GrChord::noBass, false, 48));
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

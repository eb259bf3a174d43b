#include "ui/TFprogrammer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Grooveloom.h"
#include "app/UserPrompts.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "ui/toolkit/KeyCodes.h"

namespace fs = std::filesystem;

namespace {

class CountingPrompts : public UserPrompts {
public:
    std::vector<Prompt> asked;
    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        return PromptAnswer::ok;
    }
    std::optional<std::string> chooseFile(const FileChoice&) override { return std::nullopt; }
    bool openExternal(const std::string&) override { return false; }
};

/// Writes the image as a binary PPM (for looking at it while developing).
void writePpm(const Limage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        out.write(reinterpret_cast<const char*>(image.row(y)), static_cast<std::streamsize>(image.width()) * 3);
    }
}

class TFprogrammerTest : public ::testing::Test {
protected:
    std::string folder;
    ManualClock clock{1000};
    std::unique_ptr<Grooveloom> app;
    FreeTypeRasterizer fonts;
    CountingPrompts prompts;
    int toggles = 0;
    std::unique_ptr<TFprogrammer> window;

    void SetUp() override {
        char pattern[] = "/tmp/gl-tfprogrammer-XXXXXX";
        folder = ::mkdtemp(pattern);
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.paths.userStylesDir = folder + "/Styles";
        setup.clock = &clock;
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        app = std::make_unique<Grooveloom>(setup);
        app->applyStyle(10, true, false, false);
        TFprogrammer::Host host;
        host.togglePlay = [this] { ++toggles; };
        host.prompts = &prompts;
        window = std::make_unique<TFprogrammer>(app->programmer, nullptr, fonts);
        window->setHost(host);
        window->open();
    }
    void TearDown() override {
        window.reset();
        app.reset();
        fs::remove_all(folder);
    }
    void click(const Rect& r, MouseButton button = MouseButton::Left, InputState state = {}) {
        window->onMouseDown(r.centreX(), r.centreY(), button, state);
        window->onMouseUp(r.centreX(), r.centreY(), button, state);
    }
    void type(const std::string& text) {
        window->onTextInput(text);
    }
    void save(const char* name) {
        if (const char* dir = std::getenv("GL_SAVE_IMAGES")) writePpm(window->image(), std::string(dir) + "/" + name);
    }
    int pixelAt(const Rect& r) const { return window->image().pixel(r.centreX(), r.centreY()); }
};

TEST_F(TFprogrammerTest, ClicksOnTheGridPaintNotesThatTheImageShows) {
    StyleProgrammer& p = app->programmer;
    click(TFprogrammer::soloBoxRect(1));
    EXPECT_EQ(p.selectedTrack(), 1);
    p.patternCommand(StyleProgrammer::ClearPattern);
    window->paint();
    const Rect empty = TFprogrammer::gridCellRect(4, 48 - StyleProgrammer::lowestKey);
    const int emptyColour = pixelAt(empty);
    click(empty);
    ASSERT_EQ(p.pattern().notes.count(), 1);
    EXPECT_EQ(p.pattern().notes.get(0), (StyleNote{48, 100, 4, 1.0}));
    EXPECT_NE(pixelAt(empty), emptyColour) << "the note is drawn";

    // A drag paints along the row; the release ends it.
    const Rect start = TFprogrammer::gridCellRect(8, 52 - StyleProgrammer::lowestKey);
    window->onMouseDown(start.centreX(), start.centreY(), MouseButton::Left, {});
    for (int c = 9; c <= 11; ++c) {
        const Rect r = TFprogrammer::gridCellRect(c, 52 - StyleProgrammer::lowestKey);
        window->onMouseMove(r.centreX(), r.centreY(), {});
    }
    window->onMouseUp(start.centreX(), start.centreY(), MouseButton::Left, {});
    window->onMouseMove(TFprogrammer::gridCellRect(14, 17).centreX(), TFprogrammer::gridCellRect(14, 17).centreY(),
                        {});
    EXPECT_EQ(p.pattern().notes.count(), 5);

    window->onKeyDown(KeyCode::f1 + 1, {});
    EXPECT_EQ(p.gridPage(), 1);
    window->onKeyDown(KeyCode::f1, {});
    window->onKeyDown(KeyCode::space, {});
    EXPECT_EQ(toggles, 1);
    p.patternCommand(StyleProgrammer::ShowVelocities);
    window->paint();
    save("programmer-grid.ppm");
}

TEST_F(TFprogrammerTest, FieldsTableBrowserAndSaveButtonWork) {
    StyleProgrammer& p = app->programmer;
    click(TFprogrammer::fieldRect(TFprogrammer::BpmField));
    EXPECT_EQ(window->focusedField(), TFprogrammer::BpmField);
    type("132");
    window->onKeyDown(KeyCode::space, {});
    EXPECT_EQ(toggles, 0) << "Space in a field is text, not play";
    window->onKeyDown(KeyCode::enter, {});
    EXPECT_EQ(app->styles.currentStyle().bpm, 132);
    EXPECT_EQ(app->core.tempo(), 132);

    click(TFprogrammer::trackCellRect(1, StyleProgrammer::VolColumn), MouseButton::Left);
    EXPECT_EQ(p.trackCellText(1, StyleProgrammer::VolColumn),
              std::to_string(app->styles.styleAt(app->styles.indexOf(10)).tracks.get(1).vol - 5));

    click(TFprogrammer::categoryRect(StyleProgrammer::BassPatterns));
    ASSERT_FALSE(window->browsedEntries().empty());
    p.selectTrack(1);
    const int index = std::min(5, static_cast<int>(window->browsedEntries().size()) - 1);
    const BrowserEntry entry = window->browsedEntries()[static_cast<std::size_t>(index)];
    click(window->patternEntryRect(index));
    EXPECT_TRUE(app->styles.styleAt(entry.styleIndex).tracks.get(entry.track).arp.samePattern(p.pattern()));
    EXPECT_TRUE(p.modified());
    save("programmer-browser.ppm");

    click(TFprogrammer::saveButtonRect());
    EXPECT_TRUE(prompts.asked.empty()) << (prompts.asked.empty() ? "" : prompts.asked[0].lines.front());
    EXPECT_TRUE(fs::exists(folder + "/Styles/010.gms"));
    EXPECT_FALSE(p.modified());

    // A value out of range is reported, not written.
    p.pattern().notes.add({127, 100, 0, 1.0});
    p.patternCommand(StyleProgrammer::OctaveUp);
    click(TFprogrammer::saveButtonRect());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "The style was not saved");

    window->onKeyDown(KeyCode::escape, {});
    EXPECT_FALSE(window->visible());
}

}  // namespace

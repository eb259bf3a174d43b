/*
 * Tests the style programmer window in two setups. TFprogrammerTest builds a Grooveloom on a
 * manual clock, with its user styles in a temporary folder, applies style 10, and opens a
 * TFprogrammer with a host that counts play toggles and records prompts. Clicks, drags, keys and
 * text go straight to the window's event methods, and results are read back from the
 * StyleProgrammer model and the painted image. A golden test paints a style whose every value is
 * set by the test. ProgrammerInProgram runs the window inside the whole program, where pop-up
 * menus are answered by steps queued on the fake window system's script.
 */
#include "ui/TFprogrammer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DialogFixture.h"
#include "GoldenImage.h"
#include "app/Grooveloom.h"
#include "app/UserPrompts.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "ui/toolkit/KeyCodes.h"

namespace fs = std::filesystem;

namespace {

// Records every prompt and answers ok, so the save test can check that a good save asks nothing
// and a failing one asks exactly once. Choosing a file always yields nothing, and opening a link
// always fails.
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
    // Writes the P6 header, then width × 3 bytes for each row, which is the body size a binary PPM
    // expects.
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

    // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array. The user
    // styles live in that folder, so saved styles land where TearDown deletes them.
    void SetUp() override {
        char pattern[] = "/tmp/gl-tfprogrammer-XXXXXX";
        folder = ::mkdtemp(pattern);
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.paths.userStylesDir = folder + "/Styles";
        setup.clock = &clock;
        // Sleeping advances the manual clock instead of waiting, so timed code runs at once and
        // gives the same result every time.
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        app = std::make_unique<Grooveloom>(setup);
        // Style 10 is the one whose save later produces "010.gms".
        app->applyStyle(10, true, false, false);
        TFprogrammer::Host host;
        host.togglePlay = [this] { ++toggles; };
        host.prompts = &prompts;
        // The window is built on app->programmer, which is why TearDown destroys the window before
        // the app.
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
    void type(const std::string& text) { window->onTextInput(text); }
    void save(const char* name) {
        // Pictures are written only when GL_SAVE_IMAGES names a folder, so a normal run writes
        // nothing.
        if (const char* dir = std::getenv("GL_SAVE_IMAGES")) writePpm(window->image(), std::string(dir) + "/" + name);
    }
    int pixelAt(const Rect& r) const { return window->image().pixel(r.centreX(), r.centreY()); }
};

TEST_F(TFprogrammerTest, ClicksOnTheGridPaintNotesThatTheImageShows) {
    StyleProgrammer& p = app->programmer;
    // Clicking the solo box of track 1 selects that track, and clearing its pattern leaves the
    // grid empty before the clicks.
    click(TFprogrammer::soloBoxRect(1));
    EXPECT_EQ(p.selectedTrack(), 1);
    p.patternCommand(StyleProgrammer::ClearPattern);
    window->paint();
    // Grid rows are counted from StyleProgrammer::lowestKey, so key 48 is row 48 − lowestKey.
    // Clicking column 4 there makes one key-48 note at position 4, with velocity 100 and length
    // 1.0.
    const Rect empty = TFprogrammer::gridCellRect(4, 48 - StyleProgrammer::lowestKey);
    const int emptyColour = pixelAt(empty);
    click(empty);
    ASSERT_EQ(p.pattern().notes.count(), 1);
    EXPECT_EQ(p.pattern().notes.get(0), (StyleNote{48, 100, 4, 1.0}));
    EXPECT_NE(pixelAt(empty), emptyColour) << "the note is drawn";

    // A drag paints along the row; the release ends it.
    const Rect start = TFprogrammer::gridCellRect(8, 52 - StyleProgrammer::lowestKey);
    // The press on column 8 and the moves through columns 9 to 11 paint four notes on key 52's
    // row. The move to cell (14, 17) after the release must add nothing, giving 1 + 4 = 5 notes.
    window->onMouseDown(start.centreX(), start.centreY(), MouseButton::Left, {});
    for (int c = 9; c <= 11; ++c) {
        const Rect r = TFprogrammer::gridCellRect(c, 52 - StyleProgrammer::lowestKey);
        window->onMouseMove(r.centreX(), r.centreY(), {});
    }
    window->onMouseUp(start.centreX(), start.centreY(), MouseButton::Left, {});
    window->onMouseMove(TFprogrammer::gridCellRect(14, 17).centreX(), TFprogrammer::gridCellRect(14, 17).centreY(), {});
    EXPECT_EQ(p.pattern().notes.count(), 5);

    // KeyCode::f1 + 1 selects grid page 1. Space, with no text field focused, calls the host's
    // togglePlay once.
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
    // Clicking a field focuses it, and both the typed digits and Space stay in the field. Enter
    // then commits 132 to both the style and the core's tempo.
    click(TFprogrammer::fieldRect(TFprogrammer::BpmField));
    EXPECT_EQ(window->focusedField(), TFprogrammer::BpmField);
    type("132");
    window->onKeyDown(KeyCode::space, {});
    EXPECT_EQ(toggles, 0) << "Space in a field is text, not play";
    window->onKeyDown(KeyCode::enter, {});
    EXPECT_EQ(app->styles.currentStyle().bpm, 132);
    EXPECT_EQ(app->core.tempo(), 132);

    // A left click on track 1's volume cell leaves the cell showing the stored track volume minus
    // 5.
    click(TFprogrammer::trackCellRect(1, StyleProgrammer::VolColumn), MouseButton::Left);
    EXPECT_EQ(p.trackCellText(1, StyleProgrammer::VolColumn),
              std::to_string(app->styles.styleAt(app->styles.indexOf(10)).tracks.get(1).vol - 5));

    click(TFprogrammer::categoryRect(StyleProgrammer::BassPatterns));
    ASSERT_FALSE(window->browsedEntries().empty());
    p.selectTrack(1);
    // The test picks the sixth browsed entry, or the last one when fewer than six exist.
    const int index = std::min(5, static_cast<int>(window->browsedEntries().size()) - 1);
    const BrowserEntry entry = window->browsedEntries()[static_cast<std::size_t>(index)];
    click(window->patternEntryRect(index));
    // Clicking an entry copies that style track's pattern into the selected track and marks the
    // programmer modified.
    EXPECT_TRUE(app->styles.styleAt(entry.styleIndex).tracks.get(entry.track).arp.samePattern(p.pattern()));
    EXPECT_TRUE(p.modified());
    save("programmer-browser.ppm");

    // With every value in range, the save writes 010.gms into the user styles folder, asks nothing
    // and clears the modified flag.
    click(TFprogrammer::saveButtonRect());
    EXPECT_TRUE(prompts.asked.empty()) << (prompts.asked.empty() ? "" : prompts.asked[0].lines.front());
    EXPECT_TRUE(fs::exists(folder + "/Styles/010.gms"));
    EXPECT_FALSE(p.modified());

    // A value out of range is reported, not written.
    p.pattern().notes.add({127, 100, 0, 1.0});
    // A key-127 note raised by an octave goes past MIDI's 127, so the save is refused and reported
    // through exactly one prompt.
    p.patternCommand(StyleProgrammer::OctaveUp);
    click(TFprogrammer::saveButtonRect());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "The style was not saved");

    window->onKeyDown(KeyCode::escape, {});
    EXPECT_FALSE(window->visible());
}

// A style whose every painted value is set here, so the golden image changes
// only when the window's drawing does (not when a shipped style is edited).
void makeGoldenStyle(StyleProgrammer& p) {
    // Every track field is set from the track index t. Track 0 is drums, track 1 bass, track 4
    // voiced chords, and the rest mapped chords. Tracks 5 and up are Off, and track 3 is Sus.
    StyleFile& s = p.style();
    s.name = "Golden Groove";
    s.bpm = 96;
    s.stepsPerBeat = 4;
    s.stepsPerBar = 16;
    for (int t = 0; t < StyleFile::trackCount; ++t) {
        StyleTrack& track = s.tracks.at(t);
        track.type = t == 0   ? StyleTrack::Drums
                     : t == 1 ? StyleTrack::Bass
                     : t == 4 ? StyleTrack::VoicedChords
                              : StyleTrack::MappedChords;
        track.mode = t >= 5 ? StyleTrack::Off : t == 3 ? StyleTrack::Sus : StyleTrack::On;
        track.prog = t == 0 ? 0 : 32 + 4 * t;
        // Volumes fall by 5 per track, so t = 3 gives 85. abc is t % 4 from track 2 on (t = 6
        // gives 2) and NoLayer for tracks 0 and 1.
        track.vol = 100 - 5 * t;
        track.key = t == 1 ? -12 : 0;
        track.abc = t >= 2 ? t % 4 : StyleTrack::NoLayer;
        track.breakLength = 10 * t;
        track.breakVolume = 100;
        track.susVolume = 80;
        track.arp.notes.clear();
        track.arp.length = 32;
    }
    StyleArp& bass = s.tracks.at(1).arp;
    // The bass notes span velocities from 40 to 127 and lengths from 0.5 to 4.0, so the image
    // shows a range of bars and velocity marks.
    const StyleNote notes[] = {{48, 110, 0, 2.0}, {55, 70, 4, 1.0},   {52, 90, 6, 1.5},   {48, 127, 8, 4.0},
                               {60, 40, 14, 0.5}, {43, 100, 16, 3.0}, {81, 100, 30, 1.0}, {35, 60, 31, 1.0}};
    for (const StyleNote& n : notes) bass.notes.add(n);
    // A note overlapping the first one of its key is drawn in the overlap colour.
    bass.notes.add({48, 100, 1, 1.0});
    // Selecting track 1 makes the bass pattern the one the window shows.
    p.selectTrack(1);
}

TEST(ProgrammerGolden, TheWindowOnABassPatternWithVelocities) {
    FreeTypeRasterizer fonts;
    if (!fonts.valid()) GTEST_SKIP() << "no font to draw with";
    ManualClock clock{1000};
    Grooveloom app(manualClockSetup(clock));
    ASSERT_TRUE(app.applyStyle(10, true, false, false));
    makeGoldenStyle(app.programmer);
    app.programmer.patternCommand(StyleProgrammer::ShowVelocities);
    TFprogrammer window(app.programmer, nullptr, fonts);
    window.open();
    // The press focuses the BPM field, so the picture includes a focused field.
    window.onMouseDown(TFprogrammer::fieldRect(TFprogrammer::BpmField).centreX(),
                       TFprogrammer::fieldRect(TFprogrammer::BpmField).centreY(), MouseButton::Left, {});
    window.paint();
    golden::expectGolden(window.image(), "programmer");
}

/// The window inside the whole program: the command table opens it, the
/// program's pop-up menu serves its menus.
class ProgrammerInProgram : public DialogFixture {
protected:
    TFprogrammer& window() { return dialogs().programmer(); }
    StyleProgrammer& programmer() { return engine().programmer; }
    void rightClick(const Rect& r) {
        window().onMouseDown(r.centreX(), r.centreY(), MouseButton::Right, {});
        window().onMouseUp(r.centreX(), r.centreY(), MouseButton::Right, {});
    }
    void leftClick(const Rect& r) {
        window().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        window().onMouseUp(r.centreX(), r.centreY(), MouseButton::Left, {});
    }
    /// The next pop-up menu shown picks item `index` after `check` looked at it.
    void pickInMenu(int index, std::function<void(TFmenu&)> check = {}) {
        // The queued step runs when the next pop-up menu is shown. It passes the menu to `check`,
        // if one was given, and then presses at the centre of item `index`.
        windows.script.push_back([this, index, check] {
            TFmenu& menu = main->menu();
            if (check) check(menu);
            const Rect r = menu.itemRect(index);
            menu.onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        });
    }
};

TEST_F(ProgrammerInProgram, TheCommandAndItsHotKeyOpenItOnTheCurrentStyleWhichFollowsAppliedStyles) {
    EXPECT_FALSE(window().visible());
    app->commandTable()->run(CommandId::StyleProgrammer);
    ASSERT_TRUE(window().visible());
    EXPECT_EQ(window().fieldText(TFprogrammer::NameField), engine().styles.currentStyle().name);
    window().onKeyDown(KeyCode::escape, {});
    EXPECT_FALSE(window().visible());

    InputState ctrl;
    ctrl.ctrl = true;
    // Ctrl+E on the main window opens the programmer too.
    main->onKeyDown('E', ctrl);
    ASSERT_TRUE(window().visible());

    // Another style applied from the main window shows in the open window.
    const Styles& styles = engine().styles;
    // The search walks down from the last style for one with another name and the same steps per
    // bar, stopping at index 0. The assert below catches the case where none was found.
    int index = styles.count() - 1;
    while (index > 0 && (styles.styleAt(index).name == styles.currentStyle().name ||
                         styles.styleAt(index).stepsPerBar != styles.currentStyle().stepsPerBar)) {
        --index;
    }
    const StyleFile other = styles.styleAt(index);
    ASSERT_NE(other.name, styles.currentStyle().name);
    // A style applied through the engine must update the fields of the already open window.
    engine().applyStyle(other.styleNumber, true, true, false);
    EXPECT_EQ(window().fieldText(TFprogrammer::NameField), other.name);
    EXPECT_EQ(window().fieldText(TFprogrammer::BpmField), std::to_string(other.bpm));

    // Space plays and stops as in the main window.
    const bool running = engine().transport.running();
    // Two presses of Space must bring the transport back to its starting state.
    window().onKeyDown(KeyCode::space, {});
    EXPECT_NE(engine().transport.running(), running);
    window().onKeyDown(KeyCode::space, {});
    EXPECT_EQ(engine().transport.running(), running);
}

TEST_F(ProgrammerInProgram, ItsMenusAreThePopUpMenuAndTheirChoicesEditTheStyle) {
    app->commandTable()->run(CommandId::StyleProgrammer);
    programmer().selectTrack(1);
    StyleArp& pattern = programmer().pattern();
    pattern.notes.clear();
    pattern.notes.add({48, 100, 0, 1.0});
    pattern.notes.add({55, 100, 8, 1.0});

    // The pattern menu is a grid of 12 rows per column on 16-pixel rows;
    // "One Octave Up" is its 14th item.
    pickInMenu(13, [](TFmenu& menu) {
        EXPECT_EQ(menu.columns(), 2);
        EXPECT_EQ(menu.windowHeight(), 12 * TFmenu::gridRowHeight + 1);
    });
    // A right click in the grid opens the pattern menu. With 12 rows per column, index 13 lands in
    // the second column's second row, and the octave raise turns keys 48 and 55 into 60 and 67.
    rightClick({0, TFprogrammer::gridTop + 20, 40, TFprogrammer::gridTop + 30});
    ASSERT_EQ(programmer().pattern().notes.count(), 2);
    EXPECT_EQ(programmer().pattern().notes.get(0).key, 60);
    EXPECT_EQ(programmer().pattern().notes.get(1).key, 67);
    EXPECT_TRUE(programmer().modified());

    // The program list: 128 names in four columns of 32.
    pickInMenu(40, [](TFmenu& menu) { EXPECT_EQ(menu.columns(), 4); });
    // Item 40 of the program list sets track 2's program to 40, and the cell shows that program's
    // name.
    leftClick(TFprogrammer::trackCellRect(2, StyleProgrammer::ProgramColumn));
    EXPECT_EQ(programmer().style().tracks.get(2).prog, 40);
    EXPECT_EQ(programmer().trackCellText(2, StyleProgrammer::ProgramColumn), "Violin");

    // A right click on a solo box selects the track and offers the swaps.
    const StyleTrack two = programmer().style().tracks.get(2);
    const StyleTrack three = programmer().style().tracks.get(3);
    pickInMenu(1);  // "Swap With Track 2"
    // The right click selects track 3 first, and menu item 1 then exchanges the whole tracks 2 and
    // 3, which are compared against the copies taken before.
    rightClick(TFprogrammer::soloBoxRect(3));
    EXPECT_EQ(programmer().selectedTrack(), 3);
    EXPECT_TRUE(programmer().style().tracks.get(2) == three);
    EXPECT_TRUE(programmer().style().tracks.get(3) == two);
    EXPECT_FALSE(windows.ranDry);
}

}  // namespace

// The main window's pop-up menus driven by scripted events on the fake
// window system: a press opens a menu with the items of the command table,
// a click on one runs its command with its undo label, and a press that
// closes a menu acts where it fell.

#include <gtest/gtest.h>

#include <memory>

#include "app/AppCommands.h"
#include "app/CommandMenus.h"
#include "app/Grooveloom.h"
#include "platform/gui/FreeTypeRasterizer.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/GoldenImage.h"
#include "toolkit/FakeText.h"
#include "toolkit/FakeWindowSystem.h"
#include "ui/DialogForwarder.h"
#include "ui/TFmain.h"
#include "ui/toolkit/KeyCodes.h"

namespace {

/// The window's view of a real application object and its command table.
class EngineShell final : public ShellApp {
public:
    // Forwards playback and transport to the Grooveloom object and hands out the command table.
    // The other members give fixed answers.
    EngineShell(Grooveloom& engine, AppCommands& commands) : engine_(engine), commands_(commands) {}
    void startUp() override {}
    LoopPass& loop() override { return engine_.loop; }
    void playbackStep() override { engine_.playbackStep(); }
    bool transportRunning() const override { return engine_.transport.running(); }
    void togglePlay() override { engine_.transport.togglePlayback(); }
    // Always allows discarding, so no command waits on a confirmation.
    bool confirmDiscard() override { return true; }
    bool wideModel() const override { return false; }
    NoticeSettings noticeSettings() const override { return {}; }
    int displayTextColour() const override { return Colours::make(196, 196, 248); }
    MenuState menuState() const override { return {}; }
    // Reports every menu-bar entry as unhandled.
    bool menuCommand(const MenuEntry&) override { return false; }
    std::string sessionName() const override { return ""; }
    Grooveloom* engine() override { return &engine_; }
    AppCommands* commandTable() override { return &commands_; }

private:
    Grooveloom& engine_;
    AppCommands& commands_;
};

/// A page of four one-bar chords (C Am F G) with a point on bar 2, shown in
/// the main window over the fake window system.
struct PopupFixture : testing::Test {
    PopupFixture() {
        GrooveloomSetup setup;
        setup.paths.dataDir = GL_SOURCE_DATA_DIR;
        setup.clock = &clock;
        // Sleeps advance the manual clock instead of waiting. Timed effects such as panel flashes
        // finish at once, while the clock still records the time that passed.
        setup.sleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        setup.saveSettingsOnExit = false;
        engine = std::make_unique<Grooveloom>(setup);
        // No precount, and the loop hint counts as already shown, so a ruler click acts at once;
        // one test turns the hint back off.
        engine->options.precountMode = 0;
        engine->options.loopHintShown = true;
        commands = std::make_unique<AppCommands>(*engine, prompts, dialogs);
        GrPage& page = engine->core.pages[0];
        page.clear();
        // Roots 0, 9, 5, 7 with type 0, no bass and length 48 give the four chords. Each bar spans
        // 48 ticks, so bar index 2 covers ticks 96 to 143.
        for (int root : {0, 9, 5, 7}) page.addChord(GrChord(root, 0, 0, GrChord::noBass, false, 48));
        // The one arrangement point sits at tick 48, the start of bar 2.
        page.addPoint(48);
        // History restarts here so the setup is not undoable, and lastLabel reads empty until a
        // test acts.
        engine->history.reset("start");
        // The fake window system's sleeps move the same clock.
        windows.onSleep = [this](int ms) { clock.advance(static_cast<std::uint32_t>(ms)); };
        shell = std::make_unique<EngineShell>(*engine, *commands);
        // The window is built after the engine, command table and shell it refers to, and is
        // created before any event is sent.
        main = std::make_unique<TFmain>(windows, fonts, tables, *shell, clock);
        main->create();
    }
    ~PopupFixture() override {
        // The window goes before the application object it draws.
        main.reset();
    }

    GrPage& page() { return engine->core.pages[0]; }
    PageGeometry geometry() {
        return PageGeometry(main->display().layout(), page(), engine->core.isThreeFour(),
                            engine->core.pageSequence.count());
    }
    // Empty when nothing can be undone, so a test can check that an action added no undo step.
    std::string lastLabel() { return engine->history.canUndo() ? engine->history.undoLabel() : ""; }
    /// The open menu's items as their texts read back (marks left out).
    std::vector<std::string> shownCaptions() {
        std::vector<std::string> captions;
        for (int i = 0; i < main->menu().itemCount(); ++i) captions.push_back(main->menu().item(i).caption);
        return captions;
    }
    /// Presses at (x, y); the menu that opens gets its item `item` clicked
    /// (−1: Esc) after `check` has looked at it.
    void pressAndChoose(int x, int y, MouseButton button, int item, const std::function<void()>& check = nullptr) {
        // The scripted step runs from the menu's loop once the press below has opened the menu, so
        // it can inspect the menu and choose from it.
        windows.script.push_back([this, item, check] {
            ASSERT_TRUE(main->menu().visible());
            if (check) check();
            if (item < 0) {
                main->menu().onKeyDown(KeyCode::escape, {});
                return;
            }
            const Rect r = main->menu().itemRect(item);
            // Clicking an item's centre chooses it, which ends the menu before the press returns.
            main->menu().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
        });
        // The move sets the hover position; a full press and release follow.
        main->onMouseMove(x, y, {});
        main->onMouseDown(x, y, button, {});
        main->onMouseUp(x, y, button, {});
    }

    ManualClock clock{100000};
    std::unique_ptr<Grooveloom> engine;
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppCommands> commands;
    FakeWindowSystem windows;
    FakeText fonts;
    ImageTables tables;
    std::unique_ptr<EngineShell> shell;
    std::unique_ptr<TFmain> main;
};

/// A point of the chord area that is on no chord, ruler, beat strip or ghost box.
Point freeSpotInPageArea(const MainLayout& layout, const PageGeometry& g) {
    // Scans rows top to bottom and columns every 4 pixels. It returns the first point that no
    // chord, ghost box, ruler, beat or handle claims, or {-1, -1} when none is free.
    for (int y = layout.chordArea.top; y <= layout.chordArea.bottom; ++y) {
        for (int x = layout.chordArea.left; x <= layout.chordArea.right; x += 4) {
            if (g.chordAt(x, y) < 0 && !g.ghostBox().contains(x, y) && !layout.ruler.contains(x, y) &&
                g.beatAt(x, y) < 0 && g.handleAt(x, y) < 0)
                return {x, y};
        }
    }
    return {-1, -1};
}

}  // namespace

// Each case gives a spot to right-click, an optional preparation, the menu's leading captions, the
// item index to click, the undo label it must leave and a check of its effect. Undo after each
// case puts the page back.
TEST_F(PopupFixture, EachRightClickOpensItsMenuAndTheChoiceRunsItsCommand) {
    struct Case {
        const char* name;
        std::function<Point(PopupFixture&)> where;
        std::function<void(PopupFixture&)> prepare;
        std::vector<std::string> captions;  // the first items of the menu
        int item;
        std::string label;
        std::function<bool(PopupFixture&)> effect;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"chord", [](PopupFixture& f) { return Point{f.geometry().chordBoxes()[1].centreX(), 240}; }, nullptr,
         {"Change Chord...", "Transpose...", "Split", "Insert", "Delete", "Cut", "Copy", "Paste On Left",
          "Paste On Right"},
         3, "Insert chord", [](PopupFixture& f) { return f.page().chordCount() == 5 && f.page().chordAt(2).root == 9; }},
        {"diamond", [](PopupFixture& f) { return Point{f.geometry().pointX()[0], 205}; }, nullptr,
         {"Edit Arrangement Point...", "Cut Arrangement Point", "Copy Arrangement Point",
          "Paste (Replace) Arrangement Point", "Delete Arrangement Point", "A r r a n g e m e n t   P r e s e t s :",
          "Normal"},
         4, "Delete arrangement point", [](PopupFixture& f) { return f.page().pointCount() == 0; }},
        {"empty point position", [](PopupFixture& f) { return Point{f.geometry().xOfTick(144), 205}; }, nullptr,
         {"Paste Arrangement Point", "A r r a n g e m e n t   P r e s e t s :", "Normal"}, 9,
         "Add arrangement point (select preset)",
         [](PopupFixture& f) { return f.page().findPoint(144) >= 0 && f.page().pointAt(f.page().findPoint(144)).mDrums == DrumMode::Break; }},
        {"bar ruler", [](PopupFixture& f) { return Point{f.geometry().xOfTick(2 * 48 + 10), 325}; }, nullptr,
         {"Loop From This Bar", "Loop To This Bar", "Activate Loop", "Clear Loop"}, 0, "Set loop start",
         [](PopupFixture& f) { return f.engine->core.loopStart == 2 && f.engine->core.loopRegionActive; }},
        {"page area",
         [](PopupFixture& f) { return freeSpotInPageArea(f.main->display().layout(), f.geometry()); },
         [](PopupFixture& f) { f.page().setSelected(0, true); },
         {"Cut Chords", "Copy Chords", "Paste Chords", "Delete Chords", "Select All Chords On Page"}, 3,
         "Delete chord", [](PopupFixture& f) { return f.page().chordCount() == 3; }},
        {"sequence slot", [](PopupFixture& f) { return Point{f.geometry().slots()[0].centreX(), 359}; }, nullptr,
         {"Change Page...", "Insert Page Into Sequence", "Delete Page From Sequence",
          "Edit Page Sequence As Text...", "Clear Page Sequence"},
         1, "Insert page into sequence", [](PopupFixture& f) { return f.engine->core.pageSequence.count() == 2; }},
        {"ghost box with chords to paste",
         [](PopupFixture& f) {
             // Four pixels inside the ghost box's left edge, halfway down.
             const Rect ghost = f.geometry().ghostBox();
             return Point{ghost.left + 4, ghost.centreY()};
         },
         [](PopupFixture& f) {
             // Copies chord 3 (root 7) and deselects it, so the ghost box offers Paste Chord and
             // the paste appends it as the fifth chord.
             f.page().setSelected(3, true);
             f.commands->run(CommandId::CopyChords);
             f.page().deselectAll();
         },
         {"Paste Chord"}, 0, "Paste chord",
         [](PopupFixture& f) { return f.page().chordCount() == 5 && f.page().chordAt(4).root == 7; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preparation comes first, so the menu shows the items for the selection or clipboard it
        // sets up.
        if (c.prepare) c.prepare(*this);
        const Point at = c.where(*this);
        std::vector<std::string> shown;
        pressAndChoose(at.x, at.y, MouseButton::Right, c.item, [&] { shown = shownCaptions(); });
        // Only the leading captions are compared; a menu may list more items after them.
        ASSERT_GE(shown.size(), c.captions.size());
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(c.captions.size())),
                  c.captions);
        // The menu opens at the pointer.
        EXPECT_EQ(windows.popup->x(), windows.mainWindow->x() + at.x - 10);
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_TRUE(c.effect(*this));
        EXPECT_FALSE(main->menu().visible());
        // Undo and deselectAll return the page to four chords and one point with nothing selected
        // before the next case.
        commands->run(CommandId::Undo);
        page().deselectAll();
    }
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(PopupFixture, ItemsThatOpenAPanelOpenIt) {
    const PageGeometry g = geometry();
    // Item 0 of a chord's menu, Change Chord..., opens the chord panel on that chord instead of
    // adding an undo step.
    pressAndChoose(g.chordBoxes()[2].centreX(), 240, MouseButton::Right, 0);
    EXPECT_EQ(main->display().state().selector, SelectorKind::Chord);
    EXPECT_EQ(main->display().state().selectorChord, 2);
    main->onKeyDown(KeyCode::escape, {});
    // Item 0 of a diamond's menu, Edit Arrangement Point..., opens the point panel.
    pressAndChoose(g.pointX()[0], 205, MouseButton::Right, 0);
    EXPECT_EQ(main->display().state().selector, SelectorKind::Point);
    // In the open panel the point's menu leaves out "Edit Arrangement Point...".
    const Rect panel = main->display().selector().rect();
    std::vector<std::string> shown;
    // A right-click inside the open panel; index -1 closes the menu with Esc after its captions
    // are read.
    pressAndChoose(panel.left + 30, panel.top + 8, MouseButton::Right, -1, [&] { shown = shownCaptions(); });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "Cut Arrangement Point");
    main->onKeyDown(KeyCode::escape, {});
    // A second sequence slot makes slot 1 exist; its Change Page... opens the page panel on that
    // slot with no undo label.
    engine->core.pageSequence.add(0);
    pressAndChoose(geometry().slots()[1].centreX(), 359, MouseButton::Right, 0);
    EXPECT_EQ(main->display().state().selector, SelectorKind::Page);
    EXPECT_EQ(main->display().state().selectorSlot, 1);
    EXPECT_EQ(lastLabel(), "");
}

TEST_F(PopupFixture, APressThatClosesAMenuActsWhereItFell) {
    const PageGeometry g = geometry();
    const int x = g.chordBoxes()[0].centreX();
    const int target = g.chordBoxes()[2].centreX();
    // Runs while the right-click's menu is open. Marking the pop-up inactive makes the left press
    // count as outside the menu, on chord 2.
    windows.script.push_back([&] {
        ASSERT_TRUE(main->menu().visible());
        // The click lands on the main window, outside the menu.
        windows.popup->isActive = false;
        main->onMouseDown(target, 240, MouseButton::Left, {});
    });
    main->onMouseMove(x, 240, {});
    main->onMouseDown(x, 240, MouseButton::Right, {});
    // The outside press both closed the menu and selected chord 2 alone.
    EXPECT_FALSE(main->menu().visible());
    EXPECT_TRUE(page().isSelected(2));
    EXPECT_EQ(page().selectedCount(), 1);

    // A key closes a menu without acting as a hot key.
    pressAndChoose(x, 240, MouseButton::Right, -1, [&] { main->menu().onKeyDown('U', {}); });
    EXPECT_FALSE(engine->core.muted);
    EXPECT_EQ(lastLabel(), "");
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(PopupFixture, ASecondClickOnADropDownOnlyClosesItsMenu) {
    // Item 1 of point 0's panel is a drop-down; pressing it opens a menu.
    main->display().openSelector(SelectorKind::Point, 0);
    const Rect drums = main->display().selector().itemRect(1);
    int menus = 0;
    // While that menu is open, a press on the same drop-down with the pop-up inactive must only
    // close it. The step therefore runs once and the script ends empty.
    windows.script.push_back([&] {
        ++menus;
        windows.popup->isActive = false;
        main->onMouseDown(drums.left + 3, drums.top + 3, MouseButton::Left, {});
    });
    main->onMouseMove(drums.left + 3, drums.top + 3, {});
    main->onMouseDown(drums.left + 3, drums.top + 3, MouseButton::Left, {});
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(main->menu().visible());
    EXPECT_TRUE(windows.script.empty());
    EXPECT_FALSE(windows.ranDry);
}

TEST_F(PopupFixture, TransposingInstrumentListUnderItsField) {
    // The transposing field depends on this option; redrawAll lays the window out again so the
    // field gets a rectangle.
    engine->options.visualTranspose_selector = true;
    main->redrawAll();
    const Rect field = main->display().layout().transposingField;
    ASSERT_NE(field, Rect::none());
    // A left press on the field opens a radio list of 12 items, and clicking item 10 sets
    // visualTranspose to 10.
    pressAndChoose(field.left + 3, field.top + 3, MouseButton::Left, 10, [&] {
        EXPECT_EQ(main->menu().itemCount(), 12);
        EXPECT_TRUE(main->menu().item(0).radio);
        EXPECT_EQ(main->menu().columnWidth(), 167);
    });
    // The list's left edge is 168 pixels left of the field, and its top is 2 pixels below the
    // field's top.
    EXPECT_EQ(windows.popup->x(), windows.mainWindow->x() + field.left - 168);
    EXPECT_EQ(windows.popup->y(), windows.mainWindow->y() + field.top + 2);
    EXPECT_EQ(engine->options.visualTranspose, 10);
}

TEST_F(PopupFixture, ArrangementPointDragsMoveOrCopyThroughTheTable) {
    struct Case {
        int from, to;
        bool ctrl;
        const char* label;
        int points;
    };
    // The cases run in order on the same page. First a move from 48 to 144, then a Ctrl copy from
    // 144 to 0, which gives two points. Last, a move from 0 onto 144 that overwrites the point
    // there, leaving one.
    for (const Case c :
         {Case{48, 144, false, "Move arrangement point", 1}, Case{144, 0, true, "Copy arrangement point", 2},
          Case{0, 144, false, "Move (overwrite) arrangement point", 1}}) {
        SCOPED_TRACE(c.label);
        const PageGeometry g = geometry();
        const int x0 = g.pointX()[static_cast<std::size_t>(page().findPoint(c.from))], x1 = g.xOfTick(c.to);
        const InputState held{c.ctrl, false, false, true};
        main->onMouseMove(x0, 205, {});
        main->onMouseDown(x0, 205, MouseButton::Left, InputState{c.ctrl, false, false, false});
        // The drag passes a midpoint before it reaches the target tick.
        main->onMouseMove((x0 + x1) / 2, 205, held);
        main->onMouseMove(x1, 205, held);
        main->onMouseUp(x1, 205, MouseButton::Left, InputState{c.ctrl, false, false, false});
        EXPECT_EQ(lastLabel(), c.label);
        EXPECT_EQ(page().pointCount(), c.points);
        EXPECT_GE(page().findPoint(c.to), 0);
        // Undo then redo must give the same point count as the drag did.
        commands->run(CommandId::Undo);
        commands->run(CommandId::Redo);
        EXPECT_EQ(page().pointCount(), c.points);
    }
}

TEST_F(PopupFixture, LoopHelpComesFirstThenTheRulerDrags) {
    engine->options.loopHintShown = false;
    const int x = geometry().xOfTick(48 + 10);
    // Two clicks on the ruler at tick 58 (bar index 1). The first shows the loop help and marks it
    // shown; the second sets the loop region starting at bar index 1.
    for (int i = 0; i < 2; ++i) {
        main->onMouseMove(x, 325, {});
        main->onMouseDown(x, 325, MouseButton::Left, {});
        main->onMouseUp(x, 325, MouseButton::Left, {});
    }
    // The help dialog appears once across both clicks.
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"loop help"});
    EXPECT_TRUE(engine->options.loopHintShown);
    EXPECT_EQ(engine->core.loopStart, 1);
    EXPECT_EQ(lastLabel(), "Set loop region");
}

TEST_F(PopupFixture, PanelHelpItemsShowTheirMessages) {
    struct Case {
        SelectorKind kind;
        int index, code;
        Prompt help;
    };
    // Each case opens a panel (point 0, or the style panel with index -1) and clicks its help item
    // by code, 99 or -600. The prompt must match the command table's help text and add no undo
    // step.
    const Case cases[] = {{SelectorKind::Point, 0, 99, AppCommands::arrangementPointHelpText()},
                          {SelectorKind::Style, -1, -600, AppCommands::styleSelectorHelpText()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help.title);
        prompts.asked.clear();
        main->display().openSelector(c.kind, c.index);
        const Rect help = main->display().selector().itemRect(c.code);
        main->onMouseMove(help.left + 2, help.top + 2, {});
        main->onMouseDown(help.left + 2, help.top + 2, MouseButton::Left, {});
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].title, c.help.title);
        EXPECT_EQ(prompts.asked[0].lines, c.help.lines);
        EXPECT_EQ(lastLabel(), "");
        main->onKeyDown(KeyCode::escape, {});
    }
}

TEST_F(PopupFixture, RecentFilesOpenASecondMenu) {
    // The window's own recent-files menu, as the shell sets it up.
    DialogForwarder forwarder;
    // Turns the menu's result into the forwarder's form: a negative index means nothing was
    // chosen.
    forwarder.recentFileMenu = [&](const Llist<std::string>& entries) -> std::optional<int> {
        const int chosen = main->menu().showMenu(entries);
        if (chosen < 0) return std::nullopt;
        return chosen;
    };
    // A separate table wired to this forwarder, so the recent-files command shows its list through
    // the window's menu.
    AppCommands table(*engine, prompts, forwarder);
    engine->recentFiles.addRecent(std::string(GL_SOURCE_DATA_DIR) + "/Samples/Minor Blues in C.grs");
    // The menu lists exactly the recent entries; clicking the first opens the blues sample, so the
    // session's file name contains it.
    windows.script.push_back([&] {
        ASSERT_EQ(main->menu().itemCount(), engine->recentFiles.entries().count());
        const Rect r = main->menu().itemRect(0);
        main->menu().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    });
    EXPECT_TRUE(table.run(CommandId::RecentFiles));
    EXPECT_NE(table.session().fileName().find("Minor Blues"), std::string::npos);
}

// With "Single click closes" the choice stays on the screen for 0.2 s of
// loop passes; push items show lit for 0.1 s.
TEST_F(PopupFixture, ChoicesShowBeforeThePanelClosesAndPushItemsFlash) {
    // With this option the tempo panel closes after a choice.
    engine->options.closeTempoSelector = true;
    const Rect tempo = main->display().layout().tempoField;
    main->onMouseMove(tempo.left + 5, tempo.top + 5, {});
    main->onMouseDown(tempo.left + 5, tempo.top + 5, MouseButton::Left, {});
    ASSERT_EQ(main->display().state().selector, SelectorKind::Tempo);
    // As the checks below show, item 5 of the tempo panel sets 50 BPM.
    const Rect item = main->display().selector().itemRect(5);
    const std::uint32_t start = clock.nowMs();
    bool openWhileShown = false, litWhileShown = false;
    // Runs from the wait loop during the delay, while the panel is still open and item 5 is lit.
    windows.script.push_back([&] {
        openWhileShown = main->display().selector().open();
        const Sensor* s = main->display().selector().find(5);
        litWhileShown = s && s->lit;
    });
    main->onMouseDown(item.left + 2, item.top + 2, MouseButton::Left, {});
    EXPECT_TRUE(openWhileShown);
    EXPECT_TRUE(litWhileShown);
    // The delay is measured on the manual clock that the fake sleeps advance, so at least 200 ms
    // must have passed.
    EXPECT_GE(clock.nowMs() - start, 200u);
    EXPECT_FALSE(main->display().selector().open());
    EXPECT_EQ(engine->core.tempo(), 50);
    EXPECT_EQ(lastLabel(), "Select tempo: 50 BPM");

    // Pressing item 1002 of the page panel must leave it lit for at least 100 ms and dark
    // afterwards, and must fill the page-content clipboard.
    main->display().openSelector(SelectorKind::Page, 0);
    const Rect copy = main->display().selector().itemRect(1002);
    bool flashed = false;
    windows.script.push_back([&] { flashed = main->display().selector().find(1002)->lit; });
    const std::uint32_t before = clock.nowMs();
    main->onMouseDown(copy.left + 2, copy.top + 2, MouseButton::Left, {});
    EXPECT_TRUE(flashed);
    EXPECT_GE(clock.nowMs() - before, 100u);
    EXPECT_FALSE(main->display().selector().find(1002)->lit);
    EXPECT_TRUE(commands->pageContentClipboardFull);
}

// One open context menu as the window shows it, in the real font, with an
// item under the pointer.
using DisplayGoldenPopup = PopupFixture;

TEST_F(DisplayGoldenPopup, ChordMenu) {
    FreeTypeRasterizer realFonts;
    if (!realFonts.valid()) GTEST_SKIP() << "no font";
    page().setSelected(1, true);
    // A separate menu drawn with the real font and filled with the chord menu's texts for chord 1.
    TFmenu menu(windows, realFonts, MenuHost{});
    Llist<std::string> items;
    for (const CommandMenuItem& item : CommandMenus::chordMenu(*commands, 1)) items.add(item.text);
    windows.script.push_back([&] {
        // Hovering item 2 gives it the highlighted look that the golden image holds; Esc then
        // closes the menu.
        const Rect r = menu.itemRect(2);
        menu.onMouseMove(r.centreX(), r.centreY(), {});
        golden::expectGolden(menu.image(), "popup-chord-menu");
        menu.onKeyDown(KeyCode::escape, {});
    });
    // showMenu at (100, 100) returns -1 because Esc closed it with no choice.
    EXPECT_EQ(menu.showMenu(items, -1, 100, 100), -1);
    EXPECT_FALSE(windows.ranDry);
}

namespace {

class HotKeysFromTheMenu : public DialogFixture {};

}  // namespace

// Help > Hot Keys opens the dialog with one row per entry of the key map's help.
TEST_F(HotKeysFromTheMenu, HelpMenuShowsTheKeyMapRows) {
    int kind = -1, height = 0;
    // Records the dialog's kind and height while it is shown.
    then([&] {
        kind = dlg().kind();
        height = dlg().height();
    });
    ok();
    // Menu title 4 is Help, and its item 1 must read Hot Keys.
    const Rect help = main->menuTitleRect(4);
    windows.script.push_back([&] {
        const Rect r = main->menu().itemRect(1);
        ASSERT_EQ(main->menu().item(1).caption, "Hot Keys");
        main->menu().onMouseDown(r.centreX(), r.centreY(), MouseButton::Left, {});
    });
    main->onMouseDown(help.centreX(), help.centreY(), MouseButton::Left, {});
    EXPECT_EQ(kind, 20);
    // Height is 50 pixels, plus 16 per hotKeyHelp entry, plus 80; for example, 30 entries give 50
    // + 480 + 80 = 610.
    EXPECT_EQ(height, 50 + 16 * static_cast<int>(hotKeyHelp().size()) + 80);
    EXPECT_FALSE(dlg().visible());
}

/*
 * Checks the item texts and command entries of the menus that MenuContents builds from a MenuState
 * snapshot, and of the arrangement-point and choice menus built from explicit arguments. Each item
 * is one string that carries marker characters before the text and after a '|' before the
 * shortcut. From these cases, '$' marks the current choice, '#' a switched-on option, and '@'
 * either the whole item or just its shortcut when it is greyed. entryAt maps an item index to its
 * command and gives None outside the list.
 */
#include "ui/MenuContents.h"

#include <gtest/gtest.h>

namespace {

// Copies the items into a vector so whole menus can be compared and indexed.
std::vector<std::string> texts(const MenuList& m) { return {m.items.begin(), m.items.end()}; }

}  // namespace

TEST(MenuContentsTest, PlayMenuMarksTheRepeatModeAndTheNextRKey) {
    struct Case {
        int mode;
        const char* all;
        const char* page;
        const char* off;
    };
    // Items 4 to 6 are the repeat modes: the current one carries '$', and only the mode after it
    // keeps a live R shortcut, so R steps to the next mode.
    for (const Case c : {Case{0, "-$Repeat All|@R", "Repeat Page|R", "Repeat Off|@R"},
                         Case{1, "-Repeat All|@R", "$Repeat Page|@R", "Repeat Off|R"},
                         Case{2, "-Repeat All|R", "Repeat Page|@R", "$Repeat Off|@R"}}) {
        SCOPED_TRACE(c.mode);
        MenuState s;
        s.repeatMode = static_cast<LoopMode>(c.mode);
        const auto items = texts(MenuContents::playMenu(s));
        EXPECT_EQ(items[4], c.all);
        EXPECT_EQ(items[5], c.page);
        EXPECT_EQ(items[6], c.off);
    }
}

TEST(MenuContentsTest, PlayMenuWhilePlayingAndStopped) {
    MenuState s;
    s.playing = true;
    auto items = texts(MenuContents::playMenu(s));
    // While playing, the play items' shortcuts are greyed and Space is left to Stop; the
    // loop-start item is greyed because no loop is set.
    EXPECT_EQ(items[0], "Play From Actual Page|@Space");
    EXPECT_EQ(items[1], "Play From Start|@Home");
    EXPECT_EQ(items[2], "@Play From Loop Start|@Enter");
    EXPECT_EQ(items[3], "Stop|Space");
    s.playing = false;
    s.loopSet = true;
    items = texts(MenuContents::playMenu(s));
    // Stopped with a loop set, Enter becomes live and Stop is greyed.
    EXPECT_EQ(items[2], "Play From Loop Start|Enter");
    EXPECT_EQ(items[3], "@Stop|Space");
}

TEST(MenuContentsTest, EditMenuFollowsHistorySelectionAndClipboard) {
    MenuState s;
    // A default state has nothing to undo, no selection, an empty clipboard and an empty page, so
    // those items are greyed.
    auto m = MenuContents::editMenu(s);
    auto items = texts(m);
    EXPECT_EQ(items[0], "@Undo|Ctrl+Z");
    EXPECT_EQ(items[1], "@Redo|Ctrl+Y");
    EXPECT_EQ(items[5], "@Clear Page");
    EXPECT_EQ(items[6], "-@Cut Chords|Ctrl+X");
    EXPECT_EQ(items[8], "@Paste Chords|Ctrl+V");
    EXPECT_EQ(items[11], "-Edit Page Sequence As Text...");
    s.canUndo = true;
    s.undoLabel = "Chord: set root";
    s.hasSelection = true;
    s.clipboardEmpty = false;
    s.pageEmpty = false;
    items = texts(MenuContents::editMenu(s));
    EXPECT_EQ(items[0], "Undo: Chord: set root|Ctrl+Z");
    EXPECT_EQ(items[5], "Clear Page");
    EXPECT_EQ(items[6], "-Cut Chords|Ctrl+X");
    // m was built from the default state, so the index-to-command mapping does not depend on
    // whether the item is greyed.
    EXPECT_EQ(m.entryAt(6).command, MenuCommand::CutChords);
    EXPECT_EQ(m.entryAt(-1).command, MenuCommand::None);
    EXPECT_EQ(m.entryAt(99).command, MenuCommand::None);
}

TEST(MenuContentsTest, FileOptionsAndHelpMenus) {
    MenuState s;
    auto file = texts(MenuContents::fileMenu(s));
    EXPECT_EQ(file[3], "@Recent Files...");
    EXPECT_EQ(file.back(), "-Exit");
    s.visualizerShown = true;
    s.visualizerKind = 4;
    s.showBarNumbers = true;
    auto options = texts(MenuContents::optionsMenu(s));
    EXPECT_EQ(options[6], "-#Musical Note Visualizer");
    // With visualizerKind 4, the split keyboard is the kind marked '$' among the '>' items below
    // the visualizer entry.
    EXPECT_EQ(options[9], ">$Split Keyboard");
    EXPECT_EQ(options[7], ">Full Piano Keyboard");
    EXPECT_EQ(options[15], "#Show Bar Numbers");
    auto help = MenuContents::helpMenu();
    EXPECT_EQ(help.items.get(5), "-^W e b s i t e :");
    EXPECT_EQ(help.entryAt(9).command, MenuCommand::CheckForUpdates);
    EXPECT_EQ(MenuContents::updatePage("2.6"), "/update2.6.html");
}

TEST(MenuContentsTest, ContextMenus) {
    MenuState s;
    // With an empty clipboard, the add-box menu has no items at all.
    EXPECT_TRUE(MenuContents::addBoxMenu(s).items.empty());
    s.clipboardEmpty = false;
    s.clipboardCount = 1;
    // The paste text follows the clipboard count: one chord gives the singular, three the plural.
    EXPECT_EQ(MenuContents::addBoxMenu(s).items.get(0), "Paste Chord");
    s.clipboardCount = 3;
    EXPECT_EQ(MenuContents::addBoxMenu(s).items.get(0), "Paste Chords");
    EXPECT_EQ(texts(MenuContents::chordMenu(s))[2], "@Split");
    EXPECT_EQ(texts(MenuContents::chordMenu(s))[7], "Paste On Left");
    EXPECT_EQ(texts(MenuContents::pageAreaMenu(s))[0], "@Cut Chords|Ctrl+X");
    s.loopActive = true;
    EXPECT_EQ(texts(MenuContents::loopMenu(s))[2], "-Deactivate Loop|L");
    EXPECT_EQ(texts(MenuContents::loopMenu(s))[3], "@Clear Loop|C");
    s.sequenceSlots = 80;
    // At 80 slots, insert is greyed; with a single slot, delete is greyed.
    EXPECT_EQ(texts(MenuContents::sequenceSlotMenu(s))[1], "-@Insert Page Into Sequence");
    s.sequenceSlots = 1;
    EXPECT_EQ(texts(MenuContents::sequenceSlotMenu(s))[2], "@Delete Page From Sequence");
}

TEST(MenuContentsTest, ArrangementPointMenuWithAndWithoutAPoint) {
    const std::vector<std::string> presets = {"Normal", "#Sustain Bass", "Break Bass"};
    // Without a point, only paste and the presets are listed; the index list {2} puts the '-'
    // marker on preset 2, and preset texts keep their own '#' marker.
    const auto none = MenuContents::arrangementPointMenu(false, false, true, presets, {2});
    EXPECT_EQ(texts(none), (std::vector<std::string>{"@Paste Arrangement Point",
                                                     "-^A r r a n g e m e n t   P r e s e t s :", "Normal",
                                                     "#Sustain Bass", "-Break Bass"}));
    EXPECT_EQ(none.entryAt(4), (MenuEntry{MenuCommand::APointPreset, 2}));
    const auto some = MenuContents::arrangementPointMenu(true, false, false, presets, {});
    EXPECT_EQ(some.items.get(0), "Edit Arrangement Point...");
    EXPECT_EQ(some.items.get(1), "-Cut Arrangement Point");
    EXPECT_EQ(some.items.get(3), "Paste (Replace) Arrangement Point");
    EXPECT_EQ(some.items.get(4), "-Delete Arrangement Point");
    // With the second flag set, the Edit item is left out, so Cut comes first.
    const auto panel = MenuContents::arrangementPointMenu(true, true, false, presets, {});
    EXPECT_EQ(panel.items.get(0), "-Cut Arrangement Point");
    // The chosen index, 1, gets the '$' marker.
    const auto choices = MenuContents::choiceMenu({"Off", "On"}, 1);
    EXPECT_EQ(texts(choices), (std::vector<std::string>{"Off", "$On"}));
}

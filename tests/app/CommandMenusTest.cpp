/*
 * Checks the menus CommandMenus builds from the state of the fixture's AppCommands. It compares
 * exact item texts and runs items' ids and args through commands->run to see the song change.
 * Texts carry leading marker characters and a "|key" suffix. The tests show '@' on items such as
 * Undo or Paste while there is nothing to undo or paste, and it disappears once there is. '$'
 * marks the chosen entry of a choice and '#' the preset an arrangement point equals. Menus are
 * rebuilt after each command, since their texts follow the current state.
 */
#include "app/CommandMenus.h"

#include <gtest/gtest.h>

#include "tests/app/CommandFixture.h"

namespace {

using C = CommandId;

// The fixture's song (C Am F G on the shown page), fresh history and empty clipboards give every
// test the same starting state.
class CommandMenusTest : public CommandFixture {};

// Reducing a menu to its texts lets a whole list compare at once, and a mismatch prints both
// lists.
std::vector<std::string> textsOf(const CommandMenu& menu) {
    std::vector<std::string> texts;
    for (const CommandMenuItem& item : menu) texts.push_back(item.text);
    return texts;
}

}  // namespace

TEST_F(CommandMenusTest, MenusCarryTheirTextsExactly) {
    // In the rows, '-' opens a separated group, '^' a heading line and '>' a sub-choice under the
    // item before it.
    struct Case {
        const char* name;
        CommandMenu menu;
        std::vector<std::string> texts;
    };
    // Menus are built from a const reference, so building one only reads command state.
    const AppCommands& c = *commands;
    // clang-format off
    const std::vector<Case> cases = {
        {"File", CommandMenus::fileMenu(c),
         {"New|Ctrl+N", "Open...|Ctrl+O", "Open Samples...", "@Recent Files...", "-Save|Ctrl+S", "Save As...",
          "Export To MIDI File...", "Export Chords To Text File...", "-Session Notes...|N", "Session File Links...",
          "Global Notes...", "-Exit"}},
        {"Edit", CommandMenus::editMenu(c),
         {"@Undo|Ctrl+Z", "@Redo|Ctrl+Y", "History...|H", "-Preset Chord Progressions...|O", "Transpose...",
          "Clear Page", "-@Cut Chords|Ctrl+X", "@Copy Chords|Ctrl+C", "@Paste Chords|Ctrl+V", "@Delete Chords|Del",
          "Select All Chords On Page|Ctrl+A", "-Edit Page Sequence As Text...", "Clear Page Sequence"}},
        {"Play", CommandMenus::playMenu(c),
         {"Play From Actual Page|Space", "Play From Start|Home", "@Play From Loop Start|Enter", "@Stop|Space",
          "-$Repeat All|@R", "Repeat Page|R", "Repeat Off|@R", "-Fade Out...", "Mixer...|M", "Accompaniment...",
          "Chord Voicing..."}},
        {"Options", CommandMenus::optionsMenu(c),
         {"Precount...", "Reference Tones...|T", "Visual Transpose...", "Chord Audition...", "Chord Symbols...",
          "Output...", "-#Musical Note Visualizer", ">Full Piano Keyboard", ">$Compact Keyboard", ">Split Keyboard",
          ">Split Notes", ">Note-Octave Matrix", "Musical Note Visualizer Options...",
          "-Show Chord Notes In Chord Selector", "#Show Actual & Total Time", "#Show Bar Numbers", "-More...",
          "-Style Programmer...|Ctrl+E"}},
        {"Help", CommandMenus::helpMenu(c),
         {"Help", "Hot Keys", "Troubleshooting - No Sound", "Troubleshooting - Out Of Tune", "About",
          "-^W e b s i t e :", "-Home", "Videos", "Support", "Check For Updates"}},
        {"Chord", CommandMenus::chordMenu(c, 1),
         {"Change Chord...", "Transpose...", "@Split", "-Insert", "Delete", "-Cut", "Copy", "@Paste On Left",
          "@Paste On Right"}},
        {"Page area", CommandMenus::pageAreaMenu(c),
         {"@Cut Chords|Ctrl+X", "@Copy Chords|Ctrl+C", "@Paste Chords|Ctrl+V", "@Delete Chords|Del",
          "Select All Chords On Page|Ctrl+A"}},
        {"Loop", CommandMenus::loopMenu(c, 2),
         {"Loop From This Bar", "Loop To This Bar", "-Activate Loop|L", "@Clear Loop|C"}},
        {"Slot", CommandMenus::sequenceSlotMenu(c, 1),
         {"Change Page...", "-Insert Page Into Sequence", "Delete Page From Sequence",
          "-Edit Page Sequence As Text...", "Clear Page Sequence"}},
        {"Add box, empty clipboard", CommandMenus::addBoxMenu(c), {}},
        {"Transposing instruments", CommandMenus::transposingInstrumentMenu(c),
         {"$C (Piano, Guitar, Violin, Flute)", "Db", "D", "Eb (Alto Saxophone, Baritone Saxophone)", "E",
          "F (English Horn, French Horn)", "Gb", "G (Alto Flute)", "Ab", "A",
          "Bb (Trumpet, Tenor Saxophone, Clarinet)", "B"}},
        {"New arrangement point", CommandMenus::arrangementPointMenu(c, 96, false),
         {"@Paste Arrangement Point", "-^A r r a n g e m e n t   P r e s e t s :", "#Normal", "-Sustain Bass",
          "Sustain Chords", "Sustain Bass & Chords", "-Break Bass", "Break Chords", "Break Bass & Chords",
          "-Drum Break", "Drum Break + Sustain Bass", "Drum Break + Sustain Chords",
          "Drum Break + Sustain Bass & Chords", "Break All", "-Drums & Bass", "Drums & Chords", "Bass & Chords",
          "-Drums Only", "Bass Only", "Chords Only", "-Silence"}},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(textsOf(k.menu), k.texts);
    }
}

// The menu of an existing point: what it shows with and without its panel
// open, the check on the preset it equals, and where its items lead.
TEST_F(CommandMenusTest, ArrangementPointMenuActsOnThePointAtItsPosition) {
    // The point at position 48 takes preset 4. addPoint returns the index that replacePoint then
    // fills.
    GrAPoint point(48);
    point.applyPreset(4);
    shownPage().replacePoint(shownPage().addPoint(48), point);
    CommandMenu menu = CommandMenus::arrangementPointMenu(*commands, 48, false);
    const std::vector<std::string> head = {"Edit Arrangement Point...", "-Cut Arrangement Point",
                                           "Copy Arrangement Point",    "@Paste (Replace) Arrangement Point",
                                           "-Delete Arrangement Point", "-^A r r a n g e m e n t   P r e s e t s :"};
    const std::vector<std::string> texts = textsOf(menu);
    // The first six items are the head that a menu for an existing point shows.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6), head);
    // Presets start at index 6, so 6 + 4 reaches Break Bass, the fifth entry after Normal. It
    // carries '#' because the point matches preset 4.
    EXPECT_EQ(menu[6 + 4].text, "-#Break Bass");
    // Heading items carry C::Count as their id.
    EXPECT_EQ(menu[5].id, C::Count) << "the heading runs nothing";
    // With the panel open, the Edit item is left out, so Cut comes first.
    EXPECT_EQ(CommandMenus::arrangementPointMenu(*commands, 48, true)[0].text, "-Cut Arrangement Point");

    // Copy, then paste on an empty position; a preset on the copy; delete the first.
    EXPECT_TRUE(commands->run(menu[2].id, menu[2].args));
    menu = CommandMenus::arrangementPointMenu(*commands, 144, false);
    // After the copy, Paste loses its '@'. At an empty position it reads without "(Replace)".
    EXPECT_EQ(menu[0].text, "Paste Arrangement Point");
    EXPECT_TRUE(commands->run(menu[0].id, menu[0].args));
    EXPECT_EQ(app->history.undoLabel(), "Paste arrangement point");
    // The pasted copy still equals preset 4.
    EXPECT_TRUE(shownPage().pointRef(shownPage().findPoint(144)).matchesPreset(4));
    menu = CommandMenus::arrangementPointMenu(*commands, 144, false);
    // The last item is the Silence preset; it is run through the same select-preset command.
    const CommandMenuItem& silence = menu.back();
    EXPECT_TRUE(commands->run(silence.id, silence.args));
    EXPECT_EQ(app->history.undoLabel(), "Edit arrangement point (select preset)");
    EXPECT_EQ(shownPage().pointRef(shownPage().findPoint(144)).cym, 0);
    menu = CommandMenus::arrangementPointMenu(*commands, 48, false);
    // menu[4] is Delete. Only the point at 144 is left afterwards.
    EXPECT_TRUE(commands->run(menu[4].id, menu[4].args));
    EXPECT_EQ(app->history.undoLabel(), "Delete arrangement point");
    EXPECT_EQ(shownPage().findPoint(48), -1);
    EXPECT_EQ(shownPage().pointCount(), 1);
}

TEST_F(CommandMenusTest, AddBoxAndTransposingMenusRunTheirCommands) {
    // Chord 1 is Am, with root 9.
    shownPage().setSelected(1, true);
    commands->run(C::CopyChords);
    CommandMenu add = CommandMenus::addBoxMenu(*commands);
    // A single copied chord gives the singular "Paste Chord".
    ASSERT_EQ(textsOf(add), std::vector<std::string>{"Paste Chord"});
    EXPECT_TRUE(commands->run(add[0].id, add[0].args));
    // The paste lands after the four chords, at index 4.
    EXPECT_EQ(shownPage().chordAt(4).root, 9);
    shownPage().selectAll();
    commands->run(C::CopyChords);
    // Copying the whole page switches the item to the plural.
    EXPECT_EQ(textsOf(CommandMenus::addBoxMenu(*commands)), std::vector<std::string>{"Paste Chords"});

    const CommandMenu instruments = CommandMenus::transposingInstrumentMenu(*commands);
    // Index 10 is Bb, and the command stores that index as visualTranspose.
    EXPECT_TRUE(commands->run(instruments[10].id, instruments[10].args));
    EXPECT_EQ(app->options.visualTranspose, 10);
    // The '$' moves to the chosen entry.
    EXPECT_EQ(CommandMenus::transposingInstrumentMenu(*commands)[10].text, "$Bb (Trumpet, Tenor Saxophone, Clarinet)");
}

TEST_F(CommandMenusTest, ItemsRunTheirCommandsAndFollowTheState) {
    // Edit: Select All, then the Cut item of the page area menu cuts.
    CommandMenu edit = CommandMenus::editMenu(*commands);
    // Guards the index before running it, so a reordered menu fails here rather than running
    // another command.
    ASSERT_EQ(edit[10].id, C::SelectAllChords);
    EXPECT_TRUE(commands->run(edit[10].id, edit[10].args));
    CommandMenu area = CommandMenus::pageAreaMenu(*commands);
    // After Select All, Cut has lost its '@'.
    EXPECT_EQ(area[0].text, "Cut Chords|Ctrl+X");
    EXPECT_TRUE(commands->run(area[0].id, area[0].args));
    EXPECT_EQ(shownPage().chordCount(), 0);
    edit = CommandMenus::editMenu(*commands);
    // The Undo item names the last history step.
    EXPECT_EQ(edit[0].text, "Undo: Cut chords|Ctrl+Z");
    EXPECT_EQ(edit[8].text, "Paste Chords|Ctrl+V");
    // The loop menu's bar reaches its command.
    const CommandMenu loop = CommandMenus::loopMenu(*commands, 1);
    // Loop From This Bar sets loopStart to the menu's bar, and the Activate item then reads
    // Deactivate.
    EXPECT_TRUE(commands->run(loop[0].id, loop[0].args));
    EXPECT_EQ(app->core.loopStart, 1);
    EXPECT_EQ(CommandMenus::loopMenu(*commands, 1)[2].text, "-Deactivate Loop|L");
    // Every item of the bar menus names a command with a handler.
    for (int index = 0; index < 5; ++index) {
        for (const CommandMenuItem& item : CommandMenus::barMenu(*commands, index)) {
            SCOPED_TRACE(item.text);
            // Every bar-menu item's id must map to a row in the command table that has a run
            // handler.
            EXPECT_NE(AppCommands::row(item.id).run, nullptr);
        }
    }
}

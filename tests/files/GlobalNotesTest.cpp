/*
 * Checks that GlobalNotes saves its note list to the given file when it goes out of scope, and
 * reads the list back from that file when constructed. Damaged or missing files leave the list
 * empty.
 */
#include "files/GlobalNotes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/files/TempFolder.h"

TEST(GlobalNotesTest, NotesSurviveTheProgramEndWithTheirEmptyLines) {
    TempFolder folder;
    const std::string path = folder.file("globalNotes.cfg");
    {
        GlobalNotes notes(path);
        EXPECT_TRUE(notes.notes.empty());
        notes.notes.add("Tune the low E");
        notes.notes.add("");
        notes.notes.add("a=b");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Each note is written as "i=" plus its text, so an empty note and one that holds '=' both
    // come back unchanged.
    EXPECT_EQ(text.str(),
              "<Grooveloom Global Notes>\n<globalNotes>\ni=Tune the low E\ni=\ni=a=b\n</globalNotes>\n"
              "</Grooveloom Global Notes>\n");
    GlobalNotes again(path, false);
    ASSERT_EQ(again.notes.count(), 3);
    EXPECT_EQ(again.notes.get(1), "");
    EXPECT_EQ(again.notes.get(2), "a=b");
}

TEST(GlobalNotesTest, DamagedOrMissingFilesLeaveTheNotesEmpty) {
    TempFolder folder;
    // The cases are an empty file, text without the heading, and a list that is cut off before its
    // closing tags.
    for (const char* text : {"", "garbage\n", "<Grooveloom Global Notes>\n<globalNotes>\ni=half"}) {
        SCOPED_TRACE(text);
        std::ofstream(folder.file("n.cfg"), std::ios::binary) << text;
        GlobalNotes notes(folder.file("n.cfg"), false);
        EXPECT_TRUE(notes.notes.empty());
    }
    GlobalNotes none(folder.file("absent.cfg"), false);
    EXPECT_TRUE(none.notes.empty());
}

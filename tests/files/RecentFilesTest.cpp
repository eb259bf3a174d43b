/*
 * Checks RecentFiles, a list of paths capped at a maximum (20 when none is given) that is written
 * to its file on each change and read back when constructed. Adding moves a path to the front and
 * matches paths regardless of letter case, while removal matches exactly. Reading accepts only a
 * complete block and joins bare names to the list file's folder.
 */
#include "files/RecentFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/files/TempFolder.h"

namespace {

// Copies into a std::vector, so a whole list compares with one EXPECT_EQ against a braced list.
std::vector<std::string> toVector(const Llist<std::string>& list) { return {list.begin(), list.end()}; }

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(RecentFilesTest, AddingMovesToTheFrontWithoutDuplicatesAndDropsTheOldest) {
    TempFolder folder;
    const std::string path = folder.file("recent.cfg");
    // The maximum is 3 here, so after B, c and d the oldest entry, /s/a.grs, falls off.
    RecentFiles recent(path, 3);
    EXPECT_TRUE(recent.empty());
    recent.addRecent("/s/a.grs");
    recent.addRecent("/s/b.grs");
    recent.addRecent("/s/a.grs");
    EXPECT_EQ(toVector(recent.entries()), (std::vector<std::string>{"/s/a.grs", "/s/b.grs"}));
    recent.addRecent("/s/B.GRS");  // the same file in another letter case takes the new spelling
    EXPECT_EQ(toVector(recent.entries()), (std::vector<std::string>{"/s/B.GRS", "/s/a.grs"}));
    recent.addRecent("/s/c.grs");
    recent.addRecent("/s/d.grs");
    EXPECT_EQ(toVector(recent.entries()), (std::vector<std::string>{"/s/d.grs", "/s/c.grs", "/s/B.GRS"}));
    // Written at once, one path per line.
    EXPECT_EQ(readFile(path), "<Recent Files>\n/s/d.grs\n/s/c.grs\n/s/B.GRS\n</Recent Files>\n");
    recent.removeRecent("/s/b.grs");  // removal is exact
    EXPECT_EQ(recent.entries().count(), 3);
    recent.removeRecent("/s/c.grs");
    // A fresh RecentFiles on the same path shows the removal reached the file.
    EXPECT_EQ(toVector(RecentFiles(path, 3).entries()), (std::vector<std::string>{"/s/d.grs", "/s/B.GRS"}));
}

TEST(RecentFilesTest, TwentyEntriesAtMostByDefault) {
    RecentFiles recent;
    for (int i = 0; i < 25; ++i) recent.addRecent("/f" + std::to_string(i));
    const Llist<std::string> list = recent.entries();
    ASSERT_EQ(list.count(), 20);
    EXPECT_EQ(list.get(0), "/f24");
    EXPECT_EQ(list.get(19), "/f5");
}

// Leading blanks are trimmed, and a name without a folder is joined to the folder holding the list
// file. Anything but a complete block gives an empty list, including a block missing only its
// closing line.
TEST(RecentFilesTest, ReadingFilesAsTheyComeAndAsTheyGoWrong) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        std::vector<std::string> expected;
    };
    TempFolder folder;
    const std::string here = folder.path() + "/";
    const Case cases[] = {
        {"missing file", nullptr, {}},
        {"bare names live in the config folder",
         "<Recent Files>\n  song.grs\n/abs/x.grs\n</Recent Files>\n",
         {here + "song.grs", "/abs/x.grs"}},
        {"empty line stays an entry", "<Recent Files>\n/a\n\n/b\n</Recent Files>\n", {"/a", "", "/b"}},
        {"another file", "<Options>\nx=1\n</Options>\n", {}},
        {"binary junk", "\x01\x02\xff\xfe", {}},
        {"unclosed block", "<Recent Files>\n/a\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("recent.cfg");
        // Each case starts with no file, so an earlier case's file cannot leak into the next.
        std::remove(path.c_str());
        if (c.text != nullptr) writeFile(path, c.text);
        RecentFiles recent(path);
        EXPECT_EQ(toVector(recent.entries()), c.expected);
    }
    // A damaged file longer than the list may be is cut to the maximum.
    std::string longFile = "<Recent Files>\n";
    for (int i = 0; i < 30; ++i) longFile += "/f" + std::to_string(i) + "\n";
    writeFile(folder.file("long.cfg"), longFile + "</Recent Files>\n");
    RecentFiles recent(folder.file("long.cfg"));
    EXPECT_EQ(recent.entries().count(), 20);
    recent.addRecent("/new");
    // Adding to a full list drops the oldest entry, so the count stays at the maximum.
    EXPECT_EQ(recent.entries().count(), 20);
}

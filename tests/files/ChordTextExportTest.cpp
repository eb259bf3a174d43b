/*
 * Checks how chord pages become text lines. It covers page names in keyboard order, bars and beat
 * symbols for each page, the pages and series layouts of a whole session, and writing the lines to
 * a file. ChordTextSession carries the style, tempo, page sequence, optional file name and the
 * chords of each page. ChordTextSettings chooses the layout, bar lines or a plain list, the
 * four-bar line limit, and dots or slashes.
 */
#include "files/ChordTextExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

std::vector<std::string> toVector(const Llist<std::string>& lines) { return {lines.begin(), lines.end()}; }

// The lines without the empty lines that space them out.
std::vector<std::string> unspaced(const Llist<std::string>& lines) {
    std::vector<std::string> out;
    for (int i = 1; i < lines.count(); i += 2) out.push_back(lines.get(i));
    return out;
}

// Builds a session with a fixed style and tempo whose sequence lists the given page indexes in
// order.
ChordTextSession session(std::initializer_list<int> sequence) {
    ChordTextSession s;
    s.styleName = "Pop Ballad";
    s.tempo = 96;
    for (int page : sequence) s.sequence.add(page);
    return s;
}

}  // namespace

TEST(ChordTextExportTest, PageNamesFollowTheKeyboardOrder) {
    // Indexes 0 to 8 become "1" to "9", 9 becomes "0", and 10 to 35 become "A" to "Z". Anything
    // outside, such as 36 or -1, falls back to "0".
    const std::vector<std::pair<int, std::string>> cases = {{0, "1"},  {8, "9"},  {9, "0"}, {10, "A"},
                                                            {35, "Z"}, {36, "0"}, {-1, "0"}};
    for (const auto& [index, name] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ChordTextExport::pageName(index), name);
    }
}

TEST(ChordTextExportTest, BarLinesAndBeatSymbols) {
    struct Case {
        const char* name;
        std::vector<ChordTextChord> chords;
        bool threeFour;
        ChordTextSettings settings;
        std::vector<std::string> expected;
    };
    // The cases show the order of the fields: pages layout, bar lines, four-bar limit, and dots
    // instead of slashes.
    const ChordTextSettings slashes{true, true, true, false};
    const ChordTextSettings dots{true, true, true, true};
    // With bar lines, a 48-long chord fills one 4/4 bar as its name and three symbols, and G's 96
    // spans two bars. A fifth bar starts a new line while the four-bar limit is on.
    const std::vector<Case> cases = {
        {"worked example",
         {{"C", 48}, {"F", 48}, {"G", 96}, {"C", 48}},
         false,
         slashes,
         {"| C / / / | F / / / | G / / / | / / / / |", "| C / / / |"}},
        {"empty page", {}, false, slashes, {"| / / / / |"}},
        {"empty page in 3/4 with dots", {}, true, dots, {"| . . . |"}},
        {"last chord padded to the bar", {{"Dm7", 36}}, false, dots, {"| Dm7 . . . |"}},
        {"short chord has no beat symbol", {{"C", 24}, {"D", 8}, {"G", 16}}, false, slashes, {"| C / D G / |"}},
        {"3/4 chord of one bar", {{"Am", 48}}, true, slashes, {"| Am / / |"}},
        {"chord crossing a bar line", {{"C", 24}, {"F", 48}, {"G", 24}}, false, slashes, {"| C / F / | / / G / |"}},
        {"no four-bar limit",
         {{"C", 48}, {"F", 48}, {"G", 48}, {"C", 48}, {"A", 48}},
         false,
         ChordTextSettings{true, true, false, false},
         {"| C / / / | F / / / | G / / / | C / / / | A / / / |"}},
        {"plain list", {{"C", 48}, {"F/A", 24}}, false, ChordTextSettings{true, false, true, true}, {"C F/A "}},
        {"plain list of an empty page", {}, false, ChordTextSettings{true, false, true, true}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // pageLines returns an Llist, so it is copied into a vector to compare.
        EXPECT_EQ(toVector(ChordTextExport::pageLines(c.chords, c.threeFour, c.settings)), c.expected);
    }
}

TEST(ChordTextExportTest, PagesModeShowsTheSequenceAndEachPageOnce) {
    // Page 0 appears twice in the sequence but is listed once, and index 10 is shown as page "A".
    ChordTextSession s = session({0, 1, 0, 10});
    // The file name is split into a name line and a folder line that keeps its trailing slash.
    s.fileName = "/home/me/songs/Blue Night.grs";
    s.pages[0] = {{"C", 48}};
    s.pages[1] = {{"Am", 48}};
    s.pages[10] = {{"G7", 48}};
    const Llist<std::string> lines = ChordTextExport::exportChordsText(s, ChordTextSettings{true, true, true, false});
    EXPECT_EQ(unspaced(lines), (std::vector<std::string>{
                                   "Session: Blue Night.grs",
                                   "Folder: /home/me/songs/",
                                   "Style: Pop Ballad",
                                   "Tempo: 96 BPM",
                                   "Page sequence: 1 2 1 A ",
                                   std::string(50, '-'),
                                   "Page 1:",
                                   "| C / / / |",
                                   "Page 2:",
                                   "| Am / / / |",
                                   "Page A:",
                                   "| G7 / / / |",
                               }));
}

TEST(ChordTextExportTest, SeriesModePrintsRepeatsUnderOneHeading) {
    ChordTextSession s = session({0, 1, 0});
    s.pages[0] = {{"C", 48}};
    s.pages[1] = {{"F", 48}};
    // The series layout prints the pages in sequence order, repeats included. An empty text line
    // separates each page, and the session has no file name, so it is shown as "[NEW]".
    const Llist<std::string> lines = ChordTextExport::exportChordsText(s, ChordTextSettings{false, true, true, true});
    EXPECT_EQ(unspaced(lines), (std::vector<std::string>{
                                   "Session: [NEW]",
                                   "Style: Pop Ballad",
                                   "Tempo: 96 BPM",
                                   std::string(50, '-'),
                                   "Chords:",
                                   "",
                                   "| C . . . |",
                                   "",
                                   "| F . . . |",
                                   "",
                                   "| C . . . |",
                               }));
    // Without four-bar lines the pages follow each other directly.
    const Llist<std::string> joined = ChordTextExport::exportChordsText(s, ChordTextSettings{false, true, false, true});
    // Without the four-bar limit, two fewer text lines come out than in the case above.
    EXPECT_EQ(unspaced(joined).size(), 9u);
}

TEST(ChordTextExportTest, TheFileStartsEmptyAndSpacesEveryLine) {
    ChordTextSession s = session({0});
    // Default settings produce the pages layout with bar lines and dots, as the expected text
    // shows.
    const Llist<std::string> lines = ChordTextExport::exportChordsText(s, ChordTextSettings{});
    const TempFolder folder;
    const std::string path = folder.file("chords.txt");
    ASSERT_TRUE(ChordTextExport::write(path, lines));
    std::stringstream contents;
    contents << std::ifstream(path).rdbuf();
    // Every line is written after a newline, so the file opens with an empty line and ends with
    // two newlines.
    EXPECT_EQ(contents.str(), "\nSession: [NEW]\n\nStyle: Pop Ballad\n\nTempo: 96 BPM\n\nPage sequence: 1 \n\n" +
                                  std::string(50, '-') + "\n\nPage 1:\n\n| . . . . |\n\n");
    // A folder that does not exist makes write() return false.
    EXPECT_FALSE(ChordTextExport::write(folder.file("missing/chords.txt"), lines));
}

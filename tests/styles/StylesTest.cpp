/*
 * Tests the Styles library on its own: which file names it loads and numbers, how it chooses among
 * equal numbers, how a user folder adds and replaces styles, damaged and cut files, sort orders,
 * time signature ranks and labels, totals and the reading of patterns only when a style is first
 * asked for. Most tests build small libraries in a temporary StyleFolder written through
 * StyleFile::save; two load the shipped library instead.
 */
#include "styles/Styles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed at the end.
class StyleFolder {
public:
    // The process id and a counter that grows with each folder keep folders apart within one run
    // and between runs at once.
    StyleFolder() {
        static int counter = 0;
        path_ =
            fs::temp_directory_path() / ("gl-styles-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(path_);
    }
    ~StyleFolder() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

    // Writes a style with one playing drum track of `notes` notes.
    void add(const std::string& fileName, const std::string& name, int bpm = 120, int stepsPerBeat = 4,
             int stepsPerBar = 16, int notes = 1) const {
        StyleFile style;
        style.name = name;
        style.bpm = bpm;
        style.stepsPerBeat = stepsPerBeat;
        style.stepsPerBar = stepsPerBar;
        StyleTrack drums(StyleTrack::Drums);
        drums.mode = StyleTrack::On;
        for (int i = 0; i < notes; ++i) drums.arp.notes.add(StyleNote{36, 100, i, 0.5});
        style.tracks.add(drums);
        // ASSERT_TRUE in a helper returns only from add; the calling test goes on.
        ASSERT_TRUE(style.save((path_ / fileName).string()));
    }
    void addText(const std::string& fileName, const std::string& text) const {
        // The binary stream writes text as given, embedded NUL bytes included.
        std::ofstream((path_ / fileName).string(), std::ios::binary) << text;
    }

private:
    fs::path path_;
};

// sortedIndex maps a place in the given order to a library index, so the names come out in that
// order.
std::vector<std::string> namesInOrder(const Styles& styles, int order) {
    std::vector<std::string> names;
    for (int i = 0; i < styles.count(); ++i) names.push_back(styles.styleAt(styles.sortedIndex(i, order)).name);
    return names;
}

}  // namespace

TEST(StylesTest, MissingFolderGivesAnEmptyLibrary) {
    // An empty path, missing folders and a path to a file must all give an empty library that
    // still answers every query.
    const std::string folders[] = {"", "/nonexistent/grooveloom/Styles", "/proc/self/nonexistent",
                                   std::string(GL_TEST_FIXTURES) + "/styles/nine_tracks.gms"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Styles styles(folder, folder);
        EXPECT_EQ(styles.count(), 0);
        EXPECT_EQ(styles.styleCount(), 0);
        EXPECT_FALSE(styles.contains(0));
        EXPECT_FALSE(styles.isThreeFour(1));
        styles.select(5);
        EXPECT_EQ(styles.currentIndex(), 0);
        // Even with nothing loaded, currentStyle and styleAt(0) return a style holding the full
        // track count.
        EXPECT_EQ(styles.currentStyle().tracks.count(), StyleFile::trackCount);
        EXPECT_EQ(styles.styleAt(0).tracks.count(), StyleFile::trackCount);
        EXPECT_EQ(styles.sortedIndex(0, Styles::ByTempo), 0);
    }
}

TEST(StylesTest, OnlyDigitNamesAreLoadedAndNumbered) {
    StyleFolder folder;
    folder.add("027.gms", "A");
    folder.add("27.gms", "B");
    folder.add("0027.gms", "C");
    folder.add("5.GMS", "D");
    folder.add("notes.gms", "skipped");
    folder.add("027 - 1716200000.gms", "backup");
    folder.add(".gms", "no digits");
    folder.add("12.gms.txt", "other extension");
    folder.add("99999999999.gms", "too large a number");
    fs::create_directory(folder.path() + "/300.gms");                                      // a folder, not a file
    // The file link loads as a style; the folder, the link to it and the broken link do not.
    fs::create_symlink(folder.path() + "/027.gms", folder.path() + "/31.gms");             // a link to a style file
    fs::create_directory_symlink(folder.path() + "/300.gms", folder.path() + "/301.gms");  // a link to a folder
    fs::create_symlink(folder.path() + "/gone.gms", folder.path() + "/302.gms");           // a link to nothing

    Styles styles(folder.path());
    ASSERT_EQ(styles.count(), 5);
    // 0027, 027, 27, 31, 5 without regard to case
    const std::string order[] = {"C", "A", "B", "A", "D"};
    const int numbers[] = {27, 27, 27, 31, 5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(styles.styleAt(i).name, order[i]);
        EXPECT_EQ(styles.styleAt(i).styleNumber, numbers[i]);
    }
    EXPECT_EQ(Styles::styleNumberOfFileName("007.gms"), 7);
    EXPECT_EQ(Styles::styleNumberOfFileName("7a.gms"), -1);
}

TEST(StylesTest, SelectPicksTheLastAndIsThreeFourTheFirst) {
    StyleFolder folder;
    folder.add("027.gms", "three four", 100, 4, 12);
    folder.add("27.gms", "four four", 110, 4, 16);
    folder.add("003.gms", "other", 90);
    Styles styles(folder.path());
    ASSERT_EQ(styles.count(), 3);

    // Two files both have number 27: 027.gms at index 1 (three four) and 27.gms at index 2 (four
    // four). select takes index 2, isThreeFour answers from index 1.
    styles.select(27);
    EXPECT_EQ(styles.currentIndex(), 2);
    EXPECT_EQ(styles.currentStyle().name, "four four");
    EXPECT_EQ(styles.currentStyle().styleNumber, 27);
    EXPECT_TRUE(styles.isThreeFour(27));
    EXPECT_FALSE(styles.isThreeFour(3));

    styles.select(4);  // no such style: index 0
    EXPECT_EQ(styles.currentIndex(), 0);
    EXPECT_EQ(styles.currentStyle().name, "other");
}

TEST(StylesTest, SelectCopiesTheWholeStyle) {
    StyleFolder folder;
    folder.add("001.gms", "one", 120, 4, 16, 3);
    Styles styles(folder.path());
    styles.select(1);
    // currentStyle is a separate copy that starts equal to the library's style.
    EXPECT_EQ(styles.currentStyle(), styles.styleAt(0));
    EXPECT_EQ(styles.currentStyle().tracks.get(0).arp.kickNotes, styles.styleAt(0).tracks.get(0).arp.kickNotes);
    EXPECT_EQ(styles.currentStyle().tracks.get(0).arp.breakHits.count(), 1);

    // Editing the copy leaves the library alone; a reload leaves the copy alone.
    styles.currentStyle().name = "edited";
    EXPECT_EQ(styles.styleAt(0).name, "one");
    folder.add("000.gms", "zero");
    // After the reload, 000.gms sorts first.
    styles.loadAll();
    EXPECT_EQ(styles.count(), 2);
    EXPECT_EQ(styles.currentIndex(), 0);
    // loadAll keeps the edited current style rather than reloading it.
    EXPECT_EQ(styles.currentStyle().name, "edited");
}

TEST(StylesTest, UserFolderAddsAndReplacesStyles) {
    StyleFolder shipped;
    StyleFolder user;
    shipped.add("001.gms", "shipped one");
    shipped.add("002.gms", "shipped two");
    user.add("002.gms", "user two");
    user.add("02.gms", "user also two");
    user.add("900.gms", "user nine hundred");
    // User 002.gms replaces the shipped one of the same name; 02.gms is a different file name, so
    // it is added as another style numbered 2.
    Styles styles(shipped.path(), user.path());
    ASSERT_EQ(styles.count(), 4);
    EXPECT_EQ(styles.styleAt(0).name, "shipped one");
    EXPECT_EQ(styles.styleAt(1).name, "user two");
    EXPECT_EQ(styles.styleAt(2).name, "user also two");
    EXPECT_EQ(styles.styleAt(3).name, "user nine hundred");
    // As with equal numbers in one folder, select(2) takes the last match, user also two at index
    // 3 less one.
    styles.select(2);
    EXPECT_EQ(styles.currentStyle().name, "user also two");
}

TEST(StylesTest, DamagedFilesAreLeftOutAndNamed) {
    StyleFolder folder;
    folder.add("001.gms", "good");
    // The length argument keeps the embedded NUL byte, which a plain C string would end at.
    folder.addText("002.gms", std::string("\x00\xff\xfe binary", 10));
    folder.addText("003.gms", "");
    Styles styles(folder.path());
    ASSERT_EQ(styles.count(), 1);
    EXPECT_EQ(styles.styleAt(0).styleNumber, 1);
    EXPECT_EQ(styles.styleCount(), 1);
    EXPECT_FALSE(styles.contains(2));
    EXPECT_FALSE(styles.contains(-1));
    // Both unreadable files are left out of the library and listed, the empty one as well.
    EXPECT_EQ(styles.unreadableFiles().size(), 2u);
    const std::string notice = styles.loadNotice();
    EXPECT_NE(notice.find("002.gms"), std::string::npos) << notice;
    EXPECT_NE(notice.find("003.gms"), std::string::npos) << notice;

    // A missing folder gives no notice at all.
    Styles good(folder.path() + "/none");
    EXPECT_EQ(good.loadNotice(), "");
}

TEST(StylesTest, SortedOrders) {
    StyleFolder folder;
    folder.add("001.gms", "beta", 100, 4, 16);
    folder.add("002.gms", "alpha", 90, 3, 12);
    folder.add("003.gms", "Alpha", 100, 3, 9);
    folder.add("004.gms", "Zulu", 90, 6, 24);
    folder.add("005.gms", "Alp", 120, 4, 16);
    Styles styles(folder.path());
    ASSERT_EQ(styles.count(), 5);

    using Names = std::vector<std::string>;
    // Names sort case-sensitively, so capitals come before lower case.
    EXPECT_EQ(namesInOrder(styles, Styles::ByName), (Names{"Alp", "Alpha", "Zulu", "alpha", "beta"}));
    EXPECT_EQ(namesInOrder(styles, -1), namesInOrder(styles, Styles::ByName));
    // Tempo ties break by name: Zulu before alpha at 90, Alpha before beta at 100.
    EXPECT_EQ(namesInOrder(styles, Styles::ByTempo), (Names{"Zulu", "alpha", "Alpha", "beta", "Alp"}));
    // Ranks: Alp 0, beta 0, alpha 1, Zulu 2, Alpha 11.
    EXPECT_EQ(namesInOrder(styles, Styles::ByTimeSignature), (Names{"Alp", "beta", "alpha", "Zulu", "Alpha"}));
    // Within rank 0, beta at 100 comes before Alp at 120.
    EXPECT_EQ(namesInOrder(styles, Styles::ByTimeSignatureAndTempo), (Names{"beta", "Alp", "alpha", "Zulu", "Alpha"}));
}

TEST(StylesTest, TimeSignatureRanksAndLabels) {
    struct Case {
        int beat, bar, rank;
        const char* longLabel;
        const char* shortLabel;
    };
    // Steps per bar divided by steps per beat gives 4 (4/4, rank 0) or 3 (3/4, rank 10); 3 steps
    // per beat adds T and 1 to the rank, 6 adds 16T and 2. Other grids give rank 0 and no label,
    // and the short label leaves out a plain 4/4.
    const Case cases[] = {
        {4, 16, 0, "4/4", ""},
        {3, 12, 1, "4/4 T", "T"},
        {6, 24, 2, "4/4 16T", "16T"},
        {4, 12, 10, "3/4", "3/4"},
        {3, 9, 11, "3/4 T", "3/4 T"},
        {6, 18, 12, "3/4 16T", "3/4 16T"},
        {8, 32, 0, "4/4", ""},
        {2, 6, 10, "3/4", "3/4"},
        {4, 20, 0, "", ""},
        {5, 20, 0, "", ""},
        {1, 4, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beat) + "/" + std::to_string(c.bar));
        StyleFile style;
        style.stepsPerBeat = c.beat;
        style.stepsPerBar = c.bar;
        EXPECT_EQ(Styles::timeSignatureRank(style), c.rank);
        EXPECT_EQ(Styles::timeSignatureLabel(style, true), c.longLabel);
        EXPECT_EQ(Styles::timeSignatureLabel(style, false), c.shortLabel);
    }
}

// Styles 90 and 109 count in the library but not in the totals, which give 3 + 4 = 7 notes over
// two tracks.
TEST(StylesTest, TotalsLeaveOutStyles90To109) {
    StyleFolder folder;
    folder.add("089.gms", "counted", 120, 4, 16, 3);
    folder.add("090.gms", "left out", 120, 4, 16, 5);
    folder.add("109.gms", "left out too", 120, 4, 16, 7);
    folder.add("110.gms", "counted too", 120, 4, 16, 4);
    Styles styles(folder.path());
    EXPECT_EQ(styles.count(), 4);
    EXPECT_EQ(styles.styleCount(), 2);
    EXPECT_EQ(styles.totalTracks(), 2);  // only the drum track of each plays
    EXPECT_EQ(styles.totalNotes(), 7);
}

// pan may be -1 here; the content test holds band tracks to 0..100.
TEST(StylesTest, ShippedStylesLoadCleanlyAndRoundTrip) {
    // What any shipped library must satisfy; the musical content has its own checks.
    const std::string folder = std::string(GL_SOURCE_DATA_DIR) + "/Styles";
    Styles styles(folder);
    ASSERT_GE(styles.count(), 3);
    bool waltz = false;
    bool triplets = false;
    std::set<int> numbers;
    for (int i = 0; i < styles.count(); ++i) {
        const StyleFile& style = styles.styleAt(i);
        SCOPED_TRACE(style.name);
        EXPECT_TRUE(numbers.insert(style.styleNumber).second) << "duplicate number";
        EXPECT_GE(style.styleNumber, 0) << "the file did not load";
        EXPECT_FALSE(style.name.empty());
        EXPECT_FALSE(Styles::timeSignatureLabel(style, true).empty());
        EXPECT_GE(style.category, StyleFile::Pop);
        EXPECT_LE(style.category, StyleFile::Training);
        waltz = waltz || style.isThreeFour();
        triplets = triplets || style.stepsPerBeat == 3;
        ASSERT_EQ(style.tracks.get(0).type, StyleTrack::Drums);
        EXPECT_FALSE(style.tracks.get(0).arp.notes.empty());
        for (const StyleTrack& track : style.tracks) {
            if (track.mode == StyleTrack::Off) continue;
            EXPECT_GE(track.prog, 0);
            EXPECT_LE(track.prog, 127);
            EXPECT_GE(track.pan, -1);
            EXPECT_LE(track.pan, 100);
            EXPECT_GT(track.arp.length, 0);
            for (const StyleNote& n : track.arp.notes) {
                EXPECT_GE(n.pos, 0);
                EXPECT_LT(n.pos, track.arp.length);
                EXPECT_GE(n.vel, 1);
                EXPECT_LE(n.vel, 127);
                EXPECT_GT(n.len, 0.0);
            }
        }

        // saveToString works on a copy, leaving the library's style as it was.
        StyleFile copy = style;
        StyleFile reloaded;
        ASSERT_TRUE(reloaded.loadFromString(copy.saveToString(), style.styleNumber));
        EXPECT_EQ(reloaded, style);
    }
    EXPECT_TRUE(waltz);
    EXPECT_TRUE(triplets);
}

// Listing and headers read only names; a style's patterns are read when select or styleAt first
// asks for it, and must then equal a direct load of the file.
TEST(StylesTest, PatternsAreReadWhenAStyleIsFirstAskedForAndEqualAFullRead) {
    const std::string folder = std::string(GL_SOURCE_DATA_DIR) + "/Styles";
    Styles styles(folder);
    ASSERT_GE(styles.count(), 3);
    // Listing and sorting need no patterns.
    for (int i = 0; i < styles.count(); ++i) {
        EXPECT_FALSE(styles.isRead(i)) << i;
        EXPECT_TRUE(styles.headerAt(i).tracks.empty()) << i;
    }
    EXPECT_FALSE(styles.headerAt(1).name.empty());
    // Selecting reads index 1 only; index 2 stays unread.
    styles.select(styles.headerAt(1).styleNumber);
    EXPECT_TRUE(styles.isRead(1));
    EXPECT_FALSE(styles.isRead(2));
    for (int i = 0; i < styles.count(); ++i) {
        const std::string header = styles.headerAt(i).name;
        const StyleFile& style = styles.styleAt(i);
        SCOPED_TRACE(style.name);
        StyleFile direct;
        ASSERT_TRUE(direct.load(folder + "/" + StyleFile::fileNameFor(style.styleNumber), style.styleNumber));
        EXPECT_TRUE(style == direct);
        EXPECT_EQ(header, direct.name);
        EXPECT_TRUE(styles.isRead(i));
    }
    // Reading other styles later leaves the current copy equal to its library style.
    EXPECT_TRUE(styles.currentStyle() == styles.styleAt(1));
}

TEST(StylesTest, TheNoticesNameDamagedAndCutFilesAtLoadTime) {
    // Builds a minimal style file with one drum track holding the given number of notes, their
    // positions cycling through 0..15.
    const auto drums = [](int notes) {
        std::string text = "<Grooveloom Style File>\n<tracks>\ntype=0\n<arp>\nlength=16\n";
        for (int i = 0; i < notes; ++i) text += "42;90;" + std::to_string(i % 16) + ";1\n";
        return text + "</arp>\n</tracks>\n</Grooveloom Style File>\n";
    };
    StyleFolder folder;
    folder.add("001.gms", "good");
    folder.addText("002.gms", drums(StyleArp::maxNotes + 1));
    folder.addText("003.gms", drums(StyleArp::maxNotes));
    folder.addText("004.gms", "<Grooveloom Style File>\nname=cut short\n<tracks>\n");
    Styles styles(folder.path());
    // The over-long file and the cut file both still load; only a notice names them.
    ASSERT_EQ(styles.count(), 3);
    const std::string notice = styles.loadNotice();
    EXPECT_EQ(notice.find("001.gms"), std::string::npos) << notice;
    EXPECT_NE(notice.find("002.gms"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("003.gms"), std::string::npos) << notice;
    EXPECT_NE(notice.find("004.gms"), std::string::npos) << notice;
    // A pattern over the limit is cut to maxNotes.
    EXPECT_EQ(styles.styleAt(1).tracks.get(0).arp.notes.count(), StyleArp::maxNotes);
    EXPECT_EQ(styles.styleAt(2).tracks.get(0).arp.notes.count(), StyleArp::maxNotes);
    // The About totals read every style.
    EXPECT_EQ(styles.totalNotes(), 1 + 2 * StyleArp::maxNotes);
}

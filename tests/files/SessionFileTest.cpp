/*
 * Tests SessionFile at two levels. The static text layer (writeText, readText, writeFile,
 * readFile, versionValue and the report texts) is tested on bare GrCore objects. The session flows
 * (open, save, save as, new session, confirm discard) run through a SessionFile wired to a core,
 * options, the style library, a history and a SessionHost that records every request. The text
 * tests pin key order, byte-for-byte round trips, clamping of out-of-range values, and that a
 * damaged file changes nothing. The flow tests check what the host is asked and told, in which
 * order, and how history, file name and remembered folders change.
 */
#include "files/SessionFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "files/Options.h"
#include "model/GrCore.h"
#include "model/GrHistory.h"
#include "styles/Styles.h"

namespace fs = std::filesystem;

namespace {

// Splits on '\n' only. getline yields no extra empty element for the final newline, so the vector
// holds exactly the written lines.
std::vector<std::string> splitLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Binary mode, so the compared strings hold the exact bytes on disk.
std::string readAll(const std::string& path) {
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    return contents.str();
}

// A minimal session file with the given keys in its block.
std::string sessionWith(const std::string& body) { return "<Grooveloom Session>\n" + body + "</Grooveloom Session>\n"; }

// A session whose pages, sequence, notes and links all hold something.
void fillSession(GrCore& core) {
    core.setTempo(96);
    core.style = 40;
    core.key = 3;
    core.loopStart = 1;
    core.loopEnd = 2;
    core.loopRegionActive = true;
    core.fadeOutMode = -4;
    core.sessionMix.volBass = 0.625;
    core.pages[0].addChord(GrChord(5, 3, 0, 9, false, 24));
    core.pages[2].addChord(GrChord(7, 0, 0, GrChord::noBass, false, 96));
    core.pages[2].addPoint(48);
    core.pageSequence.add(2);
    core.pageSequence.add(0);
    core.sessionNotes.add("Intro twice");
    // A note with '=' signs and a trailing space checks that notes are stored whole, neither split
    // into key and value nor trimmed.
    core.sessionNotes.add("a=b with = signs ");
    core.sessionLinks[1] = "https://example.org/lead-sheet";
}

// Records what the session flows ask of the rest of the program.
struct FakeHost : SessionHost {
    std::vector<Llist<std::string>> shown;
    std::vector<std::string> calls;
    std::vector<FileDialogRequest> dialogs;
    std::vector<std::string> questions;
    // These are returned as the chosen paths; an empty one is how the flows see a cancelled
    // dialog.
    std::string fileToOpen;
    std::string fileToSave;
    // Cancel by default, so a flow that asks about saving without a test expecting it stops rather
    // than going on.
    SaveChangesAnswer answer = SaveChangesAnswer::Cancel;

    void stopPlayback() override { calls.push_back("stop"); }
    void sessionReset() override { calls.push_back("reset"); }
    void applySessionStyle() override { calls.push_back("apply style"); }
    void refresh() override { calls.push_back("refresh"); }
    std::string chooseFileToOpen(const FileDialogRequest& request) override {
        dialogs.push_back(request);
        return fileToOpen;
    }
    std::string chooseFileToSave(const FileDialogRequest& request) override {
        dialogs.push_back(request);
        return fileToSave;
    }
    SaveChangesAnswer askSaveChanges(const std::string& question) override {
        questions.push_back(question);
        return answer;
    }
    void show(const Llist<std::string>& lines) override { shown.push_back(lines); }
    void addRecentFile(const std::string& path) override { calls.push_back("add recent " + path); }
    void removeRecentFile(const std::string& path) override { calls.push_back("remove recent " + path); }

    // Gives an empty string when nothing was shown, so tests can compare without checking the
    // count first.
    std::string firstShownLine() const { return shown.empty() ? std::string() : shown.front().get(0); }
};

// Members are built in declaration order. folder comes before session, which takes its Samples
// path and root folder, and core comes before history, which takes the core. SetUp then creates
// the folders, starts a new session and resets history, so each test begins with one history entry
// and no unsaved edits.
struct SessionFlowTest : ::testing::Test {
    TempFolder folder;
    Options options;
    // Styles are read from the source tree, so style numbers in the flow tests refer to that
    // library.
    Styles styles{GL_SOURCE_DATA_DIR "/Styles"};
    GrCore core;
    GrHistory history{core};
    FakeHost host;
    SessionFile session{core, options, styles, history, host, folder.file("Samples"), folder.path()};

    void SetUp() override {
        fs::create_directories(folder.file("Samples"));
        fs::create_directories(folder.file("songs"));
        session.newSession(true);
        history.reset("[New session]");
    }

    // Writes raw bytes under the test folder and returns the full path, for files a test wants to
    // open.
    std::string writeSession(const std::string& name, const std::string& text) {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace

// Lines not starting with '<' are reduced to the text before '=' (or kept whole without one), and
// tag lines stay whole. The vector therefore lists names and tags in order, without values.
TEST(SessionFileTest, WritesEveryKeyInItsOrder) {
    GrCore core;
    fillSession(core);
    const std::vector<std::string> lines = splitLinesOf(SessionFile::writeText(core));
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
        const auto eq = line.find('=');
        if (line.rfind("<chord page", 0) == 0 || line.rfind("</chord page", 0) == 0 || line[0] != '<') {
            keys.push_back(eq == std::string::npos ? line : line.substr(0, eq));
        } else {
            keys.push_back(line);
        }
    }
    // clang-format off
    const std::vector<std::string> head = {
        "<Grooveloom Session>", "fileVersion", "volDrums", "mixKick", "mixSnare", "mixHihat", "mixExtra",
        "mixRide", "mixCrash", "mixFxCym", "volBass", "volChords", "mixA", "mixB", "mixC", "style", "bpm", "key",
        "sharpFlatMode", "loopStart", "loopEnd", "loopMode", "loopRegionActive", "fadeOutMode", "autoCymbal",
        "autoCymbal_nthBar", "cymbalOnPageStart", "rewindStyleInLoops", "restartStyleOnPageChange",
        "rootlessVoicing", "rootlessVoicing_slashChords", "rootlessVoicing_noBass", "drop2Voicing",
        "defaultVoiceLeadingOffset", "<chord page 0>"};
    // clang-format on
    ASSERT_GT(keys.size(), head.size());
    // Index 0 is the opening tag, so lines[1] is fileVersion and lines[16] is bpm, matching their
    // places in head.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(lines[1], "fileVersion=2.6");
    EXPECT_EQ(lines[16], "bpm=96");

    // Pages 0 to 35 in order, then the sequence, the notes and the links.
    std::vector<std::string> pageTags;
    for (const std::string& key : keys)
        if (key.rfind("<chord page", 0) == 0) pageTags.push_back(key);
    // All 36 pages, 0 to 35, are written even though only pages 0 and 2 hold anything.
    ASSERT_EQ(pageTags.size(), 36u);
    EXPECT_EQ(pageTags[35], "<chord page 35>");
    // Each sequence slot and each note is written as a line keyed "i", three slots and two notes
    // here. All five links follow whether set or not, so lines[size - 5] is sessionLink1.
    const std::vector<std::string> tail = {"</chord page 35>",
                                           "<pageSlots>",
                                           "i",
                                           "i",
                                           "i",
                                           "</pageSlots>",
                                           "<sessionNotes>",
                                           "i",
                                           "i",
                                           "</sessionNotes>",
                                           "sessionLink0",
                                           "sessionLink1",
                                           "sessionLink2",
                                           "sessionLink3",
                                           "sessionLink4",
                                           "</Grooveloom Session>"};
    EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(tail.size()), keys.end()), tail);
    EXPECT_EQ(lines[lines.size() - 5], "sessionLink1=https://example.org/lead-sheet");
}

// Reading the text and writing it again must give the same bytes, so a field that is read but not
// written, or written in another form, is caught here.
TEST(SessionFileTest, ReadingBackGivesTheSameSessionAndTheSameFile) {
    GrCore core;
    fillSession(core);
    const std::string first = SessionFile::writeText(core);
    GrCore loaded;
    std::string version;
    ASSERT_TRUE(SessionFile::readText(loaded, first, version));
    EXPECT_EQ(version, "2.6");
    EXPECT_EQ(loaded.tempo(), 96);
    EXPECT_EQ(loaded.style, 40);
    EXPECT_EQ(loaded.key, 3);
    EXPECT_TRUE(loaded.loopRegionActive);
    EXPECT_EQ(loaded.fadeOutMode, -4);
    EXPECT_EQ(loaded.sessionMix.volBass, 0.625);
    EXPECT_EQ(loaded.pages, core.pages);
    EXPECT_EQ(loaded.pageSequence, core.pageSequence);
    EXPECT_EQ(loaded.sessionNotes, core.sessionNotes);
    EXPECT_EQ(loaded.sessionLinks, core.sessionLinks);
    EXPECT_EQ(SessionFile::writeText(loaded), first);
}

TEST(SessionFileTest, VariationEditsSurviveSaveAndReopen) {
    GrCore core;
    fillSession(core);
    const std::string plain = SessionFile::writeText(core);
    GrAPoint edited = core.pages[2].pointAt(0);
    edited.snareChoice = 2;
    edited.gateChoice = 4;
    core.pages[2].replacePoint(0, edited);
    const std::string text = SessionFile::writeText(core);
    // The edited choices appear right after the point's cym=1 line, in this order.
    EXPECT_NE(text.find("cym=1\nsnareChoice=2\ngateChoice=4\n"), std::string::npos);
    GrCore loaded;
    std::string version;
    ASSERT_TRUE(SessionFile::readText(loaded, text, version));
    EXPECT_EQ(loaded.pages[2].pointAt(0), edited);
    EXPECT_EQ(SessionFile::writeText(loaded), text);
    // Without edits the file is what it always was.
    GrCore unedited;
    ASSERT_TRUE(SessionFile::readText(unedited, plain, version));
    EXPECT_EQ(SessionFile::writeText(unedited), plain);
    EXPECT_EQ(plain.find("Choice="), std::string::npos);
}

// Each text is one the reader treats as a tag, placed both in a note and in link 0. "last line"
// after it shows the notes block did not end at the tag-like note. Tempo, pages and sequence show
// the rest of the file was still read.
TEST(SessionFileTest, NotesAndLinksHoldingTagsKeepTheSession) {
    for (const char* text : {"see <Grooveloom Session> header", "<Grooveloom Session>", "</Grooveloom Session>",
                             "</sessionNotes>", "<sessionNotes>", "</chord page 0>", "<pageSlots>"}) {
        SCOPED_TRACE(text);
        GrCore core;
        fillSession(core);
        core.sessionNotes.add(text);
        core.sessionNotes.add("last line");
        core.sessionLinks[0] = text;
        const std::string written = SessionFile::writeText(core);
        GrCore loaded;
        std::string version;
        ASSERT_TRUE(SessionFile::readText(loaded, written, version));
        EXPECT_EQ(loaded.tempo(), 96);
        EXPECT_EQ(loaded.pages, core.pages);
        EXPECT_EQ(loaded.pageSequence, core.pageSequence);
        EXPECT_EQ(loaded.sessionNotes, core.sessionNotes);
        EXPECT_EQ(loaded.sessionLinks, core.sessionLinks);
    }
}

TEST(SessionFileTest, SavingTwiceWritesIdenticalFiles) {
    TempFolder folder;
    GrCore core;
    fillSession(core);
    ASSERT_TRUE(SessionFile::writeFile(core, folder.file("a.grs")));
    ASSERT_TRUE(SessionFile::writeFile(core, folder.file("b.grs")));
    EXPECT_EQ(readAll(folder.file("a.grs")), readAll(folder.file("b.grs")));
    EXPECT_FALSE(readAll(folder.file("a.grs")).empty());
    // writeFile into a folder that does not exist returns false instead of creating the folder.
    EXPECT_FALSE(SessionFile::writeFile(core, folder.file("missing/a.grs")));
}

// A missing or empty fileVersion reads as 1.1. In a 1.1 file, loopMode 2 becomes mode 0 with the
// loop region on, and other modes ignore a stored loopRegionActive. In a 2.6 file, mode 2 stays
// and modes above 2 become 2. bpm is clamped to the range 20 to 220.
TEST(SessionFileTest, ReadingRulesForOldAndOddFiles) {
    struct Case {
        const char* name;
        std::string body;
        std::string version;
        int loopMode;
        bool loopRegionActive;
        int tempo;
    };
    const std::vector<Case> cases = {
        {"no version means 1.1: mode 2 becomes the loop region", "loopMode=2\n", "1.1", 0, true, 120},
        {"old file: other modes have no loop region", "fileVersion=1.1\nloopMode=1\nloopRegionActive=true\n", "1.1", 1,
         false, 120},
        {"empty version means 1.1", "fileVersion=\nloopMode=2\n", "1.1", 0, true, 120},
        {"current version keeps mode 2", "fileVersion=2.6\nloopMode=2\n", "2.6", 2, false, 120},
        {"mode above 2 becomes 2", "fileVersion=2.6\nloopMode=7\nloopRegionActive=true\n", "2.6", 2, true, 120},
        {"tempo clamped high", "fileVersion=2.6\nbpm=500\n", "2.6", 0, false, 220},
        {"tempo clamped low", "fileVersion=2.6\nbpm=5\n", "2.6", 0, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrCore core;
        std::string version;
        ASSERT_TRUE(SessionFile::readText(core, sessionWith(c.body), version));
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(static_cast<int>(core.loopMode), c.loopMode);
        EXPECT_EQ(core.loopRegionActive, c.loopRegionActive);
        EXPECT_EQ(core.tempo(), c.tempo);
    }
}

// Whether rootlessVoicing is present decides the rule. Without it, every voicing field takes the
// old sound: rootless on, slash chords, no-bass and drop2 off, offset 0. This overrides both the
// defaults given to GrCore and the stored drop2Voicing=true. With it, each other key is read when
// present and otherwise keeps the default.
TEST(SessionFileTest, MissingVoicingKeysGiveTheOldSoundWhateverTheOptions) {
    NewSessionDefaults defaults;
    defaults.rootlessVoicing = false;
    defaults.rootlessVoicing_slashChords = true;
    defaults.drop2Voicing = true;
    defaults.defaultVoiceLeadingOffset = 3;
    GrCore core(defaults);
    std::string version;
    ASSERT_TRUE(SessionFile::readText(core, sessionWith("fileVersion=2.6\ndrop2Voicing=true\n"), version));
    EXPECT_TRUE(core.rootlessVoicing);
    EXPECT_FALSE(core.rootlessVoicing_slashChords);
    EXPECT_FALSE(core.rootlessVoicing_noBass);
    EXPECT_FALSE(core.drop2Voicing);
    EXPECT_EQ(core.defaultVoiceLeadingOffset, 0);

    GrCore stored(defaults);
    ASSERT_TRUE(SessionFile::readText(stored, sessionWith("rootlessVoicing=false\ndrop2Voicing=true\n"), version));
    EXPECT_FALSE(stored.rootlessVoicing);
    EXPECT_TRUE(stored.drop2Voicing);
    EXPECT_TRUE(stored.rootlessVoicing_slashChords);  // absent keys keep the new session's value
}

// Both a file with no pageSlots block and one with an empty block replace the existing sequence
// {4} with {0}, so a loaded session always has a page to play.
TEST(SessionFileTest, AMissingOrEmptySequencePlaysPageZero) {
    for (const std::string& body : {std::string("fileVersion=2.6\n"), std::string("<pageSlots>\n</pageSlots>\n")}) {
        SCOPED_TRACE(body);
        GrCore core;
        core.pageSequence.add(4);
        std::string version;
        ASSERT_TRUE(SessionFile::readText(core, sessionWith(body), version));
        ASSERT_EQ(core.pageSequence.count(), 1);
        EXPECT_EQ(core.pageSequence.get(0), 0);
    }
}

// versionValue compares part by part: 2.10 is above 2.6, and so is a bare 3. A bare 2, an empty or
// non-numeric text, and a three-part 2.6.1 are not newer. 99999999999 does not fit a 32-bit int
// but still compares as newer through the long long result.
TEST(SessionFileTest, VersionsCompareAsNumbers) {
    // Whether each version counts as newer than the program's own.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2.6", false}, {"3.0", true}, {"2.10", true}, {"2.7", true},  {"10.0", true},   {"3", true},
        {"1.1", false}, {"2", false},  {"", false},    {"abc", false}, {"2.6.1", false}, {"99999999999", true}};
    const long long current = SessionFile::versionValue(SessionFile::currentVersion);
    for (const auto& [text, newer] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SessionFile::versionValue(text) > current, newer);
    }
}

// readText must return false before changing anything: the target keeps tempo 77 and version keeps
// its marker. A trailing blank after the opening tag, a file cut in half, and one missing only its
// closing line are all rejected.
TEST(SessionFileTest, DamagedFilesAreRejectedAndLeaveTheSessionAlone) {
    TempFolder folder;
    GrCore core;
    fillSession(core);
    const std::string good = SessionFile::writeText(core);
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"only blank lines", "\n\n\r\n"},
        {"another file", "<Grooveloom Options>\nfoo=1\n</Grooveloom Options>\n"},
        {"blank after the tag", "<Grooveloom Session> \nbpm=90\n</Grooveloom Session>\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"closing line lost", good.substr(0, good.rfind("</Grooveloom Session>"))},
        {"binary", binary},
        {"binary after the tag", "<Grooveloom Session>\n" + binary},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        GrCore target;
        target.setTempo(77);
        std::string version = "unchanged";
        EXPECT_FALSE(SessionFile::readText(target, text, version));
        EXPECT_EQ(target.tempo(), 77);
        EXPECT_EQ(version, "unchanged");
    }

    // A file far larger than any session is not read at all.
    const std::string huge = folder.file("huge.grs");
    {
        std::ofstream out(huge, std::ios::binary);
        out << "<Grooveloom Session>\n";
        const std::string filler(1 << 16, 'x');
        // 64 KiB pieces are written until more than maxFileBytes are out, so the file is over the
        // limit even though it is a well-formed block.
        for (std::size_t written = 0; written <= SessionFile::maxFileBytes; written += filler.size()) out << filler;
        out << "\n</Grooveloom Session>\n";
    }
    std::string version;
    EXPECT_FALSE(SessionFile::readFile(core, huge, version));
    // A missing path and a folder path also give false, not an empty session.
    EXPECT_FALSE(SessionFile::readFile(core, folder.file("absent.grs"), version));
    EXPECT_FALSE(SessionFile::readFile(core, folder.path(), version));
}

TEST(SessionFileTest, ReportsAndNotices) {
    const Llist<std::string> saveFailed = SessionFile::saveFailedReport();
    ASSERT_EQ(saveFailed.count(), 6);
    EXPECT_EQ(saveFailed.get(0), "Failed to save file.");
    EXPECT_EQ(saveFailed.get(2), "Possible reasons include:");
    EXPECT_EQ(saveFailed.get(5), "- Not enough space on the disk or no write access.");
    EXPECT_EQ(SessionFile::fileNotFoundReport().count(), 5);
    EXPECT_EQ(SessionFile::openFailedReport().get(3), "- Invalid file format.");
    // The first line of the notice holds both the file's version and the program's current one.
    const Llist<std::string> higher = SessionFile::higherVersionNotice("3.0");
    EXPECT_EQ(higher.get(0),
              "This file has been created with a higher version (v3.0) of Grooveloom than you are currently running "
              "(v2.6).");
    EXPECT_EQ(SessionFile::waltzNotice().count(), 11);
    EXPECT_EQ(SessionFile::styleNotFoundNotice(99).get(0), "Music style 99 not found.");
}

TEST_F(SessionFlowTest, OpeningAFileThatIsGoneReportsItAndForgetsIt) {
    const std::string path = folder.file("songs/gone.grs");
    EXPECT_FALSE(session.openSession(path));
    EXPECT_EQ(host.firstShownLine(), "File not found.");
    // Besides the report, the flow asks the host to drop the path from the recent list, as its
    // last call.
    EXPECT_EQ(host.calls.back(), "remove recent " + path);
}

TEST_F(SessionFlowTest, OpeningADamagedFileLeavesANewSession) {
    core.setTempo(150);
    // The file lacks its closing tag, so it is rejected. The flow still leaves a new session
    // behind, with tempo back to 120 from 150, no file name, and history at one unmodified entry.
    const std::string path = writeSession("songs/bad.grs", "<Grooveloom Session>\nbpm=90\n");
    EXPECT_FALSE(session.openSession(path));
    EXPECT_EQ(host.firstShownLine(), "Failed to open file.");
    EXPECT_EQ(core.tempo(), 120);
    EXPECT_EQ(session.fileName(), "");
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_FALSE(history.modified);
}

TEST_F(SessionFlowTest, ARefusedFileIsReportedWithItsPathAndReason) {
    // mkfifo makes a named pipe, and the folder carries a .grs name, so neither is a regular file.
    ASSERT_EQ(::mkfifo(folder.file("songs/pipe.grs").c_str(), 0600), 0);
    fs::create_directory(folder.file("songs/folder.grs"));
    {
        std::ofstream huge(folder.file("songs/huge.grs"), std::ios::binary);
        huge << "<Grooveloom Session>\n";
        // Seeking past maxFileBytes before the last write puts the file over the limit without
        // writing that many bytes.
        huge.seekp(static_cast<std::streamoff>(SessionFile::maxFileBytes));
        huge << "\n</Grooveloom Session>\n";
    }
    const std::pair<const char*, const char*> cases[] = {
        {"songs/pipe.grs", "not a regular file"},
        {"songs/folder.grs", "a folder, not a file"},
        {"songs/huge.grs", "too large"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        host.shown.clear();
        EXPECT_FALSE(session.openSession(folder.file(name)));
        ASSERT_EQ(host.shown.size(), 1u);
        const Llist<std::string>& report = host.shown.front();
        EXPECT_EQ(report.get(0), "Failed to open file.");
        // The third report line must start with the path and a colon and then name the reason.
        EXPECT_EQ(report.get(2).rfind(folder.file(name) + ": ", 0), 0u) << report.get(2);
        EXPECT_NE(report.get(2).find(reason), std::string::npos) << report.get(2);
    }
}

TEST_F(SessionFlowTest, ASaveThatFailsNamesThePathAndTheSystemsReason) {
    session.setFileName(folder.file("no/such/folder/song.grs"));
    EXPECT_FALSE(session.saveSession());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.front().get(0), "Failed to save file.");
    // The third report line carries the path, the step that failed and the system's error text for
    // the missing folder.
    EXPECT_EQ(host.shown.front().get(2),
              folder.file("no/such/folder/song.grs") + ": cannot create file: No such file or directory");
}

// Every value is pushed to an int extreme. key ends at 7, loopStart at -1, loopEnd at the last bar
// of all slots, fadeOutMode at -16 and autoCymbal_nthBar at 32. The 900,000 slot lines, cycling 0
// to 39, are cut to maxSlots, and each kept slot must still name a page that exists.
TEST(SessionFileTest, ValuesBeyondTheModelsLimitsAreKeptWithinThemOnReading) {
    const std::string big = "2147483647";
    const std::string small = "-2147483648";
    std::string slots;
    for (int i = 0; i < 900000; ++i) slots += "i=" + std::to_string(i % 40) + "\n";
    const std::string text =
        sessionWith("key=" + big + "\nloopStart=" + small + "\nloopEnd=" + big + "\nfadeOutMode=" + small +
                    "\nautoCymbal_nthBar=" + big + "\n<chord page 0>\n<chords>\nlen=" + big + "\ninversion=" + big +
                    "\n</chords>\n<chords>\nlen=48\n</chords>\n<apoints>\npos=" + big + "\nmDrums=" + big +
                    "\nmBass=-5\ngateChoice=" + small + "\n</apoints>\n<apoints>\npos=" + big +
                    "\n</apoints>\n</chord page 0>\n<chord page 1>\n<chords>\nlen=" + small +
                    "\n</chords>\n</chord page 1>\n<pageSlots>\n" + slots + "</pageSlots>\n");
    GrCore core;
    std::string version;
    ASSERT_TRUE(SessionFile::readText(core, text, version));
    EXPECT_EQ(core.key, 7);
    EXPECT_EQ(core.loopStart, -1);
    EXPECT_EQ(core.loopEnd, GrCore::maxSlots * GrPage::maxBars - 1);
    EXPECT_EQ(core.fadeOutMode, -16);
    EXPECT_EQ(core.autoCymbal_nthBar, 32);
    ASSERT_EQ(core.pageSequence.count(), GrCore::maxSlots);
    for (int slot : core.pageSequence) EXPECT_TRUE(slot >= 0 && slot < GrCore::pageCount);

    // The INT_MAX chord length is cut to the page's maxTicks, leaving no room for the 48-tick
    // chord after it. The second point lands on the same clamped position and is dropped.
    // Out-of-range modes read as Normal and gateChoice as 0, and page 1's negative length becomes
    // 1.
    const GrPage& page = core.pages[0];
    ASSERT_EQ(page.chordCount(), 1) << "the first chord fills the page, the second no longer fits";
    EXPECT_EQ(page.chordAt(0).len, GrPage::maxTicks);
    EXPECT_EQ(page.chordAt(0).inversion, 3);
    ASSERT_EQ(page.pointCount(), 1) << "one point per position";
    EXPECT_EQ(page.pointAt(0).pos, GrPage::maxTicks - 1);
    EXPECT_EQ(page.pointAt(0).mDrums, DrumMode::Normal);
    EXPECT_EQ(page.pointAt(0).mBass, SectionMode::Normal);
    EXPECT_EQ(page.pointAt(0).gateChoice, 0);
    ASSERT_EQ(core.pages[1].chordCount(), 1);
    EXPECT_EQ(core.pages[1].chordAt(0).len, 1);

    // What was read writes and reads back unchanged.
    const std::string written = SessionFile::writeText(core);
    GrCore again;
    ASSERT_TRUE(SessionFile::readText(again, written, version));
    EXPECT_EQ(SessionFile::writeText(again), written);
}

// One note of maxFileBytes characters alone makes the text too large. writeFile refuses with an
// error containing "too large" and leaves no file at all, not even a partial one.
TEST(SessionFileTest, NothingIsWrittenThatCouldNotBeReadAgain) {
    TempFolder folder;
    GrCore core;
    core.sessionNotes.add(std::string(SessionFile::maxFileBytes, 'n'));
    std::string error;
    EXPECT_FALSE(SessionFile::writeFile(core, folder.file("big.grs"), &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder.file("big.grs")));
}

// The recorded edit makes the flow ask about saving first, and the answer No discards it. The host
// then sees stop, reset, add recent, apply style and refresh in that order. The file's folder
// becomes lastSessionFolder, and history restarts with one unmodified "[Open session]" entry.
TEST_F(SessionFlowTest, OpeningASessionLoadsItAppliesItsStyleAndStartsAFreshHistory) {
    GrCore song;
    fillSession(song);
    song.style = 70;
    const std::string path = folder.file("songs/song.grs");
    ASSERT_TRUE(SessionFile::writeFile(song, path));
    history.record("Cut chord");
    host.calls.clear();
    host.answer = SaveChangesAnswer::No;
    ASSERT_TRUE(session.openSession(path));
    EXPECT_EQ(host.questions, (std::vector<std::string>{"Save changes to session?"}));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(core.tempo(), 96);
    EXPECT_EQ(core.style, 70);
    EXPECT_EQ(core.pages, song.pages);
    EXPECT_EQ(session.fileName(), path);
    EXPECT_EQ(options.lastSessionFolder, folder.file("songs"));
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_EQ(history.entryLabel(0), "[Open session]");
    EXPECT_FALSE(history.modified);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop", "reset", "add recent " + path, "apply style", "refresh"}));
}

TEST_F(SessionFlowTest, NoticesForNewerFilesOldWaltzesAndMissingStyles) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> notices;
        int style;  // -1: any, -2: the library's first
        std::string version;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"newer file", "fileVersion=3.0\nstyle=10\n", {"This file has been created with a higher version (v3.0)"}, 10,
         "2.6"},
        {"2.10 is newer", "fileVersion=2.10\nstyle=10\n",
         {"This file has been created with a higher version (v2.10)"}, 10, "2.6"},
        {"2.5 is older", "fileVersion=2.5\nstyle=10\n", {}, 10, "2.5"},
        {"a version that is no number", "fileVersion=abc\nstyle=10\n", {}, 10, "abc"},
        // Whether style 26 is in the library decides a second notice; only the first is checked.
        {"old waltz", "style=26\n", {"The session you are opening is saved in 'Waltz' style"}, -1, "1.1"},
        {"missing style", "fileVersion=2.6\nstyle=999\n", {"Music style 999 not found."}, -2, "2.6"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.shown.clear();
        ASSERT_TRUE(session.openSession(writeSession("songs/n.grs", sessionWith(c.body))));
        ASSERT_GE(host.shown.size(), c.notices.size());
        // The number of notices must match exactly only when style is not -1. Each expected notice
        // is matched as a prefix of the first line of the notice at the same place.
        if (c.style != -1) {
            EXPECT_EQ(host.shown.size(), c.notices.size());
        }
        for (std::size_t i = 0; i < c.notices.size(); ++i)
            EXPECT_EQ(host.shown[i].get(0).rfind(c.notices[i], 0), 0u) << host.shown[i].get(0);
        if (c.style >= 0) {
            EXPECT_EQ(core.style, c.style);
        } else if (c.style == -2) {
            // An unknown style is replaced by the library's first style.
            EXPECT_EQ(core.style, styles.styleAt(0).styleNumber);  // the library's first style
        }
        // version() keeps the file's text as read, even when it is not a number; a file without
        // fileVersion reports 1.1.
        EXPECT_EQ(session.version(), c.version);
    }
}

TEST_F(SessionFlowTest, NewerFileNoticeNamesTheUpdateAddressItWasGiven) {
    session.setUpdateAddress("file:///opt/gl/Help/Grooveloom.html#updates");
    ASSERT_TRUE(session.openSession(writeSession("songs/new.grs", sessionWith("fileVersion=3.1\nstyle=10\n"))));
    ASSERT_FALSE(host.shown.empty());
    // The address given to setUpdateAddress ends up in the third and last line of the notice.
    ASSERT_EQ(host.shown[0].count(), 3);
    EXPECT_EQ(host.shown[0].get(2),
              "Please update your software at file:///opt/gl/Help/Grooveloom.html#updates to take advantage of the "
              "latest features.");
}

// An empty path makes openSession ask the host for a file. songs holds no .grs yet, so the first
// dialog starts in Samples. Once mine.grs exists there, the next dialog starts in songs with the
// current file preselected. An empty answer is a Cancel: false, with the file name unchanged.
TEST_F(SessionFlowTest, OpenDialogStartsInTheSessionOrSamplesFolder) {
    const std::string sample = writeSession("Samples/demo.grs", sessionWith("fileVersion=2.6\nstyle=10\n"));
    options.lastSessionFolder = folder.file("songs");  // holds no session yet
    host.fileToOpen = sample;
    ASSERT_TRUE(session.openSession("", 2));
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].title, "Open");
    EXPECT_EQ(host.dialogs[0].filter, "Grooveloom Session (*.grs)| *.grs");
    EXPECT_EQ(host.dialogs[0].folder, folder.file("Samples"));
    EXPECT_EQ(options.lastSessionFolder, folder.file("songs"));  // samples never become the session folder

    const std::string mine = writeSession("songs/mine.grs", sessionWith("fileVersion=2.6\nstyle=10\n"));
    host.fileToOpen = mine;
    ASSERT_TRUE(session.openSession("", 2));
    EXPECT_EQ(host.dialogs[1].folder, folder.file("songs"));
    EXPECT_EQ(host.dialogs[1].fileName, sample);

    host.fileToOpen.clear();  // Cancel
    EXPECT_FALSE(session.openSession("", 0));
    EXPECT_EQ(session.fileName(), mine);
}

// With no file name yet, saveSession goes through the Save As dialog. ".grs" is appended to the
// chosen name, its folder becomes lastSessionFolder and the unsaved mark clears. The question then
// names the file without folder or extension.
TEST_F(SessionFlowTest, SaveAsAddsTheExtensionAndRemembersTheFolder) {
    history.record("Add chord");
    host.fileToSave = folder.file("songs/Blue Night");
    ASSERT_TRUE(session.saveSession());
    EXPECT_EQ(host.dialogs.at(0).title, "Save As");
    EXPECT_EQ(session.fileName(), folder.file("songs/Blue Night.grs"));
    EXPECT_TRUE(fs::exists(folder.file("songs/Blue Night.grs")));
    EXPECT_EQ(options.lastSessionFolder, folder.file("songs"));
    EXPECT_FALSE(history.modified);
    EXPECT_EQ(session.saveChangesQuestion(), "Save changes to session Blue Night?");

    host.fileToSave.clear();
    EXPECT_FALSE(session.saveSessionAs());
    EXPECT_EQ(session.fileName(), folder.file("songs/Blue Night.grs"));
}

// The failed save leaves history.modified set, so newSession(false) still asks, and Cancel keeps
// the session.
TEST_F(SessionFlowTest, AFailedSaveKeepsTheUnsavedChangesMark) {
    session.setFileName(folder.file("no such folder/song.grs"));
    history.record("Add chord");
    EXPECT_FALSE(session.saveSession());
    EXPECT_TRUE(history.modified);
    EXPECT_EQ(host.firstShownLine(), "Failed to save file.");
    // So the next replacement of the session still asks.
    host.answer = SaveChangesAnswer::Cancel;
    EXPECT_FALSE(session.newSession(false));
    EXPECT_EQ(host.questions.size(), 1u);
}

// The question is asked only with warnSessionDelete on and an edit recorded after the last
// markSaved. Yes saves and goes on only if the save succeeds, No goes on without saving, and
// Cancel stops. The file is removed before each case, so its existence afterwards means a save
// happened, which only Yes into a writable folder does.
TEST_F(SessionFlowTest, ConfirmDiscardAsksOnlyWhenThereAreUnsavedEdits) {
    struct Case {
        const char* name;
        bool warn;
        bool edited;
        bool saved;
        bool writable;
        SaveChangesAnswer answer;
        bool proceeds;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"option off", false, true, false, true, SaveChangesAnswer::Cancel, true, false},
        {"nothing recorded", true, false, false, true, SaveChangesAnswer::Cancel, true, false},
        {"saved since", true, true, true, true, SaveChangesAnswer::Cancel, true, false},
        {"yes saves", true, true, false, true, SaveChangesAnswer::Yes, true, true},
        {"yes but the save fails", true, true, false, false, SaveChangesAnswer::Yes, false, true},
        {"no discards", true, true, false, true, SaveChangesAnswer::No, true, true},
        {"cancel stops", true, true, false, true, SaveChangesAnswer::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.reset("[New session]");
        options.warnSessionDelete = c.warn;
        // There is no missing/ folder under the test folder, so saving there fails.
        const std::string path = folder.file(c.writable ? "songs/keep.grs" : "missing/keep.grs");
        session.setFileName(path);
        fs::remove(path);
        if (c.edited) history.record("Add chord");
        if (c.saved) history.markSaved();
        host.answer = c.answer;
        host.questions.clear();
        EXPECT_EQ(session.confirmDiscard(), c.proceeds);
        EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(host.questions[0], "Save changes to session keep?");
        }
        EXPECT_EQ(fs::exists(path), c.answer == SaveChangesAnswer::Yes && c.writable && c.asked);
    }
}

// warnSessionDelete is off, so nothing is asked. The new core takes style 70 from defaultStyle and
// sharpFlatMode 1 from flatNotesByDefault false. Page 5 is cleared and page 0 starts with one
// chord. Unlike opening a file, the host gets no recent-file or style call.
TEST_F(SessionFlowTest, NewSessionResetsTheCoreAndTheHistory) {
    options.defaultStyle = 70;
    options.flatNotesByDefault = false;
    options.warnSessionDelete = false;
    core.setTempo(180);
    core.pages[5].addChord(GrChord(2));
    session.setFileName(folder.file("songs/old.grs"));
    history.record("Add chord");
    host.calls.clear();
    ASSERT_TRUE(session.newSession(false));
    EXPECT_EQ(core.style, 70);
    EXPECT_EQ(core.sharpFlatMode, 1);
    EXPECT_EQ(core.pages[5].chordCount(), 0);
    EXPECT_EQ(core.pages[0].chordCount(), 1);
    EXPECT_EQ(session.fileName(), "");
    EXPECT_EQ(history.entryLabel(0), "[New session]");
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"stop", "reset", "refresh"}));
}

/*
 * Checks whole-file writing through a temporary file beside the target, on a real temporary
 * folder. Each write must leave exactly one entry, keep the old contents when writing or renaming
 * fails, follow symbolic links without replacing them, and remove temporaries that ended processes
 * left for the same target. saveToFile and loadFromFile carry a TextStream under a named heading,
 * and readWholeFile and readFileChecked refuse missing, non-regular or oversized paths with a
 * reason. keepDamagedFile renames a bad file to a ".damaged" name, or reports that it had to stay.
 */
#include "files/format/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "files/format/TextStream.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The same exchange() serves saving and loading, writing or reading the single key "n".
struct Counter : TextStream {
    int n = 0;
    void exchange() override { value("n", n); }
};

}  // namespace

TEST(AtomicFileTest, WritesAndReplacesWholeFiles) {
    TempFolder dir;
    const std::string path = dir.file("a.cfg");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    EXPECT_EQ(readFile(path), "first");
    ASSERT_TRUE(writeFileAtomically(path, "second, longer"));
    EXPECT_EQ(readFile(path), "second, longer");
    EXPECT_EQ(dir.entryCount(), 1) << "no temporary file is left behind";
    // The written file must be readable by its owner.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndRemovesTheTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.file("keep.cfg");
    ASSERT_TRUE(writeFileAtomically(path, "old contents"));

    // Limit the size of files this process may write, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // 100000 bytes exceed the 1024-byte limit, so the temporary file cannot be completed and the
    // error text is filled in.
    const bool written = writeFileAtomically(path, std::string(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
    TempFolder dir;
    const std::string target = dir.file("folder");
    fs::create_directory(target);
    // A folder stands where the file should go, so the final rename fails, and the folder must
    // remain without a leftover temporary.
    EXPECT_FALSE(writeFileAtomically(target, "text"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(dir.entryCount(), 1);
}

TEST(AtomicFileTest, UnwritablePlacesFail) {
    TempFolder dir;
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/folder/a.cfg"), "x"));
    EXPECT_FALSE(writeFileAtomically("", "x"));
    Counter c;
    EXPECT_FALSE(saveToFile(c, "C", dir.file("missing/c.cfg")));
}

TEST(AtomicFileTest, ReadWholeFileReportsMissingFoldersAndOversizedFiles) {
    TempFolder dir;
    std::string contents = "unchanged";
    EXPECT_FALSE(readWholeFile(dir.file("none"), contents));
    // dir.file("") names the folder itself.
    EXPECT_FALSE(readWholeFile(dir.file(""), contents)) << "a folder is not a file";
    ASSERT_TRUE(writeFileAtomically(dir.file("big"), std::string(5000, 'b')));
    // The third argument caps the size: 5000 bytes fail against 4096, but pass with the default
    // cap.
    EXPECT_FALSE(readWholeFile(dir.file("big"), contents, 4096));
    ASSERT_TRUE(readWholeFile(dir.file("big"), contents));
    EXPECT_EQ(contents.size(), 5000u);
}

TEST(AtomicFileTest, SaveAndLoadThroughFiles) {
    TempFolder dir;
    const std::string path = dir.file("c.cfg");
    Counter written;
    written.n = 12;
    ASSERT_TRUE(saveToFile(written, "Counter", path));
    // saveToFile wraps the exchanged values in an opening and a closing tag named by the heading.
    EXPECT_EQ(readFile(path), "<Counter>\nn=12\n</Counter>\n");
    Counter read;
    ASSERT_TRUE(loadFromFile(read, "Counter", path));
    EXPECT_EQ(read.n, 12);
    read.n = 5;
    // A wrong heading and a missing file both fail, and neither changes the value already in n.
    EXPECT_FALSE(loadFromFile(read, "Other", path));
    EXPECT_FALSE(loadFromFile(read, "Counter", dir.file("absent.cfg")));
    EXPECT_EQ(read.n, 5);
}

TEST(AtomicFileTest, WritingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    TempFolder dir;
    fs::create_directory(dir.file("real"));
    const std::string target = dir.file("real/options.cfg");
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    struct Case {
        const char* name;
        std::string link;
        std::string pointsTo;
    };
    const Case cases[] = {
        {"absolute link", dir.file("absolute.cfg"), target},
        {"relative link", dir.file("relative.cfg"), "real/options.cfg"},
        {"link to a link", dir.file("chain.cfg"), dir.file("absolute.cfg")},
    };
    // All links are made before any write, because the chained link points at the absolute one.
    for (const Case& c : cases) fs::create_symlink(c.pointsTo, c.link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileAtomically(c.link, std::string("via ") + c.name));
        // The link itself stays a link, while the file at its end gets the new contents.
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(readFile(target), std::string("via ") + c.name);
    }
    // A link whose target does not exist yet creates it.
    fs::create_symlink("real/new.cfg", dir.file("dangling.cfg"));
    ASSERT_TRUE(writeFileAtomically(dir.file("dangling.cfg"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.cfg")));
    EXPECT_EQ(readFile(dir.file("real/new.cfg")), "new");
}

TEST(AtomicFileTest, TemporaryFilesOfEndedProcessesAreRemovedOnTheNextWrite) {
    TempFolder dir;
    const std::string path = dir.file("song.wav");
    // The id of a process that has ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string mark = ".grooveloom-tmp-";
    // Temporary names are the target path, the mark, a process id, a dash and a suffix.
    const std::string stale = path + mark + std::to_string(child) + "-abcdef";
    // The parent of the test process is still running, so its temporary must be left alone.
    const std::string alive = path + mark + std::to_string(::getppid()) + "-ghijkl";
    // A temporary of an ended process is kept when it belongs to a different target.
    const std::string otherTarget = dir.file("other.wav") + mark + std::to_string(child) + "-mnopqr";
    for (const std::string& file : {stale, alive, otherTarget}) std::ofstream(file) << "partial";

    ASSERT_TRUE(writeFileAtomically(path, "whole"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive)) << "another running process may still be writing";
    EXPECT_TRUE(fs::exists(otherTarget));
    EXPECT_EQ(readFile(path), "whole");
}

TEST(AtomicFileTest, ReadingSaysWhyAFileIsRefusedAndNeverWaitsOnAPipe) {
    TempFolder dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("big"), std::string(5000, 'b')));
    ASSERT_TRUE(writeFileAtomically(dir.file("ok"), "fine"));
    // Opening a FIFO for reading with no writer would block, so each read is also timed against
    // one second.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        ReadStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"regular", dir.file("ok"), ReadStatus::ok, ""},
        {"missing", dir.file("none"), ReadStatus::missing, "No such file"},
        {"missing folder", dir.file("none/x"), ReadStatus::missing, "No such file"},
        {"folder", dir.path(), ReadStatus::notRegular, "folder"},
        {"pipe", dir.file("fifo"), ReadStatus::notRegular, "not a regular file"},
        {"device", "/dev/zero", ReadStatus::notRegular, "not a regular file"},
        {"too large", dir.file("big"), ReadStatus::tooLarge, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string contents;
        const auto start = std::chrono::steady_clock::now();
        const ReadResult result = readFileChecked(c.path, contents, 4096);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }
}

TEST(AtomicFileTest, ADamagedFileIsKeptAside) {
    TempFolder dir;
    const std::string path = dir.file("options.cfg");
    ASSERT_TRUE(writeFileAtomically(path, "junk"));
    // The file is renamed to path + ".damaged", and the notice names that new path and the given
    // reason.
    const DamagedFile kept = keepDamagedFile(path, "not an options file");
    EXPECT_NE(kept.notice.find(path + ".damaged"), std::string::npos) << kept.notice;
    EXPECT_NE(kept.notice.find("not an options file"), std::string::npos) << kept.notice;
    EXPECT_FALSE(kept.leftInPlace);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readFile(path + ".damaged"), "junk");
    // A file that does not exist yields an empty notice and leftInPlace stays false.
    const DamagedFile absent = keepDamagedFile(dir.file("absent.cfg"), "x");
    EXPECT_EQ(absent.notice, "") << "nothing to keep";
    EXPECT_FALSE(absent.leftInPlace);
}

TEST(AtomicFileTest, ADamagedFileThatCannotBeMovedAsideStaysAndSaysSo) {
    TempFolder dir;
    const std::string path = dir.file("recent.cfg");
    ASSERT_TRUE(writeFileAtomically(path, "junk"));
    // A folder that is not empty cannot be replaced by a file.
    fs::create_directories(path + ".damaged/inside");
    const DamagedFile kept = keepDamagedFile(path, "not a valid file");
    EXPECT_TRUE(kept.leftInPlace);
    EXPECT_NE(kept.notice.find("could not be kept aside"), std::string::npos) << kept.notice;
    EXPECT_NE(kept.notice.find(path), std::string::npos) << kept.notice;
    EXPECT_EQ(readFile(path), "junk");
}

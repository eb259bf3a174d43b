#include "files/format/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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
    EXPECT_FALSE(readWholeFile(dir.file(""), contents)) << "a folder is not a file";
    ASSERT_TRUE(writeFileAtomically(dir.file("big"), std::string(5000, 'b')));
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
    EXPECT_EQ(readFile(path), "<Counter>\nn=12\n</Counter>\n");
    Counter read;
    ASSERT_TRUE(loadFromFile(read, "Counter", path));
    EXPECT_EQ(read.n, 12);
    read.n = 5;
    EXPECT_FALSE(loadFromFile(read, "Other", path));
    EXPECT_FALSE(loadFromFile(read, "Counter", dir.file("absent.cfg")));
    EXPECT_EQ(read.n, 5);
}

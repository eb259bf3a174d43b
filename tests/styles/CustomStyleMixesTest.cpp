/*
 * Exercises CustomStyleMixes, a list of GrSessionMix values, one per style, both in memory and
 * through its file. store and remove edit the list, apply copies an entry into a session, and save
 * writes the file or deletes it when the list is empty. Constructing with a directory loads that
 * directory's file. Each test works in a temporary directory named after the test and wiped at
 * setup and teardown, so no test sees another's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "styles/CustomStyleMixes.h"

namespace {

namespace fs = std::filesystem;

class CustomStyleMixesTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gl-mixes-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string file() const { return (dir / CustomStyleMixes::kFileName).string(); }
    // Binary mode writes the bytes unchanged, which the NUL and carriage-return cases depend on.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

    fs::path dir;
};

TEST_F(CustomStyleMixesTest, StoringTwiceForAStyleKeepsOneEntryWithTheNewerValues) {
    CustomStyleMixes mixes(dir.string());
    GrSessionMix session;
    session.volBass = 0.3;
    mixes.store(session, 27);
    session.volBass = 0.6;
    // The second store for style 27 replaces the first entry in place, so it stays at index 0 with
    // 0.6.
    mixes.store(session, 27);
    mixes.store(session, 5);
    ASSERT_EQ(mixes.mixes.count(), 2);
    EXPECT_EQ(mixes.mixes.get(0).volBass, 0.6);
    EXPECT_EQ(mixes.mixes.get(0).forStyle, 27);
    EXPECT_TRUE(mixes.has(5));
    EXPECT_FALSE(mixes.has(6));
}

TEST_F(CustomStyleMixesTest, ApplyCopiesTheMixWithItsStyle) {
    // Built without a directory, the store works purely in memory.
    CustomStyleMixes mixes;
    GrSessionMix stored;
    stored.mixB = 0.0;
    mixes.store(stored, 320);

    GrSessionMix session;
    // An unknown style returns false and leaves the session equal to a default one.
    EXPECT_FALSE(mixes.apply(321, session));
    EXPECT_EQ(session, GrSessionMix());
    ASSERT_TRUE(mixes.apply(320, session));
    EXPECT_EQ(session.mixB, 0.0);
    // Applying also stamps the session with the style it came from.
    EXPECT_EQ(session.forStyle, 320);
}

TEST_F(CustomStyleMixesTest, SavedMixesLoadBack) {
    {
        CustomStyleMixes mixes(dir.string());
        GrSessionMix session;
        session.mixKick = 0.75;
        // A session mix last exchanged for a session file has no style key;
        // the stored entry must still carry its style.
        session.withStyleKey = false;
        mixes.store(session, 3);
        session.mixKick = 0.125;
        mixes.store(session, 44);
        ASSERT_TRUE(mixes.save());
    }
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    // rfind with start 0 returning 0 is a starts-with check on the header and the first Mix tag.
    EXPECT_EQ(text.str().rfind("<Grooveloom Custom Style Mixes>\n<Mix>\n", 0), 0u) << text.str();

    CustomStyleMixes again(dir.string());
    ASSERT_EQ(again.mixes.count(), 2);
    // Entries load back in the order they were stored.
    EXPECT_EQ(again.mixes.get(0).forStyle, 3);
    EXPECT_EQ(again.mixes.get(0).mixKick, 0.75);
    EXPECT_EQ(again.mixes.get(1).forStyle, 44);
    EXPECT_EQ(again.mixes.get(1).mixKick, 0.125);
}

TEST_F(CustomStyleMixesTest, DeletingTheLastMixRemovesTheFile) {
    CustomStyleMixes mixes(dir.string());
    mixes.store(GrSessionMix(), 9);
    ASSERT_TRUE(mixes.save());
    ASSERT_TRUE(fs::exists(file()));
    mixes.remove(9);
    // A second remove of the same style finds nothing and is a no-op.
    mixes.remove(9);  // nothing left to remove
    ASSERT_TRUE(mixes.save());
    // Saving an empty list deletes the file and still reports success.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(CustomStyleMixesTest, DamagedFilesGiveAnEmptyList) {
    const std::string cases[] = {
        "", "<Something Else>\n<Mix>\nforStyle=3\n</Mix>\n</Something Else>\n", std::string("\0\xff\xfe<Mix>", 8),
        "<Grooveloom Custom Style Mixes>\n<Mix>\nforStyle=3\n",  // truncated
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::Message() << "file: " << text.substr(0, 20));
        write(text);
        CustomStyleMixes mixes(dir.string());
        EXPECT_FALSE(mixes.has(3));
    }
    // A file that is simply absent is not damaged: the list is empty and no notice is raised.
    fs::remove(file());
    CustomStyleMixes missing(dir.string());
    EXPECT_TRUE(missing.mixes.empty());
    EXPECT_EQ(missing.damaged.notice, "");
}

TEST_F(CustomStyleMixesTest, ADamagedFileIsKeptAsideNotDeletedAtExit) {
    const std::string damaged = std::string("\0\xff\xfe<Mix>", 8);
    write(damaged);
    {
        CustomStyleMixes mixes(dir.string());
        // Loading a damaged file moves it aside under the same name plus .damaged and names that
        // path in the notice.
        EXPECT_NE(mixes.damaged.notice.find(file() + ".damaged"), std::string::npos) << mixes.damaged.notice;
        EXPECT_TRUE(mixes.save());  // an empty list removes the file, as at exit
    }
    std::ifstream kept(file() + ".damaged", std::ios::binary);
    // The set-aside file keeps the damaged bytes exactly, even after the save that removed the
    // main file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
}

TEST_F(CustomStyleMixesTest, LinesEndingInCarriageReturnsOnlyRead) {
    CustomStyleMixes mixes(dir.string());
    mixes.store(GrSessionMix(), 4);
    ASSERT_TRUE(mixes.save());
    std::string text;
    {
        std::ifstream in(file(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Every newline becomes a carriage return, so the file uses only CR line ends and must still
    // load without a damage notice.
    for (char& c : text) c = c == '\n' ? '\r' : c;
    write(text);
    CustomStyleMixes loaded(dir.string());
    EXPECT_TRUE(loaded.has(4));
    EXPECT_EQ(loaded.damaged.notice, "");
}

}  // namespace

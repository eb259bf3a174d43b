/*
 * Opens every .grs sample in the source data folder and checks that it reads at the current
 * version and writes back to the same bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "files/SessionFile.h"
#include "files/format/AtomicFile.h"
#include "model/GrCore.h"

namespace fs = std::filesystem;

// The shipped samples must be exactly what the program itself would save, so
// opening and saving one never shows spurious changes.
TEST(SampleSessionsTest, EverySampleOpensAndSavesBackByteForByte) {
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(fs::path(GL_SOURCE_DATA_DIR) / "Samples")) {
        if (entry.path().extension() == ".grs") samples.push_back(entry.path());
    }
    // directory_iterator gives no fixed order, so sorting keeps the traced failures in a stable
    // order.
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 10u);
    for (const fs::path& path : samples) {
        SCOPED_TRACE(path.filename().string());
        std::string original;
        ASSERT_TRUE(readWholeFile(path.string(), original));
        // Each sample gets a fresh core, so nothing from the previous file carries into the
        // written text.
        GrCore core{NewSessionDefaults{}};
        std::string version;
        ASSERT_TRUE(SessionFile::readText(core, original, version));
        EXPECT_EQ(version, SessionFile::currentVersion);
        EXPECT_GE(core.pageSequence.count(), 1);
        EXPECT_EQ(SessionFile::writeText(core), original);
    }
}

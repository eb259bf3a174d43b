#pragma once

// Comparing a painted image with a small PNG kept in tests/ui/goldens. Text
// is antialiased, so a few pixels may differ a little between font library
// versions; each image allows that. tools/update-goldens.sh shows what
// changed and, with --update, writes the new images.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gui/PngFile.h"
#include "ui/toolkit/Limage.h"

namespace golden {

constexpr const char* goldenDir = GL_TEST_FIXTURES "/../ui/goldens";

/// A pixel counts as different when a channel is off by more than this.
constexpr int channelTolerance = 40;
/// The share of pixels that may differ (antialiased glyph edges).
constexpr double allowedShare = 0.004;

inline Limage crop(const Limage& img, const Rect& r) {
    Limage out;
    out.create(r.width(), r.height(), true);
    out.blit(img, -r.left, -r.top);
    return out;
}

inline std::string outDir() {
    const char* dir = std::getenv("GL_GOLDEN_OUT");
    return dir && *dir ? dir : "golden-out";
}

/// Compares with the golden of `name`, or writes it when asked to.
inline void expectGolden(const Limage& actual, const std::string& name) {
    const std::string path = std::string(goldenDir) + "/" + name + ".png";
    const char* update = std::getenv("GL_UPDATE_GOLDENS");
    if (update && *update == '1') {
        ASSERT_TRUE(PngFile::write(actual, path)) << path;
        return;
    }
    Limage golden;
    ASSERT_TRUE(PngFile::read(path, golden)) << "missing golden " << path << " (tools/update-goldens.sh --update)";
    ASSERT_EQ(golden.width(), actual.width()) << name;
    ASSERT_EQ(golden.height(), actual.height()) << name;
    Limage diff;
    diff.create(actual.width(), actual.height(), true);
    long differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const std::uint8_t* a = actual.row(y);
        const std::uint8_t* g = golden.row(y);
        std::uint8_t* d = diff.row(y);
        for (int x = 0; x < actual.width() * 3; x += 3) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[x + c] - g[x + c]));
            const bool off = worst > channelTolerance;
            differing += off ? 1 : 0;
            // The difference image: the golden dimmed, with changed pixels in red.
            d[x] = off ? 255 : static_cast<std::uint8_t>(g[x] / 3);
            d[x + 1] = off ? 0 : static_cast<std::uint8_t>(g[x + 1] / 3);
            d[x + 2] = off ? 0 : static_cast<std::uint8_t>(g[x + 2] / 3);
        }
    }
    const long allowed = static_cast<long>(allowedShare * actual.width() * actual.height());
    if (differing > allowed) {
        std::filesystem::create_directories(outDir());
        PngFile::write(actual, outDir() + "/" + name + ".actual.png");
        PngFile::write(diff, outDir() + "/" + name + ".diff.png");
    }
    EXPECT_LE(differing, allowed) << name << ": " << differing << " pixels differ; see " << outDir();
}

}  // namespace golden

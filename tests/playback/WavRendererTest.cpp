#include "platform/audio/WavRenderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A few seconds of piano chords and drums: long enough for many render
// blocks and several passes of the scaling.
std::vector<MidiFileEvent> someMusic() {
    std::vector<MidiFileEvent> events;
    events.push_back({0, 0xC0, 0, 0});
    for (std::uint32_t beat = 0; beat < 16; ++beat) {
        const std::uint32_t t = beat * 32;  // a beat of four steps, in eighths of a step
        for (int key : {60, 64, 67}) events.push_back({t, 0x90, static_cast<std::uint8_t>(key + beat % 5), 100});
        events.push_back({t, 0x99, static_cast<std::uint8_t>(beat % 2 ? 38 : 36), 120});
        for (int key : {60, 64, 67}) events.push_back({t + 24, 0x90, static_cast<std::uint8_t>(key + beat % 5), 0});
    }
    return events;
}

class WavRendererTest : public testing::Test {
protected:
    void SetUp() override {
        if (WavRenderer::findSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
        char pattern[] = "/tmp/gl-wavrenderer-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    std::string folder;
};

TEST_F(WavRendererTest, TheStreamedFileHasTheBytesOfTheWholeRenderInMemory) {
#if !GL_HAVE_FLUIDSYNTH
    GTEST_SKIP() << "built without the synthesizer";
#endif
    const std::vector<MidiFileEvent> events = someMusic();
    const double secondsPerEighth = 60.0 / (120 * 4 * 8);
    WavRenderer renderer;
    std::string whole;
    ASSERT_TRUE(renderer.render(events, secondsPerEighth, 2.0, whole));
    const float peak = renderer.lastPeak();
    ASSERT_GT(peak, 0.0f);
    std::string error;
    const std::string path = folder + "/song.wav";
    ASSERT_TRUE(renderer.write(path, events, secondsPerEighth, &error)) << error;
    EXPECT_EQ(renderer.lastPeak(), peak);
    const std::string streamed = readAll(path);
    ASSERT_EQ(streamed.size(), whole.size());
    EXPECT_GT(streamed.size(), 44u + 4u * 5 * 44100);  // past five seconds: many blocks
    EXPECT_TRUE(streamed == whole);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// The samples a song's presets need are loaded when the song selects them.
// Notes that start together with a program change (on the pitched and the
// drum channel, to presets selected twice) sound as with the whole sound font
// in memory: only the near-silent frames after a drum sample's end may
// differ, by a few steps. A note lost or late would differ by thousands.
TEST_F(WavRendererTest, LoadingOnlyTheSongsPresetsSoundsAsTheWholeFont) {
#if !GL_HAVE_FLUIDSYNTH
    GTEST_SKIP() << "built without the synthesizer";
#endif
    std::vector<MidiFileEvent> events;
    const std::uint8_t programs[] = {0, 48, 33, 0, 48, 73};
    const std::uint8_t kits[] = {0, 25, 0, 40, 25, 0};
    for (std::uint32_t bar = 0; bar < 6; ++bar) {
        const std::uint32_t t = bar * 64;
        events.push_back({t, 0xC0, programs[bar], 0});
        events.push_back({t, 0xC9, kits[bar], 0});
        for (int key : {55, 62, 67}) events.push_back({t, 0x90, static_cast<std::uint8_t>(key + bar), 90});
        for (std::uint8_t drum : {36, 38, 42}) events.push_back({t, 0x99, drum, 110});
        for (int key : {55, 62, 67}) events.push_back({t + 48, 0x90, static_cast<std::uint8_t>(key + bar), 0});
    }
    const double secondsPerEighth = 60.0 / (120 * 4 * 8);
    std::string onDemand;
    std::string whole;
    WavRenderer onDemandRenderer;
    ASSERT_TRUE(onDemandRenderer.render(events, secondsPerEighth, 1.0, onDemand));
    WavRenderer wholeRenderer({}, WavRenderer::Samples::wholeFont);
    ASSERT_TRUE(wholeRenderer.render(events, secondsPerEighth, 1.0, whole));
    ASSERT_EQ(onDemand.size(), whole.size());
    ASSERT_GT(whole.size(), 44u + 4u * 44100 * 6);
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t at = 44; at + 1 < whole.size(); at += 2) {
        auto sample = [at](const std::string& wav) {
            return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[at]) |
                                                              static_cast<std::uint8_t>(wav[at + 1]) << 8));
        };
        const int difference = std::abs(sample(onDemand) - sample(whole));
        largest = std::max(largest, difference);
        differing += difference != 0;
    }
    EXPECT_LE(largest, 8);
    EXPECT_LT(differing, whole.size() / 2 / 1000) << "more than 0.1 % of the samples differ";
}

TEST_F(WavRendererTest, AFailedRenderLeavesTheOldFile) {
    const std::string path = folder + "/song.wav";
    std::ofstream(path) << "the old file";
    WavRenderer broken(folder + "/missing.sf2");
    std::string error;
    EXPECT_FALSE(broken.write(path, someMusic(), 0.01, &error));
    EXPECT_NE(error.find("sound font"), std::string::npos) << error;
    EXPECT_EQ(readAll(path), "the old file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    WavRenderer renderer;
    EXPECT_FALSE(renderer.write(folder + "/no/such/folder/song.wav", someMusic(), 0.01, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace

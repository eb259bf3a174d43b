/*
 * Tests ReferenceTones, which strikes a reference note repeatedly on the UI tones channel through
 * an Lmidi that has a recording device. A manual clock is ticked every 10 ms, and the note-ons and
 * channel volumes are read back from the shared log. The tests cover the defaults, the key for
 * each tone, the name and interval lists for the window, and saving and loading the settings file,
 * where damaged or out-of-range values fall back to defaults or are clamped.
 */
#include "playback/ReferenceTones.h"

#include <gtest/gtest.h>

#include <fstream>

#include "files/Options.h"
#include "model/GrCore.h"
#include "playback/Lmidi.h"
#include "tests/files/TempFolder.h"
#include "tests/playback/RecordingMidiDevice.h"

namespace {

class ReferenceTonesTest : public ::testing::Test {
protected:
    ManualClock clock{1000};
    Lmidi midi;
    GrCore core;
    Options options{""};
    std::shared_ptr<MidiDeviceLog> log = std::make_shared<MidiDeviceLog>();
    ReferenceTones tones{midi, core, options, clock};
    // The same channel as ReferenceTones uses, so the log can be filtered by status byte.
    int channel = Lmidi::uiTonesChannel(options.midiChannels);

    // The device writes into the fixture's shared log, so the messages stay readable after Lmidi
    // takes ownership of the device.
    void SetUp() override { midi.openDevice(std::make_unique<RecordingMidiDevice>(log)); }

    /// Note-on keys sent while ticking every 10 ms for `ms`.
    std::vector<int> strikesOver(int ms) {
        // Only messages logged during this call count, so earlier strikes and setup messages are
        // skipped.
        const std::size_t from = log->messages.size();
        for (int t = 0; t < ms; t += 10) {
            tones.tick();
            clock.advance(10);
        }
        std::vector<int> keys;
        for (std::size_t i = from; i < log->messages.size(); ++i) {
            const auto& m = log->messages[i];
            if (m.status == 0x90 + channel && m.data2 > 0) keys.push_back(m.data1);
        }
        return keys;
    }
    int lastVolume() const {
        // Searches backwards for the last controller 7 (channel volume) on the tones channel.
        // Returns −1 if there is none.
        for (auto it = log->messages.rbegin(); it != log->messages.rend(); ++it) {
            if (it->status == 0xB0 + channel && it->data1 == 7) return it->data2;
        }
        return -1;
    }
};

}  // namespace

TEST_F(ReferenceTonesTest, DefaultsStrikeLowEEveryTwoSecondsWithTheGuitarAtHalfVolume) {
    tones.start();
    EXPECT_EQ(lastVolume(), 89);
    bool guitar = false;
    // Program 24 is the guitar patch that start selects on the tones channel.
    for (const auto& m : log->messages) guitar = guitar || (m.status == 0xC0 + channel && m.data1 == 24);
    EXPECT_TRUE(guitar);
    // Ticking for 5.9 s strikes low E (key 40) three times, at 0, 2 and 4 s, so the default period
    // is 2 s.
    EXPECT_EQ(strikesOver(5900), (std::vector<int>{40, 40, 40}));
    core.masterVolume = 0.5;
    tones.setVolume();
    // Halving the master volume roughly halves the channel volume, from 89 to 44.
    EXPECT_EQ(lastVolume(), 44);
}

TEST_F(ReferenceTonesTest, KeysOfEveryToneAndTheSilentOne) {
    struct Case {
        int tone;
        bool octave;
        int custom;
        int key;
    };
    // Tones 0 to 4 are the guitar strings from E4 (64) down to A2 (45). Tone 5 with octave is low
    // E raised to 52. Tone 6 is 36 plus the custom pitch, plus 12 with octave: 36 + 33 + 12 = 81.
    // Tone 7 gives −1 and strikes nothing.
    const Case cases[] = {{0, false, 12, 64}, {1, false, 12, 59}, {2, false, 12, 55},
                          {3, false, 12, 50}, {4, false, 12, 45}, {5, true, 12, 52},
                          {6, false, 0, 36},  {6, true, 33, 81},  {7, false, 12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone);
        tones.actualTone = c.tone;
        tones.octave = c.octave;
        tones.customPitch = c.custom;
        EXPECT_EQ(tones.key(), c.key);
    }
    tones.actualTone = 7;
    tones.interval = 0;
    tones.start();
    EXPECT_TRUE(strikesOver(3000).empty());
    // The silent tone with the shortest interval strikes nothing, yet still counts as sounding.
    EXPECT_TRUE(tones.sounding());  // the period keeps cycling
}

TEST_F(ReferenceTonesTest, ListsForTheWindow) {
    // Custom pitches cover 36 semitones, C2 to B4, with 24 as middle C and 33 as the A4 reference.
    ASSERT_EQ(tones.customPitchNames.count(), 36);
    EXPECT_EQ(tones.customPitchNames.get(0), "C2");
    EXPECT_EQ(tones.customPitchNames.get(12), "-C3");
    EXPECT_EQ(tones.customPitchNames.get(24), "-C4 (mid)");
    EXPECT_EQ(tones.customPitchNames.get(33), "A4 (ref)");
    EXPECT_EQ(tones.customPitchNames.get(35), "B4");
    ASSERT_EQ(tones.intervalTexts.count(), 8);
    EXPECT_EQ(tones.intervalTexts.get(1), "1.5 sec");
    for (int i = 0; i < 8; ++i) {
        tones.interval = i;
        // The eight interval choices run from 1 to 4 s in half seconds, then 5 s.
        const double expected[] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 5};
        EXPECT_DOUBLE_EQ(tones.intervalSeconds(), expected[i]);
    }
}

TEST_F(ReferenceTonesTest, FileStoresTheCustomPitchFromTheTwelfthAndSurvivesDamage) {
    TempFolder folder;
    const std::string path = folder.file("refTones.cfg");
    {
        ReferenceTones saved(midi, core, options, clock, path);
        saved.actualTone = 6;
        saved.customPitch = 21;
        saved.patch = 2;
        saved.volume = 0.25;
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The custom pitch is stored relative to the twelfth: 21 is written as 9 and read back as 21.
    EXPECT_NE(text.find("<Grooveloom RefTones>\nactualTone=6\noctave=false\ncustomPitch=9\ninterval=2\npatch=2\n"),
              std::string::npos)
        << text;
    ReferenceTones loaded(midi, core, options, clock, path, false);
    EXPECT_EQ(loaded.customPitch, 21);
    EXPECT_EQ(loaded.patch, 2);
    EXPECT_DOUBLE_EQ(loaded.volume, 0.25);

    struct Case {
        const char* text;
        int tone, custom, interval, patch;
        double volume;
    };
    // Text without the header gives every default. Out-of-range values are clamped: tone 99 to 7,
    // pitch −50 to 0, interval 40 to 7, patch −3 to 0, volume 7 to 1.0.
    const Case cases[] = {
        {"garbage", 5, 12, 2, 0, 0.5},
        {"<Grooveloom RefTones>\nactualTone=99\ncustomPitch=-50\ninterval=40\npatch=-3\nvolume=7\n"
         "</Grooveloom RefTones>\n",
         7, 0, 7, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary) << c.text;
        ReferenceTones damaged(midi, core, options, clock, path, false);
        EXPECT_EQ(damaged.actualTone, c.tone);
        EXPECT_EQ(damaged.customPitch, c.custom);
        EXPECT_EQ(damaged.interval, c.interval);
        EXPECT_EQ(damaged.patch, c.patch);
        EXPECT_DOUBLE_EQ(damaged.volume, c.volume);
    }
}

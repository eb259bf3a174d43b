/*
 * Checks Lmidi's message encoding against a RecordingMidiDeviceList whose log holds every message
 * sent to the opened device. Each test starts with device 0 open, and sent() exposes the log so it
 * can be cleared between checks. The tests cover channel messages and their range checks, tuning
 * through registered parameters, the channel layout, program names, the choice of default device,
 * capture into events in place of the device, opening and closing devices, and an Lmidi built
 * without a device list.
 */
#include <gtest/gtest.h>

#include "playback/Lmidi.h"
#include "tests/playback/RecordingMidiDevice.h"

namespace {

using Message = MidiDeviceLog::Message;

class LmidiTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(midi.open(0)); }
    std::vector<Message>& sent() { return devices.log->messages; }

    RecordingMidiDeviceList devices;
    Lmidi midi{&devices};
};

// The status byte is the message type plus the channel: 0xC2 is a program change on channel 2,
// 0xBF a controller on channel 15 and 0x99 a note on channel 9. The controllers are 7 volume, 10
// pan, 64 sustain (127 or 0) and 123 all notes off.
TEST_F(LmidiTest, ChannelMessagesAndTheirRangeChecks) {
    midi.program(24, 2);
    midi.volume(100, 0);
    midi.pan(64, 15);
    midi.note(60, 90, 9);
    midi.note(60, 0, 9);
    midi.sustain(true, 1);
    midi.sustain(false, 1);
    midi.allNotesOff(4);
    const std::vector<Message> expected = {{0xC2, 24, 0}, {0xB0, 7, 100},  {0xBF, 10, 64}, {0x99, 60, 90},
                                           {0x99, 60, 0}, {0xB1, 64, 127}, {0xB1, 64, 0},  {0xB4, 123, 0}};
    EXPECT_EQ(sent(), expected);

    sent().clear();
    // Values outside 0..127 and channels outside 0..15 send nothing at all.
    midi.note(60, 128, 0);
    midi.note(128, 1, 0);
    midi.note(60, 100, 16);
    midi.note(60, -1, 0);
    midi.program(128, 0);
    midi.volume(-1, 0);
    midi.pan(64, -1);
    midi.sustain(true, 16);
    EXPECT_TRUE(sent().empty());
}

TEST_F(LmidiTest, FineTuningSendsRegisteredParameterOne) {
    struct Case {
        int cents;
        int msb;
        int lsb;
    };
    // The expected pairs fit 8192 + cents × 8192 / 100, truncated toward zero and clamped to ±50
    // cents. For example, 1 cent gives 8273 = 64 × 128 + 81, -1 gives 8111 = 63 × 128 + 47, and 80
    // is held at 50.
    const Case cases[] = {{0, 64, 0}, {50, 96, 0}, {-50, 32, 0}, {80, 96, 0}, {1, 64, 81}, {-1, 63, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        sent().clear();
        midi.fineTuning(c.cents, 3);
        // Controllers 100 and 101 select registered parameter 1, then 6 and 38 carry the high and
        // low seven bits of the value.
        const std::vector<Message> expected = {{0xB3, 100, 1}, {0xB3, 101, 0}, {0xB3, 6, c.msb}, {0xB3, 38, c.lsb}};
        EXPECT_EQ(sent(), expected);
    }
}

TEST_F(LmidiTest, CoarseTuningSendsRegisteredParameterTwo) {
    struct Case {
        int semitones;
        int value;
    };
    // The value is 64 + semitones clamped to 0..127: 2 gives 66, 63 and 70 give 127, and -64 and
    // -70 give 0.
    const Case cases[] = {{2, 66}, {-70, 0}, {70, 127}, {0, 64}, {63, 127}, {-64, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.semitones);
        sent().clear();
        midi.coarseTuning(c.semitones, 0);
        const std::vector<Message> expected = {{0xB0, 100, 2}, {0xB0, 101, 0}, {0xB0, 6, c.value}, {0xB0, 38, 0}};
        EXPECT_EQ(sent(), expected);
    }
}

TEST_F(LmidiTest, MasterTuningSkipsTheDrumChannelAndCapture) {
    // Per-channel tuning on drum channel 9 sends nothing.
    midi.fineTuning(10, 9);
    midi.coarseTuning(1, 9);
    EXPECT_TRUE(sent().empty());

    midi.masterTuning(20, -1);
    // 15 channels, all but 9, each get four fine and four coarse messages.
    ASSERT_EQ(sent().size(), 15u * 8u);
    for (const Message& message : sent()) EXPECT_NE(message.status & 0x0F, 9);
    // Channel by channel, fine first.
    EXPECT_EQ(sent()[1], (Message{0xB0, 101, 0}));
    EXPECT_EQ(sent()[4], (Message{0xB0, 100, 2}));
    EXPECT_EQ(sent()[8], (Message{0xB1, 100, 1}));

    midi.startCapture();
    midi.masterTuning(20, -1);
    // Master tuning is not recorded while capturing.
    EXPECT_TRUE(midi.events.empty());
}

TEST_F(LmidiTest, ChannelRuleAndUiTonesChannel) {
    // Wire channels of instruments 0..6 and the UI tones for some options.
    struct Case {
        int option;
        std::vector<int> parts;
        int uiTones;
    };
    // In every case instrument 0 sits on channel 9 and the others take consecutive channels from
    // the option, skipping 9. The UI tones get a channel none of them uses.
    const Case cases[] = {
        {0, {9, 0, 1, 2, 3, 4, 5}, 6},
        {3, {9, 3, 4, 5, 6, 7, 8}, 10},
        {4, {9, 4, 5, 6, 7, 8, 10}, 11},
        {9, {9, 10, 11, 12, 13, 14, 15}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Lmidi::channelOf(i, c.option), c.parts[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Lmidi::uiTonesChannel(c.option), c.uiTones);
    }
    EXPECT_EQ(Lmidi::channelOf(-1, 5), 9);
}

TEST_F(LmidiTest, UiToneProgramIsSentOnlyWhenItChanges) {
    // The repeat sends nothing; a changed program sends the program change and the centre pan
    // again.
    midi.setUiToneProgram(4, 6);
    midi.setUiToneProgram(4, 6);
    const std::vector<Message> expected = {{0xC6, 4, 0}, {0xB6, 10, 64}};
    EXPECT_EQ(sent(), expected);
    midi.setUiToneProgram(0, 6);
    EXPECT_EQ(sent().size(), 4u);
}

TEST_F(LmidiTest, ProgramNames) {
    // Numbers outside 0..127 give an empty name.
    EXPECT_EQ(midi.name(0), "Acoustic Grand Piano");
    EXPECT_EQ(midi.name(33), "Electric Bass - Finger");
    EXPECT_EQ(midi.name(87), "Bass + Lead");
    EXPECT_EQ(midi.name(127), "Gunshot");
    EXPECT_EQ(midi.name(128), "");
    EXPECT_EQ(midi.name(-1), "");
    EXPECT_EQ(midi.programNames.count(), 128);
}

TEST_F(LmidiTest, DefaultDeviceSearchesMicrosoftThenMsThenGs) {
    struct Case {
        std::vector<std::string> names;
        int expected;
    };
    // The cases fit a case-sensitive substring search in the order the test's name gives. "MS
    // Synth" beats an earlier "GS" name, "ms lowercase" matches nothing, and no match or an empty
    // list gives -1.
    const Case cases[] = {
        {{"USB Synth", "Microsoft GS Wavetable Synth"}, 1},
        {{"USB GS Module", "MS Synth"}, 1},
        {{"USB GS Module", "Other"}, 0},
        {{"Built-in Synthesizer", "ms lowercase"}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        Llist<std::string> names;
        for (const std::string& name : c.names) names.add(name);
        EXPECT_EQ(Lmidi::defaultDevice(names), c.expected);
    }
}

TEST_F(LmidiTest, CaptureStampsEventsWhetherOrNotADeviceIsOpen) {
    // The capture must behave the same with the device open and then closed.
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        if (!open) midi.close();
        sent().clear();
        midi.startCapture();
        midi.note(60, 100, 0);
        midi.captureTime = 12;
        midi.note(60, 0, 0);
        midi.stopCapture();
        EXPECT_TRUE(sent().empty());
        // Each pass expects exactly two events with the first at time 0, so startCapture must
        // clear events and reset the captureTime of 12 left by the first pass.
        ASSERT_EQ(midi.events.count(), 2);
        EXPECT_EQ(midi.events.get(0), (MidiEvent{0, 0x90, 60, 100}));
        EXPECT_EQ(midi.events.get(1), (MidiEvent{12, 0x90, 60, 0}));
    }
}

TEST_F(LmidiTest, OpenResetCloseAndFailure) {
    EXPECT_TRUE(midi.isOpen());
    EXPECT_EQ(devices.lastOpenedId, 0);
    midi.reset();
    EXPECT_EQ(devices.log->resets, 1);

    // Opening another device closes the first (with a reset).
    ASSERT_TRUE(midi.open(-1));
    EXPECT_EQ(devices.log->closes, 1);
    EXPECT_EQ(devices.log->resets, 2);

    // Ids listed in failing make the open fail.
    devices.failing = {5};
    EXPECT_FALSE(midi.open(5));
    EXPECT_FALSE(midi.isOpen());
    sent().clear();
    midi.note(60, 100, 0);  // dropped, no crash
    EXPECT_TRUE(sent().empty());
    midi.reset();
    midi.close();
    // Only two closes in all, so the device opened with -1 is closed exactly once across the
    // failed open and the final close.
    EXPECT_EQ(devices.log->closes, 2);
}

TEST(LmidiWithoutDevices, RunsAndDropsEverything) {
    // Built without a device list: there are no names, opening fails and every send is dropped.
    Lmidi midi;
    EXPECT_TRUE(midi.deviceNames().empty());
    EXPECT_FALSE(midi.open(0));
    midi.note(60, 100, 0);
    midi.masterTuning(0, 0);
    EXPECT_EQ(midi.deviceStatus(), "");
}

}  // namespace

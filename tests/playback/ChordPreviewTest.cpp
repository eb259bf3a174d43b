/*
 * Drives ChordPreview, which sounds an auditioned chord, through a PlaybackRig whose MIDI output
 * is a RecordingMidiDevice writing into a shared log. The fixture opens the device first and then
 * reads the preview's channel. It gathers note-ons from the log, stamped with the rig clock's
 * time, and advances that clock in 10 ms steps, calling tick on each step, so that timed
 * arpeggios, strums and the end of an audition can be checked. The tests cover the modes, the harp
 * sound, the channel-volume curve, the follow-up on a repeated root and the cut-off when playback
 * starts.
 */
#include "playback/ChordPreview.h"

#include <gtest/gtest.h>

#include "PlaybackRig.h"
#include "tests/playback/RecordingMidiDevice.h"

namespace {

class ChordPreviewTest : public ::testing::Test {
protected:
    PlaybackRig rig;
    // Shared with the device so the test can read and clear what was sent after handing the device
    // over.
    std::shared_ptr<MidiDeviceLog> log = std::make_shared<MidiDeviceLog>();
    int channel = 0;

    void SetUp() override {
        rig.midi.openDevice(std::make_unique<RecordingMidiDevice>(log));
        channel = rig.preview.channel();
    }
    /// Note-ons (velocity > 0) on the UI tones channel, with the time they were sent.
    std::vector<std::pair<int, std::uint32_t>> noteOns;
    // Index of the first log entry collect has not yet scanned, so each message is stamped once,
    // with the clock time at which it was first collected.
    std::size_t seen = 0;
    void collect() {
        for (; seen < log->messages.size(); ++seen) {
            const auto& m = log->messages[seen];
            // A velocity of 0 is a note-off, so only positive velocities count.
            if (m.status == 0x90 + channel && m.data2 > 0) noteOns.emplace_back(m.data1, rig.clock.nowMs());
        }
    }
    // Time moves only in 10 ms steps, so an expected time is resolved to the tick in which the
    // message was sent.
    void tickFor(int ms) {
        for (int t = 0; t < ms; t += 10) {
            rig.clock.advance(10);
            rig.preview.tick();
            collect();
        }
    }
    GrChord cMajor7() const { return GrChord(0, 0, 0, GrChord::noBass, false, 48); }
};

TEST_F(ChordPreviewTest, ModeOffSoundsNothingUnlessForced) {
    rig.preview.mode = ChordPreview::Off;
    rig.preview.audition(cMajor7(), true, true, false, 0);
    collect();
    EXPECT_TRUE(noteOns.empty());
    EXPECT_FALSE(rig.preview.sounding());
    // forced overrides mode Off: the bass and at least three chord notes sound at once.
    rig.preview.forced = true;
    rig.preview.audition(cMajor7(), false, true, false, 0);
    collect();
    EXPECT_GE(noteOns.size(), 4u) << "bass note and the chord at once";
}

TEST_F(ChordPreviewTest, ArpeggioStrikesTheBassAtOnceThenOneNoteEvery120Ms) {
    rig.preview.mode = ChordPreview::Arpeggio;
    const std::uint32_t t0 = rig.clock.nowMs();
    rig.preview.audition(cMajor7(), false, true, false, 0);
    collect();
    // Only the bass is struck at once; the chord notes wait in pendingNotes.
    ASSERT_EQ(noteOns.size(), 1u);
    const int chordNotes = rig.preview.pendingNotes().count();
    ASSERT_GE(chordNotes, 3);
    tickFor(1000);
    ASSERT_EQ(static_cast<int>(noteOns.size()), 1 + chordNotes);
    for (int k = 1; k <= chordNotes; ++k) {
        SCOPED_TRACE(k);
        // Chord note k is expected exactly k × 120 ms after the audition, e.g. the third at 360
        // ms.
        EXPECT_EQ(noteOns[static_cast<std::size_t>(k)].second - t0, static_cast<std::uint32_t>(k * 120));
    }
}

TEST_F(ChordPreviewTest, HarpStrumsItsNotesTenMillisecondsApart) {
    rig.preview.sound = ChordPreview::OrchestralHarp;
    rig.preview.audition(cMajor7(), false, true, false, 0);
    EXPECT_GE(rig.preview.pendingNotes().count(), 3);
    // Due times here are in seconds: the first harp note at 10 ms, the next at 20 ms.
    EXPECT_DOUBLE_EQ(rig.preview.pendingNotes().get(0).due, 0.01);
    EXPECT_DOUBLE_EQ(rig.preview.pendingNotes().get(1).due, 0.02);
    // The program change to the harp comes first, with the centre pan.
    ASSERT_GE(log->messages.size(), 2u);
    // Program 46 on the preview channel first, then controller 10 (pan) at 64.
    EXPECT_EQ(log->messages[0], (MidiDeviceLog::Message{0xC0 + channel, 46, 0}));
    EXPECT_EQ(log->messages[1], (MidiDeviceLog::Message{0xB0 + channel, 10, 64}));
}

TEST_F(ChordPreviewTest, ChannelVolumeFollowsTheVolumeCurve) {
    struct Case {
        double volume;
        int sound;
        double master;
        bool muted;
        int expected;
    };
    // Volume 0.5 gives 60 and 1.0 gives 80 for sound 0. Sound 1 lowers 80 to 72, master 0.5 halves
    // 60 to 30, muted gives 0, and 3.0 is capped at the 80 of 1.0.
    const Case cases[] = {{0.5, 0, 1.0, false, 60}, {1.0, 0, 1.0, false, 80}, {1.0, 1, 1.0, false, 72},
                          {0.5, 0, 0.5, false, 30}, {0.5, 0, 1.0, true, 0},   {3.0, 0, 1.0, false, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.sound << " " << c.master);
        log->messages.clear();
        rig.preview.volume = c.volume;
        rig.preview.sound = c.sound;
        rig.core.masterVolume = c.master;
        rig.core.muted = c.muted;
        rig.preview.audition(cMajor7(), true, false, false, 0);
        int volume = -1;
        for (const auto& m : log->messages) {
            // Keeps the last controller 7 (channel volume) value; -1 means none was sent.
            if (m.status == 0xB0 + channel && m.data1 == 7) volume = m.data2;
        }
        EXPECT_EQ(volume, c.expected);
    }
}

TEST_F(ChordPreviewTest, PickingTheSameRootAgainSoonPlaysTheWholeChord) {
    rig.preview.audition(cMajor7(), false, false, true, 2);
    collect();
    ASSERT_EQ(noteOns.size(), 1u);
    // With these arguments only the root is struck, and root 2 sounds as key 62.
    EXPECT_EQ(noteOns[0].first, 62) << "the root alone";

    noteOns.clear();
    rig.preview.followUp = true;
    // 400 ms later, inside the 0.5 s window, the same root plays bass and chord.
    rig.clock.advance(400);
    rig.preview.audition(cMajor7(), false, false, true, 2);
    collect();
    EXPECT_GE(noteOns.size(), 4u) << "bass and chord within 0.5 s";

    noteOns.clear();
    rig.preview.followUp = true;
    // 600 ms later the window has passed, so only the root sounds again.
    rig.clock.advance(600);
    rig.preview.audition(cMajor7(), false, false, true, 2);
    collect();
    ASSERT_EQ(noteOns.size(), 1u);
    EXPECT_EQ(noteOns[0].first, 62);
}

TEST_F(ChordPreviewTest, AnAuditionEndsAfterTenSecondsWithAllNotesOff) {
    rig.preview.audition(cMajor7(), true, true, false, 0);
    EXPECT_TRUE(rig.preview.sounding());
    // The audition's bass note lights the visualizer at full brightness while it sounds.
    EXPECT_EQ(rig.visualizer.brightness(rig.voicing.bassNote(36), false, false, false, NoteVisualizerView{}), 1.0);
    // After 9990 ms the audition still sounds; 20 ms more passes ten seconds and ends it.
    tickFor(9990);
    EXPECT_TRUE(rig.preview.sounding());
    tickFor(20);
    EXPECT_FALSE(rig.preview.sounding());
    // The last message is controller 123, all notes off, on the preview channel.
    EXPECT_EQ(log->messages.back(), (MidiDeviceLog::Message{0xB0 + channel, 123, 0}));
    EXPECT_FALSE(rig.preview.stop()) << "nothing left to stop";
}

TEST_F(ChordPreviewTest, StartingPlaybackCutsTheAuditionOff) {
    rig.fillPage(0, 1);
    rig.preview.mode = ChordPreview::Arpeggio;
    rig.preview.audition(cMajor7(), true, true, false, 0);
    // Starting the transport must silence the audition and drop its queued arpeggio notes.
    rig.transport.startAt(0, true, false);
    EXPECT_FALSE(rig.preview.sounding());
    EXPECT_TRUE(rig.preview.pendingNotes().empty());
    EXPECT_TRUE(rig.transport.running());
    SoundingNotes notes;
    // Replaying the whole log through SoundingNotes checks that every note-on was ended.
    for (const auto& m : log->messages) notes.feed(m.status, m.data1, m.data2);
    EXPECT_FALSE(notes.anySounding()) << notes.describe();
}

}  // namespace

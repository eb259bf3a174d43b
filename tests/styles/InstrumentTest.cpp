/*
 * Unit tests that pin down how Instrument turns scheduled notes, volume, pan, program, pedal and
 * mix settings into channel messages, checked against a RecordingChannelOutput that keeps every
 * message. Each test builds an Instrument over the fixture's shared output and
 * BasicInstrumentContext. It then moves context.position to stand for playback time. playNote only
 * schedules a note, and process() sends the note-ons and note-offs that are due at the current
 * position. stopAll, setVolume, reset, setProgram and setChannel end or drop notes at once. One
 * test compares process() with a reference walk kept in this file, over thousands of random ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <random>

#include "styles/BasicInstrumentContext.h"
#include "styles/Instrument.h"
#include "styles/InstrumentStyle.h"
#include "styles/StyleFile.h"
#include "tests/styles/RecordingChannelOutput.h"

namespace {

using Message = RecordingChannelOutput::Message;

// Zero-based channel 9 is the General MIDI percussion channel; the drum-mix tests expect velocity
// rewriting only there.
constexpr int kDrums = 9;
constexpr int kBassChannel = 0;

// The output and context are shared by every Instrument a test creates, so clearing `out` affects
// them all.
class InstrumentTest : public testing::Test {
protected:
    // An instrument on `channel`, reset and at full volume, with the output
    // emptied so each test sees only its own messages.
    Instrument make(int channel, int index = 1) {
        // The instrument holds pointers to the fixture's output and context, so it must not
        // outlive the fixture.
        Instrument instrument(index, channel, &out, &context);
        instrument.reset();
        // Without this call the instrument stays at volume 0 after reset, and playNote refuses
        // every note.
        instrument.setVolume(1.0, 1.0);
        out.clear();
        return instrument;
    }

    static Message noteOn(int channel, int key, int velocity) { return {0x90 + channel, key, velocity}; }
    // A note-off is written as a note-on with velocity 0, which is how Instrument sends every note
    // end these tests check.
    static Message noteOff(int channel, int key) { return {0x90 + channel, key, 0}; }
    static Message cc(int channel, int number, int value) { return {0xB0 + channel, number, value}; }

    RecordingChannelOutput out;
    BasicInstrumentContext context;
};

TEST_F(InstrumentTest, ResetSendsVolumeZeroProgramZeroAndCentrePan) {
    Instrument instrument(2, 3, &out, &context);
    // The flags are set before reset so the test can show that reset clears all three.
    instrument.monophonic = instrument.lowVisual = instrument.retrigger = true;
    instrument.reset();
    // The order is fixed: CC 7 volume 0, then program change 0 (status 0xC0 plus channel), then CC
    // 10 pan 63.
    const std::vector<Message> expected = {cc(3, 7, 0), {0xC3, 0, 0}, cc(3, 10, 63)};
    EXPECT_EQ(out.messages, expected);
    EXPECT_EQ(instrument.volume(), 0);
    EXPECT_FALSE(instrument.monophonic || instrument.lowVisual || instrument.retrigger);
    EXPECT_FALSE(instrument.playNote(60, 100, 1.0, false));  // silent after a reset
}

TEST_F(InstrumentTest, SetVolumeTruncatesAndHonoursTheSolo) {
    struct Case {
        double factor;
        double level;
        int solo;
        int expected;
    };
    // The last three cases show the solo rule: with context.solo 1 the instrument of index 1 gets
    // its normal volume, while with solo 4 it is held at 5 whatever its level, even 0.0.
    const Case cases[] = {
        {1.0, 0.8, -1, 102}, {1.0, 1.0, -1, 127}, {2.0, 1.0, -1, 127}, {1.0, -0.5, -1, 0},
        {0.5, 0.5, -1, 31},  {1.0, 0.8, 1, 102},  {1.0, 0.8, 4, 5},    {1.0, 0.0, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " x " << c.level << " solo " << c.solo);
        context.solo = c.solo;
        Instrument instrument = make(kBassChannel, 1);
        instrument.setVolume(c.factor, c.level);
        ASSERT_FALSE(out.messages.empty());
        // Only the first message is checked, because a change away from volume 0 may add more
        // messages after it, such as the pedal release.
        EXPECT_EQ(out.messages.front(), cc(kBassChannel, 7, c.expected));
        EXPECT_EQ(instrument.volume(), c.expected);
    }
}

TEST_F(InstrumentTest, LevelMinusOneKeepsTheStoredLevel) {
    Instrument instrument = make(kBassChannel);
    instrument.setVolume(1.0, 0.8);
    // A level of -1.0 means "keep the stored level", so only the factor changes here and 0.8 is
    // reused with 0.5.
    instrument.setVolume(0.5, -1.0);
    EXPECT_EQ(instrument.level, 0.8);
    EXPECT_EQ(out.messages.back(), cc(kBassChannel, 7, 51));
}

TEST_F(InstrumentTest, RaisingTheVolumeFromZeroLiftsThePedalAndAsksForARestart) {
    Instrument instrument(1, 4, &out, &context);
    instrument.reset();
    out.clear();
    instrument.setVolume(1.0, 0.5);
    // A rise from volume 0 sends CC 7 first and then CC 64 = 0. This lifts any sustain pedal left
    // down and sets retrigger so the part can be restarted.
    const std::vector<Message> expected = {cc(4, 7, 63), cc(4, 64, 0)};
    EXPECT_EQ(out.messages, expected);
    EXPECT_TRUE(instrument.retrigger);
}

TEST_F(InstrumentTest, FallingToZeroStopsEveryNote) {
    Instrument instrument = make(kBassChannel);
    // The 4.0 length keeps the note sounding, so the drop to zero volume must end it.
    instrument.playNote(40, 100, 4.0, true);
    instrument.process();
    out.clear();
    instrument.setVolume(1.0, 0.0);
    // The volume message comes before the note-off, and afterwards the note list is empty.
    const std::vector<Message> expected = {cc(kBassChannel, 7, 0), noteOff(kBassChannel, 40)};
    EXPECT_EQ(out.messages, expected);
    EXPECT_TRUE(instrument.notes.empty());
}

TEST_F(InstrumentTest, NotesStartAndEndAtTheirPositions) {
    Instrument instrument = make(2);
    context.position = 10.0;
    // With context.position at 10.0 and length 1.5, the note starts at 10.0 and ends at 11.5.
    ASSERT_TRUE(instrument.playNote(64, 90, 1.5, false));
    EXPECT_TRUE(out.messages.empty());  // scheduled, not yet sent
    instrument.process();
    EXPECT_EQ(out.messages, std::vector<Message>{noteOn(2, 64, 90)});
    EXPECT_EQ(context.lastStruckKey, 64);
    context.position = 11.49;
    instrument.process();
    // At 11.49 the end is not yet reached, so no note-off is sent; the comparison against the end
    // is inclusive, as 11.5 shows.
    EXPECT_EQ(out.messages.size(), 1u);
    context.position = 11.5;
    instrument.process();
    EXPECT_EQ(out.messages.back(), noteOff(2, 64));
    EXPECT_TRUE(instrument.notes.empty());
}

TEST_F(InstrumentTest, DrumMixSetsTheVelocityAndMutesAClass) {
    Instrument drums = make(kDrums, 0);
    context.mix.mixKick = 1.0;
    // With mixKick 1.0, key 36 on the drum channel is sent at velocity 127 although 100 was asked
    // for.
    ASSERT_TRUE(drums.playNote(36, 100, 0.5, false));
    drums.process();
    EXPECT_EQ(out.messages, std::vector<Message>{noteOn(kDrums, 36, 127)});
    EXPECT_EQ(context.strikes, 0);  // drums never reach the visualizer

    out.clear();
    context.mix.mixKick = 0.0;
    // A mix of 0.0 mutes the kick class: playNote returns false and nothing is scheduled.
    EXPECT_FALSE(drums.playNote(36, 100, 0.5, false));
    drums.process();
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(drums.notes.count(), 1);  // only the earlier kick

    context.mix.mixSnare = 0.25;
    out.clear();
    ASSERT_TRUE(drums.playNote(38, 30, 0.5, false));
    drums.process();
    // Snare mix 0.25 with requested velocity 30 gives velocity 1; the drum mix keeps a sounding
    // drum at 1 or more.
    EXPECT_EQ(out.messages, std::vector<Message>{noteOn(kDrums, 38, 1)});
}

TEST_F(InstrumentTest, TheMixLeavesPitchedChannelsAlone) {
    Instrument chords = make(3);
    context.mix.mixKick = 0.0;
    // The same key 36 on a non-drum channel ignores mixKick 0.0 and keeps velocity 100.
    ASSERT_TRUE(chords.playNote(36, 100, 1.0, false));
    chords.process();
    EXPECT_EQ(out.messages, std::vector<Message>{noteOn(3, 36, 100)});
}

TEST_F(InstrumentTest, MonophonicKeepsOnlyTheLatestNote) {
    Instrument bass = make(kBassChannel);
    bass.monophonic = true;
    bass.playNote(40, 100, 2.0, true);
    bass.process();
    out.clear();
    // The monophonic replacement happens inside playNote, not in process, so the note-off for 40
    // is sent before any process call.
    bass.playNote(43, 100, 2.0, true);
    // 40 sounds and ends; 43 never started, so it is dropped without a note-off.
    bass.playNote(45, 100, 2.0, true);
    EXPECT_EQ(out.messages, std::vector<Message>{noteOff(kBassChannel, 40)});
    bass.process();
    EXPECT_EQ(out.messages.back(), noteOn(kBassChannel, 45, 100));
    // Only 45 remains; both earlier notes were removed from the list rather than left to expire.
    ASSERT_EQ(bass.notes.count(), 1);
    EXPECT_EQ(bass.notes.get(0).key, 45);
}

TEST_F(InstrumentTest, StopAllEndsTheSoundingNotesAndDropsTheOthers) {
    Instrument chords = make(3);
    chords.playNote(60, 80, 4.0, false);
    chords.process();
    context.position = 1.0;
    chords.playNote(64, 80, 4.0, false);  // due now, not yet processed
    context.position = 0.5;
    chords.playNote(67, 80, 4.0, false);  // due later
    out.clear();
    // With false, only the started note 60 gets a note-off; the two unstarted notes are dropped
    // silently.
    chords.stopAll(false);
    EXPECT_EQ(out.messages, std::vector<Message>{noteOff(3, 60)});
    EXPECT_TRUE(chords.notes.empty());
}

// Random scheduling, stops, monophony and pedal: every note-off ends a key
// that sounds, and once stopped nothing sounds.
TEST_F(InstrumentTest, NoNoteOffIsStrayAndNoNoteHangs) {
    // A fixed seed makes the random run repeatable, so a failure reproduces with the same tick
    // trace.
    std::mt19937 random(7);
    for (const bool monophonic : {false, true}) {
        SCOPED_TRACE(monophonic ? "monophonic" : "polyphonic");
        Instrument part = make(3);
        part.monophonic = monophonic;
        // Tracks which keys on channel 3 sound, as seen from the messages alone.
        std::array<bool, 128> sounding{};
        double position = 0.0;
        // Replays the recorded messages into `sounding`, flags any note-off for a key that is not
        // sounding, then empties the output for the next tick.
        auto follow = [&] {
            for (const Message& m : out.messages) {
                // 0x93 is a note-on on channel 3, the only channel this part uses.
                if (m.status != 0x93) continue;
                if (m.data2 == 0) {
                    EXPECT_TRUE(sounding[static_cast<std::size_t>(m.data1)]) << "stray " << m.data1;
                }
                sounding[static_cast<std::size_t>(m.data1)] = m.data2 > 0;
            }
            out.clear();
        };
        for (int tick = 0; tick < 2000; ++tick) {
            SCOPED_TRACE(tick);
            context.position = position;
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                // Some notes start later than this tick, so stops find them unstarted.
                context.position = position + 0.25 * static_cast<double>(random() % 3);
                // Lengths run from 0.0 to 1.75, so zero-length notes are included; keys 60..64
                // collide often.
                part.playNote(60 + static_cast<int>(random() % 5), 90, 0.25 * static_cast<double>(random() % 8), false);
            }
            // The position is restored before stopAll and process, so notes placed up to 0.5 later
            // stay unstarted at this tick.
            context.position = position;
            if (random() % 60 == 0) part.stopAll(false);
            part.process();
            follow();
            position += 0.25;
        }
        // The final stop must end everything still sounding; the loop after it checks all 128
        // keys.
        part.stopAll(false);
        follow();
        for (int key = 0; key < 128; ++key) EXPECT_FALSE(sounding[static_cast<std::size_t>(key)]) << key;
    }
}

TEST_F(InstrumentTest, ANewNoteOfASoundingKeyEndsTheOlderOneFirst) {
    Instrument chords = make(3);
    // Length -1.0 means no end: the note sounds until something else ends it.
    chords.playNote(60, 80, -1.0, false);
    chords.process();
    context.position = 2.0;
    chords.playNote(64, 70, 1.0, false);
    // Key 60 is already sounding, so when the new 60 starts, the old one is ended first; the list
    // keeps 64 and the new 60.
    chords.playNote(60, 90, 1.0, false);
    chords.process();
    const std::vector<Message> expected = {noteOn(3, 60, 80), noteOn(3, 64, 70), noteOff(3, 60), noteOn(3, 60, 90)};
    EXPECT_EQ(out.messages, expected);
    EXPECT_EQ(chords.notes.count(), 2);
}

TEST_F(InstrumentTest, ANoteWithoutEndSoundsUntilStopped) {
    Instrument chords = make(3);
    chords.playNote(60, 80, -1.0, false);
    chords.process();
    // A far later position still does not end a note without an end.
    context.position = 1e6;
    chords.process();
    EXPECT_EQ(out.messages.size(), 1u);
    chords.stopAll(true);
    EXPECT_EQ(out.messages.back(), noteOff(3, 60));
}

TEST_F(InstrumentTest, PedalKeepsOneNotePerKeyUntilStopAll) {
    Instrument chords = make(3);
    chords.requestPedal();
    {
        // The instrument is copied into a list because processAll works on a Llist of instruments;
        // `chords` itself is not used after this.
        Llist<Instrument> one;
        one.add(chords);
        one.at(0).playNote(60, 80, 1.0, false);
        // A requested pedal is applied after the notes of this pass, so the note-on comes before
        // CC 64 = 127.
        processAll(one);  // note-on first, then the pedal goes down
        EXPECT_EQ(out.messages, (std::vector<Message>{noteOn(3, 60, 80), cc(3, 64, 127)}));
        context.position = 1.0;
        processAll(one);
        Instrument& held = one.at(0);
        EXPECT_EQ(out.messages.back(), noteOff(3, 60));
        // While the pedal is down, an ended note is remembered in pedalNotes and holdsKey reports
        // its key.
        ASSERT_EQ(held.pedalNotes.count(), 1);
        EXPECT_TRUE(held.holdsKey(60));
        held.playNote(60, 80, 1.0, false);
        context.position = 3.0;
        held.process();
        // A second note of key 60 ends under the pedal, but pedalNotes keeps one entry per key.
        EXPECT_EQ(held.pedalNotes.count(), 1);  // once per key
        out.clear();
        held.stopAll(true);
        // stopAll(true) here sends only the pedal release, since the note has already ended; it
        // also empties pedalNotes.
        EXPECT_EQ(out.messages, std::vector<Message>{cc(3, 64, 0)});
        EXPECT_FALSE(held.pedalDown);
        EXPECT_TRUE(held.pedalNotes.empty());
        EXPECT_FALSE(held.holdsKey(60));
    }
}

TEST_F(InstrumentTest, PedalRequestsAreIgnoredAtVolumeZero) {
    Instrument silent(1, 2, &out, &context);
    silent.reset();
    // After reset the volume is 0, so the pedal request is ignored when applied.
    silent.requestPedal();
    silent.applyPedal();
    EXPECT_FALSE(silent.pedalDown);
    out.clear();
    silent.stopAll(true);  // nothing audible: nothing sent
    EXPECT_TRUE(out.messages.empty());
}

TEST_F(InstrumentTest, SetProgramDropsNotesNotYetStarted) {
    Instrument chords = make(3);
    chords.playNote(60, 80, 4.0, false);
    chords.process();
    chords.playNote(64, 80, 4.0, false);
    // The program change drops the unstarted note 64 and keeps the sounding 60, then sends program
    // 24 on channel 3.
    chords.setProgram(24);
    ASSERT_EQ(chords.notes.count(), 1);
    EXPECT_EQ(chords.notes.get(0).key, 60);
    EXPECT_EQ(out.messages.back(), (Message{0xC3, 24, 0}));
}

TEST_F(InstrumentTest, SetChannelStopsNotesAndMoves) {
    Instrument chords = make(3);
    chords.playNote(60, 80, 4.0, false);
    chords.process();
    // Channel 16 is outside 0..15 and is ignored: the channel stays 3 and no note is stopped.
    chords.setChannel(16);
    EXPECT_EQ(chords.channel(), 3);
    chords.setChannel(5);
    // Moving to channel 5 ends the sounding note on the old channel 3 first.
    EXPECT_EQ(out.messages.back(), noteOff(3, 60));
    EXPECT_EQ(chords.channel(), 5);
    chords.setPan(1.0);
    EXPECT_EQ(out.messages.back(), cc(5, 10, 127));
}

TEST_F(InstrumentTest, ResetEndsNotesThatWouldOtherwiseHang) {
    Instrument chords = make(3);
    chords.playNote(60, 80, -1.0, false);
    chords.process();
    chords.reset();
    // Index 1 because reset's CC 7 = 0 comes first, as in the first reset test.
    EXPECT_EQ(out.messages[1], noteOff(3, 60));
    EXPECT_TRUE(chords.notes.empty());
}

TEST_F(InstrumentTest, LabelNamesDrumsOrTheProgram) {
    Instrument drums = make(kDrums, 0);
    EXPECT_EQ(drums.label(true), "Drums");
    Instrument bass = make(kBassChannel);
    bass.setProgram(33);
    bass.setVolume(1.0, 0.8);
    EXPECT_EQ(bass.label(false), "Electric Bass - Finger");
    // The program is shown one-based, so 33 appears as prog=34; vol=102 matches level 0.8 at
    // factor 1.0.
    EXPECT_EQ(bass.label(true), "Electric Bass - Finger, prog=34, vol=102");
}

TEST_F(InstrumentTest, VisualizerHearsBothLowFlags) {
    Instrument bass = make(kBassChannel);
    bass.lowVisual = true;
    bass.playNote(40, 100, 1.0, false);
    bass.process();
    // Only pitched channels reach the visualizer; one strike is counted for key 40.
    EXPECT_EQ(context.strikes, 1);
    EXPECT_FALSE(context.lastNoteLow);
    // The instrument's lowVisual flag is passed on separately from the note's own low flag.
    EXPECT_TRUE(context.lastInstrumentLow);
}

TEST_F(InstrumentTest, ANoteThatCannotSoundIsNotScheduledAndSendsNoNoteOff) {
    struct Case {
        int channel;
        int key;
        int velocity;
        double kickMix;
        int sent;  // the note-on velocity, 0 when nothing is scheduled
    };
    // Velocities 0 or below and keys outside 0..127 are refused; velocities above 127 are clamped
    // to 127.
    const Case cases[] = {
        {3, 60, 0, 0.5, 0},
        {3, 60, -40, 0.5, 0},
        {3, 60, 1, 0.5, 1},
        {3, 60, 127, 0.5, 127},
        {3, 60, 128, 0.5, 127},
        {3, 60, 100000, 0.5, 127},
        {3, -1, 100, 0.5, 0},
        {3, 128, 100, 0.5, 0},
        // On the drum channel the mix itself keeps a velocity within 1..127
        // unless the class is muted.
        {kDrums, 60, 0, 0.5, 1},
        {kDrums, 60, 300, 0.5, 127},
        {kDrums, 36, 0, 1.0, 104},
        {kDrums, 36, 127, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " key " << c.key << " velocity " << c.velocity);
        context.mix.mixKick = c.kickMix;
        // Built after the mix is set, and `make` clears the output, so each case sees only its own
        // messages.
        Instrument instrument = make(c.channel);
        EXPECT_EQ(instrument.playNote(c.key, c.velocity, 1.0, false), c.sent > 0);
        instrument.process();
        context.position = 1.0;
        instrument.process();
        instrument.stopAll(false);
        // Puts the position back so the next case schedules its note at 0.0 again.
        context.position = 0.0;
        if (c.sent == 0) {
            EXPECT_TRUE(out.messages.empty());
        } else {
            const std::vector<Message> expected = {noteOn(c.channel, c.key, c.sent), noteOff(c.channel, c.key)};
            EXPECT_EQ(out.messages, expected);
        }
    }
}

// The walk of the notes as first written: after ending an older note of the
// same key it starts again from the front. The single walk must send the same
// messages and leave the same notes.
void restartingWalk(Instrument& instrument, ChannelOutput& output, double p) {
    // A zero-volume instrument sends nothing and keeps its notes unchanged.
    if (instrument.volume() == 0) return;
    Llist<InstrumentNote>& notes = instrument.notes;
    int i = 0;
    // top() is used as the last valid index, so the loop runs through every note, including one at
    // index top().
    while (i <= notes.top()) {
        InstrumentNote& note = notes.at(i);
        if (!note.started && p >= note.start) {
            int older = -1;
            // Looks for a different note of the same key that has already started; only the first
            // one found is used.
            for (int j = 0; j <= notes.top() && older < 0; ++j) {
                if (j != i && notes.get(j).started && notes.get(j).key == note.key) older = j;
            }
            if (older >= 0) {
                output.note(notes.get(older).key, 0, instrument.channel());
                notes.remove(older);
                // The removal moves the indices, so the walk starts again from the front. With
                // many notes of one key this costs a full restart for each collision.
                i = 0;
                continue;
            }
            output.note(note.key, note.velocity, instrument.channel());
            note.started = true;
        }
        // An end of -1.0 marks a note without an end, which is never ended here.
        if (note.started && note.end != -1.0 && p >= note.end) {
            output.note(note.key, 0, instrument.channel());
            bool known = false;
            for (const InstrumentNote& held : instrument.pedalNotes) known = known || held.key == note.key;
            // With the pedal down, the ended note is kept once per key, as the pedal test expects.
            if (instrument.pedalDown && !known) instrument.pedalNotes.add(note);
            notes.remove(i);
            // The index is not advanced, so the note that now sits at index i is examined next.
            continue;
        }
        ++i;
    }
}

TEST_F(InstrumentTest, OneWalkSendsWhatTheRestartingWalkSent) {
    // Few keys, so that they collide; and many, so that a tick holds dozens of notes.
    for (const int keys : {4, 48}) {
        SCOPED_TRACE(keys);
        out.clear();
        RecordingChannelOutput referenceOut;
        Instrument single = make(3);
        // A second instrument with its own output runs the reference walk; both share the context
        // and its position.
        Instrument reference(1, 3, &referenceOut, &context);
        reference.reset();
        reference.setVolume(1.0, 1.0);
        referenceOut.clear();

        std::mt19937 random(20);
        // The lengths cover no end (-1.0), zero length, and notes that span several ticks.
        const double lengths[] = {-1.0, 0.0, 0.5, 1.0, 2.5, 7.0};
        double position = 0.0;
        std::size_t noteMessages = 0;
        int mostNotes = 0;
        for (int tick = 0; tick < 3000; ++tick) {
            SCOPED_TRACE(tick);
            // Mostly forward, now and then back (a loop or a locate).
            position += random() % 50 == 0 ? -4.0 : 0.25 * static_cast<double>(random() % 3);
            context.position = position;
            const int scheduled = static_cast<int>(random() % 5);
            for (int n = 0; n < scheduled; ++n) {
                const int key = 60 + static_cast<int>(random() % static_cast<unsigned>(keys));
                const double length = lengths[random() % 6];
                single.playNote(key, 90, length, false);
                reference.playNote(key, 90, length, false);
            }
            if (random() % 40 == 0) {
                single.requestPedal();
                reference.requestPedal();
            }
            if (random() % 300 == 0) {
                single.stopAll(false);
                reference.stopAll(false);
            }
            mostNotes = std::max(mostNotes, single.notes.count());
            single.process();
            // The reference gets the same position passed in directly, since restartingWalk does
            // not read the context.
            restartingWalk(reference, referenceOut, position);
            single.applyPedal();
            reference.applyPedal();
            // Messages, note lists and pedal notes must all match after every tick. ASSERT stops
            // at the first mismatch so the trace names that tick.
            ASSERT_EQ(out.messages, referenceOut.messages);
            ASSERT_EQ(single.notes, reference.notes);
            ASSERT_EQ(single.pedalNotes, reference.pedalNotes);
            noteMessages += out.withStatus(0x93).size();
            out.clear();
            referenceOut.clear();
        }
        // These two checks guard the test itself: enough note traffic, and, for 48 keys, ticks
        // with more than 32 notes at once.
        EXPECT_GT(noteMessages, 1000u);
        if (keys > 32) {
            EXPECT_GT(mostNotes, 32);
        }
    }
}

TEST_F(InstrumentTest, ThousandsOfNotesOfOneKeyInOneTickLeaveTheLastSounding) {
    Instrument chords = make(3);
    constexpr int count = 8192;  // as many as a pattern may hold
    // Each note starts at the same position with no end, and velocities cycle through 1..127.
    for (int n = 0; n < count; ++n) chords.playNote(60, 1 + n % 127, -1.0, false);
    chords.process();
    ASSERT_EQ(chords.notes.count(), 1);
    EXPECT_EQ(chords.notes.get(0).velocity, 1 + (count - 1) % 127);
    // One note-on for the first note, then a note-off and a note-on for each of the other 8191,
    // giving 16383 messages.
    ASSERT_EQ(out.messages.size(), static_cast<std::size_t>(2 * count - 1));
    EXPECT_EQ(out.messages[1], noteOff(3, 60));
    // The last velocity is 1 + 8191 % 127 = 64, which is also the velocity of the one note left.
    EXPECT_EQ(out.messages.back(), noteOn(3, 60, 1 + (count - 1) % 127));
}

TEST_F(InstrumentTest, ApplyingAStyleSetsUpEveryInstrument) {
    const std::string text =
        "<Grooveloom Style File>\nname=Test\n"
        "<tracks>\ntype=0\nmode=1\nprog=0\nvol=100\n<arp>\nlength=16\n36;100;0;0.5\n</arp>\n</tracks>\n"
        "<tracks>\ntype=1\nmode=1\nprog=33\nvol=80\n<arp>\nlength=16\n48;100;0;1\n</arp>\n</tracks>\n"
        "<tracks>\ntype=2\nmode=1\nabc=2\nprog=4\npan=20\n<arp>\nlength=16\n60;90;0;1\n</arp>\n</tracks>\n"
        "</Grooveloom Style File>\n";
    StyleFile style;
    ASSERT_TRUE(style.loadFromString(text, 900));
    // The loaded style has seven tracks although the text describes three; the other four apply as
    // program 0, volume 0 and no bass flags.
    ASSERT_EQ(style.tracks.count(), 7);

    Llist<Instrument> instruments;
    // Instrument 0 takes the drum channel and instrument i takes channel i - 1, the same layout
    // the render harness uses.
    for (int i = 0; i < 7; ++i) instruments.add(Instrument(i, i == 0 ? kDrums : i - 1, &out, &context));
    instruments.at(3).monophonic = true;  // left over from an earlier style
    // With mixB at 0.5, track 2 ends at volume 51 even though its text gives no vol line.
    context.mix.mixB = 0.5;
    applyStyleToInstruments(style, instruments, context.mix, 1.0);

    struct Expected {
        int program;
        int volume;
        bool bass;
    };
    const Expected expected[] = {{0, 102, false}, {33, 81, true}, {4, 51, false}, {0, 0, false},
                                 {0, 0, false},   {0, 0, false},  {0, 0, false}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Instrument& instrument = instruments.get(i);
        EXPECT_EQ(instrument.program, expected[i].program);
        EXPECT_EQ(instrument.volume(), expected[i].volume);
        // Only the bass track sets monophonic and lowVisual. The stale flag on instrument 3 is
        // cleared because its track is Off.
        EXPECT_EQ(instrument.monophonic, expected[i].bass);
        EXPECT_EQ(instrument.lowVisual, expected[i].bass);
    }
    // The chord track's own pan, 20 percent, is sent as CC 10 = 25.
    bool panned = false;
    for (const Message& message : out.messages) panned = panned || message == cc(1, 10, 25);
    EXPECT_TRUE(panned);
    // A track that is Off sounds nothing even when asked.
    EXPECT_FALSE(instruments.at(4).playNote(60, 100, 1.0, false));
}

}  // namespace

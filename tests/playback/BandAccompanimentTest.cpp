#include "playback/BandAccompaniment.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/MillisecondClock.h"
#include "common/RandomSource.h"
#include "model/ChordTypes.h"
#include "model/GrAPoint.h"
#include "model/GrCore.h"
#include "playback/Lmidi.h"
#include "playback/NoteVisualizer.h"
#include "styles/Arpeggio.h"
#include "styles/ChordVoicing.h"
#include "styles/Instrument.h"
#include "styles/StyleFile.h"

namespace {

struct CapturedBand {
    ManualClock clock;
    Lmidi midi;  // no device: everything is captured
    GrCore core;
    Llist<Instrument> instruments;
    std::vector<Arpeggio> renderers;
    ChordTypes types;
    ChordVoicing voicing{types};
    GrAPoint activePoint;
    StyleFile style;
    RandomSource random;
    NoteVisualizer visualizer{clock};
    BandAccompaniment band{midi, core, instruments, renderers, voicing, activePoint, style, random, visualizer};

    CapturedBand() {
        instruments.add(Instrument(0, 9, &midi, &band));
        instruments.add(Instrument(1, 1, &midi, &band));
        for (Instrument& instrument : instruments) instrument.setVolume(1.0, 1.0);
        midi.startCapture();
    }

    // One eighth of a step of an export: the capture clock moves on, then the
    // band walks its instruments at that position.
    void eighth(int e) {
        midi.captureTime = e;
        band.processAll(e / 8.0);
    }

    // (time, status, key, value) of what was captured.
    std::vector<MidiEvent> captured() const { return {midi.events.begin(), midi.events.end()}; }
};

}  // namespace

TEST(BandAccompanimentTest, AnExportHearsEveryNoteAndPedalScheduledBetweenItsWalks) {
    CapturedBand rig;
    Instrument& drums = rig.instruments.at(0);
    Instrument& bass = rig.instruments.at(1);
    rig.eighth(0);
    ASSERT_TRUE(bass.playNote(40, 100, 2.0, true));  // due at once, ends on step 2
    rig.eighth(1);
    for (int e = 2; e < 5; ++e) rig.eighth(e);
    // A note and the pedal asked for between walks, while nothing else is
    // due before step 2: the next walk must still hear each of them.
    ASSERT_TRUE(drums.playNote(42, 90, 0.25, false));
    for (int e = 5; e < 8; ++e) rig.eighth(e);
    bass.requestPedal();
    for (int e = 8; e < 24; ++e) rig.eighth(e);

    const std::vector<MidiEvent> expected = {
        {1, 0x91, 40, 100},  // the bass note, on the walk after it was scheduled
        {5, 0x99, 42, 90},   // the hi-hat, on the very next eighth
        {6, 0x99, 42, 0},    // and its end, a quarter step after its start
        {8, 0xB1, 64, 127},  // the pedal, on the very next eighth
        {16, 0x91, 40, 0},   // the bass's end, on step 2
    };
    std::vector<MidiEvent> heard;
    for (const MidiEvent& event : rig.captured())
        if ((event.status & 0xF0) != 0xB0 || event.data1 == 64) heard.push_back(event);
    // The volume messages of the start are left out above.
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].time, expected[i].time);
        EXPECT_EQ(heard[i].data1, expected[i].data1);
        EXPECT_EQ(heard[i].data2 > 0, expected[i].data2 > 0);
    }
}

TEST(BandAccompanimentTest, AnExportPassesOverOnlyThePassesBeforeTheNextWork) {
    CapturedBand rig;
    Instrument& drums = rig.instruments.at(0);
    Instrument& bass = rig.instruments.at(1);
    ASSERT_TRUE(bass.playNote(40, 100, 2.0, true));  // ends on step 2
    rig.eighth(0);
    // Nothing is due before position 2: every pass up to the limit is quiet.
    EXPECT_EQ(rig.band.skipQuietPasses(0.0, 7), 7);
    EXPECT_EQ(rig.midi.captureTime, 7);
    EXPECT_DOUBLE_EQ(rig.band.transportPosition(), 0.875);
    // From 1.5 only 1.625, 1.75 and 1.875 come before the note's end.
    rig.midi.captureTime = 12;
    EXPECT_EQ(rig.band.skipQuietPasses(1.5, 7), 3);
    EXPECT_EQ(rig.midi.captureTime, 15);
    // A note scheduled meanwhile may be due at once: nothing is passed over.
    ASSERT_TRUE(drums.playNote(42, 90, 0.5, false));
    EXPECT_EQ(rig.band.skipQuietPasses(1.5, 7), 0);
    EXPECT_EQ(rig.midi.captureTime, 15);
    // Live playback keeps no bound.
    rig.eighth(16);
    rig.midi.stopCapture();
    EXPECT_EQ(rig.band.skipQuietPasses(2.0, 7), 0);
}

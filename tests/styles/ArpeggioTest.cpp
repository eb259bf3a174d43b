/*
 * Drives the pitched-track arpeggio renderer through a RenderHarness band. Each test builds a
 * style with one or more pitched tracks, applies it and sets a chord, then calls step() once per
 * pattern step. It then checks the keys, velocities and note lengths heard on a track. The order
 * is always pitchedTrack, applyStyle, setChord, then steps. applyStyle hands the renderer its own
 * copy of the pattern, so edits to the style are heard only after applying again. Record switches,
 * session mix faders and section modes change between steps, and the next step shows how the
 * renderer reacts.
 */
#include "styles/Arpeggio.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderHarness.h"

namespace {

using Keys = std::vector<int>;

// Puts key and position first so call sites read like the pattern; the StyleNote is filled as key,
// velocity, position, length, with defaults of length 1.0 and velocity 100.
StyleNote note(int key, int pos, double len = 1.0, int vel = 100) { return StyleNote{key, vel, pos, len}; }

/// One pitched track on slot `index` of an otherwise silent style.
StyleTrack& pitchedTrack(RenderHarness& band, int index, int type, int mode, std::initializer_list<StyleNote> notes,
                         int length = 16) {
    StyleTrack& track = band.style.tracks.at(index);
    // Assigning a fresh track of the requested type drops whatever the harness had put in that
    // slot, so only the settings below apply.
    track = StyleTrack(type);
    track.mode = mode;
    // Type 1 tracks get program 33 and no layer, all others program 0 on layer B; tests that need
    // another program or layer change it through the returned reference.
    track.prog = type == 1 ? 33 : 0;
    track.abc = type == 1 ? 0 : StyleTrack::LayerB;
    track.arp.length = length;
    // Notes keep their insertion order, which later tests rely on when a step holds several notes.
    for (const StyleNote& n : notes) track.arp.notes.add(n);
    return track;
}

/// The end minus the start of the last note scheduled on instrument `index`.
double lastLength(RenderHarness& band, int index) {
    const Llist<InstrumentNote>& notes = band.instruments.at(index).notes;
    // -1 stands for an instrument with nothing scheduled, so a comparison with a real length fails
    // instead of reading an empty list.
    if (notes.empty()) return -1.0;
    // The note at index top() is taken as the most recently scheduled one.
    const InstrumentNote& last = notes.get(notes.top());
    return last.end - last.start;
}

TEST(ArpeggioTest, UnloadedRendererPlaysNothing) {
    RenderHarness band;
    pitchedTrack(band, 1, 1, StyleTrack::On, {note(48, 0)});
    band.applyStyle();
    // Clearing the renderer slot after applyStyle leaves track 1 without a loaded renderer, so
    // even a chord-changing first step with a note on step 0 must produce nothing.
    band.renderers[1].reset();
    band.setChord(GrChord{});
    EXPECT_TRUE(band.step(true, true).empty());
}

TEST(ArpeggioTest, BassRootGuardReplacesALoneFifthAfterAChordChange) {
    RenderHarness band;
    // Both pattern notes are 55, the fifth of C; under G the same key becomes the fifth D at 50,
    // as the step-4 check shows.
    StyleTrack& bass = pitchedTrack(band, 1, 1, StyleTrack::On, {note(55, 0), note(55, 4)}, 8);
    // The bass fill is switched off so the step-0 result comes from the root guard alone.
    bass.fillBassNotes = 0;
    band.applyStyle();
    band.setChord(GrChord{7, 0});                                          // G
    EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 1), Keys{43});  // the root G instead of the fifth
    // Steps 1 to 3 hold no notes; they only advance the pattern to step 4.
    for (int i = 1; i < 4; ++i) band.step();
    EXPECT_EQ(RenderHarness::keysOf(band.step(), 1), Keys{50});  // later steps play the fifth D
}

TEST(ArpeggioTest, BassFillPlaysTheStartNotesWhenNoRootIsNear) {
    struct Case {
        const char* name;
        int keyAtEight;
        Keys heard;
    };
    // In every case the chord change on step 8 hears the pattern's step-0 note 48, whichever chord
    // tone the pattern wrote there.
    for (const Case& c : {Case{"fifth at the chord start", 55, Keys{48}}, Case{"root at the chord start", 48, Keys{48}},
                          Case{"third at the chord start", 52, Keys{48}}}) {
        SCOPED_TRACE(c.name);
        RenderHarness band;
        pitchedTrack(band, 1, 1, StyleTrack::On, {note(48, 0), note(c.keyAtEight, 8)});
        band.applyStyle();
        band.setChord(GrChord{});
        band.step(true, true);
        // Steps 1 to 7 are plain steps that bring the pattern to step 8.
        for (int i = 1; i < 8; ++i) band.step();
        EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 1), c.heard);
    }
    // Without a chord start the pattern plays as written.
    RenderHarness band;
    pitchedTrack(band, 1, 1, StyleTrack::On, {note(48, 0), note(55, 8)});
    band.applyStyle();
    band.setChord(GrChord{});
    band.step(true, true);
    for (int i = 1; i < 8; ++i) band.step();
    // With a plain step 8 the written 55 is heard, which shows the 48 above comes from the chord
    // start.
    EXPECT_EQ(RenderHarness::keysOf(band.step(), 1), Keys{55});
}

TEST(ArpeggioTest, TrackModesDecideWhenNotesPlay) {
    struct Case {
        const char* name;
        int mode;
        Keys onChange;
        Keys onRepeatedStart;
        Keys onPlainStep4;
    };
    // On and Sus play step 0 and the written step-4 note but stay silent on a repeated start. Hit
    // plays on both starts and skips the plain step. Inf plays only on the real chord change.
    const Case cases[] = {
        {"On", StyleTrack::On, Keys{60}, Keys{}, Keys{67}},
        {"Sus", StyleTrack::Sus, Keys{60}, Keys{}, Keys{67}},
        {"Hit", StyleTrack::Hit, Keys{60}, Keys{60}, Keys{}},
        {"Inf", StyleTrack::Inf, Keys{60}, Keys{}, Keys{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness band;
        pitchedTrack(band, 2, 2, c.mode, {note(60, 0), note(67, 4)});
        band.applyStyle();
        band.setChord(GrChord{});
        EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2), c.onChange);
        // Steps 1 to 3 are empty in the pattern and only move playback to step 4.
        for (int i = 1; i < 4; ++i) band.step();
        EXPECT_EQ(RenderHarness::keysOf(band.step(), 2), c.onPlainStep4);
        // Steps 5 to 7 bring playback to step 8, where the chord starts again without changing.
        for (int i = 5; i < 8; ++i) band.step();
        // The same chord starts again on step 8 (no change).
        EXPECT_EQ(RenderHarness::keysOf(band.step(false, true), 2), c.onRepeatedStart);
    }
}

TEST(ArpeggioTest, AStepPlaysItsNotesInPatternOrderAndAReloadedPatternAsEdited) {
    RenderHarness band;
    // The notes are deliberately out of order. Position 20 lies past the 16-step length and
    // position -1 lies before step 0, so neither is ever heard.
    StyleTrack& track =
        pitchedTrack(band, 2, 2, StyleTrack::On, {note(67, 4), note(60, 0), note(64, 4), note(72, 20), note(62, -1)});
    band.applyStyle();
    band.setChord(GrChord{});
    // Plays one full pattern from a chord-changing step 0 and records the keys on track 2 per
    // step.
    auto heardOverOnePattern = [&band] {
        std::vector<Keys> heard;
        heard.push_back(RenderHarness::keysOf(band.step(true, true), 2));
        for (int i = 1; i < 16; ++i) heard.push_back(RenderHarness::keysOf(band.step(), 2));
        return heard;
    };
    std::vector<Keys> expected(16);
    expected[0] = Keys{60};
    expected[4] = Keys{67, 64};  // notes outside the pattern's steps never play
    EXPECT_EQ(heardOverOnePattern(), expected);

    // The programmer edits the style's own pattern; the renderer plays its
    // copy until the style is applied again, and then the edited pattern.
    track.arp.notes.remove(0);
    // After remove(0) drops 67, index 0 is the 60. Adding 65 at step 2 and moving 60 to step 9
    // means the reapplied pattern plays 65 on step 2, 64 on step 4 and 60 on step 9.
    track.arp.notes.add(note(65, 2));
    track.arp.notes.at(0).pos = 9;  // 60 moves from step 0 to step 9
    // No applyStyle yet, so the renderer still plays its earlier copy and the old expectations
    // hold.
    EXPECT_EQ(heardOverOnePattern(), expected);
    band.applyStyle();
    expected = std::vector<Keys>(16);
    expected[2] = Keys{65};
    expected[4] = Keys{64};
    expected[9] = Keys{60};
    EXPECT_EQ(heardOverOnePattern(), expected);
}

TEST(ArpeggioTest, SusModeFillsAChordChangeOnAnEmptyStep) {
    RenderHarness band;
    // Both notes sit on step 0 and last the whole pattern, so step 2 has no notes of its own.
    pitchedTrack(band, 2, 2, StyleTrack::Sus, {note(60, 0, 16), note(64, 0, 16)});
    band.applyStyle();
    band.setChord(GrChord{});
    band.step(true, true);
    band.step();
    // The chord changes to F on step 2; the C-chord notes 60 and 64 come out as 53 and 57 for F.
    band.setChord(GrChord{5, 0});  // F
    EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2), (Keys{53, 57}));
    // The pedal went down at the restart.
    EXPECT_TRUE(band.instruments.at(2).pedalDown);
}

TEST(ArpeggioTest, SustainModePlaysTheFirstNotesOncePerChordWithThePedal) {
    RenderHarness band;
    StyleTrack& chords =
        pitchedTrack(band, 3, 3, StyleTrack::On, {note(48, 0, 2), note(60, 1, 0.5), note(60, 4), note(72, 6)});
    // susVolume 50 is the velocity every sustained note is expected to carry below.
    chords.susVolume = 50;
    band.applyStyle();
    band.setChord(GrChord{});
    // The section mode is set after setChord and before the first step, so that step already plays
    // sustained.
    band.record.mChords = SectionMode::Sustain;
    const std::vector<HeardNote> first = band.step(true, true);
    // The low note as a bass note, then the whole chord (a lone 60 stays 60).
    EXPECT_EQ(RenderHarness::keysOf(first, 3), (Keys{48, 55, 60, 64, 67}));
    for (const HeardNote& heard : first) EXPECT_EQ(heard.velocity, 50);
    EXPECT_TRUE(band.instruments.at(3).pedalDown);
    // Every later step of the 16-step pattern is silent, including the written notes on steps 1, 4
    // and 6.
    for (int i = 1; i < 16; ++i) EXPECT_TRUE(RenderHarness::keysOf(band.step(), 3).empty()) << i;
}

TEST(ArpeggioTest, BreakModeUsesBeatLengthsAndSkipsForcedRestarts) {
    RenderHarness band;
    // Each note is 8 steps long, so the lengths checked below come from the break rule, not the
    // pattern.
    StyleTrack& chords = pitchedTrack(band, 2, 2, StyleTrack::On, {note(48, 0, 8), note(64, 0, 8), note(67, 0, 8)});
    chords.breakVolume = 200;
    band.applyStyle();
    band.setChord(GrChord{});
    band.step(true, true);  // Normal: the first step after a locate is not a part change
    // A part change alone (no chord or point start) does not play a break.
    band.record.mChords = SectionMode::Break;
    // Step 1 has no chord start, so the switch to Break is heard as silence.
    EXPECT_TRUE(RenderHarness::keysOf(band.step(), 2).empty());
    // At the next chord start the break plays: one beat, 1.25 beats for low notes.
    const std::vector<HeardNote> heard = band.step(false, true);
    EXPECT_EQ(RenderHarness::keysOf(heard, 2), (Keys{48, 64, 67}));
    for (const HeardNote& h : heard) EXPECT_EQ(h.velocity, 127);  // 100 x 200% limited to 127
    const Llist<InstrumentNote>& notes = band.instruments.at(2).notes;
    ASSERT_EQ(notes.count(), 3);
    // With 4 steps per beat, the low note 48 lasts 1.25 beats, that is 5.0 steps, and 64 lasts one
    // beat, that is 4.0 steps.
    EXPECT_DOUBLE_EQ(notes.get(0).end - notes.get(0).start, 5.0);
    EXPECT_DOUBLE_EQ(notes.get(1).end - notes.get(1).start, 4.0);

    // A breakLength of 3 replaces the beat-based length, so the next break note lasts 3.0 steps.
    chords.breakLength = 3;
    band.applyStyle();
    band.record.mChords = SectionMode::Break;
    band.step(false, true);
    EXPECT_DOUBLE_EQ(lastLength(band, 2), 3.0);
}

TEST(ArpeggioTest, TenorSaxPlaysSustainAsBreak) {
    RenderHarness band;
    StyleTrack& sax = pitchedTrack(band, 2, 2, StyleTrack::On, {note(64, 0, 8)});
    // Program 66 is the General MIDI tenor sax.
    sax.prog = 66;
    band.applyStyle();
    band.setChord(GrChord{});
    band.record.mChords = SectionMode::Sustain;
    // In Sustain mode the sax plays like a break: 64 is heard as 72, lasts one beat (4.0 steps)
    // and leaves the pedal untouched.
    EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2), Keys{72});
    EXPECT_DOUBLE_EQ(lastLength(band, 2), 4.0);
    EXPECT_FALSE(band.instruments.at(2).pedalRequest || band.instruments.at(2).pedalDown);
}

TEST(ArpeggioTest, OffModeAndSwitchedOffLayersAreSilent) {
    RenderHarness band;
    // Tracks 2, 3 and 4 sit on layers A, B and C, so each switch or fader below silences exactly
    // one of them.
    pitchedTrack(band, 2, 2, StyleTrack::On, {note(60, 0)}).abc = StyleTrack::LayerA;
    pitchedTrack(band, 3, 2, StyleTrack::On, {note(64, 0)}).abc = StyleTrack::LayerB;
    pitchedTrack(band, 4, 2, StyleTrack::On, {note(67, 0)}).abc = StyleTrack::LayerC;
    band.applyStyle();
    band.setChord(GrChord{});

    // Switching B off silences only track 3.
    band.record.oB = false;
    std::vector<HeardNote> heard = band.step(true, true);
    EXPECT_EQ(RenderHarness::keysOf(heard, 2), Keys{60});
    EXPECT_TRUE(RenderHarness::keysOf(heard, 3).empty());
    EXPECT_EQ(RenderHarness::keysOf(heard, 4), Keys{67});

    band.record.oB = true;
    band.core.sessionMix.mixC = 0.0;  // a layer fader at exactly 0 mutes the layer
    // Relocating to 0 replays step 0 with B back on and the C fader at 0.
    band.locate(0);
    heard = band.step(true, true);
    EXPECT_EQ(RenderHarness::keysOf(heard, 3), Keys{64});
    EXPECT_TRUE(RenderHarness::keysOf(heard, 4).empty());

    // In Off mode no chord track plays, whatever its layer.
    band.record.mChords = SectionMode::Off;
    band.locate(0);
    EXPECT_TRUE(band.step(true, true).empty());
}

TEST(ArpeggioTest, ALayerSwitchOnAStepWithoutNotesStillEndsThePart) {
    RenderHarness band;
    // The single note lasts all 16 steps, so it is still sounding when layer B is switched off on
    // step 2.
    pitchedTrack(band, 2, 2, StyleTrack::On, {note(60, 0, 16)});
    band.applyStyle();
    band.setChord(GrChord{});
    EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2), Keys{60});
    band.step();
    EXPECT_TRUE(band.output.withStatus(0x91).empty());  // the long note sounds on
    band.record.oB = false;
    band.step();
    // Status 0x91 with velocity 0 is a MIDI note-off for key 60; the switch on the note-free step
    // 2 ends the held note and clears the instrument's list.
    EXPECT_EQ(band.output.withStatus(0x91), (std::vector<RecordingChannelOutput::Message>{{0x91, 60, 0}}));
    EXPECT_TRUE(band.instruments.at(2).notes.empty());
}

TEST(ArpeggioTest, ReturningToNormalOnAStepWithoutNotesEndsTheHeldPart) {
    RenderHarness band;
    pitchedTrack(band, 2, 2, StyleTrack::On, {note(60, 0), note(64, 0)});
    band.applyStyle();
    band.setChord(GrChord{});
    // Sustain on the first step presses the pedal, which the return to Normal on step 2 must
    // release.
    band.record.mChords = SectionMode::Sustain;
    EXPECT_FALSE(RenderHarness::keysOf(band.step(true, true), 2).empty());
    EXPECT_TRUE(band.instruments.at(2).pedalDown);
    band.step();
    band.record.mChords = SectionMode::Normal;
    band.step();
    // Status 0xB1 with controller 64 at 0 is the MIDI sustain pedal release, sent on a step where
    // the pattern has no notes.
    EXPECT_EQ(band.output.withStatus(0xB1), (std::vector<RecordingChannelOutput::Message>{{0xB1, 64, 0}}));
    EXPECT_FALSE(band.instruments.at(2).pedalDown);
}

TEST(ArpeggioTest, AChordTrackWithoutALayerFollowsSwitchCButFaderA) {
    struct Case {
        const char* name;
        void (*change)(RenderHarness&);
        bool plays;
    };
    // A track with no layer goes silent with switch C off and with fader A at 0. Switch A and
    // fader C leave it playing.
    const Case cases[] = {
        {"switch [c] off", [](RenderHarness& b) { b.record.oC = false; }, false},
        {"switch [a] off", [](RenderHarness& b) { b.record.oA = false; }, true},
        {"fader [a] at 0", [](RenderHarness& b) { b.core.sessionMix.mixA = 0.0; }, false},
        {"fader [c] at 0", [](RenderHarness& b) { b.core.sessionMix.mixC = 0.0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness band;
        pitchedTrack(band, 2, 2, StyleTrack::On, {note(60, 0)}).abc = StyleTrack::NoLayer;
        band.applyStyle();
        band.setChord(GrChord{});
        c.change(band);
        // Each case gets a fresh band, so only its own change is in effect on the first step.
        EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2).empty(), !c.plays);
    }
}

TEST(ArpeggioTest, GateChoicesOpenTheirBeats) {
    struct Case {
        int choice;
        std::vector<bool> beats;  // beats 1-4
    };
    // Each choice lists which of the four beats its gate opens, e.g. choice 6 opens beats 1 and 3.
    const Case cases[] = {
        {0, {true, true, true, true}},   {1, {true, false, false, false}}, {4, {false, false, false, true}},
        {6, {true, false, true, false}}, {9, {false, true, false, true}},  {10, {false, false, true, true}},
        {13, {true, false, true, true}}, {14, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        for (int beat = 0; beat < 4; ++beat) {
            // beat*4+3 is the last step of each beat in bar one and 32+beat*4 the first step of
            // that beat two bars later, so a gate covers the whole beat and repeats per 16-step
            // bar.
            EXPECT_EQ(Arpeggio::gateOpen(c.choice, beat * 4 + 3, 4, 16), c.beats[beat]) << beat;
            EXPECT_EQ(Arpeggio::gateOpen(c.choice, 32 + beat * 4, 4, 16), c.beats[beat]) << beat;
        }
    }
    // The fifth beat of a longer bar is never in.
    EXPECT_FALSE(Arpeggio::gateOpen(1, 16, 4, 20));
    EXPECT_TRUE(Arpeggio::gateOpen(0, 16, 4, 20));

    RenderHarness band;
    // One note starts each beat, so the sounding steps show which beats the gate lets through.
    pitchedTrack(band, 2, 2, StyleTrack::On, {note(60, 0), note(60, 4), note(60, 8), note(60, 12)});
    band.applyStyle();
    band.setChord(GrChord{});
    band.record.gateChoice = 7;  // beats 1 and 4
    std::vector<int> sounding;
    for (int i = 0; i < 16; ++i) {
        // Only step 0 changes and starts the chord; the other steps are plain.
        if (!RenderHarness::keysOf(band.step(i == 0, i == 0), 2).empty()) sounding.push_back(i);
    }
    EXPECT_EQ(sounding, (std::vector<int>{0, 12}));
}

TEST(ArpeggioTest, PlayPitchedTransposesRaisesLowKeysAndSoftensOctaveBass) {
    RenderHarness band;
    StyleTrack& bass = pitchedTrack(band, 1, 1, StyleTrack::On, {note(36, 0, 1.0, 100)});
    // The track transposes by -12, pushing the pattern's 36 to 24.
    bass.key = -12;
    band.applyStyle();
    band.setChord(GrChord{});
    // 36 - 12 = 24 lies below 28 and is raised an octave.
    EXPECT_EQ(band.step(true, true), (std::vector<HeardNote>{{1, 36, 100}}));

    // This chord has the flag the voicing test calls octave raised. The key stays 36 while
    // velocity drops from 100 to 95.
    band.setChord(GrChord{0, 0, 0, GrChord::noBass, true});
    band.locate(0);
    EXPECT_EQ(band.step(true, true), (std::vector<HeardNote>{{1, 36, 95}}));
}

TEST(ArpeggioTest, RetriggerAndRewindDecideWhatCountsAsAPartChange) {
    RenderHarness band;
    // Hit mode plays only at part starts, so a second note can only come from something counted as
    // a part change.
    pitchedTrack(band, 2, 2, StyleTrack::Hit, {note(60, 0)});
    band.applyStyle();
    band.setChord(GrChord{});
    EXPECT_EQ(RenderHarness::keysOf(band.step(true, true), 2), Keys{60});
    EXPECT_TRUE(RenderHarness::keysOf(band.step(), 2).empty());
    // A volume coming back from 0 restarts the part.
    band.instruments.at(2).retrigger = true;
    EXPECT_EQ(RenderHarness::keysOf(band.step(), 2), Keys{60});
    // The flag is consumed by the step that used it.
    EXPECT_FALSE(band.instruments.at(2).retrigger);
    // A mode change right after a rewind is not a part change.
    band.locate(5);
    // Switching B off and on again after locate(5) toggles the track mode on consecutive steps.
    band.record.oB = false;
    band.step();
    band.record.oB = true;
    EXPECT_EQ(RenderHarness::keysOf(band.step(), 2), Keys{60});  // this one is a change
}

TEST(ArpeggioTest, EmptyChordsGetOneGeneratedHit) {
    // Eight seeds cover different random placements of the generated hit.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        RenderHarness band;
        band.random.seed(seed);
        // Both pattern notes lie on step 15, so during the rest of the chord the pattern is empty.
        StyleTrack& strum = pitchedTrack(band, 3, 3, StyleTrack::On, {note(72, 15), note(73, 15)});
        strum.fillEmptyChords = 1;
        strum.arp.strumHeight = 2;
        band.applyStyle();
        band.setChord(GrChord{});
        int hits = 0;
        int hitAt = -1;
        for (int i = 0; i < 16; ++i) {
            // Only step 0 starts the chord and only step 15 gets the fifth argument, the flag for
            // the chord's last step, which is where the two pattern notes sit.
            const Keys keys = RenderHarness::keysOf(band.step(i == 0, i == 0, false, false, i == 15), 3);
            if (keys == Keys{55, 60, 64, 67}) {
                ++hits;
                hitAt = i;
            } else {
                // The strum notes on the chord's last step are dropped.
                EXPECT_TRUE(keys.empty()) << i;
            }
        }
        EXPECT_EQ(hits, 1);
        // The generated hit falls on step 0, 2 or 4 and plays the four keys 55, 60, 64 and 67.
        EXPECT_TRUE(hitAt == 0 || hitAt == 2 || hitAt == 4) << hitAt;
        const int length = band.renderers[3].hitLength();
        // The hit either runs to the chord's end, e.g. 12 steps from step 4, or lasts a single
        // step.
        EXPECT_TRUE(length == 16 - hitAt || length == 1) << length;
    }
    // A pattern with a chord note during the chord gets no hit.
    RenderHarness band;
    // A note at step 6 lies within the chord, so the track counts as not empty.
    StyleTrack& comp = pitchedTrack(band, 3, 3, StyleTrack::On, {note(60, 6)});
    comp.fillEmptyChords = 1;
    band.applyStyle();
    band.setChord(GrChord{});
    band.step(true, true);
    // hitStep returns -1 when no hit has been generated.
    EXPECT_EQ(band.renderers[3].hitStep(), -1);
}

TEST(ArpeggioTest, SameSeedRendersTheSameNotes) {
    auto render = [](std::uint32_t seed) {
        RenderHarness band;
        band.random.seed(seed);
        StyleTrack& strum = pitchedTrack(band, 3, 3, StyleTrack::On, {note(74, 15)});
        strum.fillEmptyChords = 1;
        band.applyStyle();
        std::vector<std::vector<HeardNote>> all;
        for (int bar = 0; bar < 16; ++bar) {
            // Roots cycle through 0 to 11 so each bar gets a new chord and a new chance for a
            // generated hit.
            band.setChord(GrChord{bar % 12, 0});
            for (int i = 0; i < 16; ++i) all.push_back(band.step(i == 0, i == 0, false, false, i == 15));
        }
        return all;
    };
    // Two harnesses with the same seed must produce identical notes for all 256 steps.
    EXPECT_EQ(render(42), render(42));
}

}  // namespace

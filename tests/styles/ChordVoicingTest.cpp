/*
 * Checks ChordVoicing against fixed GrChord inputs. The fixture builds a style of seven tracks,
 * slot 0 of type 0 and the rest of type 1. Each test calls refresh with a chord, the
 * VoicingSwitches and that style before reading voicings, voiced keys, bass notes or mapped chord
 * notes. Switches changed between cases only take effect at the next refresh.
 */
#include "styles/ChordVoicing.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/ChordTypes.h"
#include "styles/StyleFile.h"

namespace {

// Both overloads copy into a std::vector so EXPECT_EQ can compare against a literal and print both
// sides on failure.
std::vector<int> values(const Llist<int>& list) { return {list.begin(), list.end()}; }
std::vector<int> values(const VoicedKeys& keys) { return {keys.begin(), keys.end()}; }

class ChordVoicingTest : public ::testing::Test {
protected:
    ChordVoicingTest() {
        // The tracks are cleared first so the style holds exactly seven tracks.
        style.tracks.clear();
        for (int i = 0; i < 7; ++i) style.tracks.add(StyleTrack(i == 0 ? 0 : 1));
    }

    void refresh(const GrChord& chord) { voicing.refresh(chord, switches, style); }

    ChordTypes types;
    // types is declared before voicing, so it exists when voicing is built from it.
    ChordVoicing voicing{types};
    VoicingSwitches switches;
    StyleFile style;
};

TEST_F(ChordVoicingTest, PlacesVoicingsByTypeAndDrop2) {
    struct Case {
        const char* name;
        GrChord chord;
        bool rootless;
        bool drop2;
        bool topDown;
        std::vector<int> notes;
        std::vector<int> wholeChordKeys;
    };
    // voicedNotes(60, 3) adds 36 to a bottom-up voicing and 72 to a top-down one. For example, C
    // major 19 + 36 = 55 and drop 2 -17 + 72 = 55.
    const Case cases[] = {
        {"C major", GrChord{0, 0}, false, false, false, {19, 24, 28, 31}, {55, 60, 64, 67}},
        {"C major drop 2", GrChord{0, 0}, false, true, true, {-17, -12, -8, 0}, {55, 60, 64, 72}},
        // Not a simple type: placed from the top even without drop 2.
        {"C9", GrChord{0, 29}, false, false, true, {-14, -12, -10, -8}, {58, 60, 62, 64}},
        {"C9 rootless", GrChord{0, 29}, true, false, true, {-14, -10, -8, -5}, {58, 62, 64, 67}},
        {"C major first inversion", GrChord{0, 0, 1}, false, false, false, {24, 28, 31, 36}, {60, 64, 67, 72}},
        {"D minor", GrChord{2, 1}, false, false, false, {21, 26, 29, 33}, {57, 62, 65, 69}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switches.rootlessVoicing = c.rootless;
        switches.drop2Voicing = c.drop2;
        refresh(c.chord);
        EXPECT_EQ(voicing.topDown(), c.topDown);
        EXPECT_EQ(values(voicing.voicing()), c.notes);
        EXPECT_EQ(values(voicing.voicedNotes(60, 3)), c.wholeChordKeys);
    }
}

TEST_F(ChordVoicingTest, BassNotesFollowRootSlashAndOctave) {
    struct Case {
        const char* name;
        GrChord chord;
        int key;
        int bass;
    };
    // The third field is the inversion and the fourth the slash bass, with noBass meaning none.
    const Case cases[] = {
        {"root of C", GrChord{0, 0}, 48, 48},
        {"fifth of C", GrChord{0, 0}, 55, 55},
        {"third of A minor", GrChord{9, 1}, 52, 48},  // E over A minor: b = -3, 52 - 1 - 3
        {"root of G", GrChord{7, 0}, 48, 43},
        {"slash root C/E", GrChord{0, 0, 0, 4}, 48, 40},
        {"slash fifth C/E", GrChord{0, 0, 0, 4}, 55, 36},
        {"octave raised", GrChord{0, 0, 0, GrChord::noBass, true}, 60, 60},
        {"octave raised root", GrChord{0, 0, 0, GrChord::noBass, true}, 48, 60},
        {"64 rule", GrChord{3, 0}, 62, 53},  // 62 + 3 = 65 is folded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refresh(c.chord);
        EXPECT_EQ(voicing.bassNote(c.key), c.bass);
    }
}

TEST_F(ChordVoicingTest, MappedChordNotesBendToTheChordQuality) {
    refresh(GrChord{9, 5});                      // Am7
    EXPECT_EQ(voicing.mappedChordNote(64), 60);  // E -> C (minor third of A)
    EXPECT_EQ(voicing.mappedChordNote(69), 67);  // A -> G (seventh)
    EXPECT_EQ(voicing.mappedChordNote(60), 57);
    refresh(GrChord{2, 0});
    EXPECT_EQ(voicing.mappedChordNote(67), 69);
}

TEST_F(ChordVoicingTest, TrackVoicingsServeTheStrumKeys) {
    // Track 3 is turned into a type 3 track with a strum height of 4, which makes it a voiced
    // chord part.
    style.tracks.at(3) = StyleTrack(3);
    style.tracks.at(3).arp.strumHeight = 4;
    refresh(GrChord{0, 0});
    // Extended C major placed so that its fourth voice reaches 30.
    EXPECT_EQ(values(voicing.trackVoicing(3)), (std::vector<int>{19, 24, 28, 31, 36, 40, 43, 48, 52, 55}));
    // Key 72 picks the voicing's first voice 19 and key 75 its fourth voice 31, each raised by 36.
    // Keys 61 and 82 fall outside and give nothing.
    EXPECT_EQ(values(voicing.voicedNotes(75, 3)), std::vector<int>{31 + 36});
    EXPECT_EQ(values(voicing.voicedNotes(72, 3)), std::vector<int>{19 + 36});
    EXPECT_TRUE(values(voicing.voicedNotes(61, 3)).empty());
    EXPECT_TRUE(values(voicing.voicedNotes(82, 3)).empty());
    // Tracks that are not voiced chord parts have no extended voicing.
    EXPECT_TRUE(voicing.trackVoicing(2).empty());
    EXPECT_TRUE(values(voicing.voicedNotes(72, 2)).empty());
}

TEST_F(ChordVoicingTest, ExtendRepeatsChordTonesUpward) {
    Llist<int> triad;
    for (int note : {0, 4, 7, 12}) triad.add(note);
    // The three tones above 0 repeat twice, 12 and then 24 higher, giving ten notes.
    EXPECT_EQ(values(ChordVoicing::extend(triad)), (std::vector<int>{0, 4, 7, 12, 16, 19, 24, 28, 31, 36}));
}

TEST_F(ChordVoicingTest, AChordOutsideTheTableVoicesAsMajor) {
    GrChord unknown{0, 0};
    // Variant -1 is not in the chord table, so the result matches the plain C major voicing of the
    // first case.
    unknown.variant = -1;
    refresh(unknown);
    EXPECT_EQ(values(voicing.voicing()), (std::vector<int>{19, 24, 28, 31}));
}

}  // namespace

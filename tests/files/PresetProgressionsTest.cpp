/*
 * Checks the table of preset chord progressions. Every index below count must yield a name and
 * chords whose lengths fill the bars listed below, and separators must be named "-" with no
 * chords. Indexes out of range must give an empty name and an emptied list. The window list must
 * pair each shown line with its table index.
 */
#include "files/PresetProgressions.h"

#include <gtest/gtest.h>

#include "model/ChordTypes.h"

namespace {

// The length of every entry in 4/4 bars, in table order; 0 for a separator.
constexpr int bars[PresetProgressions::count] = {2,  2, 2, 2,  2,  2,  0,  4,  4,  4, 4, 4, 4,  0, 4, 4, 4, 4,  4, 4,
                                                 4,  4, 0, 12, 12, 12, 12, 16, 16, 8, 0, 4, 4,  4, 4, 4, 4, 4,  4, 8,
                                                 12, 0, 8, 8,  8,  16, 4,  16, 4,  2, 4, 0, 4,  8, 4, 4, 4, 12, 0, 4,
                                                 4,  4, 4, 4,  4,  4,  4,  0,  8,  8, 8, 8, 12, 0, 4, 4, 4, 4};

}  // namespace

TEST(PresetProgressionsTest, EveryEntryParsesWhollyAndFillsItsBars) {
    const ChordTypes types;
    const PresetProgressions presets(types);
    const ChordNameSettings flats{0, 0, false};
    for (int i = 0; i < PresetProgressions::count; ++i) {
        SCOPED_TRACE(i);
        Llist<GrChord> chords;
        const std::string name = presets.presetProgression(i, true, chords);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name == "-", bars[i] == 0);
        int ticks = 0;
        for (const GrChord& chord : chords) {
            ticks += chord.len;
            EXPECT_FALSE(chord.bassOctave);
            EXPECT_NE(chord.chordName(types, flats), "");
        }
        // 48 ticks make one 4/4 bar here, so a two-bar entry must total 96 ticks and a separator
        // 0.
        EXPECT_EQ(ticks, bars[i] * 48) << name;
    }
    // The list starts with one chord, so the out-of-range call is seen to clear it, not merely to
    // add nothing.
    Llist<GrChord> chords;
    chords.add(GrChord());
    EXPECT_EQ(presets.presetProgression(78, true, chords), "");
    EXPECT_TRUE(chords.empty());
    EXPECT_EQ(presets.presetProgression(-1, false, chords), "");
}

TEST(PresetProgressionsTest, ChordsComeOutAsWritten) {
    const ChordTypes types;
    const PresetProgressions presets(types);
    const ChordNameSettings flats{0, 0, false};
    struct Case {
        int index;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {23, {"C7", "F7", "C7", "G7", "F7", "C7"}},
        {38, {"CM9", "Dm9", "G7alt"}},
        {39, {"Cm7", "Fm7", "Bb7", "EbM7", "AbM7", "Dm7b5", "Fm6/G", "G7"}},
        {56, {"Cm", "Ab/C", "Cm6", "Ab/C"}},
        {72, {"C6", "Co", "Bb6", "Bbo", "Ab6", "Abo", "Gb6", "Gbo", "E6", "Eo", "D6", "Do"}},
        {75, {"Csus2", "Csus2/Bb", "Csus2/F", "Csus2/Bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Llist<GrChord> chords;
        presets.presetProgression(c.index, true, chords);
        std::vector<std::string> names;
        for (const GrChord& chord : chords) names.push_back(chord.chordName(types, flats));
        EXPECT_EQ(names, c.names);
    }
    // Only the Valley's two F/A chords carry an inversion.
    for (int i = 0; i < PresetProgressions::count; ++i) {
        Llist<GrChord> chords;
        presets.presetProgression(i, true, chords);
        for (int k = 0; k < chords.count(); ++k) {
            // k is the chord's place in the list, so only places 2 and 6 of index 70 may carry
            // inversion -1; every other chord must have 0.
            const bool valleyFA = i == 70 && (k == 2 || k == 6);
            EXPECT_EQ(chords.get(k).inversion, valleyFA ? -1 : 0) << i << " " << k;
        }
    }
}

TEST(PresetProgressionsTest, WindowListDropsDoubleSeparators) {
    const ChordTypes types;
    const PresetProgressions presets(types);
    Llist<int> indexes;
    // windowLines fills indexes in step with the lines, one table index per line. With 78 lines
    // ending at index 77, no entry is dropped.
    const Llist<std::string> lines = presets.windowLines(indexes);
    ASSERT_EQ(lines.count(), indexes.count());
    EXPECT_EQ(lines.get(0), "C F");
    for (int i = 1; i < lines.count(); ++i) EXPECT_FALSE(lines.get(i) == "-" && lines.get(i - 1) == "-");
    EXPECT_EQ(indexes.get(indexes.top()), 77);
    EXPECT_EQ(lines.count(), 78);  // the table has no doubled separators
}

/*
 * Checks the chord type table that the rest of the program reads: each of the 58 rows against a
 * full expected copy, the fallback for indices outside the table, interval token parsing, symbol
 * formatting, remapping of pattern degrees onto a chord type, note naming and voicing inversion.
 * Inversion is also compared against a step-by-step reference built from `Llist` add, insert and
 * remove calls. That comparison covers the contents and also the capacity and cursor the list is
 * left with.
 */
#include "model/ChordTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the list in iteration order so gtest can compare and print it as a vector.
std::vector<int> toVector(const Llist<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// Builds a list by adding the values in the given order, with the list's default settings.
Llist<int> toList(const std::vector<int>& values) {
    Llist<int> list;
    for (int value : values) list.add(value);
    return list;
}

// One expected row: `third`, `fifth` and `sixth` are the semitone shifts the row applies to those
// degrees. An empty `rootless` means the row has no rootless intervals, and `simple` is what
// `isSimpleType` must answer.
struct ExpectedRow {
    int index;
    const char* symbol;
    std::vector<int> intervals;
    std::vector<int> rootless;
    int third;
    int fifth;
    int sixth;
    bool simple;
};

// The whole table as the program must see it after building the rows.
const std::vector<ExpectedRow> expectedRows = {
    {0, "maj", {0, 4, 7, 12}, {}, 0, 0, 0, true},
    {1, "m", {0, 3, 7, 12}, {}, -1, 0, 1, true},
    {2, "+", {0, 4, 8, 12}, {}, 0, 1, 1, true},
    {3, "o", {0, 3, 6, 12}, {}, -1, -1, 0, true},
    {4, "7", {0, 4, 7, 10}, {}, 0, 0, 1, true},
    {5, "m7", {0, 3, 7, 10}, {}, -1, 0, 1, true},
    {6, "M7", {0, 4, 7, 11}, {}, 0, 0, 2, true},
    {7, "6", {0, 4, 7, 9}, {}, 0, 0, 0, true},
    {8, "m6", {0, 3, 7, 9}, {}, -1, 0, 0, true},
    {9, "sus", {0, 5, 7, 12}, {}, 1, 0, 0, true},
    {10, "sus2", {0, 2, 7, 12}, {}, -2, 0, 0, true},
    {11, "mM7", {0, 3, 7, 11}, {}, -1, 0, 2, false},
    {12, "7#5", {0, 4, 8, 10}, {}, 0, 1, 1, true},
    {13, "(b5)", {0, 4, 6, 12}, {}, 0, -1, 1, false},
    {14, "m7b5", {0, 3, 6, 10}, {}, -1, -1, 1, true},
    {15, "o7", {0, 3, 6, 9}, {}, -1, -1, 0, true},
    {16, "-", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {17, "-", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {18, "2", {0, 2, 4, 7}, {}, 0, 0, 0, true},
    {19, "m2", {0, 2, 3, 7}, {}, -1, 0, 1, true},
    {20, "5", {0, 7, 12}, {}, -2, 0, 0, false},
    {21, "7b5", {0, 4, 6, 10}, {}, 0, -1, 1, false},
    {22, "M7b5", {0, 4, 6, 11}, {}, 0, -1, 2, false},
    {23, "7sus", {0, 5, 7, 10}, {}, 1, 0, 1, false},
    {24, "7b9", {0, 1, 4, 10}, {1, 4, 7, 10}, 0, 0, 1, false},
    {25, "7#9", {0, 3, 4, 10}, {3, 4, 7, 10}, 0, 0, 1, false},
    {26, "7alt", {0, 3, 4, 8}, {3, 4, 8, 10}, 0, 1, 1, false},
    {27, "69", {0, 2, 4, 9}, {2, 4, 7, 9}, 0, 0, 0, false},
    {28, "m69", {0, 2, 3, 9}, {2, 3, 7, 9}, -1, 0, 0, false},
    {29, "9", {0, 2, 4, 10}, {2, 4, 7, 10}, 0, 0, 1, false},
    {30, "m9", {0, 2, 3, 10}, {2, 3, 7, 10}, -1, 0, 1, false},
    {31, "M9", {0, 2, 4, 11}, {2, 4, 7, 11}, 0, 0, 2, false},
    {32, "11", {0, 4, 5, 10}, {2, 4, 5, 10}, 0, 0, 1, false},
    {33, "m11", {0, 3, 5, 10}, {2, 3, 5, 10}, -1, 0, 1, false},
    {34, "M11", {0, 4, 5, 11}, {2, 4, 5, 11}, 0, 0, 2, false},
    {35, "13", {0, 4, 9, 10}, {2, 4, 9, 10}, 0, 0, 1, false},
    {36, "m13", {0, 3, 9, 10}, {2, 3, 9, 10}, -1, 0, 1, false},
    {37, "M13", {0, 4, 9, 11}, {2, 4, 9, 11}, 0, 0, 2, false},
    {38, "6sus", {0, 5, 7, 9}, {}, 1, 0, 0, false},
    {39, "6sus2", {0, 2, 7, 9}, {}, 0, 0, 0, false},
    {40, "mb6", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {41, "7sus2", {0, 2, 7, 10}, {}, 0, 0, 1, false},
    {42, "M7#5", {0, 4, 8, 11}, {}, 0, 1, 2, false},
    {43, "7#9b5", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {44, "7b9b5", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {45, "7b9#5", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {46, "7b9#9", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {47, "7b9sus", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {48, "9b5", {0, 2, 4, 6}, {2, 4, 6, 10}, 0, -1, 1, false},
    {49, "9#5", {0, 2, 4, 8}, {2, 4, 8, 10}, 0, 1, 1, false},
    {50, "m9b5", {0, 2, 3, 6}, {2, 3, 6, 10}, -1, -1, 1, false},
    {51, "M9b5", {0, 2, 6, 11}, {2, 4, 6, 11}, 0, -1, 2, false},
    {52, "mM9", {0, 2, 3, 11}, {2, 3, 7, 11}, -1, 0, 2, false},
    {53, "9sus", {0, 2, 5, 10}, {2, 5, 7, 10}, 1, 0, 1, false},
    {54, "13sus", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {55, "13b9", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {56, "13#9", {0, 4, 7, 12}, {}, 0, 0, 0, false},
    {57, "13#11", {0, 4, 7, 12}, {}, 0, 0, 0, false},
};

TEST(ChordTypesTest, EveryRowHasItsIntervalsShiftsAndKind) {
    const ChordTypes types;
    // Both sizes are asserted first so the loop cannot index past either table.
    ASSERT_EQ(types.count(), 58);
    ASSERT_EQ(expectedRows.size(), 58u);
    for (const ExpectedRow& expected : expectedRows) {
        SCOPED_TRACE("row " + std::to_string(expected.index));
        const ChordType& row = types.row(expected.index);
        EXPECT_EQ(row.symbol, expected.symbol);
        EXPECT_EQ(toVector(row.intervals), expected.intervals);
        EXPECT_EQ(toVector(row.rootlessIntervals), expected.rootless);
        EXPECT_EQ(row.thirdShift, expected.third);
        EXPECT_EQ(row.fifthShift, expected.fifth);
        EXPECT_EQ(row.sixthShift, expected.sixth);
        EXPECT_EQ(ChordTypes::isSimpleType(expected.index), expected.simple);
    }
}

TEST(ChordTypesTest, IndexOutsideTheTableGivesTheMajorTriadFallbackRow) {
    const ChordTypes types;
    // Indices below zero, at the table size and far past it must all give the same "-" row with
    // the plain triad intervals, no rootless intervals and a non-simple kind.
    for (int index : {-1, 58, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(types.row(index).symbol, "-");
        EXPECT_EQ(toVector(types.row(index).intervals), (std::vector<int>{0, 4, 7, 12}));
        EXPECT_TRUE(types.row(index).rootlessIntervals.empty());
        EXPECT_FALSE(ChordTypes::isSimpleType(index));
    }
}

// The cases show digits mapping to major-scale offsets, with 'b' taking off one semitone and '#'
// adding one: "b3" gives 3, "#5" gives 8 and "7" gives 11. Blanks are ignored even between
// accidental and digit ("b 2" gives 1). "9", an empty token and "x" all give 0.
TEST(ChordTypesTest, ParseIntervalReadsFlatAndSharpTokensIgnoringBlanks) {
    const struct {
        const char* token;
        int offset;
    } cases[] = {{"1", 0}, {" b3", 3}, {"\t#5 ", 8}, {"b7", 10}, {"7", 11}, {"#4", 6}, {"b5", 6},
                 {"6", 9}, {"#2", 3},  {"9", 0},     {"", 0},    {"x", 0},  {"b 2", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ChordTypes::parseInterval(c.token), c.offset);
    }
}

TEST(ChordTypesTest, TypeSymbolFollowsFullNameAndAlternativeNotation) {
    const ChordTypes types;
    // Row 0 has an empty symbol unless the second argument asks for the full name, which gives
    // "maj".
    EXPECT_EQ(types.typeSymbol(0, false, false), "");
    EXPECT_EQ(types.typeSymbol(0, true, false), "maj");
    EXPECT_EQ(types.typeSymbol(58, true, false), "-");
    EXPECT_EQ(types.typeSymbol(-1, false, true), "-");
    EXPECT_EQ(types.typeSymbol(12, false, false), "7#5");
    EXPECT_EQ(types.typeSymbol(49, false, false), "9#5");
    // With the third argument set, "7#5" becomes "+7" and "9#5" becomes "+9", but "M7#5" keeps its
    // symbol.
    EXPECT_EQ(types.typeSymbol(12, false, true), "+7");
    EXPECT_EQ(types.typeSymbol(49, true, true), "+9");
    EXPECT_EQ(types.typeSymbol(42, false, true), "M7#5");
    EXPECT_EQ(types.typeSymbol(16, false, false), "-");
}

// Worked cases: 4 over type 1 ("m", third shift -1) gives 3. 16 over type 10 (third shift -2)
// gives 14, one octave above. -8, which is pitch class 4, over type 5 gives -9. 21, pitch class 9,
// over type 4 (sixth shift +1) gives 22. Roots, seconds and indices outside the table stay
// unchanged.
TEST(ChordTypesTest, MapPatternDegreeBendsThirdFifthAndSixth) {
    const ChordTypes types;
    const struct {
        int note;
        int type;
        int mapped;
    } cases[] = {{4, 1, 3}, {9, 1, 10}, {16, 10, 14}, {-8, 5, -9}, {7, 3, 6},  {7, 2, 8},    {9, 6, 11},
                 {4, 9, 5}, {0, 1, 0},  {2, 1, 2},    {4, 58, 4},  {4, -1, 4}, {-5, 14, -6}, {21, 4, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.note) + " over type " + std::to_string(c.type));
        EXPECT_EQ(types.mapPatternDegree(c.note, c.type), c.mapped);
    }
}

TEST(ChordTypesTest, NoteNamesUseSharpsOnlyInSharpMode) {
    EXPECT_EQ(ChordTypes::noteName(1, true), "C#");
    EXPECT_EQ(ChordTypes::noteName(1, false), "Db");
    EXPECT_EQ(ChordTypes::noteName(11, false), "B");
    // -1 names as "B" and 66 as "F#", so notes outside 0..11 are reduced to their pitch class;
    // only mode 1 of the second argument gives sharps for 10.
    EXPECT_EQ(ChordTypes::sessionNoteName(-1, 0), "B");
    EXPECT_EQ(ChordTypes::sessionNoteName(10, 0), "Bb");
    EXPECT_EQ(ChordTypes::sessionNoteName(10, 1), "A#");
    EXPECT_EQ(ChordTypes::sessionNoteName(10, 2), "Bb");
    EXPECT_EQ(ChordTypes::sessionNoteName(66, 1), "F#");
}

// Step 1 on 48 52 55 60 drops 48 and adds 64, the next pitch above 60 whose class is already in
// the chord. Step -1 adds 43 below and drops 60. A two-note voicing stays as it is, and an empty
// list stays empty.
TEST(ChordTypesTest, InvertVoicingRotatesByChordTonePositions) {
    const struct {
        std::vector<int> notes;
        int steps;
        std::vector<int> result;
    } cases[] = {
        {{48, 52, 55, 60}, 1, {52, 55, 60, 64}},
        {{48, 52, 55, 60}, -1, {43, 48, 52, 55}},
        {{48, 52, 55, 60}, 2, {55, 60, 64, 67}},
        {{48, 52, 55, 60}, -2, {40, 43, 48, 52}},
        {{48, 52, 55, 60}, 0, {48, 52, 55, 60}},
        {{48, 52, 55}, 1, {52, 55, 60}},
        {{60, 67}, 1, {60, 67}},
        {{}, -3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Llist<int> notes = toList(c.notes);
        ChordTypes::invertVoicing(notes, c.steps);
        EXPECT_EQ(toVector(notes), c.result);
    }
}

// The inversion moves the notes in place; the list must end exactly as one
// add (or insert) and one remove per step leave it: notes, capacity and cursor.
TEST(ChordTypesTest, InvertVoicingLeavesTheListAsAnAddAndARemovePerStepWould) {
    // Reference model: one add plus one remove per upward step, or one insert plus one remove per
    // downward step, on the list's own operations.
    const auto stepByStep = [](Llist<int>& notes, int steps) {
        // Recomputes the 12-bit pitch class mask from the notes as they stand at each call.
        const auto inClasses = [&notes](int pitch) {
            unsigned classes = 0;
            for (int note : notes) classes |= 1u << pitchClassOf(note);
            return ((classes >> pitchClassOf(pitch)) & 1u) != 0;
        };
        for (int step = 0; step < steps; ++step) {
            // Searches upward from one above the note at `top()` for the first pitch whose class
            // is already present.
            int pitch = notes.get(notes.top()) + 1;
            while (!inClasses(pitch)) ++pitch;
            // Add comes before remove, so any growth happens at full size; the in-place version
            // must leave the same capacity.
            notes.add(pitch);
            notes.remove(0);
        }
        for (int step = 0; step > steps; --step) {
            int pitch = notes.get(0) - 1;
            while (!inClasses(pitch)) --pitch;
            // Insert at the front comes before removing the note at `top()`, again so growth
            // matches.
            notes.insert(pitch, 0);
            notes.remove(notes.top());
        }
    };
    // The voicings include a ten-note spread, negative pitches, a repeated note and a cluster
    // without a plain triad shape.
    const std::vector<std::vector<int>> voicings = {
        {48, 52, 55, 60}, {0, 4, 7, 10, 14, 17, 21, 24, 28, 31}, {-3, 2, 7, 11, 16}, {60, 60, 67}, {50, 61, 63},
    };
    for (const std::vector<int>& voicing : voicings) {
        // Counts of ±9 go past the number of notes, so notes are carried through more than one
        // octave.
        for (int steps : {-9, -3, -2, -1, 1, 2, 3, 9}) {
            for (int shape = 0; shape < 4; ++shape) {
                SCOPED_TRACE(testing::Message()
                             << voicing.front() << ".." << voicing.back() << " steps " << steps << " shape " << shape);
                Llist<int> inPlace = toList(voicing);
                // Shapes 1–3 give spare capacity, a growth step of 4 and an unordered list. Each
                // can change how add and insert grow or place storage.
                if (shape == 1) inPlace.setCapacity(inPlace.count() + 3);
                if (shape == 2) inPlace.setGrowthStep(4);
                if (shape == 3) inPlace.setOrdered(false);
                // The reference is copied after shaping so both lists start with identical
                // settings.
                Llist<int> reference = inPlace;
                ChordTypes::invertVoicing(inPlace, steps);
                stepByStep(reference, steps);
                EXPECT_EQ(toVector(inPlace), toVector(reference));
                EXPECT_EQ(inPlace.capacity(), reference.capacity());
                EXPECT_EQ(inPlace.cursor, reference.cursor);
            }
        }
    }
}

// Two billion steps must finish quickly, so the result cannot come from one add and remove per
// step.
TEST(ChordTypesTest, InvertVoicingWithAHugeStepCountReturnsPromptly) {
    Llist<int> notes = toList({48, 52, 55, 60});
    ChordTypes::invertVoicing(notes, 2000000000);
    ASSERT_EQ(notes.count(), 4);
    // Pitches are not clamped to the MIDI range: after so many upward steps the lowest note is
    // above 127.
    EXPECT_GT(notes.get(0), 127);
}

}  // namespace

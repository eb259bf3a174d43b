/*
 * Checks GrChord, a chord with a pitch-class root, a variant looked up in ChordTypes, an
 * inversion, an optional slash bass and a length. The tests first cover construction, where
 * pitches are reduced to 0 to 11 and a slash bass is detected. They then cover transposition and
 * comparison. Next come the names and tone lists worked out against a ChordTypes table. Last is
 * the round trip through saveToText and loadFromText.
 */
#include "model/GrChord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ChordTypes.h"

namespace {

std::vector<int> toVector(const Llist<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// A first field of 0 gives flat spellings such as Db and Bb in the naming test; 1 gives sharps
// such as C#.
ChordNameSettings flats() { return ChordNameSettings{0, 0, false}; }

TEST(GrChordTest, DefaultChordIsOneBarOfCMajorWithAutomaticBass) {
    const GrChord chord;
    EXPECT_EQ(chord.root, 0);
    EXPECT_EQ(chord.bass, 0);
    EXPECT_EQ(chord.variant, 0);
    EXPECT_EQ(chord.inversion, 0);
    // GrCoreTest fills pages with default chords as one-bar chords, so this length of 48 is one
    // bar there.
    EXPECT_EQ(chord.len, 48);
    EXPECT_TRUE(chord.autoBass);
    EXPECT_FALSE(chord.bassOctave);
    EXPECT_FALSE(chord.selected);
    EXPECT_FALSE(chord.moveMark);
    EXPECT_EQ(chord.preEnd, 0);
    EXPECT_EQ(chord.postEnd, 0);
}

TEST(GrChordTest, ConstructionReducesPitchesAndDetectsSlash) {
    const struct {
        int root;
        int bass;
        int wantRoot;
        int wantBass;
        bool wantAuto;
    } cases[] = {{-1, GrChord::noBass, 11, 11, true},
                 {26, GrChord::noBass, 2, 2, true},
                 {7, 19, 7, 7, true},
                 {0, 4, 0, 4, false},
                 {-13, -2, 11, 10, false},
                 {-2000000000, 3, 4, 3, false}};
    // Any int is reduced into 0 to 11: -13 gives 11, and -2000000000 = -166666667 × 12 + 4 gives
    // 4. A bass equal to the root after reduction, such as 19 over root 7, is no slash, so
    // autoBass stays true.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + "/" + std::to_string(c.bass));
        const GrChord chord(c.root, 0, 0, c.bass);
        EXPECT_EQ(chord.root, c.wantRoot);
        EXPECT_EQ(chord.bass, c.wantBass);
        EXPECT_EQ(chord.autoBass, c.wantAuto);
    }
    // The sixth argument is the length, and an out-of-range variant such as 99 falls back to 0.
    EXPECT_EQ(GrChord(0, 5, 0, GrChord::noBass, false, 24).len, 24);
    EXPECT_EQ(GrChord(0, 99).variant, 0);
}

TEST(GrChordTest, TransposeMovesRootAndBassAndKeepsTheRest) {
    GrChord cOverE(0, 0, 1, 4, true, 24);
    // Transposing by 5 moves root 0 to 5 and slash bass 4 to 9.
    cOverE.transpose(5);
    EXPECT_EQ(cOverE.root, 5);
    EXPECT_EQ(cOverE.bass, 9);
    EXPECT_FALSE(cOverE.autoBass);
    EXPECT_EQ(cOverE.inversion, 1);
    EXPECT_EQ(cOverE.len, 24);

    GrChord d(2);
    // 2 - 13 = -11 reduces to 1, and with automatic bass the bass follows the root.
    d.transpose(-13);
    EXPECT_EQ(d.root, 1);
    EXPECT_EQ(d.bass, 1);
    EXPECT_TRUE(d.autoBass);
}

TEST(GrChordTest, SignedPitchesPlaceEToBBelowC) {
    // The checked values keep 0 to 3 as they are and turn 4 to 11 into p - 12: 4 gives -8, 11
    // gives -1 and bass 7 gives -5.
    EXPECT_EQ(GrChord(3).signedRoot(), 3);
    EXPECT_EQ(GrChord(4).signedRoot(), -8);
    EXPECT_EQ(GrChord(11).signedRoot(), -1);
    EXPECT_EQ(GrChord(0, 0, 0, 7).signedBass(), -5);
}

TEST(GrChordTest, SameChordIgnoresLengthAndSelection) {
    GrChord a(2, 5, 1, GrChord::noBass, false, 48);
    GrChord b(2, 5, 1, GrChord::noBass, false, 12);
    b.selected = true;
    EXPECT_TRUE(GrChord::sameChord(a, b));

    // A stored slash bass that is switched off does not count.
    GrChord hidden(2, 5, 1, 9);
    hidden.autoBass = true;
    EXPECT_TRUE(GrChord::sameChord(a, hidden));

    // differs copies a, applies one change and reports whether sameChord now sees a difference, so
    // each use below shows a field the comparison includes.
    const auto differs = [&a](auto change) {
        GrChord other = a;
        change(other);
        return !GrChord::sameChord(a, other);
    };
    EXPECT_TRUE(differs([](GrChord& c) { c.root = 3; }));
    EXPECT_TRUE(differs([](GrChord& c) { c.variant = 4; }));
    EXPECT_TRUE(differs([](GrChord& c) { c.inversion = 0; }));
    EXPECT_TRUE(differs([](GrChord& c) { c.bassOctave = true; }));
    // A bass change counts only together with autoBass off, since the hidden case above shows that
    // a stored bass is ignored while autoBass is on.
    EXPECT_TRUE(differs([](GrChord& c) {
        c.bass = 6;
        c.autoBass = false;
    }));
}

TEST(GrChordTest, ChordNameSpellsRootTypeAndSlashBass) {
    const ChordTypes types;
    const struct {
        // The first settings field picks flats (0) or sharps (1). The third turns 7#5 into +7. The
        // second changes the spelled root, so Am7 with 10 is named Bm7.
        GrChord chord;
        ChordNameSettings settings;
        const char* name;
    } cases[] = {
        {GrChord(0), flats(), "C"},
        {GrChord(1, 5), flats(), "Dbm7"},
        {GrChord(5, 0, 0, 9), flats(), "F/A"},
        {GrChord(10, 14, 0, 4), flats(), "Bbm7b5/E"},
        {GrChord(9, 5), ChordNameSettings{1, 0, false}, "Am7"},
        {GrChord(9, 5), ChordNameSettings{1, 10, false}, "Bm7"},
        {GrChord(7), flats(), "G"},
        {GrChord(7, 16), flats(), "G-"},
        {GrChord(1, 12), ChordNameSettings{1, 0, false}, "C#7#5"},
        {GrChord(1, 12), ChordNameSettings{1, 0, true}, "C#+7"},
        {GrChord(8, 0, 0, 0), ChordNameSettings{1, 0, false}, "G#/C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.chord.chordName(types, c.settings), c.name);
    }
}

TEST(GrChordTest, ChordTonesChooseRootlessSpellingOnlyWhenAllowed) {
    const ChordTypes types;
    const struct {
        GrChord chord;
        bool rootless;
        bool rootlessSlash;
        // Variant 29 replaces the root 0 with 7 when rootless is allowed. A slash chord such as
        // root 4 over 8 does so only when rootlessSlash is also set. Variant 4 keeps its root even
        // with both flags on. Tones are counted upward from pitch 0, so root 11 starts at 11.
        std::vector<int> tones;
    } cases[] = {
        {GrChord(0, 29), true, false, {2, 4, 7, 10}},       {GrChord(0, 29), false, false, {0, 2, 4, 10}},
        {GrChord(4, 29, 0, 8), true, false, {4, 6, 8, 14}}, {GrChord(4, 29, 0, 8), true, true, {6, 8, 11, 14}},
        {GrChord(2, 4), true, true, {2, 6, 9, 12}},         {GrChord(11, 0), false, false, {11, 15, 18, 23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord.chordName(types, flats()));
        EXPECT_EQ(toVector(c.chord.chordTones(types, c.rootless, c.rootlessSlash)), c.tones);
    }
    GrChord broken(0, 0);
    // An invalid variant set directly on the field gives the fallback tones 0, 4, 7, 12 rather
    // than failing.
    broken.variant = 70;
    EXPECT_EQ(toVector(broken.chordTones(types, false, false)), (std::vector<int>{0, 4, 7, 12}));
}

TEST(GrChordTest, ExchangeWritesSevenKeysInOrder) {
    GrChord chord(9, 5, -2, 4, true, 36);
    chord.selected = true;
    const std::string text = saveToText(chord, "c");
    // selected is not written, and the root is stored under the key name key.
    EXPECT_EQ(text, "<c>\nkey=9\nvariant=5\ninversion=-2\nbass=4\nautoBass=false\nbassOctave=true\nlen=36\n</c>\n");
}

TEST(GrChordTest, ReadingReducesPitchesAndVariantAndKeepsMissingKeys) {
    GrChord chord;
    // Read values are reduced as in the constructor: -3 gives 9, 27 gives 3 and variant 99 gives
    // 0. len and inversion are absent and keep their defaults.
    ASSERT_TRUE(loadFromText(chord, "c", "<c>\nkey=-3\nvariant=99\nbass=27\nautoBass=false\n</c>\n"));
    EXPECT_EQ(chord.root, 9);
    EXPECT_EQ(chord.variant, 0);
    EXPECT_EQ(chord.bass, 3);
    EXPECT_FALSE(chord.autoBass);
    EXPECT_EQ(chord.len, 48);
    EXPECT_EQ(chord.inversion, 0);

    // The stored flag is taken as it is: bass equal to root stays a plain chord.
    GrChord plain;
    ASSERT_TRUE(loadFromText(plain, "c", "<c>\nkey=2\nbass=2\nautoBass=false\n</c>\n"));
    EXPECT_FALSE(plain.autoBass);
    // effectiveBass still yields the root because the stored bass equals it.
    EXPECT_EQ(plain.effectiveBass(), plain.root);
}

TEST(GrChordTest, WrittenChordReadsBackEqual) {
    // Every written field has a value that differs from the default here, including a real slash
    // bass.
    GrChord original(6, 33, 3, 1, true, 20);
    const std::string text = saveToText(original, "c");
    GrChord copy;
    ASSERT_TRUE(loadFromText(copy, "c", text));
    EXPECT_EQ(copy, original);
}

}  // namespace

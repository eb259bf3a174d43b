/*
 * Tests GrSessionMix: how a per-class level scales a drum note's velocity, which mix field each
 * drum key reads, the per-section and full resets, and the text exchange with its optional
 * forStyle key.
 */
#include <gtest/gtest.h>

#include "model/GrSessionMix.h"

namespace {

// In these cases a level of 0.5 leaves the velocity unchanged. At velocity 50, 0.75 adds 42 and
// 0.25 subtracts 42, and 1.0 adds 104 to 20. Results are clamped to 1 to 127, except that a level
// of exactly 0 gives 0.
TEST(GrSessionMixTest, DrumVelocityFollowsTheCurveAndItsLimits) {
    struct Case {
        double x;
        int velocity;
        int expected;
    };
    const Case cases[] = {
        {0.5, 77, 77},    // neutral
        {1.0, 20, 124},   // adds 104
        {1.0, 100, 127},  // clamped at the top
        {0.75, 50, 92},   // adds 42
        {0.25, 50, 8},    // subtracts 42
        {0.25, 30, 1},    // clamped to 1, not 0
        {0.0, 100, 0},    // a muted class plays nothing
        {0.0001, 1, 1},   // nearly muted still plays
        {5.0, 100, 127},  // levels read from files are not range-limited
        {-3.0, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " v=" << c.velocity);
        EXPECT_EQ(GrSessionMix::drumVelocity(c.x, c.velocity), c.expected);
    }
}

// For each key every class field is muted in turn, so the velocity drops to 0 only when the muted
// field is the key's own class; this pins the mapping down one field at a time.
TEST(GrSessionMixTest, EachDrumKeyPassesTheValueOfItsOwnClass) {
    struct Case {
        int key;
        double GrSessionMix::*field;
    };
    const Case cases[] = {
        {35, &GrSessionMix::mixKick},  {36, &GrSessionMix::mixKick},  {37, &GrSessionMix::mixSnare},
        {40, &GrSessionMix::mixSnare}, {42, &GrSessionMix::mixHihat}, {44, &GrSessionMix::mixHihat},
        {46, &GrSessionMix::mixHihat}, {51, &GrSessionMix::mixRide},  {53, &GrSessionMix::mixRide},
        {59, &GrSessionMix::mixRide},  {49, &GrSessionMix::mixCrash}, {57, &GrSessionMix::mixCrash},
        {55, &GrSessionMix::mixFxCym}, {52, &GrSessionMix::mixFxCym}, {56, &GrSessionMix::mixExtra},
        {41, &GrSessionMix::mixExtra}, {70, &GrSessionMix::mixExtra},
    };
    double GrSessionMix::*all[] = {&GrSessionMix::mixKick,  &GrSessionMix::mixSnare, &GrSessionMix::mixHihat,
                                   &GrSessionMix::mixExtra, &GrSessionMix::mixRide,  &GrSessionMix::mixCrash,
                                   &GrSessionMix::mixFxCym};
    for (const Case& c : cases) {
        for (double GrSessionMix::*muted : all) {
            SCOPED_TRACE(testing::Message() << "key " << c.key);
            GrSessionMix mix;
            mix.*muted = 0.0;
            const int expected = muted == c.field ? 0 : 90;
            EXPECT_EQ(mix.drumNoteVelocity(c.key, 90), expected);
        }
    }
}

// Even at neutral levels, out-of-range input velocities are clamped to 1 to 127, so 0 becomes 1.
TEST(GrSessionMixTest, ANeutralMixKeepsVelocitiesInRangeAndLimitsTheOthers) {
    const GrSessionMix mix;
    for (int key : {36, 38, 42, 49, 51, 55, 70}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        EXPECT_EQ(mix.drumNoteVelocity(key, 1), 1);
        EXPECT_EQ(mix.drumNoteVelocity(key, 127), 127);
        EXPECT_EQ(mix.drumNoteVelocity(key, 0), 1);
        EXPECT_EQ(mix.drumNoteVelocity(key, -5), 1);
        EXPECT_EQ(mix.drumNoteVelocity(key, 128), 127);
    }
    // Raising only the ride level changes key 51 and leaves hi-hat key 42 as it was.
    GrSessionMix louder;
    louder.mixRide = 0.75;
    EXPECT_EQ(louder.drumNoteVelocity(51, 50), 92);
    EXPECT_EQ(louder.drumNoteVelocity(42, 50), 50);
}

// Changing mixFxCym, volBass and mixC takes the Drums, Bass and Chords sections off their
// defaults, and each reset clears only its own section.
TEST(GrSessionMixTest, ResetsAndSectionTests) {
    GrSessionMix mix;
    for (auto section : {GrSessionMix::Drums, GrSessionMix::Bass, GrSessionMix::Chords}) {
        EXPECT_TRUE(mix.sectionAtDefault(section));
    }
    mix.mixFxCym = 0.51;
    mix.volBass = 0.3;
    mix.mixC = 0.0;
    mix.forStyle = 12;
    EXPECT_FALSE(mix.sectionAtDefault(GrSessionMix::Drums));
    EXPECT_FALSE(mix.sectionAtDefault(GrSessionMix::Bass));
    EXPECT_FALSE(mix.sectionAtDefault(GrSessionMix::Chords));

    mix.resetSection(GrSessionMix::Drums);
    EXPECT_TRUE(mix.sectionAtDefault(GrSessionMix::Drums));
    EXPECT_FALSE(mix.sectionAtDefault(GrSessionMix::Bass));
    mix.resetBass();
    mix.resetChords();
    EXPECT_TRUE(mix.sectionAtDefault(GrSessionMix::Chords));

    mix.volDrums = 0.1;
    mix.resetLevels();
    // Unlike resetLevels, reset also returns forStyle to its default, so the whole mix equals a
    // new one.
    EXPECT_EQ(mix.forStyle, 12);  // "Reset volume levels" keeps the style
    mix.reset();
    EXPECT_EQ(mix, GrSessionMix());
}

// The '.' separator makes values print as 0.25, and withStyleKey controls whether forStyle is
// written and whether it is read.
TEST(GrSessionMixTest, ExchangeWritesTheKeysInOrderAndForStyleOnlyWhenAsked) {
    GrSessionMix mix;
    mix.setDecimalSeparator('.');
    mix.mixKick = 0.25;
    mix.forStyle = 7;
    const std::string text = saveToText(mix, "Mix");
    const std::string expectedStart =
        "<Mix>\nvolDrums=0.8\nmixKick=0.25\nmixSnare=0.5\nmixHihat=0.5\nmixExtra=0.5\nmixRide=0.5\n"
        "mixCrash=0.5\nmixFxCym=0.5\nvolBass=0.8\nvolChords=0.8\nmixA=1\nmixB=1\nmixC=1\nforStyle=7\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart) << text;

    mix.withStyleKey = false;
    EXPECT_EQ(saveToText(mix, "Mix").find("forStyle"), std::string::npos);

    GrSessionMix read;
    read.setDecimalSeparator('.');
    read.forStyle = 3;
    read.withStyleKey = false;
    ASSERT_TRUE(loadFromText(read, "Mix", text));
    EXPECT_EQ(read.mixKick, 0.25);
    EXPECT_EQ(read.forStyle, 3);  // a session never reads the style key
}

// Loading sets only the keys present in the block; volBass keeps 0.33.
TEST(GrSessionMixTest, MissingKeysKeepTheirValues) {
    GrSessionMix mix;
    mix.setDecimalSeparator('.');
    mix.volBass = 0.33;
    ASSERT_TRUE(loadFromText(mix, "Mix", "<Mix>\nmixB=0.125\n</Mix>\n"));
    EXPECT_EQ(mix.mixB, 0.125);
    EXPECT_EQ(mix.volBass, 0.33);
}

}  // namespace

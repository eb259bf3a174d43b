/*
 * Runs the drum renderer through RenderHarness on track slot 0. The drums helper sets the grid and
 * pattern, switches the automatic cymbal off, applies the style and sets a chord. After that each
 * step() returns the heard notes. Tests flip record switches such as part switches, kick, snare
 * and hi-hat choices, drum mode and cymbal choice, or core settings, between steps. They call
 * locate(0) to replay from the bar start. Expected velocities are exact values, so they pin the
 * scaling each variation applies.
 */
#include "styles/DrumRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderHarness.h"

namespace {

using Keys = std::vector<int>;

/// A band whose drum track holds `notes` (key, velocity, position).
void drums(RenderHarness& band, std::initializer_list<StyleNote> notes, int length = 16, int stepsPerBeat = 4,
           int stepsPerBar = 16) {
    band.style.stepsPerBeat = stepsPerBeat;
    band.style.stepsPerBar = stepsPerBar;
    StyleTrack& track = band.style.tracks.at(0);
    track = StyleTrack(0);
    track.mode = StyleTrack::On;
    track.arp.length = length;
    for (const StyleNote& n : notes) track.arp.notes.add(n);
    // The automatic cymbal is off so bar starts don't add a crash to every result; the cymbal
    // tests switch it back on.
    band.core.autoCymbal = false;
    band.applyStyle();
    band.setChord(GrChord{});
}

// Every hit is half a step long; only key, velocity and position matter to these tests.
StyleNote hit(int key, int vel, int pos) { return StyleNote{key, vel, pos, 0.5}; }

/// The steps of one bar on which drum key `key` sounds, with their velocities.
std::vector<std::pair<int, int>> barOf(RenderHarness& band, int key, int steps = 16) {
    // Pairs of step index and velocity for the key on track 0, over the given number of steps from
    // the current position.
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < steps; ++i) {
        for (const HeardNote& heard : band.step()) {
            if (heard.track == 0 && heard.key == key) found.emplace_back(i, heard.velocity);
        }
    }
    return found;
}

TEST(DrumRendererTest, EmptyLengthPlaysAsSixteenSteps) {
    RenderHarness band;
    // A length of 0 plays as 16 steps, so the hit on step 3 repeats at 19 and 35.
    drums(band, {hit(42, 80, 3)}, 0);
    std::vector<int> steps;
    for (int i = 0; i < 40; ++i) {
        if (!band.step().empty()) steps.push_back(i);
    }
    EXPECT_EQ(steps, (std::vector<int>{3, 19, 35}));
}

TEST(DrumRendererTest, AStepPlaysItsNotesInPatternOrderAndAReloadedPatternAsEdited) {
    RenderHarness band;
    // The crash at position 16 lies past the 16-step pattern and is never heard.
    drums(band, {hit(42, 80, 4), hit(36, 100, 0), hit(38, 90, 4), hit(49, 70, 16)});
    auto stepsOfOneBar = [&band] {
        band.locate(0);
        std::vector<Keys> heard;
        for (int i = 0; i < 16; ++i) heard.push_back(RenderHarness::keysOf(band.step(), 0));
        return heard;
    };
    std::vector<Keys> expected(16);
    expected[0] = Keys{36};
    expected[4] = Keys{42, 38};  // a note past the pattern's end never plays
    EXPECT_EQ(stepsOfOneBar(), expected);

    // The renderer keeps its copy until the style is applied again.
    StyleTrack& track = band.style.tracks.at(0);
    // Index 1 is the kick 36, moved to step 9; the added open hi-hat 46 lands on step 2.
    track.arp.notes.at(1).pos = 9;
    track.arp.notes.add(hit(46, 60, 2));
    EXPECT_EQ(stepsOfOneBar(), expected);
    band.applyStyle();
    expected = std::vector<Keys>(16);
    expected[2] = Keys{46};
    expected[4] = Keys{42, 38};
    expected[9] = Keys{36};
    EXPECT_EQ(stepsOfOneBar(), expected);
}

TEST(DrumRendererTest, DrumPartSwitchesFilterThePattern) {
    RenderHarness band;
    drums(band, {hit(36, 100, 0), hit(38, 90, 0), hit(42, 80, 0), hit(51, 70, 0), hit(56, 60, 0)});
    struct Case {
        const char* name;
        bool kick, snare, hihat, perc;
        Keys heard;
    };
    // Per the table, 42 and 51 follow the hi-hat switch, 56 the percussion switch, 36 the kick and
    // 38 the snare.
    const Case cases[] = {
        {"all on", true, true, true, true, Keys{36, 38, 42, 51, 56}},
        {"no kick", false, true, true, true, Keys{38, 42, 51, 56}},
        {"no hi-hat or ride", true, true, false, true, Keys{36, 38, 56}},
        {"no percussion", true, true, true, false, Keys{36, 38, 42, 51}},
        {"snare only", false, true, false, false, Keys{38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        band.record.oKick = c.kick;
        band.record.oSnare = c.snare;
        band.record.oHihat = c.hihat;
        band.record.oPerc = c.perc;
        // Each case replays step 0 with its switches.
        band.locate(0);
        EXPECT_EQ(RenderHarness::keysOf(band.step(), 0), c.heard);
    }
}

TEST(DrumRendererTest, KickBeatVariationReplacesThePatternKicks) {
    RenderHarness band;
    drums(band, {hit(36, 110, 0), hit(36, 90, 6), hit(35, 70, 10), hit(42, 80, 2)});
    band.record.kickChoice = 2;  // "beat"
    const auto kicks36 = barOf(band, 36);
    // Every beat gets key 36 at 110, its step-0 velocity; the 90 hit on step 6 is not heard.
    EXPECT_EQ(kicks36, (std::vector<std::pair<int, int>>{{0, 110}, {4, 110}, {8, 110}, {12, 110}}));
    band.locate(0);
    EXPECT_EQ(barOf(band, 35), (std::vector<std::pair<int, int>>{{0, 70}, {4, 70}, {8, 70}, {12, 70}}));
    band.locate(0);
    EXPECT_EQ(barOf(band, 42).size(), 1u);  // the hi-hat is untouched
}

TEST(DrumRendererTest, KickVariationsHitTheirSixteenthsWithAccents) {
    struct Case {
        int choice;
        std::vector<std::pair<int, int>> hits;
    };
    // The pattern's own kick on step 5 is never heard. Each choice hits its own steps with accents
    // of 100, 85 or 70.
    const Case cases[] = {
        {1, {{0, 100}}},
        {5, {{0, 100}, {8, 100}}},
        {7, {{0, 100}, {10, 100}}},
        {10, {{0, 100}, {8, 100}, {10, 85}}},          // rock: A(c)
        {12, {{0, 100}, {3, 70}, {6, 85}, {10, 85}}},  // alt 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        RenderHarness band;
        drums(band, {hit(36, 100, 5)});
        band.record.kickChoice = c.choice;
        EXPECT_EQ(barOf(band, 36), c.hits);
    }
}

TEST(DrumRendererTest, TripletGridDoublesTheLastSixteenth) {
    RenderHarness band;
    // A triplet grid: 3 steps per beat and 12 per bar.
    drums(band, {hit(42, 80, 0)}, 12, 3, 12);
    band.record.hihatChoice = 7;  // "dense"
    std::vector<std::vector<int>> velocities;
    for (int i = 0; i < 3; ++i) {
        std::vector<int> v;
        for (const HeardNote& heard : band.step()) {
            if (heard.key == 42) v.push_back(heard.velocity);
        }
        velocities.push_back(v);
    }
    // The dense hi-hat hits once on steps 0 and 1 and twice on step 2.
    EXPECT_EQ(velocities, (std::vector<std::vector<int>>{{80}, {42}, {61, 45}}));
}

TEST(DrumRendererTest, EighthGridNeverPlaysVariations) {
    RenderHarness band;
    // An eighth-note grid of 2 steps per beat. With all three variations chosen, not even the
    // pattern's own notes sound.
    drums(band, {hit(36, 100, 0), hit(38, 100, 2), hit(42, 100, 1)}, 8, 2, 8);
    band.record.kickChoice = 2;
    band.record.snareChoice = 2;
    band.record.hihatChoice = 2;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(band.step().empty()) << i;
}

TEST(DrumRendererTest, SnareVariationsAndSnareSounds) {
    struct Case {
        const char* name;
        int snareChoice;
        int soundChoice;
        std::vector<HeardNote> onStep4;
    };
    const Case cases[] = {
        {"style's snare on 2 + 4", 6, 0, {{0, 38, 90}, {0, 40, 60}}},
        {"sn + clap on 2 + 4", 6, 4, {{0, 40, 90}, {0, 39, 81}}},
        {"side stick on 2", 9, 3, {{0, 37, 90}}},
        {"funky 2 accent", 13, 2, {{0, 38, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness band;
        // The pattern's snare hits sit on step 12, so anything on step 4 comes from the chosen
        // variation.
        drums(band, {hit(38, 90, 12), hit(40, 60, 12)});
        band.record.snareChoice = c.snareChoice;
        band.record.snareSoundChoice = c.soundChoice;
        // Steps 0 to 3 bring playback to step 4, the start of beat 2.
        for (int i = 0; i < 4; ++i) band.step();
        EXPECT_EQ(band.step(), c.onStep4);
    }
    // The pattern's own snare with a snare sound keeps its velocity.
    RenderHarness band;
    drums(band, {hit(38, 70, 0)});
    band.record.snareSoundChoice = 6;
    // Sound choice 6 turns the pattern's 38 into 39 and keeps velocity 70.
    EXPECT_EQ(band.step(), (std::vector<HeardNote>{{0, 39, 70}}));
}

TEST(DrumRendererTest, HihatVariationsPlayTheirKeys) {
    struct Case {
        int choice;
        std::vector<HeardNote> firstBeat;  // steps 0-3 together
    };
    const Case cases[] = {
        {14, {{0, 42, 100}, {0, 46, 77}}},               // "open"
        {15, {{0, 51, 100}, {0, 44, 75}}},               // "ride"
        {19, {{0, 51, 100}, {0, 51, 77}, {0, 44, 75}}},  // "rides"
        {20, {{0, 51, 100}, {0, 59, 77}, {0, 44, 75}}},  // "two rides"
        {8, {{0, 42, 100}, {0, 42, 55}}},                // "pairs": h on even, 55% on odd
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        RenderHarness band;
        // The pattern's only hit is on step 7, outside the first beat, so everything heard comes
        // from the variation.
        drums(band, {hit(42, 100, 7)});
        band.record.hihatChoice = c.choice;
        std::vector<HeardNote> heard;
        for (int i = 0; i < 4; ++i) {
            for (const HeardNote& h : band.step()) heard.push_back(h);
        }
        EXPECT_EQ(heard, c.firstBeat);
    }
}

TEST(DrumRendererTest, CymbalsFromPointsBarsAndPageStarts) {
    struct Case {
        const char* name;
        bool cymbalPoint;
        int cym;
        bool autoCymbal;
        bool pageStart;
        Keys heard;
    };
    // Cymbal 1 strikes 49, 7 strikes 52 and 3 strikes 55, while 0 mutes every cymbal source.
    const Case cases[] = {
        {"point crash", true, 1, false, false, Keys{49}},
        {"point china", true, 7, false, false, Keys{52}},
        {"automatic", false, 1, true, false, Keys{49}},
        {"automatic and page start both strike", false, 1, true, true, Keys{49, 49}},
        {"point replaces both", true, 3, true, true, Keys{55}},
        {"mute suppresses both", true, 0, true, true, Keys{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderHarness band;
        drums(band, {});
        band.core.autoCymbal = c.autoCymbal;
        // A bar interval of 2 still strikes on step 0, the first bar.
        band.core.autoCymbal_nthBar = 2;
        band.core.cymbalOnPageStart = c.pageStart;
        band.record.cym = c.cym;
        // The fourth step argument marks a cymbal point.
        EXPECT_EQ(RenderHarness::keysOf(band.step(false, false, false, c.cymbalPoint), 0), c.heard);
    }
}

TEST(DrumRendererTest, AutomaticCymbalFollowsTheBarInterval) {
    RenderHarness band;
    drums(band, {});
    band.core.autoCymbal = true;
    band.style.autoCymbal_nthBar = 2;  // the session's 0 defers to the style
    std::vector<int> steps;
    for (int i = 0; i < 80; ++i) {
        if (!band.step().empty()) steps.push_back(i);
    }
    // With 16 steps per bar, every second bar strikes on steps 0, 32 and 64.
    EXPECT_EQ(steps, (std::vector<int>{0, 32, 64}));
    band.core.autoCymbal_nthBar = 1;
    band.locate(0);
    steps.clear();
    for (int i = 0; i < 40; ++i) {
        if (!band.step().empty()) steps.push_back(i);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 16, 32}));
}

TEST(DrumRendererTest, StruckCymbalSilencesPatternCymbalsOnly) {
    RenderHarness band;
    drums(band, {hit(51, 90, 0), hit(57, 90, 0), hit(42, 80, 0), hit(38, 100, 0)});
    // A struck crash drops the ride 51 and the crash 57 from the pattern but keeps the hi-hat and
    // snare.
    const std::vector<HeardNote> heard = band.step(false, false, false, true);
    EXPECT_EQ(RenderHarness::keysOf(heard, 0), (Keys{49, 42, 38}));
    band.locate(0);
    // Without the cymbal point the same step plays all four pattern notes.
    EXPECT_EQ(RenderHarness::keysOf(band.step(), 0), (Keys{51, 57, 42, 38}));
}

TEST(DrumRendererTest, DrumBreakPlaysBreakHitsOnStartsOnly) {
    RenderHarness band;
    drums(band, {hit(36, 100, 0), hit(42, 80, 2), hit(38, 90, 4)});
    band.record.mDrums = DrumMode::Break;
    // In Break mode a chord start plays the break hits, while the pattern's notes on steps 2 and 4
    // stay silent on the plain steps that follow.
    const Keys breakHits = RenderHarness::keysOf(band.step(false, true), 0);
    EXPECT_FALSE(breakHits.empty());
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(band.step().empty()) << i;
    // The third step argument also starts a break and gives the same hits.
    EXPECT_EQ(RenderHarness::keysOf(band.step(false, false, true), 0), breakHits);

    band.record.mDrums = DrumMode::Off;
    band.locate(0);
    // Off mode stays silent even when both starts fall on the step.
    EXPECT_TRUE(band.step(false, true, true).empty());
    for (const int outside : {5, -1, -7}) {
        SCOPED_TRACE(outside);
        band.record.mDrums = static_cast<DrumMode>(outside);  // a damaged session: plays as Normal
        band.locate(0);
        EXPECT_EQ(RenderHarness::keysOf(band.step(), 0), Keys{36});
    }
}

TEST(DrumRendererTest, MutedClassMutesItsVariation) {
    RenderHarness band;
    drums(band, {hit(36, 100, 3)});
    // The kick fader is zeroed in both the session mix and the harness context mix.
    band.core.sessionMix.mixKick = 0.0;
    band.context.mix.mixKick = 0.0;
    band.record.kickChoice = 2;
    // With kick variation 2 chosen, no kick is heard at all, neither the pattern kick on step 3
    // nor the variation's kicks.
    EXPECT_TRUE(barOf(band, 36).empty());
}

TEST(DrumRendererTest, ImprovisedVariationsFollowTheSeed) {
    auto render = [](std::uint32_t seed) {
        RenderHarness band;
        drums(band, {hit(36, 100, 0), hit(38, 100, 4), hit(42, 80, 0)});
        // Seeding after drums() means setup cannot consume the random numbers that shape the
        // variations.
        band.random.seed(seed);
        band.record.kickChoice = 15;   // "improv 16"
        band.record.snareChoice = 24;  // "fill"
        std::vector<std::vector<HeardNote>> all;
        for (int i = 0; i < 64; ++i) all.push_back(band.step());
        return all;
    };
    const auto first = render(7);
    EXPECT_EQ(first, render(7));
    // Another seed gives different notes.
    EXPECT_NE(first, render(8));
    // "improv 16" never kicks on beats 2 and 4.
    for (std::size_t i = 0; i < first.size(); ++i) {
        // With 16 steps per bar, i % 8 == 4 picks steps 4 and 12, the first steps of beats 2 and
        // 4.
        if (i % 8 != 4) continue;
        for (const HeardNote& heard : first[i]) EXPECT_NE(heard.key, 36) << i;
    }
}

}  // namespace

/*
 * Renders every numbered style in the source data's Styles folder for two bars through
 * RenderHarness, once for each of four arrangements, and checks the notes it hears. shippedStyles
 * gathers the files, each style is loaded with the number in its file name, and a fixed
 * three-chord progression is set at each chord's first step. The arrangement point is recorded at
 * the start of the second bar, and the harness is stepped once per grid step. Each heard note is
 * checked for velocity and key range, bass and chord tones against the current chord, and what
 * drums and pitched tracks may play after the point. At the end the counts and drum keys are
 * compared with what each mode allows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RenderHarness.h"

namespace {

// One style to render: the file's path and the number parsed from its stem, which load takes as
// the style number.
struct ShippedStyle {
    std::string path;
    int number = 0;
};

// Uses the error_code form of directory_iterator, so a missing folder yields an empty list and the
// test's ASSERT_FALSE reports it rather than an exception. Example: "007.gms" gives number 7,
// while "7a.gms", "007.txt" and ".gms" are skipped.
std::vector<ShippedStyle> shippedStyles() {
    std::vector<ShippedStyle> found;
    const std::filesystem::path folder = std::filesystem::path(GL_SOURCE_DATA_DIR) / "Styles";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        // The empty-stem check is needed because all_of is true on an empty range and std::stoi
        // would then throw; the unsigned char parameter keeps isdigit defined for bytes above 127.
        if (entry.path().extension() != ".gms" || stem.empty() ||
            !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c); })) {
            continue;
        }
        found.push_back({entry.path().string(), std::stoi(stem)});
    }
    // Directory order is unspecified, so the list is sorted by path string to make the run order
    // and failure traces repeatable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

/// The section modes of the arrangement point at the start of the second bar.
struct Arrangement {
    const char* name;
    DrumMode drums;
    SectionMode bass;
    SectionMode chords;
};

/// A chord of the progression, from `start` (steps) for `steps` steps.
struct Placed {
    GrChord chord;
    int start;
    int steps;
};

// Union of the pitch classes of both chordTones calls, differing only in their second argument,
// plus effectiveBass. effectiveBass is inserted as is because the bass check below also treats it
// as a pitch class.
std::set<int> pitchClasses(const GrChord& chord, const ChordTypes& types) {
    std::set<int> classes;
    for (int tone : chord.chordTones(types, false, false)) classes.insert(pitchClassOf(tone));
    for (int tone : chord.chordTones(types, true, false)) classes.insert(pitchClassOf(tone));
    classes.insert(chord.effectiveBass());
    return classes;
}

// The loop covers each style × each arrangement, and each combination builds a fresh harness, so
// no playing state carries from one run into the next.
TEST(RenderShippedStylesTest, EveryStyleRendersTwoBarsInEveryMode) {
    const std::vector<ShippedStyle> styles = shippedStyles();
    ASSERT_FALSE(styles.empty()) << "no styles in " << GL_SOURCE_DATA_DIR;

    // Each arrangement sets the bass and chord sections to the same mode, and the drums to the
    // matching drum mode.
    const Arrangement arrangements[] = {
        {"Normal", DrumMode::Normal, SectionMode::Normal, SectionMode::Normal},
        {"Sustain", DrumMode::Normal, SectionMode::Sustain, SectionMode::Sustain},
        {"Break", DrumMode::Break, SectionMode::Break, SectionMode::Break},
        {"Off", DrumMode::Off, SectionMode::Off, SectionMode::Off},
    };

    for (const ShippedStyle& shipped : styles) {
        for (const Arrangement& arrangement : arrangements) {
            SCOPED_TRACE(shipped.path + " " + arrangement.name);
            RenderHarness band;
            ASSERT_TRUE(band.style.load(shipped.path, shipped.number));
            band.applyStyle();
            // bar is one bar in steps. Example: with 16 steps per bar, half is 8, and the loop
            // below covers steps 0 to 31.
            const int bar = band.style.stepsPerBar;
            // Click and training styles may have drums only.
            bool hasPitched = false;
            // Track 0 is the drum track, as the heard-note handling below treats it, so only
            // tracks 1 to top() decide whether the style has pitched parts.
            for (int i = 1; i <= band.style.tracks.top(); ++i) {
                const StyleTrack& track = band.style.tracks.get(i);
                hasPitched = hasPitched || (track.mode != StyleTrack::Off && !track.arp.notes.empty());
            }
            const int half = bar / 2;

            // A slash chord, an inversion, then a seventh chord under the point.
            const Placed progression[] = {
                {GrChord{0, 0, 0, 4, false, 24}, 0, half},
                {GrChord{5, 0, 1, GrChord::noBass, false, 24}, half, bar - half},
                {GrChord{7, 4, 0, GrChord::noBass, false, 48}, bar, bar},
            };
            // Each placed chord starts where the previous one ends. With bar 16 they cover steps
            // 0–7, 8–15 and 16–31.
            GrAPoint point(48);
            point.mDrums = arrangement.drums;
            point.mBass = arrangement.bass;
            point.mChords = arrangement.chords;

            std::set<int> drumKeysInSecondBar;
            int pitchedNotesAfterPointStart = 0;
            int drumNotesFirstBar = 0;
            int pitchedNotesFirstBar = 0;
            for (int step = 0; step < 2 * bar; ++step) {
                // The progression is in start order, so the last entry with start <= step is the
                // chord sounding now. Example, bar 16: step 12 picks the second chord and step 16
                // the third.
                const Placed* current = &progression[0];
                for (const Placed& placed : progression) {
                    if (placed.start <= step) current = &placed;
                }
                // starts is true only on a chord's first step; only then is the new chord handed
                // to the harness and flagged to step.
                const bool starts = current->start == step;
                if (starts) band.setChord(current->chord);
                // The point is assigned at step bar, exactly when the third chord starts, so its
                // modes govern the whole second bar.
                const bool pointStarts = step == bar;
                if (pointStarts) band.record = point;
                // last marks the final step of the current chord: 7, 15 and 31 when bar is 16.
                const bool last = step == current->start + current->steps - 1;

                const std::vector<HeardNote> heard = band.step(starts, starts, pointStarts, pointStarts, last);
                // Chord tones are recomputed each step from the chord sounding now, so the tone
                // check follows the chord changes.
                const std::set<int> classes = pitchClasses(current->chord, band.types);
                for (const HeardNote& note : heard) {
                    SCOPED_TRACE("step " + std::to_string(step) + " track " + std::to_string(note.track) + " key " +
                                 std::to_string(note.key));
                    EXPECT_GE(note.velocity, 1);
                    EXPECT_LE(note.velocity, 127);
                    const StyleTrack& track = band.style.tracks.get(note.track);
                    // Drum notes at step bar itself are allowed in every mode, since that is where
                    // the point strikes. Only drum notes after it fail when the drums are not
                    // Normal.
                    if (note.track == 0) {
                        if (step < bar) ++drumNotesFirstBar;
                        if (step >= bar) drumKeysInSecondBar.insert(note.key);
                        if (step > bar && arrangement.drums != DrumMode::Normal)
                            ADD_FAILURE() << "drums after a break or off";
                        continue;
                    }
                    if (step < bar) ++pitchedNotesFirstBar;
                    // Every pitched track is judged by the bass mode here, which equals the chord
                    // mode in each arrangement above.
                    if (step > bar && arrangement.bass != SectionMode::Normal) {
                        // Sustain, Break and Off play nothing between chord starts.
                        ADD_FAILURE() << "pitched note between chord starts";
                    }
                    // Counts pitched notes only at the point's own step, the one step where
                    // Sustain and Break may still sound.
                    if (step == bar) ++pitchedNotesAfterPointStart;
                    EXPECT_GE(note.key, 28);
                    if (track.type == StyleTrack::Bass) {
                        EXPECT_LT(note.key, 64);
                        // At a chord start the bass names the chord's bass note.
                        if (starts) {
                            // track.key is the track's transposition, so it is removed before
                            // taking the pitch class. Only notes sounded on a chord's first step
                            // are checked.
                            EXPECT_EQ(pitchClassOf(note.key - track.key), current->chord.effectiveBass());
                        }
                    }
                    // Only voiced-chord notes at or above key 64 must be chord tones; lower ones
                    // are checked only against the key 28 floor above.
                    if (track.type == StyleTrack::VoicedChords && note.key >= 64) {
                        EXPECT_TRUE(classes.count(pitchClassOf(note.key - track.key))) << "not a chord tone";
                    }
                }
            }

            // Every style, including drum-only ones, must sound drums in bar one.
            EXPECT_GT(drumNotesFirstBar, 0);
            if (hasPitched) {
                EXPECT_GT(pitchedNotesFirstBar, 0);
            }
            // With Off nothing pitched may sound even at the point's step; Sustain and Break must
            // sound something there when the style has pitched tracks.
            if (arrangement.bass == SectionMode::Off) {
                EXPECT_EQ(pitchedNotesAfterPointStart, 0);
            }
            if (hasPitched && (arrangement.bass == SectionMode::Sustain || arrangement.bass == SectionMode::Break)) {
                EXPECT_GT(pitchedNotesAfterPointStart, 0);
            }
            if (arrangement.drums == DrumMode::Off) {
                // Off strikes only the point's crash.
                EXPECT_EQ(drumKeysInSecondBar, std::set<int>{49});
            }
            if (arrangement.drums == DrumMode::Break) {
                // Break allows the crash plus the keys of the drum track's break hits. This is a
                // subset check, so a break with no hits in bar two also passes.
                std::set<int> allowed{49};
                for (const StyleNote& hit : band.style.tracks.get(0).arp.breakHits) allowed.insert(hit.key);
                for (int key : drumKeysInSecondBar) EXPECT_TRUE(allowed.count(key)) << key;
            }
        }
    }
}

}  // namespace

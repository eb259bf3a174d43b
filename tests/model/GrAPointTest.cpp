/*
 * Checks GrAPoint, a setting held at a position that carries modes for the drum, bass and chord
 * sections, drum part switches, a cymbal type and variation choices. It also checks
 * GrAPointChoices, which holds the menu texts for those values. The tests start with the static
 * drum-note classifiers and then cover drumNoteEnabled, isDefault and the preset table. They end
 * with the text exchange done by saveToText and loadFromText. Each test builds its own points, so
 * no state carries from one test to the next.
 */
#include "model/GrAPoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GrAPointChoices.h"

namespace {

// Copies an Llist into a std::vector so that a whole list can be compared with one EXPECT_EQ.
std::vector<std::string> toVector(const Llist<std::string>& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

TEST(GrAPointTest, NewPointPlaysNormallyWithACrash) {
    // A new point takes its position from the argument and starts with both flags on and cymbal
    // type 1, and it counts as default.
    const GrAPoint point(96);
    EXPECT_EQ(point.pos, 96);
    EXPECT_TRUE(point.arrangeEnabled);
    EXPECT_TRUE(point.fillEnabled);
    EXPECT_EQ(point.cym, 1);
    EXPECT_TRUE(point.isDefault(-1));
    // All 128 MIDI note numbers are checked, so no note is silenced until a switch is turned off.
    for (int note = 0; note < 128; ++note) EXPECT_TRUE(point.drumNoteEnabled(note)) << note;
}

TEST(GrAPointTest, DrumNoteClassesFollowTheGeneralMidiKeys) {
    // Each row gives the expected answer of every classifier for one note. Notes 51 and 59 count
    // as both hi-hat and ride. Among these rows only 49 and 57 are crashes in the narrow sense,
    // while 52 and 55 join them in the crash family.
    const struct {
        int note;
        bool kick, snare, hihat, ride, other, crash, crashFamily, anyCymbal;
    } cases[] = {
        {35, true, false, false, false, false, false, false, false},
        {38, false, true, false, false, false, false, false, false},
        {40, false, true, false, false, false, false, false, false},
        {46, false, false, true, false, false, false, false, false},
        {51, false, false, true, true, false, false, false, true},
        {59, false, false, true, true, false, false, false, true},
        {49, false, false, false, false, true, true, true, true},
        {52, false, false, false, false, true, false, true, true},
        {55, false, false, false, false, true, false, true, true},
        {57, false, false, false, false, true, true, true, true},
        {41, false, false, false, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the note number to any failure, since one loop covers all rows.
        SCOPED_TRACE(c.note);
        EXPECT_EQ(GrAPoint::isKick(c.note), c.kick);
        EXPECT_EQ(GrAPoint::isSnare(c.note), c.snare);
        EXPECT_EQ(GrAPoint::isHihat(c.note), c.hihat);
        EXPECT_EQ(GrAPoint::isRide(c.note), c.ride);
        EXPECT_EQ(GrAPoint::isOtherPercussion(c.note), c.other);
        EXPECT_EQ(GrAPoint::isCrash(c.note), c.crash);
        EXPECT_EQ(GrAPoint::isCrashFamily(c.note), c.crashFamily);
        EXPECT_EQ(GrAPoint::isAnyCymbal(c.note), c.anyCymbal);
    }
    // Splash and China have no columns in the table; 55 and 52 are the crash-family notes that are
    // not crashes.
    EXPECT_TRUE(GrAPoint::isSplash(55));
    EXPECT_TRUE(GrAPoint::isChina(52));
}

TEST(GrAPointTest, DrumSwitchesSilenceTheirPartOnly) {
    GrAPoint point;
    // Turning oHihat off also silences 51, which the table counts as a hi-hat note, while crash 49
    // and kick 36 still play.
    point.oHihat = false;
    EXPECT_FALSE(point.drumNoteEnabled(46));
    EXPECT_FALSE(point.drumNoteEnabled(51));
    EXPECT_TRUE(point.drumNoteEnabled(49));
    EXPECT_TRUE(point.drumNoteEnabled(36));
    // oPerc covers the crash note 49 but not snare 38.
    point.oPerc = false;
    EXPECT_FALSE(point.drumNoteEnabled(49));
    EXPECT_TRUE(point.drumNoteEnabled(38));
    point.oKick = false;
    point.oSnare = false;
    // Note 37 is checked only after both oKick and oSnare are off, so this does not show which
    // switch covers it.
    EXPECT_FALSE(point.drumNoteEnabled(36));
    EXPECT_FALSE(point.drumNoteEnabled(37));
}

TEST(GrAPointTest, IsDefaultLooksAtEachSection) {
    // Each row changes one field on a default point and says which of sections 0, 1 and 2 should
    // still count as default. Section 3 is expected to be default only when all three are.
    const struct {
        const char* what;
        void (*change)(GrAPoint&);
        bool drums, bass, chords;
    } cases[] = {
        {"drum mode", [](GrAPoint& p) { p.mDrums = DrumMode::Break; }, false, true, true},
        {"kick switch", [](GrAPoint& p) { p.oKick = false; }, false, true, true},
        {"hi-hat choice", [](GrAPoint& p) { p.hihatChoice = 3; }, false, true, true},
        {"snare sound", [](GrAPoint& p) { p.snareSoundChoice = 1; }, false, true, true},
        {"bass mode", [](GrAPoint& p) { p.mBass = SectionMode::Off; }, true, false, true},
        {"chord layer", [](GrAPoint& p) { p.oB = false; }, true, true, false},
        {"gate", [](GrAPoint& p) { p.gateChoice = 2; }, true, true, false},
        {"cymbal", [](GrAPoint& p) { p.cym = 0; }, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrAPoint point;
        // A fresh point for each row keeps the changes from adding up.
        c.change(point);
        EXPECT_EQ(point.isDefault(0), c.drums);
        EXPECT_EQ(point.isDefault(1), c.bass);
        EXPECT_EQ(point.isDefault(2), c.chords);
        // The cymbal row sets cym to 0 and leaves every section default, so isDefault does not
        // look at the cymbal type.
        EXPECT_EQ(point.isDefault(3), c.drums && c.bass && c.chords);
    }
}

TEST(GrAPointTest, PresetsSetModesSwitchesAndCymbal) {
    // The labels show the numbers: for drums, 1 is a break and 2 is off; for bass and chords, 1 is
    // sustain, 2 is break and 3 is off. For example, preset 17, Chords Only, gives drums 2, bass 3
    // and chords 0.
    const struct {
        int preset;
        const char* label;
        int drums, bass, chords;
    } cases[] = {
        {0, "Normal", 0, 0, 0},
        {1, "Sustain Bass", 0, 1, 0},
        {3, "Sustain Bass & Chords", 0, 1, 1},
        {5, "Break Chords", 0, 0, 2},
        {6, "Break Bass & Chords", 0, 2, 2},
        {7, "Drum Break", 1, 0, 0},
        {10, "Drum Break + Sustain Bass & Chords", 1, 1, 1},
        {11, "Break All", 1, 2, 2},
        {12, "Drums & Bass", 0, 0, 3},
        {14, "Bass & Chords", 2, 0, 0},
        {17, "Chords Only", 2, 3, 0},
        {18, "Silence", 2, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GrAPoint point(24);
        // The point is first moved away from what a preset sets, to show what applyPreset touches.
        // oC and fillEnabled come back on and cym is set, while arrangeEnabled, kickChoice and pos
        // stay as they were.
        point.arrangeEnabled = false;
        point.fillEnabled = false;
        point.oC = false;
        point.kickChoice = 4;
        point.applyPreset(c.preset);
        EXPECT_EQ(static_cast<int>(point.mDrums), c.drums);
        EXPECT_EQ(static_cast<int>(point.mBass), c.bass);
        EXPECT_EQ(static_cast<int>(point.mChords), c.chords);
        EXPECT_TRUE(point.oC);
        EXPECT_TRUE(point.fillEnabled);
        EXPECT_FALSE(point.arrangeEnabled);
        EXPECT_EQ(point.kickChoice, 4);
        EXPECT_EQ(point.pos, 24);
        // Only preset 18, Silence, sets cym to 0; every other row expects 1.
        EXPECT_EQ(point.cym, c.preset == 18 ? 0 : 1);
        EXPECT_EQ(point.presetLabel(c.preset, false), c.label);
        // With true as the second argument, the label gets a '#' prefix when the point matches
        // that preset, and right after applyPreset it does for every row.
        EXPECT_EQ(point.presetLabel(c.preset, true), std::string("#") + c.label);
    }
}

TEST(GrAPointTest, AllPresetLabelsAndTheirMarks) {
    // Index i holds the label of preset i; the list has 19 entries.
    const std::vector<std::string> labels = {"Normal",
                                             "Sustain Bass",
                                             "Sustain Chords",
                                             "Sustain Bass & Chords",
                                             "Break Bass",
                                             "Break Chords",
                                             "Break Bass & Chords",
                                             "Drum Break",
                                             "Drum Break + Sustain Bass",
                                             "Drum Break + Sustain Chords",
                                             "Drum Break + Sustain Bass & Chords",
                                             "Break All",
                                             "Drums & Bass",
                                             "Drums & Chords",
                                             "Bass & Chords",
                                             "Drums Only",
                                             "Bass Only",
                                             "Chords Only",
                                             "Silence"};
    GrAPoint point;
    point.applyPreset(12);
    point.cym = 5;  // the cymbal is not compared
    // Only preset 12 gets the mark, because every other preset differs from it in at least one
    // section mode.
    for (int preset = 0; preset < GrAPoint::presetCount; ++preset) {
        SCOPED_TRACE(preset);
        const std::string mark = preset == 12 ? "#" : "";
        EXPECT_EQ(point.presetLabel(preset, true), mark + labels[static_cast<std::size_t>(preset)]);
    }
    // A preset number past the list gives an empty label.
    EXPECT_EQ(point.presetLabel(19, true), "");
    // Turning oA off breaks the match, so the switches take part in the comparison.
    point.oA = false;
    EXPECT_EQ(point.presetLabel(12, true), "Drums & Bass");

    GrAPoint silent;
    silent.applyPreset(18);
    EXPECT_EQ(silent.cym, 0);
    // Applying preset 0 after Silence sets cym back to 1, so a preset writes the cymbal outright
    // and does not keep the earlier value.
    silent.applyPreset(0);
    EXPECT_EQ(silent.cym, 1);
}

TEST(GrAPointTest, CymbalTypesStrikeTheirNotes) {
    const struct {
        int cym;
        // cymbalHit returns a note and a second value. Type 0 gives note -1 with 0. Values outside
        // 0 to 7, such as 8 and -3, fall back to {49, 70}.
        CymbalHit hit;
    } cases[] = {{0, {-1, 0}},  {1, {49, 65}}, {2, {57, 63}}, {3, {55, 79}}, {4, {51, 79}},
                 {5, {59, 77}}, {6, {53, 77}}, {7, {52, 73}}, {8, {49, 70}}, {-3, {49, 70}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cym);
        EXPECT_EQ(GrAPoint::cymbalHit(c.cym), c.hit);
    }
}

TEST(GrAPointTest, DrumModesOutsideTheListPlayNormally) {
    GrAPoint point;
    for (int mode : {0, 1, 2}) {
        point.mDrums = static_cast<DrumMode>(mode);
        EXPECT_EQ(point.effectiveDrumMode(), point.mDrums);
    }
    // 5 names no enumerator, just as a loaded file can hold (the exchange test reads mDrums=5).
    // effectiveDrumMode plays it as Normal while mDrums keeps the raw value.
    point.mDrums = static_cast<DrumMode>(5);
    EXPECT_EQ(point.effectiveDrumMode(), DrumMode::Normal);
}

TEST(GrAPointTest, ExchangeWritesStoredKeysOnlyAndReadsMissingOnesAsBefore) {
    GrAPoint point(36);
    point.mBass = SectionMode::Break;
    point.oB = false;
    point.cym = 7;
    point.prePos = 24;
    // The expected text is a tag line followed by fixed keys in a fixed order, with booleans as
    // true or false and modes as numbers. prePos was set to 24 but does not appear, so it is not
    // saved. No choice key appears because all of them are 0.
    const std::string plain =
        "<p>\npos=36\narrangeEnabled=true\nfillEnabled=true\nmDrums=0\nmBass=2\nmChords=0\noKick=true\n"
        "oSnare=true\noHihat=true\noPerc=true\noA=true\noB=false\noC=true\ncym=7\n";
    EXPECT_EQ(saveToText(point, "p"), plain + "</p>\n");

    GrAPoint read(0);
    // The input names only three keys, and mDrums=5 is stored as read, with no range check.
    ASSERT_TRUE(loadFromText(read, "p", "<p>\npos=60\nmDrums=5\noKick=false\n</p>\n"));
    EXPECT_EQ(read.pos, 60);
    EXPECT_EQ(static_cast<int>(read.mDrums), 5);
    EXPECT_FALSE(read.oKick);
    // Keys missing from the input leave cym and kickChoice at the values the constructor gave.
    EXPECT_EQ(read.cym, 1);
    EXPECT_EQ(read.kickChoice, 0);
}

TEST(GrAPointTest, VariationChoicesAreStoredAfterTheCymbalOnlyWhenSet) {
    struct Case {
        // A pointer to member lets one loop set each choice field in turn on a fresh point.
        int GrAPoint::*field;
        const char* key;
    };
    const Case cases[] = {{&GrAPoint::kickChoice, "kickChoice"},
                          {&GrAPoint::snareChoice, "snareChoice"},
                          {&GrAPoint::snareSoundChoice, "snareSoundChoice"},
                          {&GrAPoint::hihatChoice, "hihatChoice"},
                          {&GrAPoint::gateChoice, "gateChoice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GrAPoint point(12);
        point.*c.field = 3;
        const std::string text = saveToText(point, "p");
        // Searching for cym=1 followed at once by the key and the closing tag checks two things:
        // the key comes right after the cymbal, and no other choice key was written, since all
        // others are 0.
        EXPECT_NE(text.find(std::string("cym=1\n") + c.key + "=3\n</p>"), std::string::npos) << text;
        GrAPoint read(0);
        ASSERT_TRUE(loadFromText(read, "p", text));
        // operator== on the whole point shows that the round trip keeps the written field and
        // every other field.
        EXPECT_EQ(read, point);
    }
    GrAPoint all(0);
    all.kickChoice = 1;
    all.snareChoice = 2;
    all.snareSoundChoice = 3;
    all.hihatChoice = 4;
    all.gateChoice = 5;
    const std::string text = saveToText(all, "p");
    // With all five set, the keys appear in one fixed order after cym.
    EXPECT_NE(text.find("cym=1\nkickChoice=1\nsnareChoice=2\nsnareSoundChoice=3\nhihatChoice=4\ngateChoice=5\n</p>"),
              std::string::npos)
        << text;
    GrAPoint read(0);
    ASSERT_TRUE(loadFromText(read, "p", text));
    EXPECT_EQ(read, all);
}

TEST(GrAPointChoicesTest, ListsHoldTheMenuTexts) {
    const GrAPointChoices choices;
    EXPECT_EQ(toVector(choices.drumModes), (std::vector<std::string>{"Normal", "Break", "Off"}));
    EXPECT_EQ(toVector(choices.bassModes), (std::vector<std::string>{"Normal", "Sustain", "Break", "Off"}));
    EXPECT_EQ(toVector(choices.chordModes), (std::vector<std::string>{"Normal", "Sustain", "Break", "Off"}));
    EXPECT_EQ(
        toVector(choices.gateChoices),
        (std::vector<std::string>{"style's", "-gate 1", "gate 2", "gate 3", "gate 4", "-gate 12", "gate 13", "gate 14",
                                  "gate 23", "gate 24", "gate 34", "-gate 123", "gate 124", "gate 134", "gate 234"}));
    EXPECT_EQ(toVector(choices.cymbalTypes),
              (std::vector<std::string>{"Mute", "Crash", "Crash 2", "Splash", "Ride", "Ride 2", "Ride Bell", "China"}));
    EXPECT_EQ(
        toVector(choices.snareSoundChoices),
        (std::vector<std::string>{"style's", "-snare", "snare 2", "side stick", "sn + clap", "sn 2 + clap", "clap"}));
    // For the long kick, snare and hi-hat lists, only the counts and one sample entry each are
    // checked.
    EXPECT_EQ(choices.kickChoices.count(), 16);
    EXPECT_EQ(choices.kickChoices.get(7), "1 + 3&");
    EXPECT_EQ(choices.snareChoices.count(), 24);
    EXPECT_EQ(choices.snareChoices.get(23), "fill");
    EXPECT_EQ(choices.hihatChoices.count(), 22);
    EXPECT_EQ(choices.hihatChoices.get(15), "-ride");
}

}  // namespace

/*
 * Checks GrCore, the session state: tempo and grid, the pages and the page sequence that orders
 * them, the level mix and new-session defaults. Slot starts and song length are derived from the
 * sequence and page lengths and are remembered between calls. Many tests therefore make a change
 * after a query and compare the answers with a plain recomputation. A SequenceHold leaves the
 * sequence out of that refresh for as long as it lives. Other tests cover the page-code text form
 * of the sequence, deep copies, choice lists and a fade clock that measures across a counter wrap.
 */
#include "model/GrCore.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "files/format/TextStream.h"

namespace {

// A page of `bars` bars made of one-bar chords.
void fillBars(GrPage& page, int bars) {
    // Clearing first lets fillBars reuse a page that already has content and leave exactly the
    // given number of bars.
    page.clear();
    for (int i = 0; i < bars; ++i) page.addChord(GrChord{}, -1);
}

TEST(GrCoreTest, TempoIsClampedAndKeepsTheSliderInStep) {
    struct Case {
        int tempo;
        int stored;
        double slider;
    };
    // Tempo is clamped to 20 to 220 and the slider is linear over that range, so 70 gives (70 -
    // 20) / 200 = 0.25.
    for (const Case& c : {Case{10, 20, 0.0}, Case{300, 220, 1.0}, Case{120, 120, 0.5}, Case{70, 70, 0.25}}) {
        SCOPED_TRACE(c.tempo);
        GrCore core;
        core.setTempo(c.tempo);
        EXPECT_EQ(core.tempo(), c.stored);
        EXPECT_DOUBLE_EQ(core.tempoSlider(), c.slider);
    }
}

TEST(GrCoreTest, SliderSetsTheRoundedTempo) {
    GrCore core;
    // The slider maps back as 20 + 200 × s, rounded. A value above 1 is clamped, so 7.0 gives 220
    // and the slider then reads 1.0.
    core.setTempoFromSlider(0.5);
    EXPECT_EQ(core.tempo(), 120);
    core.setTempoFromSlider(0.0026);  // 20.52 rounds up
    EXPECT_EQ(core.tempo(), 21);
    core.setTempoFromSlider(7.0);
    EXPECT_EQ(core.tempo(), 220);
    EXPECT_DOUBLE_EQ(core.tempoSlider(), 1.0);
    EXPECT_DOUBLE_EQ(core.secondsPerBeat(), 60.0 / 220);
}

TEST(GrCoreTest, GridValuesAreClamped) {
    GrCore core;
    // Steps per beat are kept within 1 to 256, and 100000 steps per bar are cut to 8192.
    core.setStepsPerBeat(0);
    core.setStepsPerBar(100000);
    EXPECT_EQ(core.stepsPerBeat(), 1);
    EXPECT_EQ(core.stepsPerBar(), 8192);
    core.setStepsPerBeat(300);
    EXPECT_EQ(core.stepsPerBeat(), 256);
}

TEST(GrCoreTest, SlotStartsSongLengthAndLocateFollowTheSequence) {
    GrCore core;
    fillBars(core.pages[2], 4);
    fillBars(core.pages[0], 2);
    // '313' plays page 2 (4 bars, 64 steps at the default 16 steps per bar), then page 0 (32
    // steps), then page 2 again. That gives starts 0, 64 and 96 and a length of 160.
    core.pageSequence = GrCore::parseSequence("313");  // pages 2, 0, 2
    EXPECT_EQ(core.slotStart(0), 0);
    EXPECT_EQ(core.slotStart(1), 64);
    EXPECT_EQ(core.slotStart(2), 96);
    // Slots outside the sequence, past the end or negative, give start 0.
    EXPECT_EQ(core.slotStart(3), 0);
    EXPECT_EQ(core.slotStart(-1), 0);
    EXPECT_EQ(core.songLength(), 160);
    // locate returns the slot, its start and the offset into it, so step 100 is 4 steps into the
    // slot that starts at 96.
    EXPECT_EQ(core.locate(100), (SlotPosition{2, 96, 4}));
    EXPECT_EQ(core.locate(64), (SlotPosition{1, 64, 0}));
    EXPECT_EQ(core.locate(0), (SlotPosition{0, 0, 0}));
    // Steps past the song stay in the last slot with a large offset, and negative steps are
    // clamped to 0.
    EXPECT_EQ(core.locate(500), (SlotPosition{2, 96, 404}));
    EXPECT_EQ(core.locate(-3), (SlotPosition{0, 0, 0}));
}

// Slot starts worked out from scratch, to hold the remembered ones against.
std::vector<int> plainStarts(const GrCore& core) {
    // Recomputes each start from pageBars and pageIndexOfSlot, with one extra entry past the last
    // slot that holds the song length.
    std::vector<int> starts;
    int start = 0;
    for (int slot = 0; slot <= core.pageSequence.top(); ++slot) {
        starts.push_back(start);
        start += core.pageBars(core.pageIndexOfSlot(slot)) * core.stepsPerBar();
    }
    starts.push_back(start);
    return starts;
}

// Every way a slot's start can move, each after the starts were asked for
// (and so remembered): none may leave an old answer behind.
TEST(GrCoreTest, SlotStartsFollowEveryChangeOfTheSequenceOrAPageLength) {
    // The cases cover page content, page assignment and swapping, whole-session assignment,
    // sequence edits, the bar length and reading a page from text. The damaged entry 99 plays as
    // page 0, as a later test shows.
    struct Case {
        const char* name;
        void (*change)(GrCore&);
    };
    // clang-format off
    const Case cases[] = {
        {"chord added", [](GrCore& c) { c.pages[1].addChord(GrChord{}, -1); }},
        {"chord deleted", [](GrCore& c) { c.pages[2].deleteChord(0); }},
        {"chord lengthened", [](GrCore& c) { GrChord chord = c.pages[0].chordAt(0); chord.len = 96;
                                             c.pages[0].replaceChord(0, chord); }},
        {"page cleared", [](GrCore& c) { c.pages[2].clear(); }},
        {"point past the chords", [](GrCore& c) { c.pages[0].addPoint(5 * 48); }},
        {"page assigned", [](GrCore& c) { GrPage page; fillBars(page, 7); c.pages[1] = page; }},
        {"pages swapped", [](GrCore& c) { std::swap(c.pages[0], c.pages[2]); }},
        {"session copied in", [](GrCore& c) { GrCore other; fillBars(other.pages[0], 9); c = other; }},
        {"entry changed", [](GrCore& c) { c.pageSequence.at(1) = 2; }},
        {"entry added", [](GrCore& c) { c.pageSequence.add(1); }},
        {"entry removed", [](GrCore& c) { c.pageSequence.remove(0); }},
        {"damaged entry", [](GrCore& c) { c.pageSequence.at(2) = 99; }},
        {"sequence replaced", [](GrCore& c) { c.pageSequence = GrCore::parseSequence("2222"); }},
        {"bar length", [](GrCore& c) { c.setStepsPerBar(12); }},
        {"new session", [](GrCore& c) { c.newSession(NewSessionDefaults{}); }},
        {"page read from text", [](GrCore& c) { GrPage page; fillBars(page, 5);
                                               loadFromText(c.pages[2], "pg", saveToText(page, "pg")); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrCore core;
        fillBars(core.pages[0], 2);
        fillBars(core.pages[1], 3);
        fillBars(core.pages[2], 4);
        core.pageSequence = GrCore::parseSequence("1323");
        const GrCore copy = core;  // remembers the same starts
        // Asking for the length before the change fills the remembered answers that the change
        // must then replace.
        ASSERT_EQ(core.songLength(), plainStarts(core).back());
        c.change(core);
        const std::vector<int> expected = plainStarts(core);
        for (int slot = 0; slot <= core.pageSequence.top(); ++slot) {
            EXPECT_EQ(core.slotStart(slot), expected[static_cast<std::size_t>(slot)]);
            // locate, one step past each start, must land in that slot, so locate must use the
            // refreshed starts as well.
            EXPECT_EQ(core.locate(expected[static_cast<std::size_t>(slot)] + 1).slot, slot);
        }
        EXPECT_EQ(core.songLength(), expected.back());
        // The untouched copy keeps its own answers.
        EXPECT_EQ(copy.songLength(), plainStarts(copy).back());
    }
}

// A hold leaves out only the sequence comparison, and only while it lives on
// that very object: a length changed during it counts at once, a copy made
// during it compares its own sequence, and so does the core once it ends.
TEST(GrCoreTest, ASequenceHoldLeavesNoOldStartsBehind) {
    GrCore core;
    fillBars(core.pages[0], 2);
    fillBars(core.pages[1], 3);
    fillBars(core.pages[2], 4);
    core.pageSequence = GrCore::parseSequence("1323");
    {
        // Inside the hold, core's own page lengths change but its sequence does not; the sequence
        // is edited only on the copy.
        const GrCore::SequenceHold hold(core);
        EXPECT_EQ(core.songLength(), plainStarts(core).back());
        // Page 1 grows from 3 to 5 bars during the hold, and slot 2 must move at once.
        fillBars(core.pages[1], 5);
        EXPECT_EQ(core.slotStart(2), plainStarts(core)[2]);
        EXPECT_EQ(core.songLength(), plainStarts(core).back());
        GrCore copy = core;
        copy.pageSequence.at(1) = 1;
        EXPECT_EQ(copy.slotStart(2), plainStarts(copy)[2]);
        EXPECT_EQ(copy.songLength(), plainStarts(copy).back());
    }
    // The hold has ended, so this edit of core's sequence must be seen.
    core.pageSequence.at(1) = 1;
    EXPECT_EQ(core.slotStart(2), plainStarts(core)[2]);
    EXPECT_EQ(core.songLength(), plainStarts(core).back());
}

// Holds nest: the sequence is compared again only once the outermost ends.
TEST(GrCoreTest, NestedSequenceHoldsEndWithTheOutermost) {
    GrCore core;
    fillBars(core.pages[0], 2);
    fillBars(core.pages[1], 3);
    fillBars(core.pages[2], 4);
    core.pageSequence = GrCore::parseSequence("1323");
    {
        const GrCore::SequenceHold outer(core);
        {
            const GrCore::SequenceHold inner(core);
            EXPECT_EQ(core.slotStart(2), plainStarts(core)[2]);
        }
        // The inner hold has ended but the outer one is still in force here.
        EXPECT_EQ(core.songLength(), plainStarts(core).back());
    }
    // Both holds are gone, so this edit must move slot 2.
    core.pageSequence.at(1) = 1;
    EXPECT_EQ(core.slotStart(2), plainStarts(core)[2]);
    EXPECT_EQ(core.songLength(), plainStarts(core).back());
}

TEST(GrCoreTest, OutOfRangeSequenceEntriesPlayAsPageZero) {
    GrCore core;
    fillBars(core.pages[0], 3);
    core.pageSequence.clear();
    core.pageSequence.add(0);
    // 77 names no page. Like slot 5, which is past the end, it maps to page 0, so each slot spans
    // 3 bars × 16 = 48 steps.
    core.pageSequence.add(77);
    EXPECT_EQ(core.pageIndexOfSlot(1), 0);
    EXPECT_EQ(core.pageIndexOfSlot(5), 0);
    EXPECT_EQ(core.slotStart(1), 48);
    // The last slot names no valid page and plays as page 0, so it counts
    // with page 0's length.
    EXPECT_EQ(core.songLength(), 96);
    // The bad entry is written as page 0's code, so the text does not keep 77.
    EXPECT_EQ(core.sequenceText(), "11");
}

TEST(GrCoreTest, PageCodesAndSequenceText) {
    // Pages 0 to 8 use '1' to '9', page 9 uses '0' and pages 10 to 35 use 'A' to 'Z'.
    EXPECT_EQ(GrCore::pageCode(0), '1');
    EXPECT_EQ(GrCore::pageCode(8), '9');
    EXPECT_EQ(GrCore::pageCode(9), '0');
    EXPECT_EQ(GrCore::pageCode(10), 'A');
    EXPECT_EQ(GrCore::pageCode(35), 'Z');

    struct Case {
        const char* text;
        std::vector<int> pages;
    };
    // Parsing accepts lower case and skips characters that are not page codes. When nothing is
    // left, as with '?!' or an empty text, it gives one entry for page 0.
    for (const Case& c : {Case{"1a0", {0, 10, 9}}, Case{"?!", {0}}, Case{"", {0}}, Case{"Zz 9-", {35, 35, 8}}}) {
        SCOPED_TRACE(c.text);
        const Llist<int> parsed = GrCore::parseSequence(c.text);
        EXPECT_EQ(std::vector<int>(parsed.begin(), parsed.end()), c.pages);
    }

    GrCore core;
    core.pageSequence = GrCore::parseSequence("12a0Z");
    // Writing the sequence back gives upper case.
    EXPECT_EQ(core.sequenceText(), "12A0Z");
}

TEST(GrCoreTest, LevelCombinesFadeStyleVolumeMasterAndMute) {
    GrCore core;
    core.masterVolume = 0.8;
    // The level combines the factors by multiplication, here 0.9 from a style volume of 90 times
    // master 0.8, giving 0.72; muting gives 0.
    EXPECT_NEAR(core.level(false, 90), 0.72, 1e-12);
    core.muted = true;
    EXPECT_EQ(core.level(false, 90), 0.0);
    // Exporting ignores the mute and the master volume but uses the export factor.
    core.exportLevelFactor = 0.5;
    EXPECT_NEAR(core.level(true, 100), 0.5, 1e-12);
    core.muted = false;
    core.fadeLevel = 0.5;
    // With fade 0.5, style volume 100 and master 0.8, the level is 0.5 × 1 × 0.8 = 0.4.
    EXPECT_NEAR(core.level(false, 100), 0.4, 1e-12);
}

TEST(GrCoreTest, NewSessionHasOneBarOfCMajorAndTheOptionDefaults) {
    NewSessionDefaults defaults;
    defaults.defaultStyle = 7;
    defaults.flatNotesByDefault = false;
    defaults.rootlessVoicing = false;
    defaults.drop2Voicing = true;
    defaults.defaultVoiceLeadingOffset = 3;
    // flatNotesByDefault false gives sharpFlatMode 1, and the default struct used later gives 0.
    GrCore core(defaults);

    EXPECT_EQ(core.style, 7);
    EXPECT_EQ(core.sharpFlatMode, 1);
    EXPECT_FALSE(core.rootlessVoicing);
    EXPECT_TRUE(core.drop2Voicing);
    EXPECT_EQ(core.defaultVoiceLeadingOffset, 3);
    EXPECT_EQ(core.tempo(), 120);
    EXPECT_EQ(core.stepsPerBar(), 16);
    ASSERT_EQ(core.pageSequence.count(), 1);
    EXPECT_EQ(core.pageSequence.get(0), 0);
    ASSERT_EQ(core.pages[0].chordCount(), 1);
    EXPECT_TRUE(GrChord::sameChord(core.pages[0].chordAt(0), GrChord{}));
    EXPECT_EQ(core.pages[0].chordAt(0).len, 48);
    // One default chord fills one bar, 16 steps at the default grid.
    EXPECT_EQ(core.songLength(), 16);
    EXPECT_TRUE(core.autoCymbal);
    EXPECT_TRUE(core.restartStyleOnPageChange);
    EXPECT_EQ(core.loopStart, -1);

    // A new session keeps the user's master volume and locks.
    core.masterVolume = 0.3;
    core.mixerLock = false;
    core.tempoLock = true;
    core.setTempo(200);
    core.pages[5].addChord(GrChord{}, -1);
    core.loopMode = LoopMode::RepeatOff;
    core.sessionLinks[2] = "x";
    core.pages[5].setPageZoom(16);
    core.pages[5].addPoint(96);
    fillBars(core.pages[6], 16);
    core.pages[6].selectAll();
    ASSERT_EQ(core.pages[6].barCount(), 16);  // remembered until the page changes
    // Everything above was moved away from its default, so the checks below show what newSession
    // keeps (master volume and the two locks) and what it resets.
    core.newSession(NewSessionDefaults{});
    // Every other page is as a new page: no content, the 8-bar zoom, no
    // remembered size.
    for (int i = 1; i < GrCore::pageCount; ++i) EXPECT_TRUE(core.pages[static_cast<std::size_t>(i)] == GrPage{}) << i;
    EXPECT_EQ(core.pages[5].pageZoom(), 8);
    EXPECT_EQ(core.pages[6].barCount(), 1);
    EXPECT_EQ(core.pages[6].selectedCount(), 0);
    EXPECT_DOUBLE_EQ(core.masterVolume, 0.3);
    EXPECT_FALSE(core.mixerLock);
    EXPECT_TRUE(core.tempoLock);
    EXPECT_EQ(core.tempo(), 120);
    EXPECT_DOUBLE_EQ(core.tempoSlider(), 0.5);
    EXPECT_EQ(core.pages[5].chordCount(), 0);
    EXPECT_EQ(core.loopMode, LoopMode::RepeatAll);
    EXPECT_EQ(core.sessionLinks[2], "");
    EXPECT_EQ(core.sharpFlatMode, 0);
}

TEST(GrCoreTest, CopiesAreDeep) {
    GrCore original;
    GrCore copy = original;
    // One member of each kind is changed on the copy: page content, sequence, notes and transport.
    copy.pages[0].addChord(GrChord{5}, -1);
    copy.pageSequence.add(3);
    copy.sessionNotes.add("verse");
    copy.transport.pageStep = 12;
    EXPECT_EQ(original.pages[0].chordCount(), 1);
    EXPECT_EQ(original.pageSequence.count(), 1);
    EXPECT_TRUE(original.sessionNotes.empty());
    EXPECT_EQ(original.transport.pageStep, 0);
    original = copy;
    EXPECT_EQ(original.pages[0].chordCount(), 2);
    // 14 is page 0 followed by page 3, the entry added on the copy.
    EXPECT_EQ(original.sequenceText(), "14");
}

TEST(GrCoreTest, ChoiceListsAndTheirValues) {
    GrCore core;
    ASSERT_EQ(core.fadeOutChoices.count(), 21);
    EXPECT_EQ(core.fadeOutChoices.get(0), "Off");
    EXPECT_EQ(core.fadeOutChoices.get(1), "-30 sec");
    EXPECT_EQ(core.fadeOutChoices.get(2), "25 sec");
    EXPECT_EQ(core.fadeOutChoices.get(14), "-16 bars");
    EXPECT_EQ(core.fadeOutChoices.get(19), "2 bars");
    EXPECT_EQ(core.fadeOutChoices.get(20), "1 bar");
    EXPECT_EQ(core.fadeOutFromLastPointText, "From last arrangement point");
    // A fade-out choice maps to a signed number. A positive number counts seconds, so choice 1
    // gives 30 for -30 sec. A negative number counts bars, so choice 14 gives -16 for -16 bars. 0
    // is off.
    EXPECT_EQ(GrCore::fadeOutModeOfChoice(0), 0);
    EXPECT_EQ(GrCore::fadeOutModeOfChoice(1), 30);
    EXPECT_EQ(GrCore::fadeOutModeOfChoice(14), -16);
    EXPECT_EQ(GrCore::fadeOutModeOfChoice(20), -1);

    ASSERT_EQ(core.cymbalChoices.count(), 11);
    EXPECT_EQ(core.cymbalChoices.get(0), "-Style's");
    EXPECT_EQ(core.cymbalChoices.get(1), "-1");
    EXPECT_EQ(core.cymbalChoices.get(10), "32");
    EXPECT_EQ(GrCore::cymbalIntervalOfChoice(0), 0);
    // Choice 0, the style's own setting, maps to 0, and choice 5 maps to an interval of 6.
    EXPECT_EQ(GrCore::cymbalIntervalOfChoice(5), 6);
}

TEST(GrCoreTest, PositionsInBarsSurviveAChangeOfMetre) {
    GrCore core;
    // 40.5 / 16 = 2.53125 bars, which at 12 steps per bar is 30.375 steps; barsToStep gives 30.
    const double bars = core.positionInBars(40.5);
    EXPECT_DOUBLE_EQ(bars, 40.5 / 16);
    core.setStepsPerBar(12);
    EXPECT_EQ(core.barsToStep(bars), 30);
}

TEST(GrCoreTest, FadeClockMeasuresAcrossTheWrap) {
    // The clock starts 256 ticks before a 32-bit counter wraps. Advancing 512 ticks crosses the
    // wrap, and the result of 0.512 seconds shows that the difference is taken modulo 2^32, with
    // ticks counted as milliseconds.
    ManualClock clock(0xFFFFFF00u);
    GrCore core;
    core.restartFadeClock(clock);
    clock.advance(0x200);
    EXPECT_DOUBLE_EQ(core.fadeClockSeconds(clock), 0.512);
}

}  // namespace

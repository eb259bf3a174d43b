/*
 * Tests GrPage: the chord list with its cached total length, extent and bar count, sorted points,
 * selection and transposing, and page zoom. It also covers conversion between 4/4 and 3/4 with its
 * conflict check, clipboard copy and paste, and the text exchange. Pages are built with pageOf
 * from chord lengths and point positions. The lengths used show a 48-tick bar, which is four beats
 * of 12 in 4/4 and three beats of 16 in 3/4. Paste takes a ConfirmRequest callback; Asker stands
 * in for it, recording each question and whether it offered a cancel.
 */
#include "model/GrPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageBuilders.h"
#include "files/format/TextStream.h"
#include "model/PageClipboard.h"
#include "model/PageMessages.h"

namespace {

// The tests compare these roots with the chord indices pageOf was given, as in 0, 7, 1, 9, 11
// after two inserts into a two-chord page.
std::vector<int> rootsOf(const GrPage& page) {
    std::vector<int> roots;
    for (const GrChord& chord : page.chords()) roots.push_back(chord.root);
    return roots;
}

// Positions come out in stored order, which the tests expect to be ascending.
std::vector<int> pointsOf(const GrPage& page) {
    std::vector<int> points;
    for (const GrAPoint& point : page.apoints()) points.push_back(point.pos);
    return points;
}

// Records every question and gives a fixed answer.
struct Asker {
    bool answer = true;
    std::vector<std::string> questions;
    std::vector<bool> cancellable;
    // The callback captures this, so the Asker must outlive every paste that is given its request.
    ConfirmRequest request() {
        return [this](const Llist<std::string>& lines, bool withCancel) {
            questions.push_back(joinLines(lines));
            cancellable.push_back(withCancel);
            return answer;
        };
    }
};

// totalLength is the sum of the chord lengths. A point on a bar line (96) claims the whole bar
// after it, giving extent 144, while a point inside a bar (100) adds only its own position. Bars
// round the extent up to whole 48-tick bars, so 100 gives 3, and an empty page still counts one
// bar.
TEST(GrPageTest, SizesFollowChordsAndLastPoint) {
    const struct {
        const char* what;
        GrPage page;
        int total;
        int extent;
        int bars;
    } cases[] = {
        {"empty", pageOf({}), 0, 0, 1},
        {"100 ticks of chords", pageOf({48, 52}), 100, 100, 3},
        {"point on a bar start", pageOf({}, {96}), 0, 144, 3},
        {"point inside a bar", pageOf({}, {100}), 0, 100, 3},
        {"point before the end", pageOf({96, 48}, {48}), 144, 144, 3},
        {"point on the next bar line", pageOf({96}, {96}), 96, 144, 3},
        {"full page", pageOf(std::vector<int>(16, 48)), 768, 768, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.page.totalLength(), c.total);
        EXPECT_EQ(c.page.extent(), c.extent);
        EXPECT_EQ(c.page.barCount(), c.bars);
    }
}

// Trace: 48 plus a default chord gives 96, so GrChord() is 48 ticks long. Replacing it with a
// 100-tick chord gives 148. The point at 240 sits on a bar line, so the extent becomes 288, which
// is 6 bars. Removing the point and the first chord leaves 48.
TEST(GrPageTest, CachedSizesFollowEveryEdit) {
    GrPage page = pageOf({48});
    EXPECT_EQ(page.barCount(), 1);
    page.addChord(GrChord(), 0);
    EXPECT_EQ(page.totalLength(), 96);
    page.replaceChord(0, GrChord(0, 0, 0, GrChord::noBass, false, 100));
    EXPECT_EQ(page.totalLength(), 148);
    page.addPoint(240);
    EXPECT_EQ(page.barCount(), 6);
    page.removePoint(0);
    page.deleteChord(0);
    EXPECT_EQ(page.extent(), 48);
}

// With chords of 24, 12 and 60 the starts are 0, 24 and 36. Indices out of range give 0 for start
// and length, a tick at 96 or beyond gives -1, and chordAt returns a default chord.
TEST(GrPageTest, ChordPositionsAndLookups) {
    const GrPage page = pageOf({24, 12, 60});
    EXPECT_EQ(page.chordStart(0), 0);
    EXPECT_EQ(page.chordStart(2), 36);
    EXPECT_EQ(page.chordStart(5), 0);
    EXPECT_EQ(page.chordLength(1), 12);
    EXPECT_EQ(page.chordLength(-1), 0);
    EXPECT_EQ(page.chordIndexAt(0), 0);
    EXPECT_EQ(page.chordIndexAt(35), 1);
    EXPECT_EQ(page.chordIndexAt(95), 2);
    EXPECT_EQ(page.chordIndexAt(96), -1);
    EXPECT_EQ(page.chordAt(7), GrChord());
    EXPECT_EQ(page.chordAt(2).root, 2);
}

// Index 1 inserts before the current chord 1, while -1 and 99 both append. Replacing or deleting
// with an index out of range keeps five chords.
TEST(GrPageTest, AddInsertsBeforeIndexOrAppends) {
    GrPage page = pageOf({48, 48});
    page.addChord(GrChord(7), 1);
    page.addChord(GrChord(9), -1);
    page.addChord(GrChord(11), 99);
    EXPECT_EQ(rootsOf(page), (std::vector<int>{0, 7, 1, 9, 11}));
    page.replaceChord(9, GrChord(5));
    page.deleteChord(-4);
    EXPECT_EQ(page.chordCount(), 5);
}

// Index 9 does not exist on a four-chord page and adds no selection. transposeChords(2, true)
// moves only selected roots; (-1, false) moves every root and wraps 0 to 11, turning 0, 3, 2, 5
// into 11, 2, 1, 4.
TEST(GrPageTest, SelectionTransposeAndDelete) {
    GrPage page = pageOf({48, 48, 48, 48});
    EXPECT_EQ(page.selectedRange(), std::make_pair(-1, -1));
    page.setSelected(1, true);
    page.setSelected(3, true);
    page.setSelected(9, true);
    EXPECT_EQ(page.selectedCount(), 2);
    EXPECT_TRUE(page.isSelected(3));
    EXPECT_FALSE(page.isSelected(2));
    EXPECT_EQ(page.selectedRange(), std::make_pair(1, 3));
    page.transposeChords(2, true);
    EXPECT_EQ(rootsOf(page), (std::vector<int>{0, 3, 2, 5}));
    page.transposeChords(-1, false);
    EXPECT_EQ(rootsOf(page), (std::vector<int>{11, 2, 1, 4}));
    page.deleteSelected();
    EXPECT_EQ(rootsOf(page), (std::vector<int>{11, 1}));
    EXPECT_EQ(page.totalLength(), 96);
    page.selectAll();
    EXPECT_EQ(page.selectedCount(), 2);
    page.deselectAll();
    EXPECT_EQ(page.selectedCount(), 0);
}

// addPoint returns the index the point ends up at; adding 48 a second time returns its existing
// index and adds no duplicate.
TEST(GrPageTest, PointsStaySortedAndUnique) {
    GrPage page;
    EXPECT_EQ(page.addPoint(96), 0);
    EXPECT_EQ(page.addPoint(12), 0);
    EXPECT_EQ(page.addPoint(48), 1);
    EXPECT_EQ(page.addPoint(48), 1);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{12, 48, 96}));
    EXPECT_EQ(page.findPoint(96), 2);
    EXPECT_EQ(page.findPoint(95), -1);
    // An index out of range gives a default point at position 0.
    EXPECT_EQ(page.pointAt(5).pos, 0);
    GrAPoint changed = page.pointAt(1);
    changed.mBass = SectionMode::Off;
    page.replacePoint(1, changed);
    EXPECT_EQ(page.pointAt(1).mBass, SectionMode::Off);
    page.removePoint(0);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{48, 96}));
    EXPECT_FALSE(page.isEmpty());
}

// clear empties the page, sets the zoom back to 8 and also resets the active point passed to it,
// to GrAPoint(0).
TEST(GrPageTest, ClearAndSetContent) {
    GrPage page = pageOf(std::vector<int>(12, 48), {24});
    page.toggleZoom();
    ASSERT_EQ(page.pageZoom(), 16);
    GrAPoint active(300);
    active.mBass = SectionMode::Break;
    page.clear(active);
    EXPECT_TRUE(page.isEmpty());
    EXPECT_EQ(page.pageZoom(), 8);
    EXPECT_EQ(active, GrAPoint(0));

    Llist<GrChord> twelveBars;
    for (int i = 0; i < 12; ++i) twelveBars.add(GrChord(i));
    page.toggleZoom();
    // With true the chords replace the page content; the zoom stays at 16 because twelve bars do
    // not fit in eight.
    page.setContent(twelveBars, true);
    EXPECT_EQ(page.pageZoom(), 16);
    EXPECT_EQ(page.barCount(), 12);

    Llist<GrChord> twoBars;
    twoBars.add(GrChord(1));
    twoBars.add(GrChord(2));
    page.addPoint(0);
    active.mChords = SectionMode::Sustain;
    // Replacing with two bars drops the page's point, returns the zoom to 8 and resets the passed
    // active point.
    page.setContent(twoBars, true, active);
    EXPECT_EQ(page.pageZoom(), 8);
    EXPECT_EQ(page.pointCount(), 0);
    EXPECT_EQ(active, GrAPoint(0));
    // With false the chords are appended instead, so the two-chord page becomes 1, 2, 1, 2.
    page.setContent(twoBars, false);
    EXPECT_EQ(rootsOf(page), (std::vector<int>{1, 2, 1, 2}));
}

// The zoom returns to 8 only if the extent fits in 8 bars, that is 384 ticks. A point at 384 lies
// on a bar line and claims a ninth bar (extent 432); a point at 380 does not.
TEST(GrPageTest, ToggleZoomReturnsToEightBarsOnlyWhenEverythingFits) {
    const struct {
        const char* what;
        GrPage page;
        int afterTwoToggles;
    } cases[] = {
        {"eight bars", pageOf(std::vector<int>(8, 48)), 8},
        {"twelve bars", pageOf(std::vector<int>(12, 48)), 16},
        {"point at 384", pageOf({48}, {384}), 16},
        {"point at 380", pageOf({48}, {380}), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrPage page = c.page;
        page.toggleZoom();
        EXPECT_EQ(page.pageZoom(), 16);
        page.toggleZoom();
        EXPECT_EQ(page.pageZoom(), c.afterTwoToggles);
    }
}

// A change on 4/4 beat 2 moves to 3/4 beat 2 (12 to 16), and one on beat 3 or 4 moves to beat 3
// (24 or 36 to 32). When both beats 3 and 4 change, beat 3 takes 3/4 beat 2, so 24, 12, 12 becomes
// 16, 16, 16. A page ending on beat 3 (72) ends on 3/4 beat 3 (80).
TEST(GrPageTest, ConversionToThreeFourMovesChordChangesToBeats) {
    const struct {
        const char* what;
        std::vector<int> fourFour;
        std::vector<int> threeFour;
    } cases[] = {
        {"changes on beats 3", {24, 24}, {32, 16}},
        {"change on beat 2", {12, 36}, {16, 32}},
        {"change on beat 4", {36, 12, 48}, {32, 16, 48}},
        {"last bar 24 + 12", {48, 24, 12}, {48, 32, 16}},
        {"last bar 12 + 12 + 12", {12, 12, 12}, {16, 16, 16}},
        {"beats 3 and 4", {24, 12, 12}, {16, 16, 16}},
        {"page ending on beat 3", {48, 24}, {48, 32}},
        {"several bars", {48, 12, 36, 24, 24, 72, 24}, {48, 16, 32, 32, 16, 80, 16}},
        {"whole bars", {96, 48}, {96, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrPage page = pageOf(c.fourFour);
        EXPECT_EQ(page.countChordConflicts(), 0);
        page.convertMeter(true);
        EXPECT_EQ(lengthsOf(page), c.threeFour);
        int total = 0;
        for (int len : c.threeFour) total += len;
        EXPECT_EQ(page.totalLength(), total);

        // Straight back restores every chord end exactly.
        page.convertMeter(false);
        EXPECT_EQ(lengthsOf(page), c.fourFour);
    }
}

}  // namespace

namespace {

// Changes on beats 2, 3 and 4 of one bar cannot fit three 3/4 beats. Resolving drops the chord on
// beat 2 and extends the first chord to 24, as roots 0, 2, 3, 4 show; then the bar converts
// cleanly.
TEST(GrPageTest, FourChordsInABarConflictAndResolveBeforeConversion) {
    GrPage page = pageOf({12, 12, 12, 12, 48});
    EXPECT_EQ(page.countChordConflicts(), 1);
    page.resolveConflicts();
    EXPECT_EQ(page.countChordConflicts(), 0);
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{24, 12, 12, 48}));
    EXPECT_EQ(rootsOf(page), (std::vector<int>{0, 2, 3, 4}));
    page.convertMeter(true);
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{16, 16, 16, 48}));
    page.convertMeter(false);
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{24, 12, 12, 48}));
}

// A conflict is a bar with changes on beats 2, 3 and 4, counted once per bar. In 48, 12, 12, 12
// the second bar ends at 84, so it has changes on beats 2 and 3 only. In 24, 12, 12 there is no
// change on beat 2.
TEST(GrPageTest, ConflictCountsOneBarEachAndIgnoresTheStretchedLastBar) {
    const struct {
        const char* what;
        std::vector<int> lengths;
        int conflicts;
        std::vector<int> resolved;
    } cases[] = {
        {"two full bars", {12, 12, 12, 12, 12, 12, 12, 12}, 2, {24, 12, 12, 24, 12, 12}},
        {"last bar ending on beat 4", {48, 12, 12, 12}, 0, {48, 12, 12, 12}},
        {"four changes in the last bar", {12, 12, 12, 12}, 1, {24, 12, 12}},
        {"not on beat 2", {24, 12, 12, 48}, 0, {24, 12, 12, 48}},
        {"second bar only", {48, 12, 12, 12, 12, 48}, 1, {48, 24, 12, 12, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrPage page = pageOf(c.lengths);
        EXPECT_EQ(page.countChordConflicts(), c.conflicts);
        page.resolveConflicts();
        EXPECT_EQ(lengthsOf(page), c.resolved);
    }
}

// Points follow the same beat mapping as chord changes and come back exactly; 132 is beat 4 of the
// third bar and becomes 96 + 32 = 128.
TEST(GrPageTest, PointsMoveToThreeFourBeatsAndBack) {
    const struct {
        const char* what;
        std::vector<int> fourFour;
        std::vector<int> threeFour;
    } cases[] = {
        {"beats 1, 2 and 4", {0, 12, 36}, {0, 16, 32}},
        {"beat 3 alone", {24}, {32}},
        {"beats 3 and 4", {24, 36}, {16, 32}},
        {"second bar", {48, 60, 72, 132}, {48, 64, 80, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrPage page = pageOf({96}, c.fourFour);
        EXPECT_EQ(page.countPointConflicts(), 0);
        page.convertMeter(true);
        EXPECT_EQ(pointsOf(page), c.threeFour);
        page.convertMeter(false);
        EXPECT_EQ(pointsOf(page), c.fourFour);
    }
}

// Both bars have points on beats 2, 3 and 4 (12, 24, 36 and 60, 72, 84), which makes two
// conflicts. Resolving drops 12 and 60, and the remaining beat 3 and beat 4 points then map to 3/4
// beats 2 and 3.
TEST(GrPageTest, PointsOnBeatsTwoThreeAndFourLoseTheOneOnBeatTwo) {
    GrPage page = pageOf({48, 48}, {0, 12, 24, 36, 60, 72, 84});
    EXPECT_EQ(page.countPointConflicts(), 2);
    page.resolveConflicts();
    EXPECT_EQ(pointsOf(page), (std::vector<int>{0, 24, 36, 72, 84}));
    page.convertMeter(true);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{0, 16, 32, 64, 80}));
}

// With no earlier conversion to fall back on, 3/4 beats 16 and 32 go to 4/4 beats 12 and 36. The
// chord ends 16, 32, 48, 80, 96 become 12, 36, 48, 84, 96.
TEST(GrPageTest, ThreeFourContentWithoutHistoryMapsToNearestFourFourBeats) {
    GrPage page = pageOf({16, 16, 16, 32, 16}, {16, 32, 48});
    page.convertMeter(false);
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{12, 24, 12, 36, 12}));
    EXPECT_EQ(pointsOf(page), (std::vector<int>{12, 36, 48}));
}

// A second conversion to 3/4 changes nothing, yet the page still keeps what convertMeter(false)
// needs to restore the original 4/4 lengths and points.
TEST(GrPageTest, ConvertingAThreeFourPageAgainKeepsItsWayBack) {
    GrPage page = pageOf({12, 36, 24, 24}, {12, 60});
    page.convertMeter(true);
    const GrPage converted = page;
    page.convertMeter(true);
    EXPECT_EQ(lengthsOf(page), lengthsOf(converted));
    EXPECT_EQ(pointsOf(page), pointsOf(converted));
    page.convertMeter(false);
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{12, 36, 24, 24}));
    EXPECT_EQ(pointsOf(page), (std::vector<int>{12, 60}));
}

// With no chords, conversion in either direction leaves the points where they are.
TEST(GrPageTest, PageWithoutChordsIsNotConverted) {
    GrPage page = pageOf({}, {12, 36});
    page.convertMeter(true);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{12, 36}));
    page.convertMeter(false);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{12, 36}));
}

// The page already holds 600 of the 768 ticks in 16 bars, so 168 more fit exactly and 200 do not.
// A refused paste asks once, with no cancel, and leaves the page unchanged. An accepted paste
// leaves the pasted chord selected at index 1.
TEST(GrPageTest, PasteChecksTheSixteenBarCapacity) {
    const struct {
        int inserted;
        bool accepted;
    } cases[] = {{200, false}, {168, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inserted);
        GrPage page = pageOf({300, 300});
        page.setSelected(1, true);
        PageClipboard clipboard;
        pageOf({c.inserted}).copyAll(clipboard, false);
        Asker asker;
        const GrPage before = page;
        EXPECT_EQ(page.paste(1, false, false, clipboard, false, asker.request()), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(page.totalLength(), 600 + c.inserted);
            EXPECT_EQ(page.chordLength(1), c.inserted);
            EXPECT_TRUE(page.isSelected(1));
            EXPECT_TRUE(asker.questions.empty());
        } else {
            EXPECT_EQ(page, before);
            EXPECT_EQ(page.totalLength(), 600);
            ASSERT_EQ(asker.questions.size(), 1u);
            EXPECT_FALSE(asker.cancellable[0]);
            EXPECT_EQ(asker.questions[0],
                      "There is not enough free space on this page to paste the selected chords.\n"
                      "A page can hold maximum 16 bars. Please select another page.\n");
        }
    }
}

// Roots 1 and 3 are selected. The second argument true pastes the page's own selection, so the
// empty clipboard does not matter, and move removes the originals. Moving before index 2 gives 0,
// 1, 3, 2. The pasted chords end up selected with no moveMark left, and copying adds 24 + 24 ticks
// to the 144.
TEST(GrPageTest, PasteFromSelectionCopiesOrMovesTheSelectedChords) {
    const struct {
        const char* what;
        int index;
        bool move;
        std::vector<int> roots;
        std::vector<bool> selected;
    } cases[] = {
        {"copy to the front", 0, false, {1, 3, 0, 1, 2, 3}, {true, true, false, false, false, false}},
        {"copy to the end", -1, false, {0, 1, 2, 3, 1, 3}, {false, false, false, false, true, true}},
        {"move to the front", 0, true, {1, 3, 0, 2}, {true, true, false, false}},
        {"move to the end", 4, true, {0, 2, 1, 3}, {false, false, true, true}},
        {"move into itself", 2, true, {0, 1, 3, 2}, {false, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GrPage page = pageOf({48, 24, 48, 24});
        page.setSelected(1, true);
        page.setSelected(3, true);
        PageClipboard clipboard;
        // No request is passed, since these pastes are expected to ask nothing.
        ASSERT_TRUE(page.paste(c.index, true, c.move, clipboard, false, {}));
        EXPECT_EQ(rootsOf(page), c.roots);
        std::vector<bool> selected;
        for (const GrChord& chord : page.chords()) {
            selected.push_back(chord.selected);
            EXPECT_FALSE(chord.moveMark);
        }
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(page.totalLength(), c.move ? 144 : 192);
    }
}

// Moving chords within the page keeps the total at 768, so no capacity question is asked; root 14
// % 12 ends up first.
TEST(GrPageTest, MoveOnAFullPageNeverFailsTheCapacityCheck) {
    GrPage page = pageOf(std::vector<int>(16, 48));
    page.setSelected(14, true);
    page.setSelected(15, true);
    Asker asker;
    PageClipboard clipboard;
    EXPECT_TRUE(page.paste(0, true, true, clipboard, false, asker.request()));
    EXPECT_EQ(page.totalLength(), 768);
    EXPECT_EQ(rootsOf(page).front(), 14 % 12);
    EXPECT_TRUE(asker.questions.empty());

    // Moving applies to this page's own chords only: a clipboard paste with
    // the move flag is still checked.
    pageOf({48}).copyAll(clipboard, false);
    EXPECT_FALSE(page.paste(0, false, true, clipboard, false, asker.request()));
    EXPECT_EQ(page.totalLength(), 768);
}

// copySelected replaces the old clipboard content with the selected chords only, leaving no
// points, and stores the passed 3/4 flag. copyAll takes every chord and point along with its own
// flag.
TEST(GrPageTest, CopySelectedAndCopyAllFillTheClipboard) {
    GrPage page = pageOf({48, 24, 24}, {24, 48});
    page.setSelected(0, true);
    page.setSelected(2, true);
    PageClipboard clipboard;
    clipboard.page = pageOf({96}, {0});
    page.copySelected(clipboard, true);
    EXPECT_EQ(rootsOf(clipboard.page), (std::vector<int>{0, 2}));
    EXPECT_EQ(clipboard.page.pointCount(), 0);
    EXPECT_TRUE(clipboard.threeFour);
    page.copyAll(clipboard, false);
    EXPECT_EQ(rootsOf(clipboard.page), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pointsOf(clipboard.page), (std::vector<int>{24, 48}));
    EXPECT_FALSE(clipboard.threeFour);
    EXPECT_EQ(clipboard.page.totalLength(), 96);
}

// Four changes in one 4/4 bar make one conflict, so a paste into 3/4 asks and offers cancel.
// Declining leaves both the page and the clipboard as they were. Accepting converts the clipboard
// itself to 3/4, as 16, 16, 16, and then inserts it.
TEST(GrPageTest, FourFourClipboardWithConflictsAsksBeforePastingIntoThreeFour) {
    PageClipboard clipboard;
    pageOf({12, 12, 12, 12}).copyAll(clipboard, false);

    GrPage page = pageOf({48});
    const GrPage before = page;
    Asker cancel;
    cancel.answer = false;
    EXPECT_FALSE(page.paste(1, false, false, clipboard, true, cancel.request()));
    EXPECT_EQ(page, before);
    EXPECT_FALSE(clipboard.threeFour);
    ASSERT_EQ(cancel.questions.size(), 1u);
    EXPECT_TRUE(cancel.cancellable[0]);
    EXPECT_EQ(cancel.questions[0],
              "The clipboard content was created with a music style in 4/4 time. \n\n"
              "One chord has to be deleted in order to align the chords in the actual 3/4 time.\n");

    Asker ok;
    EXPECT_TRUE(page.paste(1, false, false, clipboard, true, ok.request()));
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{48, 16, 16, 16}));
    EXPECT_TRUE(clipboard.threeFour);
    EXPECT_EQ(lengthsOf(clipboard.page), (std::vector<int>{16, 16, 16}));

    // Back in a 4/4 session the clipboard is converted back without asking.
    Asker again;
    // The first pasted chord is 24 long because the clipboard now holds the resolved chords 24,
    // 12, 12.
    EXPECT_TRUE(page.paste(0, false, false, clipboard, false, again.request()));
    EXPECT_TRUE(again.questions.empty());
    EXPECT_EQ(lengthsOf(page).front(), 24);
    EXPECT_FALSE(clipboard.threeFour);
}

// With true the 4/4 clipboard is converted on the way in: chords 24, 24 become 32, 16 and points
// 0, 36 become 0, 32. They replace all of the page's chords and its point.
TEST(GrPageTest, PasteReplaceTakesChordsAndPointsOfTheClipboard) {
    PageClipboard clipboard;
    pageOf({24, 24}, {0, 36}).copyAll(clipboard, false);
    GrPage page = pageOf({48, 48}, {48});
    EXPECT_TRUE(page.pasteReplace(clipboard, true, {}));
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{32, 16}));
    EXPECT_EQ(pointsOf(page), (std::vector<int>{0, 32}));
    EXPECT_EQ(page.totalLength(), 48);
}

// Each chord gets its own chords block and each point its own apoints block, and pageZoom comes
// last.
TEST(GrPageTest, ExchangeWritesChordBlocksPointBlocksAndZoom) {
    GrPage page = pageOf({24}, {12});
    EXPECT_EQ(saveToText(page, "pg"),
              "<pg>\n<chords>\nkey=0\nvariant=0\ninversion=0\nbass=0\nautoBass=true\nbassOctave=false\nlen=24\n"
              "</chords>\n<apoints>\npos=12\narrangeEnabled=true\nfillEnabled=true\nmDrums=0\nmBass=0\nmChords=0\n"
              "oKick=true\noSnare=true\noHihat=true\noPerc=true\noA=true\noB=true\noC=true\ncym=1\n</apoints>\n"
              "pageZoom=8\n</pg>\n");
}

// The loaded blocks replace the page content in file order, and keys missing from a block take
// their defaults, such as length 48 and root 0. With autoBass false the explicit bass 4 is used.
// With no pageZoom key the zoom stays at 16.
TEST(GrPageTest, ReadingCollectsBlocksInFileOrder) {
    GrPage page = pageOf({48, 48}, {0});
    page.toggleZoom();
    ASSERT_TRUE(loadFromText(page, "pg",
                             "<pg>\n<chords>\nkey=2\n</chords>\n<apoints>\npos=60\ncym=4\n</apoints>\n"
                             "<chords>\nkey=7\nlen=24\n</chords>\n<chords>\nvariant=5\nautoBass=false\nbass=4\n"
                             "</chords>\n</pg>\n"));
    EXPECT_EQ(rootsOf(page), (std::vector<int>{2, 7, 0}));
    EXPECT_EQ(lengthsOf(page), (std::vector<int>{48, 24, 48}));
    EXPECT_EQ(page.chordAt(2).variant, 5);
    EXPECT_EQ(page.chordAt(2).effectiveBass(), 4);
    EXPECT_EQ(pointsOf(page), (std::vector<int>{60}));
    EXPECT_EQ(page.pointAt(0).cym, 4);
    EXPECT_EQ(page.pageZoom(), 16);
    EXPECT_EQ(page.totalLength(), 120);

    // pageZoom=0 is read as 8, and a block with no chords or points empties the page.
    ASSERT_TRUE(loadFromText(page, "pg", "<pg>\npageZoom=0\n</pg>\n"));
    EXPECT_EQ(page.chordCount(), 0);
    EXPECT_EQ(page.pointCount(), 0);
    EXPECT_EQ(page.pageZoom(), 8);
    EXPECT_EQ(page.barCount(), 1);
}

// Zoom, mDrums and oA are changed away from their defaults so that the round trip covers more than
// default values.
TEST(GrPageTest, WrittenPageReadsBackEqual) {
    GrPage original = pageOf({12, 36, 96}, {0, 60});
    original.toggleZoom();
    GrAPoint point = original.pointAt(1);
    point.mDrums = DrumMode::Break;
    point.oA = false;
    original.replacePoint(1, point);
    const std::string text = saveToText(original, "pg");
    GrPage copy;
    ASSERT_TRUE(loadFromText(copy, "pg", text));
    EXPECT_EQ(copy, original);
}

}  // namespace

/*
 * Tests the generic History<T> ring and the CircularList slots under it. The cases cover mapping
 * entry indices to slots, building slots only when first written, and undo, redo and jumpTo over
 * the snapshots. They also cover dropping the redo branch, merging entries of one category, and
 * holding records so that rollback can put the overwritten entries back. Each test uses int
 * snapshots and a present value that undo, redo and jumpTo write into.
 */
#include "model/History.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The labels of all entries, oldest first.
std::vector<std::string> labels(const History<int>& history) {
    std::vector<std::string> result;
    for (int i = 0; i < history.entryCount(); ++i) result.push_back(history.entryLabel(i));
    return result;
}

}  // namespace

// Five records into three slots go to slots 0, 1, 2, 0, 1, leaving 30 as the oldest entry in slot
// 2, where the next write also goes. Indices outside the count give a spare that always reads 0,
// and a capacity of 0 is raised to 1.
TEST(CircularListTest, EntriesMapToSlotsFromTheOldestAndOutsideGivesTheSpare) {
    History<int> ring(3);
    for (int v = 1; v <= 5; ++v) ring.record(v * 10, "e" + std::to_string(v), false);
    EXPECT_EQ(ring.count(), 3);
    EXPECT_EQ(ring.nextSlot(), 2);
    EXPECT_EQ(ring.slotOf(0), 2);  // 2 + 0 - 3 wraps to 2
    EXPECT_EQ(ring.entry(0), 30);
    EXPECT_EQ(ring.entry(2), 50);
    ring.entry(7) = 99;  // writing through the spare changes nothing
    EXPECT_EQ(ring.entry(7), 0);
    EXPECT_EQ(ring.entry(-1), 0);
    EXPECT_EQ(CircularList<int>(0).capacity(), 1);
}

// reset, b and c build slots 0 to 2. After the undo, d reuses slot 2. Values 5 to 9 build slot 3
// and then wrap, leaving 6, 7, 8, 9.
TEST(CircularListTest, SlotsAreBuiltOnlyWhenFirstWritten) {
    History<int> ring(4);
    EXPECT_EQ(ring.builtSlots(), 0);
    int present = 0;
    ring.reset(1, "a");
    ring.record(2, "b", false);
    ring.record(3, "c", false);
    EXPECT_EQ(ring.builtSlots(), 3);
    ASSERT_TRUE(ring.undo(present));
    ring.record(4, "d", false);  // overwrites the dropped redo entry's slot
    EXPECT_EQ(ring.builtSlots(), 3);
    for (int v = 5; v <= 9; ++v) ring.record(v, "e", false);
    EXPECT_EQ(ring.builtSlots(), 4);
    EXPECT_EQ(ring.entry(0), 6);
    EXPECT_EQ(ring.entry(3), 9);
    ring.reset(10, "again");  // reuses the built slots
    EXPECT_EQ(ring.builtSlots(), 4);
    EXPECT_EQ(ring.entry(0), 10);
}

// With a single entry, both undo and redo fail and leave present unchanged.
TEST(HistoryTest, AfterResetThereIsNothingToUndoOrRedo) {
    History<int> history(100);
    int present = 7;
    history.reset(present, "[New session]");
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_EQ(history.currentIndex(), 0);
    EXPECT_EQ(history.undoLabel(), "");
    EXPECT_EQ(history.redoLabel(), "");
    EXPECT_FALSE(history.undo(present));
    EXPECT_FALSE(history.redo(present));
    EXPECT_EQ(present, 7);
}

// jumpTo(3) fails because only indices 0 to 2 exist, and the current index stays where it was.
TEST(HistoryTest, UndoRedoRestoreSnapshotsAndLabels) {
    History<int> history(100);
    int present = 0;
    history.reset(present, "[New session]");
    history.record(1, "Chord: set root", false);
    history.record(2, "Cut chord", false);
    EXPECT_EQ(history.undoLabel(), "Cut chord");
    EXPECT_TRUE(history.undo(present));
    EXPECT_EQ(present, 1);
    EXPECT_EQ(history.undoLabel(), "Chord: set root");
    EXPECT_EQ(history.redoLabel(), "Cut chord");
    EXPECT_TRUE(history.redo(present));
    EXPECT_EQ(present, 2);
    EXPECT_TRUE(history.jumpTo(0, present));
    EXPECT_EQ(present, 0);
    EXPECT_FALSE(history.jumpTo(3, present));
    EXPECT_EQ(history.currentIndex(), 0);
}

// Two undos return to A, so recording D discards B and C.
TEST(HistoryTest, RecordingAfterUndoDropsTheRedoBranch) {
    History<int> history(100);
    int present = 0;
    history.reset(1, "A");
    history.record(2, "B", false);
    history.record(3, "C", false);
    history.undo(present);
    history.undo(present);
    history.record(4, "D", false);
    EXPECT_EQ(labels(history), (std::vector<std::string>{"A", "D"}));
    EXPECT_FALSE(history.redo(present));
    EXPECT_EQ(history.redoLabel(), "");
}

// The reset plus 150 records make 151 states. A ring of 100 drops the oldest 51, so 99 undos reach
// 51.
TEST(HistoryTest, AFullRingKeepsTheLastHundredStates) {
    History<int> history(100);
    history.reset(0, "[New session]");
    for (int i = 1; i <= 150; ++i) history.record(i, "edit " + std::to_string(i), false);
    EXPECT_EQ(history.entryCount(), 100);
    EXPECT_EQ(history.currentIndex(), 99);
    int present = 150;
    int steps = 0;
    while (history.undo(present)) ++steps;
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(present, 51);
    EXPECT_EQ(history.entryLabel(0), "edit 51");
}

// Merging needs the merge flag and the same category as the current entry. The reset entry is
// never merged into, and a record without the flag is always added.
TEST(HistoryTest, MergingReplacesTheCurrentEntryOfTheSameCategory) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> records;  // label, merge
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"tempo steps collapse",
         {{"Cut chord", false}, {"+/- tempo: 120 BPM", true}, {"+/- tempo: 121 BPM", true}},
         {"[New session]", "Cut chord", "+/- tempo: 121 BPM"}},
        {"key shifts collapse",
         {{"Cut chord", false}, {"+/- key shift", true}, {"+/- key shift", true}, {"+/- key shift", true}},
         {"[New session]", "Cut chord", "+/- key shift"}},
        {"different label is added",
         {{"Cut chord", false}, {"+/- key shift", true}},
         {"[New session]", "Cut chord", "+/- key shift"}},
        {"first entry never merges", {{"[New session]", true}}, {"[New session]", "[New session]"}},
        {"same label without merge is added",
         {{"+/- key shift", true}, {"+/- key shift", false}},
         {"[New session]", "+/- key shift", "+/- key shift"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History<int> history(100);
        history.reset(0, "[New session]");
        int value = 0;
        for (const auto& [label, merge] : c.records) history.record(++value, label, merge);
        EXPECT_EQ(labels(history), c.expected);
        int present = -1;
        history.jumpTo(history.entryCount() - 1, present);
        // Because value rises with each record, the newest state equals the final value.
        EXPECT_EQ(present, value);  // the merged entry holds the newest state
    }
}

// The category is the text before the first colon, or the whole label when there is none; so
// "Chord" matches "Chord: set root", while "Paste chord" and "Cut chord" differ.
TEST(HistoryTest, SameCategorySplitsAtTheFirstColon) {
    EXPECT_TRUE(History<int>::sameCategory("Chord: set root", "Chord: set bass"));
    EXPECT_TRUE(History<int>::sameCategory("Transpose", "Transpose"));
    EXPECT_TRUE(History<int>::sameCategory("Chord: set root", "Chord"));
    EXPECT_FALSE(History<int>::sameCategory("Paste chord", "Cut chord"));
}

// Each case makes records during a hold that overwrite entries in a different way: wrapping a full
// ring, merging into the current entry, dropping a redo branch, or wrapping the ring more than
// once. Rollback must restore the labels, the snapshot values, the current index and any redo
// branch.
TEST(HistoryTest, RollbackPutsBackEveryEntryRecordsOverwroteDuringAHold) {
    struct Case {
        const char* name;
        int edits;                                       // entries after "[New session]" before the hold
        int undos;                                       // steps undone before the hold (a redo branch)
        std::vector<std::pair<std::string, bool>> held;  // recorded during the hold: label, merge
    };
    const std::vector<Case> cases = {
        {"full ring loses its oldest entries", 99, 0, {{"Fade out: 4 bars", false}, {"Fade out: 2 bars", false}}},
        {"full ring, merged entry", 99, 0, {{"edit: merged", true}, {"Fade out: 1 bar", false}}},
        {"redo branch dropped", 20, 5, {{"Chord voicing options", false}}},
        {"more records than the ring holds", 99, 3, std::vector<std::pair<std::string, bool>>(150, {"x", false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History<int> history(100);
        history.reset(0, "[New session]");
        for (int i = 1; i <= c.edits; ++i) history.record(i, "edit: " + std::to_string(i), false);
        int present = c.edits;
        for (int i = 0; i < c.undos; ++i) ASSERT_TRUE(history.undo(present));
        const std::vector<std::string> before = labels(history);
        const int current = history.currentIndex();
        std::vector<int> values;
        for (int i = 0; i < history.entryCount(); ++i) values.push_back(history.entry(i));

        // hold marks the state that rollback returns to; every record after it until release or
        // rollback can be put back.
        history.hold();
        int value = 1000;
        for (const auto& [label, merge] : c.held) history.record(++value, label, merge);
        EXPECT_NE(labels(history), before);
        history.rollback();

        EXPECT_EQ(labels(history), before);
        EXPECT_EQ(history.currentIndex(), current);
        for (int i = 0; i < history.entryCount(); ++i) EXPECT_EQ(history.entry(i), values[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(history.holding());
        // The ring goes on as before: redo still reaches the newest entry.
        while (history.redo(present)) {}
        // Redo runs up to the newest entry, whose value equals c.edits whether or not undos
        // preceded the hold.
        EXPECT_EQ(present, c.edits);
    }
}

// In a ring of 3, d pushes out a. release ends the hold and keeps d, so the rollback that follows
// has no hold and changes nothing.
TEST(HistoryTest, ReleaseKeepsTheRecordsAndRollbackWithoutAHoldDoesNothing) {
    History<int> history(3);
    history.reset(0, "a");
    history.record(1, "b", false);
    history.record(2, "c", false);
    history.hold();
    history.record(3, "d", false);
    history.release();
    history.rollback();
    EXPECT_EQ(labels(history), (std::vector<std::string>{"b", "c", "d"}));
}

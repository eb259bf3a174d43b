/*
 * Tests GrHistory, which keeps snapshots of a GrCore and writes them back on undo, redo and
 * jumpTo. Each test starts from a reset labelled "[New session]". It then edits the shared core,
 * records labelled entries, and checks the restored core, the labels, the modified flag and the
 * record and restore hooks. An entry holds the core as it is when record is called, so each test
 * makes its edits first and then records them.
 */
#include "model/GrHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The core is declared before the history, so it is built first and already exists when the
// history is constructed with it.
struct GrHistoryTest : ::testing::Test {
    GrCore core;
    GrHistory history{core};

    void SetUp() override { history.reset("[New session]"); }
};

}  // namespace

TEST_F(GrHistoryTest, ResetLeavesNothingToUndoAndNoUnsavedChange) {
    EXPECT_FALSE(history.modified);
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_EQ(history.undoLabel(), "");
    EXPECT_EQ(history.redoLabel(), "");
    EXPECT_FALSE(history.undo());
    EXPECT_FALSE(history.modified);
}

TEST_F(GrHistoryTest, UndoAndRedoBringWholeSessionsBack) {
    core.setTempo(140);
    core.pages[3].addChord(GrChord(7, 0, 0, GrChord::noBass, false, 96));
    core.pageSequence.add(3);
    history.record("Add chord");
    EXPECT_TRUE(history.modified);
    core.sessionNotes.add("verse twice");
    core.pages[3].selectAll();
    history.record("Edit session notes");
    // Saving marks the newest entry as the saved one, so stepping back from it turns modified on
    // again.
    history.markSaved();

    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(history.modified);
    EXPECT_EQ(core.tempo(), 140);
    EXPECT_TRUE(core.sessionNotes.empty());
    EXPECT_EQ(core.pages[3].chordCount(), 1);
    EXPECT_EQ(history.undoLabel(), "Add chord");
    EXPECT_EQ(history.redoLabel(), "Edit session notes");

    ASSERT_TRUE(history.undo());
    // The tempo of 120 here is the core's value at reset, before setTempo(140) was recorded.
    EXPECT_EQ(core.tempo(), 120);
    EXPECT_EQ(core.pages[3].chordCount(), 0);
    EXPECT_EQ(core.pageSequence.count(), 1);

    // Index 2 is the third and newest entry, so after the jump redo has nothing left to go to.
    ASSERT_TRUE(history.jumpTo(2));
    EXPECT_EQ(core.sessionNotes.count(), 1);
    EXPECT_EQ(core.pages[3].selectedCount(), 0);  // restoring deselects every chord
    EXPECT_FALSE(history.redo());
}

TEST_F(GrHistoryTest, RecordingClearsALoopThatEndsBeyondTheSong) {
    // A new session is one page of one bar: 16 steps.
    struct Case {
        int loopStart;
        int loopEnd;
        bool cleared;
    };
    // -1 in both fields means no loop, and loopRegionActive follows a non-negative start; of these
    // three cases, only the second is expected to be cleared.
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{-1, -1, false}}) {
        SCOPED_TRACE(c.loopEnd);
        core.loopStart = c.loopStart;
        core.loopEnd = c.loopEnd;
        core.loopRegionActive = c.loopStart >= 0;
        history.record("Set loop region");
        EXPECT_EQ(core.loopEnd, c.cleared ? -1 : c.loopEnd);
        EXPECT_EQ(core.loopStart, c.cleared ? -1 : c.loopStart);
        EXPECT_EQ(core.loopRegionActive, !c.cleared && c.loopStart >= 0);
        core.loopStart = 5;  // the recorded state keeps what was checked
        history.undo();
        // Redo brings back the stored entry, which shows the cleared values were stored in the
        // snapshot and not only set on the live core.
        history.redo();
        EXPECT_EQ(core.loopStart, c.cleared ? -1 : c.loopStart);
    }
}

TEST_F(GrHistoryTest, HooksRunAroundRecordingAndRestoring) {
    int recorded = 0;
    int restored = 0;
    // The hook receives the live core before the snapshot is taken, so setting pageStep to 12 here
    // ends up in every recorded entry.
    history.beforeRecord = [&](GrCore& live) {
        ++recorded;
        live.transport.pageStep = 12;
    };
    history.afterRestore = [&](GrCore&) { ++restored; };
    // Both calls ask to merge and share the "+/- tempo" category, so the second replaces the
    // first: two entries, the reset and one tempo edit.
    history.record("+/- tempo: 121 BPM", true);
    history.record("+/- tempo: 122 BPM", true);
    EXPECT_EQ(recorded, 2);
    EXPECT_EQ(history.entryCount(), 2);
    EXPECT_EQ(history.undoLabel(), "+/- tempo: 122 BPM");
    history.undo();
    EXPECT_EQ(restored, 1);
    // Undo restores the reset entry, whose pageStep is 0, and afterRestore has run once.
    EXPECT_EQ(core.transport.pageStep, 0);
    history.redo();
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(core.transport.pageStep, 12);  // the snapshot holds the transport copy
}

// Every page gets 16 chords. The 120 records plus the reset entry make 121 states; a ring of 100
// drops the oldest 21, leaving "edit 21" with tempo 20 + 21 = 41 reachable after 99 undos.
TEST_F(GrHistoryTest, AHundredFullSessionsFitInTheRing) {
    for (int page = 0; page < GrCore::pageCount; ++page)
        for (int bar = 0; bar < 16; ++bar) core.pages[page].addChord(GrChord(bar % 12));
    for (int i = 1; i <= 120; ++i) {
        core.setTempo(20 + i);
        history.record("edit " + std::to_string(i));
    }
    EXPECT_EQ(history.entryCount(), GrHistory::capacity);
    int undone = 0;
    while (history.undo()) ++undone;
    EXPECT_EQ(undone, 99);
    EXPECT_EQ(core.tempo(), 41);
    EXPECT_EQ(core.pages[35].chordCount(), 16);
    EXPECT_EQ(history.entryLabel(0), "edit 21");
}

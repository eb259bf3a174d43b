/*
 * Wraps a `History<GrCore>` ring around the live core. `record` snapshots the core after each
 * edit, while `undo`, `redo` and `jumpTo` copy an entry back through `restore`, which deselects
 * every page's chords and then calls `afterRestore`. A mark holds the ring, so `rewind` can roll
 * back the entries, and a mark whose id is no longer current is ignored.
 */
#include "model/GrHistory.h"

GrHistory::GrHistory(GrCore& core) : core_(core), history_(capacity) {}

void GrHistory::reset(const std::string& label) {
    history_.release();
    history_.empty();
    record(label, false);
    // `record` sets `modified`, so it is cleared only after the call.
    modified = false;
}

void GrHistory::record(const std::string& label, bool merge) {
    // A loop region must end within the song, which an edit may have shortened.
    if (core_.songLength() < core_.stepsPerBar() * (core_.loopEnd + 1)) {
        // For example, with 16 steps per bar and `loopEnd` 3, any song shorter than 64 steps loses
        // its loop.
        core_.loopStart = -1;
        core_.loopEnd = -1;
        core_.loopRegionActive = false;
    }
    if (beforeRecord) beforeRecord(core_);
    core_.historyLabel = label;
    history_.record(core_, label, merge);
    modified = true;
}

bool GrHistory::undo() { return canUndo() && restore(history_.currentIndex() - 1); }

bool GrHistory::redo() { return canRedo() && restore(history_.currentIndex() + 1); }

bool GrHistory::jumpTo(int index) { return restore(index); }

bool GrHistory::restore(int index) {
    if (!history_.jumpTo(index, core_)) return false;
    for (GrPage& page : core_.pages) page.deselectAll();
    if (afterRestore) afterRestore(core_);
    modified = true;
    return true;
}

GrHistory::Mark GrHistory::mark() {
    history_.hold();
    return Mark{++markId_, modified};
}

void GrHistory::rewind(const Mark& mark) {
    // Only the newest mark can roll back, and only while the history still holds.
    if (mark.id != markId_ || !history_.holding()) return;
    history_.rollback();
    modified = mark.modified;
}

void GrHistory::release(const Mark& mark) {
    if (mark.id == markId_) history_.release();
}

#pragma once

#include <functional>
#include <string>

#include "model/GrCore.h"
#include "model/History.h"

/// The application's undo history: the last 100 labelled snapshots of the
/// whole session core, and the unsaved-changes mark.
///
/// Recording copies the live core into a ring whose storage is reserved once;
/// a slot is built on its first use, so a new history copies no session, and
/// an edit costs one copy of the session and no allocation beyond its lists.
/// Playback and the window are outside the model: the application installs
/// `beforeRecord` (copy the live transport into the core) and `afterRestore`
/// (stop playback, re-apply the style, bring the transport back, refresh).
class GrHistory {
public:
    static constexpr int capacity = 100;

    /// `core` is the live session; it must outlive the history.
    explicit GrHistory(GrCore& core);
    GrHistory(const GrHistory&) = delete;
    GrHistory& operator=(const GrHistory&) = delete;

    /// True when the session has changed since the last save, open or new.
    bool modified = false;

    /// Starts a fresh history holding only the present state, labelled
    /// `label` ("[New session]", "[Open session]"); clears `modified`.
    void reset(const std::string& label);

    /// Records the present state after an edit and sets `modified`. A loop
    /// region that ends beyond the song is cleared first. With `merge`, an
    /// entry whose label agrees with `label` up to the first ":" is replaced.
    void record(const std::string& label, bool merge = false);

    /// Restores the entry before the current one; false when there is none.
    bool undo();
    /// Restores the entry after the current one; false when there is none.
    bool redo();
    /// Restores entry `index` (0 = oldest); false when it is not an entry.
    bool jumpTo(int index);

    /// The label of the current entry; empty when there is nothing to undo.
    std::string undoLabel() const { return history_.undoLabel(); }
    /// The label of the entry after the current one; empty when none.
    std::string redoLabel() const { return history_.redoLabel(); }
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }

    int entryCount() const { return history_.entryCount(); }
    int currentIndex() const { return history_.currentIndex(); }
    std::string entryLabel(int index) const { return history_.entryLabel(index); }

    /// The history as it is now, to come back to with `rewind` (a dialog's
    /// Cancel). Until `rewind` or `release`, entries that later records
    /// overwrite are kept (the oldest entry of a full history, the redo
    /// entries, an entry merged into), so that nothing the user could undo
    /// or redo is lost. One mark at a time: a new mark ends the last one.
    struct Mark {
        int id = 0;
        bool modified = false;
    };
    Mark mark();
    /// Puts the entries back as they were at `mark`, without touching the
    /// live session, and ends the mark. A mark that was ended does nothing.
    void rewind(const Mark& mark);
    /// Ends `mark` keeping what was recorded since (a dialog's OK).
    void release(const Mark& mark);

    /// Clears the unsaved-changes mark after the session was written.
    void markSaved() { modified = false; }

    /// Called with the live core before each snapshot is taken.
    std::function<void(GrCore&)> beforeRecord;
    /// Called with the live core after a snapshot was copied back into it.
    std::function<void(GrCore&)> afterRestore;

private:
    bool restore(int index);

    GrCore& core_;
    History<GrCore> history_;
    int markId_ = 0;
};

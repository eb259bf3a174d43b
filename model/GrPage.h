#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "common/Llist.h"
#include "files/format/TextStream.h"
#include "model/ConfirmRequest.h"
#include "model/GrAPoint.h"
#include "model/GrChord.h"

class PageClipboard;

/// One page of a session: up to 16 bars of chords that follow each other
/// without gaps, plus arrangement points sorted by tick position. Time is
/// counted in ticks, 48 per bar in 4/4 and 3/4 alike (a beat is 12 ticks in
/// 4/4 and 16 in 3/4).
///
/// The page shows no messages itself: where the user must be told or asked,
/// it passes the lines to a `ConfirmRequest` and follows the answer.
class GrPage : public TextStream {
public:
    static constexpr int ticksPerBar = 48;
    /// The most bars a page can hold.
    static constexpr int maxBars = 16;
    /// The most ticks the chords of a page may total.
    static constexpr int maxTicks = maxBars * ticksPerBar;

    GrPage();

    // Whole content.

    /// Empties chords and points and sets the zoom to 8 bars.
    void clear();
    /// As `clear`, and resets the active-arrangement record to a default point.
    void clear(GrAPoint& activeArrangement);
    /// Appends `chords`; with `replace` the page is emptied first. A page of
    /// 8 bars or fewer afterwards is shown at the 8-bar zoom.
    void setContent(const Llist<GrChord>& chords, bool replace);
    /// As `setContent`; with `replace` the active-arrangement record is reset too.
    void setContent(const Llist<GrChord>& chords, bool replace, GrAPoint& activeArrangement);
    /// No chords and no points.
    bool isEmpty() const;

    // Chords.

    /// Inserts a copy before chord `index`; a negative or too large index appends.
    void addChord(const GrChord& chord, int index = -1);
    /// Overwrites chord `index` (ignored outside the page).
    void replaceChord(int index, const GrChord& chord);
    void deleteChord(int index);
    void deleteSelected();
    int chordCount() const { return chords_.count(); }
    /// A copy of chord `index`; the default chord outside the page.
    GrChord chordAt(int index) const;
    /// Read access without a copy; the default chord outside the page.
    const GrChord& chordRef(int index) const { return chords_.get(index); }
    /// Tick at which chord `index` starts; 0 outside the page.
    int chordStart(int index) const;
    /// Length of chord `index` in ticks; 0 outside the page.
    int chordLength(int index) const;
    /// Index of the chord sounding at `tick`; -1 before 0 or after the last chord.
    int chordIndexAt(int tick) const;
    const Llist<GrChord>& chords() const { return chords_; }

    // Selection.

    void setSelected(int index, bool flag);
    void selectAll();
    void deselectAll();
    int selectedCount() const;
    bool isSelected(int index) const;
    /// First and last selected index; both -1 when nothing is selected.
    std::pair<int, int> selectedRange() const;

    /// Transposes every chord, or only the selected ones, by `semitones`.
    void transposeChords(int semitones, bool selectedOnly);

    // Arrangement points.

    /// Inserts a default point at `pos` in sorted order unless one is already
    /// there; returns the index of the point at `pos`.
    int addPoint(int pos);
    void removePoint(int index);
    /// Index of the point at `pos`, or -1.
    int findPoint(int pos) const;
    int pointCount() const { return apoints_.count(); }
    /// A copy of point `index`; a default point at 0 outside the page.
    GrAPoint pointAt(int index) const;
    /// Read access without a copy; a default point at 0 outside the page.
    const GrAPoint& pointRef(int index) const { return apoints_.get(index); }
    /// Overwrites point `index` (ignored outside the page).
    void replacePoint(int index, const GrAPoint& point);
    const Llist<GrAPoint>& apoints() const { return apoints_; }

    // Size, cached until the next change.

    /// Sum of all chord lengths in ticks.
    int totalLength() const;
    /// The chords' length, extended to cover the last point (and its whole bar
    /// when it lies on a bar start).
    int extent() const;
    /// Bars of the page: ceiling of extent / 48, at least 1. Inline: playback
    /// asks for it on every step.
    int barCount() const {
        if (totalsDirty_) updateTotals();
        return barCount_;
    }
    /// No points, or the last point lies within the first 8 bars.
    bool fitsEightBars() const;
    /// Forgets the cached sizes (the session does so when the metre changes).
    void invalidateTotals() { markEdited(); }
    /// Counts the changes that may have moved the length of any page (edits,
    /// and assignments of whole pages). While it stands still no page length
    /// has changed, so a session can keep the slot starts it worked out.
    static std::uint64_t lengthEdits() { return lengthEdits_.load(std::memory_order_relaxed); }

    // Display zoom.

    /// Bars shown across the display: 8 or 16.
    int pageZoom() const { return pageZoom_; }
    void setPageZoom(int bars) { pageZoom_ = bars == 16 ? 16 : 8; }
    /// 8 becomes 16; 16 becomes 8 only when the content fits in 8 bars.
    void toggleZoom();

    // Clipboard.

    /// Puts copies of the selected chords on the clipboard, which remembers
    /// the session's metre.
    void copySelected(PageClipboard& clipboard, bool sessionThreeFour) const;
    /// Puts copies of all chords and points on the clipboard.
    void copyAll(PageClipboard& clipboard, bool sessionThreeFour) const;
    /// Inserts chords before chord `index` (negative or too large appends):
    /// the clipboard's, converted to the session's metre, or, with
    /// `fromSelection`, copies of this page's selected chords, which `move`
    /// then removes from their old place. The inserted chords end up
    /// selected. False, with the page unchanged, when the user cancels or the
    /// page would exceed 16 bars (a move never does).
    bool paste(int index, bool fromSelection, bool move, PageClipboard& clipboard, bool sessionThreeFour,
               const ConfirmRequest& ask);
    /// Replaces the page's chords and points by the clipboard's, converted to
    /// the session's metre. False when the user cancels.
    bool pasteReplace(PageClipboard& clipboard, bool sessionThreeFour, const ConfirmRequest& ask);

    // Metre conversion between 4/4 and 3/4.

    /// Bars whose four chord changes cannot be placed on three beats.
    int countChordConflicts() const;
    /// Bars whose points on beats 2, 3 and 4 cannot be placed on three beats.
    int countPointConflicts() const;
    /// Deletes the chord (and point) on beat 2 of every conflicting bar.
    void resolveConflicts();
    /// Moves chord changes and points from 4/4 beats to 3/4 beats or back.
    /// Going to 3/4 remembers the positions, so converting straight back
    /// restores them exactly. A page without chords is left alone.
    void convertMeter(bool toThreeFour);

    void exchange() override;

    /// Content and zoom; the cached sizes and scratch lines do not count.
    bool operator==(const GrPage& other) const {
        return chords_ == other.chords_ && apoints_ == other.apoints_ && pageZoom_ == other.pageZoom_;
    }

private:
    /// Assigning a page replaces its content: that counts as an edit. A new
    /// page (a copy) changes no existing one.
    struct EditMark {
        EditMark() = default;
        EditMark(const EditMark&) = default;
        EditMark& operator=(const EditMark&) {
            lengthEdits_.fetch_add(1, std::memory_order_relaxed);
            return *this;
        }
    };

    void markEdited() {
        totalsDirty_ = true;
        lengthEdits_.fetch_add(1, std::memory_order_relaxed);
    }

    // After reading: the content within what a page can hold (see exchange).
    void keepWithinLimits();
    void updateTotals() const;
    void resetContent();
    int chordConflictAt(int from) const;
    int pointConflictAt(int from) const;
    bool isChordConflict(int index, const Llist<long long>& ends) const;
    bool isPointConflict(int index) const;
    void convertChordsToThreeFour();
    void convertChordsToFourFour();
    void convertPointsToThreeFour();
    void convertPointsToFourFour();
    void setLengthsFromEnds(const Llist<long long>& ends);
    Llist<long long> chordEnds() const;

    Llist<GrChord> chords_;
    Llist<GrAPoint> apoints_;
    int pageZoom_ = 8;
    mutable bool totalsDirty_ = true;
    mutable int totalLength_ = 0;
    mutable int extent_ = 0;
    mutable int barCount_ = 1;
    // Never read: it counts through its assignment.
    [[maybe_unused]] EditMark editMark_;

    static inline std::atomic<std::uint64_t> lengthEdits_{0};
};

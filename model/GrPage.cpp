#include "model/GrPage.h"

#include <algorithm>
#include <climits>

#include "model/PageClipboard.h"
#include "model/PageMessages.h"

namespace {

constexpr int ticksPerBar = GrPage::ticksPerBar;

long long tickInBar(long long tick) {
    const long long r = tick % ticksPerBar;
    return r < 0 ? r + ticksPerBar : r;
}

long long barStart(long long tick) { return tick - tickInBar(tick); }

// Damaged files may hold any lengths; sums are taken in 64 bits and kept
// within int so that no arithmetic overflows.
int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// A position that only 3/4 content has (beats 2 and 3 of a 3/4 bar).
bool isThreeFourOnly(long long tick) { return tickInBar(tick) == 16 || tickInBar(tick) == 32; }

}  // namespace

GrPage::GrPage() {
    chords_.setDefaultElement(GrChord());
    apoints_.setDefaultElement(GrAPoint(0));
}

void GrPage::resetContent() {
    chords_.clear();
    apoints_.clear();
    markEdited();
}

void GrPage::clear() {
    resetContent();
    pageZoom_ = 8;
}

void GrPage::clear(GrAPoint& activeArrangement) {
    clear();
    activeArrangement = GrAPoint(0);
}

void GrPage::setContent(const Llist<GrChord>& chords, bool replace) {
    if (replace) resetContent();
    chords_.appendAll(chords);
    markEdited();
    if (barCount() <= 8) pageZoom_ = 8;
}

void GrPage::setContent(const Llist<GrChord>& chords, bool replace, GrAPoint& activeArrangement) {
    if (replace) activeArrangement = GrAPoint(0);
    setContent(chords, replace);
}

bool GrPage::isEmpty() const { return chords_.empty() && apoints_.empty(); }

void GrPage::addChord(const GrChord& chord, int index) {
    if (index < 0 || index > chords_.top()) {
        chords_.add(chord);
    } else {
        chords_.insert(chord, index);
    }
    markEdited();
}

void GrPage::replaceChord(int index, const GrChord& chord) {
    if (!chords_.inRange(index)) return;
    chords_.at(index) = chord;
    markEdited();
}

void GrPage::deleteChord(int index) {
    if (!chords_.inRange(index)) return;
    chords_.remove(index);
    markEdited();
}

void GrPage::deleteSelected() {
    for (int i = chords_.top(); i >= 0; --i) {
        if (chords_.get(i).selected) chords_.remove(i);
    }
    markEdited();
}

GrChord GrPage::chordAt(int index) const { return chords_.get(index); }

int GrPage::chordStart(int index) const {
    if (!chords_.inRange(index)) return 0;
    long long start = 0;
    for (int i = 0; i < index; ++i) start += chords_.get(i).len;
    return clampToInt(start);
}

int GrPage::chordLength(int index) const { return chords_.inRange(index) ? chords_.get(index).len : 0; }

int GrPage::chordIndexAt(int tick) const {
    if (tick < 0) return -1;
    long long end = 0;
    for (int i = 0; i <= chords_.top(); ++i) {
        end += chords_.get(i).len;
        if (tick < end) return i;
    }
    return -1;
}

void GrPage::setSelected(int index, bool flag) {
    if (chords_.inRange(index)) chords_.at(index).selected = flag;
}

void GrPage::selectAll() {
    for (GrChord& chord : chords_) chord.selected = true;
}

void GrPage::deselectAll() {
    for (GrChord& chord : chords_) chord.selected = false;
}

int GrPage::selectedCount() const {
    int count = 0;
    for (const GrChord& chord : chords_) count += chord.selected ? 1 : 0;
    return count;
}

bool GrPage::isSelected(int index) const { return chords_.inRange(index) && chords_.get(index).selected; }

std::pair<int, int> GrPage::selectedRange() const {
    int first = -1;
    int last = -1;
    for (int i = 0; i <= chords_.top(); ++i) {
        if (!chords_.get(i).selected) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

void GrPage::transposeChords(int semitones, bool selectedOnly) {
    for (GrChord& chord : chords_) {
        if (!selectedOnly || chord.selected) chord.transpose(semitones);
    }
}

int GrPage::addPoint(int pos) {
    int index = 0;
    while (index <= apoints_.top() && apoints_.get(index).pos < pos) ++index;
    if (index <= apoints_.top() && apoints_.get(index).pos == pos) return index;
    apoints_.insert(GrAPoint(pos), index);
    markEdited();
    return index;
}

void GrPage::removePoint(int index) {
    if (!apoints_.inRange(index)) return;
    apoints_.remove(index);
    markEdited();
}

int GrPage::findPoint(int pos) const {
    for (int i = 0; i <= apoints_.top(); ++i) {
        if (apoints_.get(i).pos == pos) return i;
    }
    return -1;
}

GrAPoint GrPage::pointAt(int index) const { return apoints_.get(index); }

void GrPage::replacePoint(int index, const GrAPoint& point) {
    if (!apoints_.inRange(index)) return;
    apoints_.at(index) = point;
    markEdited();
}

void GrPage::updateTotals() const {
    if (!totalsDirty_) return;
    long long total = 0;
    for (const GrChord& chord : chords_) total += chord.len;
    long long reach = total;
    if (!apoints_.empty()) {
        long long last = apoints_.get(apoints_.top()).pos;
        // A point on a bar start makes the page include that whole bar.
        if (tickInBar(last) == 0) last += ticksPerBar;
        reach = std::max(reach, last);
    }
    totalLength_ = clampToInt(total);
    extent_ = clampToInt(reach);
    const long long bars = extent_ > 0 ? (static_cast<long long>(extent_) + ticksPerBar - 1) / ticksPerBar : 0;
    barCount_ = clampToInt(std::max(1LL, bars));
    totalsDirty_ = false;
}

int GrPage::totalLength() const {
    updateTotals();
    return totalLength_;
}

int GrPage::extent() const {
    updateTotals();
    return extent_;
}

bool GrPage::fitsEightBars() const { return apoints_.empty() || apoints_.get(apoints_.top()).pos <= 8 * ticksPerBar; }

void GrPage::toggleZoom() {
    if (pageZoom_ != 16) {
        pageZoom_ = 16;
    } else if (extent() <= 8 * ticksPerBar && fitsEightBars()) {
        pageZoom_ = 8;
    }
}

void GrPage::copySelected(PageClipboard& clipboard, bool sessionThreeFour) const {
    clipboard.page.clear();
    for (const GrChord& chord : chords_) {
        if (chord.selected) clipboard.page.addChord(chord);
    }
    clipboard.threeFour = sessionThreeFour;
}

void GrPage::copyAll(PageClipboard& clipboard, bool sessionThreeFour) const {
    clipboard.page.clear();
    clipboard.page.chords_.copy(chords_);
    clipboard.page.apoints_.copy(apoints_);
    clipboard.page.markEdited();
    clipboard.threeFour = sessionThreeFour;
}

namespace {

// Asks about 4/4 clipboard content that cannot be aligned to a 3/4 session
// and resolves it on OK. False when the user cancels.
bool prepareClipboard(PageClipboard& clipboard, bool sessionThreeFour, const ConfirmRequest& ask) {
    if (sessionThreeFour && !clipboard.threeFour) {
        const int chordConflicts = clipboard.page.countChordConflicts();
        const int pointConflicts = clipboard.page.countPointConflicts();
        if (chordConflicts + pointConflicts > 0) {
            if (!askUser(ask, clipboardConflictMessage(chordConflicts, pointConflicts), true)) return false;
            clipboard.page.resolveConflicts();
        }
    }
    if (clipboard.threeFour != sessionThreeFour) clipboard.page.convertMeter(sessionThreeFour);
    clipboard.threeFour = sessionThreeFour;
    return true;
}

}  // namespace

bool GrPage::paste(int index, bool fromSelection, bool move, PageClipboard& clipboard, bool sessionThreeFour,
                   const ConfirmRequest& ask) {
    // Moving only makes sense for chords of this page; a clipboard paste
    // always adds chords and so is always checked against the capacity.
    const bool isMove = move && fromSelection;
    Llist<GrChord> inserted;
    const Llist<GrChord> before = chords_;
    if (fromSelection) {
        for (GrChord& chord : chords_) {
            if (chord.selected) inserted.add(chord);
            chord.moveMark = chord.selected;
            chord.selected = false;
        }
    } else {
        if (!prepareClipboard(clipboard, sessionThreeFour, ask)) return false;
        inserted.copy(clipboard.page.chords_);
    }
    markEdited();
    long long insertedLength = 0;
    for (GrChord& chord : inserted) {
        chord.selected = true;
        chord.moveMark = false;
        insertedLength += chord.len;
    }

    if (!isMove && totalLength() + insertedLength > maxTicks) {
        // A refused paste leaves the page exactly as it was.
        chords_.copy(before);
        markEdited();
        askUser(ask, pasteCapacityMessage(), false);
        return false;
    }

    int at = index < 0 || index > chords_.top() ? chords_.count() : index;
    for (const GrChord& chord : inserted) {
        addChord(chord, at);
        ++at;
    }
    if (isMove) {
        for (int i = chords_.top(); i >= 0; --i) {
            if (chords_.get(i).moveMark) chords_.remove(i);
        }
    }
    if (fromSelection) {
        for (GrChord& chord : chords_) chord.moveMark = false;
    }
    markEdited();
    return true;
}

bool GrPage::pasteReplace(PageClipboard& clipboard, bool sessionThreeFour, const ConfirmRequest& ask) {
    if (!prepareClipboard(clipboard, sessionThreeFour, ask)) return false;
    chords_.copy(clipboard.page.chords_);
    apoints_.copy(clipboard.page.apoints_);
    markEdited();
    return true;
}

bool GrPage::isChordConflict(int index, const Llist<long long>& ends) const {
    // The end of beat 3 in a bar with changes on beats 2, 3 and 4, followed
    // by at least two chords (a last chord on beat 4 is stretched instead).
    if (index < 1 || index > chords_.top() - 2) return false;
    const long long end = ends.get(index);
    return tickInBar(end) == 24 && ends.get(index - 1) == end - 12 && ends.get(index + 1) == end + 12;
}

bool GrPage::isPointConflict(int index) const {
    if (index < 1 || index > apoints_.top() - 1) return false;
    const long long pos = apoints_.get(index).pos;
    return tickInBar(pos) == 24 && apoints_.get(index - 1).pos == pos - 12 && apoints_.get(index + 1).pos == pos + 12;
}

int GrPage::chordConflictAt(int from) const {
    const Llist<long long> ends = chordEnds();
    for (int i = std::max(from, 1); i <= chords_.top() - 2; ++i) {
        if (isChordConflict(i, ends)) return i;
    }
    return -1;
}

int GrPage::pointConflictAt(int from) const {
    for (int i = std::max(from, 1); i <= apoints_.top() - 1; ++i) {
        if (isPointConflict(i)) return i;
    }
    return -1;
}

int GrPage::countChordConflicts() const {
    const Llist<long long> ends = chordEnds();
    int count = 0;
    for (int i = 1; i <= chords_.top() - 2; ++i) count += isChordConflict(i, ends) ? 1 : 0;
    return count;
}

int GrPage::countPointConflicts() const {
    int count = 0;
    for (int i = 1; i <= apoints_.top() - 1; ++i) count += isPointConflict(i) ? 1 : 0;
    return count;
}

void GrPage::resolveConflicts() {
    // Removing one conflict cannot create another before it, so each search
    // goes on from the previous one.
    for (int i = chordConflictAt(1); i >= 0; i = chordConflictAt(i - 2)) {
        // The chord on beat 2 goes; the chord before it holds on through beat 2.
        chords_.remove(i);
        chords_.at(i - 1).len += 12;
        markEdited();
    }
    for (int i = pointConflictAt(1); i >= 0; i = pointConflictAt(i - 2)) {
        apoints_.remove(i - 1);
        markEdited();
    }
}

Llist<long long> GrPage::chordEnds() const {
    Llist<long long> ends;
    ends.setCapacity(chords_.count(), false);
    long long end = 0;
    for (const GrChord& chord : chords_) {
        end += chord.len;
        ends.add(end);
    }
    return ends;
}

void GrPage::setLengthsFromEnds(const Llist<long long>& ends) {
    long long previous = 0;
    for (int i = 0; i <= chords_.top(); ++i) {
        chords_.at(i).len = clampToInt(ends.get(i) - previous);
        previous = ends.get(i);
    }
    markEdited();
}

void GrPage::convertChordsToThreeFour() {
    const Llist<long long> before = chordEnds();
    Llist<long long> reference = before;  // pre-conversion ends, the stretched last end included
    Llist<long long> after = before;
    const int last = chords_.top();
    for (int i = 0; i <= last; ++i) {
        long long e = before.get(i);
        if (i == last && tickInBar(e) == 36 && chords_.get(i).len == 12) {
            // A page ending on beat 4 gets its last chord stretched to the bar line.
            e = barStart(e) + ticksPerBar;
            reference.at(i) = e;
        }
        if (tickInBar(e) == 12) e = barStart(e) + 16;
        else if (tickInBar(e) == 36) e = barStart(e) + 32;
        after.at(i) = e;
    }
    for (int i = 0; i <= last; ++i) {
        const long long e = reference.get(i);
        if (tickInBar(e) != 24) continue;
        // A change on beat 3 goes to beat 3 of the 3/4 bar, or to beat 2 when
        // another change follows on beat 4.
        const bool changeOnBeatFour = i < last && reference.get(i + 1) == e + 12;
        after.at(i) += changeOnBeatFour ? -8 : 8;
    }
    for (int i = 0; i <= last; ++i) {
        GrChord& chord = chords_.at(i);
        const long long oldEnd = before.get(i);
        // Content that is already in 3/4 keeps what it remembers of its 4/4
        // form; forgetting it would leave changes between beats on the way back.
        if (after.get(i) == oldEnd && isThreeFourOnly(oldEnd)) continue;
        chord.preEnd = clampToInt(oldEnd);
        chord.postEnd = clampToInt(after.get(i));
    }
    setLengthsFromEnds(after);
}

void GrPage::convertChordsToFourFour() {
    const Llist<long long> before = chordEnds();
    Llist<long long> after = before;
    for (int i = 0; i <= chords_.top(); ++i) {
        const GrChord& chord = chords_.get(i);
        const long long e = before.get(i);
        if (e == chord.postEnd) after.at(i) = chord.preEnd;
        else if (tickInBar(e) == 16) after.at(i) = barStart(e) + 12;
        else if (tickInBar(e) == 32) after.at(i) = barStart(e) + 36;
    }
    setLengthsFromEnds(after);
}

void GrPage::convertPointsToThreeFour() {
    Llist<long long> after;
    after.setCapacity(apoints_.count(), false);
    for (const GrAPoint& point : apoints_) {
        const long long pos = point.pos;
        if (tickInBar(pos) == 12) after.add(barStart(pos) + 16);
        else if (tickInBar(pos) == 36) after.add(barStart(pos) + 32);
        else after.add(pos);
    }
    for (int i = 0; i <= apoints_.top(); ++i) {
        const long long pos = after.get(i);
        if (tickInBar(pos) != 24) continue;
        // A point on beat 3 goes to beat 2 when the next one came from beat 4.
        const bool nextFromBeatFour = i < apoints_.top() && after.get(i + 1) == pos + 8;
        after.at(i) = pos + (nextFromBeatFour ? -8 : 8);
    }
    for (int i = 0; i <= apoints_.top(); ++i) {
        GrAPoint& point = apoints_.at(i);
        const long long newPos = after.get(i);
        // As for chords: content already in 3/4 keeps its remembered 4/4 form.
        if (!(newPos == point.pos && isThreeFourOnly(point.pos))) {
            point.prePos = point.pos;
            point.postPos = clampToInt(newPos);
        }
        point.pos = clampToInt(newPos);
    }
    markEdited();
}

void GrPage::convertPointsToFourFour() {
    for (GrAPoint& point : apoints_) {
        const long long pos = point.pos;
        if (pos == point.postPos) point.pos = point.prePos;
        else if (tickInBar(pos) == 16) point.pos = clampToInt(barStart(pos) + 12);
        else if (tickInBar(pos) == 32) point.pos = clampToInt(barStart(pos) + 36);
    }
    markEdited();
}

void GrPage::convertMeter(bool toThreeFour) {
    if (chords_.empty()) return;
    if (toThreeFour) {
        convertChordsToThreeFour();
        convertPointsToThreeFour();
    } else {
        convertChordsToFourFour();
        convertPointsToFourFour();
    }
}

void GrPage::exchange() {
    objectList("chords", chords_);
    objectList("apoints", apoints_);
    int zoom = pageZoom_;
    value("pageZoom", zoom);
    if (isReading()) {
        // The display divides its width by the zoom, so only its two values are kept.
        setPageZoom(zoom);
        keepWithinLimits();
        markEdited();
    }
}

void GrPage::keepWithinLimits() {
    // A file may hold anything; a page holds at most maxTicks of chords and
    // one point per tick on them. Chords are cut to fit (a length of at
    // least one tick, none starting past the page end) and the inversion is
    // kept within the selector's range, so no file makes playback or export
    // do more work than the largest page the program itself makes.
    int start = 0;
    for (int i = 0; i <= chords_.top(); ++i) {
        if (start >= maxTicks) {
            while (chords_.top() >= i) chords_.remove(chords_.top());
            break;
        }
        GrChord& chord = chords_.at(i);
        chord.len = std::clamp(chord.len, 1, maxTicks - start);
        chord.inversion = std::clamp(chord.inversion, -3, 3);
        start += chord.len;
    }
    // Points: on the page, sorted, one per position.
    Llist<GrAPoint> kept;
    for (const GrAPoint& point : apoints_) {
        GrAPoint p = point;
        p.pos = std::clamp(p.pos, 0, maxTicks - 1);
        p.keepWithinLimits();
        kept.add(p);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const GrAPoint& a, const GrAPoint& b) { return a.pos < b.pos; });
    apoints_.clear();
    for (const GrAPoint& point : kept) {
        if (apoints_.empty() || apoints_.get(apoints_.top()).pos != point.pos) apoints_.add(point);
    }
}

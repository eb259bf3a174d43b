#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/CircularList.h"

/// Undo and redo over a ring of labelled snapshots of a value.
///
/// `record` copies the present state into the ring after the current entry,
/// dropping any redo branch; `undo`, `redo` and `jumpTo` copy a stored
/// snapshot back into the present state. Labels live beside the snapshots in
/// a ring of their own, so `T` needs nothing but copy assignment.
template <class T>
class History : public CircularList<T> {
    using Base = CircularList<T>;

public:
    explicit History(int capacity) : Base(capacity) {
        labels_.setCapacity(this->capacity_, false);
        for (int i = 0; i < this->capacity_; ++i) labels_.add(std::string());
    }

    /// Empties the ring and records `present` as its only entry.
    void reset(const T& present, const std::string& label) {
        release();
        this->empty();
        record(present, label, false);
    }

    /// Records `present` labelled `label` as the entry after the current one.
    /// With `merge`, a current entry (other than the first) whose label agrees
    /// with `label` up to the first ":" is replaced instead.
    void record(const T& present, const std::string& label, bool merge) {
        if (merge && this->current_ >= 1 && sameCategory(entryLabel(this->current_), label)) {
            --this->current_;
        }
        // Drop the redo branch: everything after the current entry.
        const int dropped = this->count_ - this->current_ - 1;
        if (dropped > 0) {
            this->nextSlot_ -= dropped;
            if (this->nextSlot_ < 0) this->nextSlot_ += this->capacity_;
            this->count_ -= dropped;
        }
        keep(this->nextSlot_);
        this->store(this->nextSlot_, present);
        labels_.at(this->nextSlot_) = label;
        if (this->current_ < this->capacity_ - 1) ++this->current_;
        this->nextSlot_ = (this->nextSlot_ + 1) % this->capacity_;
        if (this->count_ < this->capacity_) ++this->count_;
    }

    /// Starts keeping every stored entry that a later `record` overwrites (the
    /// oldest entry of a full ring, a dropped redo entry, an entry replaced by
    /// merging), so that `rollback` can put the ring back exactly as it is
    /// now: a dialog taking back what it recorded while it was open. Each
    /// slot is kept at most once, so a hold costs at most one ring. A second
    /// hold starts afresh.
    void hold() {
        held_ = Held{this->count_, this->current_, this->nextSlot_, true};
        kept_.clear();
    }
    bool holding() const { return held_.on; }

    /// Puts the ring back as it was at `hold`, leaving the present alone, and
    /// ends the hold; without a hold nothing happens.
    void rollback() {
        if (!held_.on) return;
        for (const Kept& k : kept_) {
            this->slot(k.slot) = k.value;
            labels_.at(k.slot) = k.label;
        }
        this->count_ = held_.count;
        this->current_ = held_.current;
        this->nextSlot_ = held_.nextSlot;
        release();
    }

    /// Ends a hold and forgets what it kept.
    void release() {
        held_.on = false;
        kept_.clear();
    }

    /// Steps back one entry and copies it into `present`; false when there is
    /// nothing to undo.
    bool undo(T& present) { return this->current_ > 0 && jumpTo(this->current_ - 1, present); }

    /// Steps forward one entry and copies it into `present`; false when there
    /// is nothing to redo.
    bool redo(T& present) { return this->current_ < this->count_ - 1 && jumpTo(this->current_ + 1, present); }

    /// Makes entry `index` current and copies it into `present`; false when
    /// `index` is not a valid entry.
    bool jumpTo(int index, T& present) {
        if (!this->validEntry(index)) return false;
        this->current_ = index;
        present = this->entry(index);
        return true;
    }

    bool canUndo() const { return this->current_ > 0; }
    bool canRedo() const { return this->current_ >= 0 && this->current_ < this->count_ - 1; }

    /// The label of the current entry; empty when there is nothing to undo.
    std::string undoLabel() const { return this->current_ > 0 ? entryLabel(this->current_) : std::string(); }
    /// The label of the entry after the current one; empty when there is none.
    std::string redoLabel() const { return canRedo() ? entryLabel(this->current_ + 1) : std::string(); }

    int entryCount() const { return this->count_; }
    int currentIndex() const { return this->current_; }
    /// The label of entry `index` (0 = oldest); empty outside the entries.
    std::string entryLabel(int index) const {
        return this->validEntry(index) ? labels_.get(this->slotOf(index)) : std::string();
    }

    /// Whether two labels belong to the same run of edits: their parts before
    /// the first ":" agree (a label without ":" counts as a whole).
    static bool sameCategory(std::string_view a, std::string_view b) {
        return a.substr(0, a.find(':')) == b.substr(0, b.find(':'));
    }

private:
    struct Held {
        int count = 0, current = -1, nextSlot = 0;
        bool on = false;
    };
    struct Kept {
        int slot = 0;
        T value{};
        std::string label;
    };

    /// Keeps slot `slot` before a write while a hold is on (slots not yet
    /// built hold nothing to keep).
    void keep(int slot) {
        if (!held_.on || slot >= this->builtSlots()) return;
        for (const Kept& k : kept_)
            if (k.slot == slot) return;
        kept_.push_back(Kept{slot, this->slot(slot), labels_.get(slot)});
    }

    Llist<std::string> labels_;
    Held held_;
    std::vector<Kept> kept_;  // not a list: its default elements would be whole values
};

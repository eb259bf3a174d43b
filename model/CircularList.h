#pragma once

#include "common/Llist.h"

/// A ring of `capacity` slots. Entries are counted from the oldest valid one
/// (entry 0); once the ring is full the next write overwrites the oldest entry.
///
/// Storage for every slot is reserved at construction, but a slot is only
/// built when it is first written, and overwritten in place after that: a new
/// ring costs no copies of a large value, and keeping whole copies costs one
/// copy assignment per write.
template <class T>
class CircularList {
public:
    /// `capacity` is at least 1.
    explicit CircularList(int capacity) : CircularList(capacity, T{}) {}

    int capacity() const { return capacity_; }
    /// Number of valid entries, 0 to capacity.
    int count() const { return count_; }
    /// The entry that equals the present state; -1 when empty.
    int current() const { return current_; }
    /// The slot that the next write goes to.
    int nextSlot() const { return nextSlot_; }
    /// How many slots have been built so far, 0 to capacity.
    int builtSlots() const { return slots_.count(); }

    /// The ring slot of entry `index` (0 = oldest valid entry).
    int slotOf(int index) const {
        int slot = nextSlot_ + index - count_;
        if (slot < 0) slot += capacity_;
        return slot;
    }

    bool validEntry(int index) const { return index >= 0 && index < count_; }

    /// Entry `index`; an index outside the valid entries gives the spare value.
    T& entry(int index) {
        if (!validEntry(index)) {
            spare_ = spareDefault_;
            return spare_;
        }
        return slots_.at(slotOf(index));
    }
    const T& entry(int index) const {
        if (!validEntry(index)) return spareDefault_;
        return slots_.get(slotOf(index));
    }

    /// Forgets every entry; the slots keep their storage.
    void empty() {
        count_ = 0;
        current_ = -1;
        nextSlot_ = 0;
    }

protected:
    CircularList(int capacity, const T& prototype)
        : capacity_(capacity < 1 ? 1 : capacity), spare_(prototype), spareDefault_(prototype) {
        slots_.setCapacity(capacity_, false);
    }

    /// Writes `value` into ring position `slot` (0..capacity-1). Writes go to
    /// the slots in order from 0, so a slot not yet built is the next one.
    void store(int slot, const T& value) {
        if (slot < slots_.count()) {
            slots_.at(slot) = value;
        } else {
            slots_.add(value);
        }
    }

    /// Ring position `slot` as stored (built slots only).
    T& slot(int slot) { return slots_.at(slot); }

    int capacity_;
    int count_ = 0;
    int current_ = -1;
    int nextSlot_ = 0;

private:
    Llist<T> slots_;
    T spare_{};
    T spareDefault_{};
};

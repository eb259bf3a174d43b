#pragma once

#include "common/Llist.h"

/// A ring of `capacity` slots filled with default-constructed values at
/// construction. Entries are counted from the oldest valid one (entry 0);
/// once the ring is full the next write overwrites the oldest entry.
///
/// The slots are allocated once and then overwritten in place, so keeping
/// whole copies of a large value costs one copy assignment per write.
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
    // Copying one default value is far cheaper than constructing each slot
    // afresh when the value is a whole session.
    CircularList(int capacity, const T& prototype)
        : capacity_(capacity < 1 ? 1 : capacity), spare_(prototype), spareDefault_(prototype) {
        slots_.setCapacity(capacity_, false);
        for (int i = 0; i < capacity_; ++i) slots_.add(prototype);
    }

    /// The slot at ring position `slot` (0..capacity-1), valid or not.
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

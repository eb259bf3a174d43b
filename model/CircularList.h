#pragma once

#include <optional>
#include <vector>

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
    explicit CircularList(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {
        slots_.reserve(static_cast<std::size_t>(capacity_));
    }

    int capacity() const { return capacity_; }
    /// Number of valid entries, 0 to capacity.
    int count() const { return count_; }
    /// The entry that equals the present state; -1 when empty.
    int current() const { return current_; }
    /// The slot that the next write goes to.
    int nextSlot() const { return nextSlot_; }
    /// How many slots have been built so far, 0 to capacity.
    int builtSlots() const { return static_cast<int>(slots_.size()); }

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
            spare_ = spareDefault();
            return *spare_;
        }
        return slots_[static_cast<std::size_t>(slotOf(index))];
    }
    const T& entry(int index) const {
        if (!validEntry(index)) return spareDefault();
        return slots_[static_cast<std::size_t>(slotOf(index))];
    }

    /// Forgets every entry; the slots keep their storage.
    void empty() {
        count_ = 0;
        current_ = -1;
        nextSlot_ = 0;
    }

protected:
    /// Writes `value` into ring position `slot` (0..capacity-1). Writes go to
    /// the slots in order from 0, so a slot not yet built is the next one.
    void store(int slot, const T& value) {
        if (slot < builtSlots()) {
            slots_[static_cast<std::size_t>(slot)] = value;
        } else {
            slots_.push_back(value);
        }
    }

    /// Ring position `slot` as stored (built slots only).
    T& slot(int slot) { return slots_[static_cast<std::size_t>(slot)]; }

    int capacity_;
    int count_ = 0;
    int current_ = -1;
    int nextSlot_ = 0;

private:
    // A plain vector: a list's default and scratch elements would be two more
    // whole values (sessions) made at the start.
    std::vector<T> slots_;
    // A default value for indexes outside the entries, made when first asked
    // for: a ring of whole sessions should not cost two more at its start.
    const T& spareDefault() const {
        if (!spareDefault_) spareDefault_.emplace();
        return *spareDefault_;
    }
    std::optional<T> spare_;
    mutable std::optional<T> spareDefault_;
};

#pragma once

#include <algorithm>
#include <utility>
#include <vector>

/// The growable array behind every list of records. It owns its elements
/// (values are copied in and out) and keeps a cursor: the index last accessed,
/// added or inserted, which callers also use as a loop variable.
///
/// Capacity is tracked explicitly because it is part of the list's behaviour:
/// it grows by `growthStep` when full and shrinks to the exact count once it
/// exceeds the count by more than one growth step.
template <class T>
class Llist {
public:
    /// What `at` gives for an index outside the list.
    enum class OutOfRange { DefaultElement = 0, NearestEnd = 1 };

    Llist() = default;
    explicit Llist(T defaultElement) : defaultElement_(std::move(defaultElement)) {}

    /// Index of the last element, -1 when empty.
    int top() const { return static_cast<int>(items_.size()) - 1; }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int capacity() const { return capacity_; }

    /// The index last accessed, added or inserted; also a loop variable.
    int cursor = -1;

    int growthStep() const { return growthStep_; }
    void setGrowthStep(int step) { growthStep_ = std::max(1, step); }
    bool ordered() const { return ordered_; }
    void setOrdered(bool ordered) { ordered_ = ordered; }
    OutOfRange outOfRangeMode() const { return mode_; }
    void setOutOfRangeMode(OutOfRange mode) { mode_ = mode; }
    const T& defaultElement() const { return defaultElement_; }
    void setDefaultElement(T element) { defaultElement_ = std::move(element); }

    /// Appends a copy; the cursor moves to it.
    void add(T element) {
        if (count() >= capacity_) reserveExactly(capacity_ + growthStep_);
        // The storage grows out of line, so that the usual append (lists of
        // notes and messages take one element at a time) stays short.
        if (items_.size() == items_.capacity()) [[unlikely]] {
            appendGrowing(std::move(element));
            return;
        }
        items_.push_back(std::move(element));
        cursor = top();
    }

    /// As `add` with a default-constructed element, made in place; returns it.
    T& addDefault() {
        if (count() >= capacity_) reserveExactly(capacity_ + growthStep_);
        items_.emplace_back();
        cursor = top();
        return items_.back();
    }

    /// Inserts at `index` (-1 means the cursor); past the end appends.
    void insert(T element, int index = -1) {
        if (index == -1) index = cursor;
        if (index < 0) index = 0;
        if (index > top()) {
            add(std::move(element));
            return;
        }
        if (count() >= capacity_) reserveExactly(capacity_ + growthStep_);
        items_.insert(items_.begin() + index, std::move(element));
        cursor = index;
    }

    /// Removes the element at `index` (-1 means the cursor); out of range is
    /// ignored. Without the order flag the last element fills the hole.
    void remove(int index = -1) {
        if (index == -1) index = cursor;
        if (index < 0 || index > top()) return;
        if (ordered_ || index == top()) {
            items_.erase(items_.begin() + index);
        } else {
            items_[index] = std::move(items_.back());
            items_.pop_back();
        }
        if (items_.empty()) {
            // The list counts as freed; the storage is kept so that a list
            // that empties and fills again on every note never allocates.
            capacity_ = 0;
        } else if (count() < capacity_ - growthStep_) {
            reserveExactly(count());
        }
    }

    /// The element at `index`, which becomes the cursor. Out of range gives the
    /// default element (or the nearest end in `NearestEnd` mode); an empty list
    /// always gives the default element. Writing through an out-of-range
    /// result never changes the list or its default element.
    T& at(int index) {
        if (index >= 0 && index <= top()) {
            cursor = index;
            return items_[index];
        }
        if (!items_.empty() && mode_ == OutOfRange::NearestEnd) {
            return items_[index < 0 ? 0 : top()];
        }
        scratch_ = defaultElement_;
        return scratch_;
    }

    /// Read-only access that leaves the cursor where it is.
    const T& get(int index) const {
        if (index >= 0 && index <= top()) return items_[index];
        if (!items_.empty() && mode_ == OutOfRange::NearestEnd) return items_[index < 0 ? 0 : top()];
        return defaultElement_;
    }

    bool inRange(int index) const { return index >= 0 && index <= top(); }

    /// Sets the capacity to `n`; with `keep` the first elements survive,
    /// otherwise the list is emptied first.
    void setCapacity(int n, bool keep = true) {
        if (n < 0) n = 0;
        if (!keep) items_.clear();
        if (count() > n) items_.resize(n);
        reserveExactly(n);
        items_.reserve(n);
        if (cursor > top()) cursor = top();
    }

    void clear() {
        items_.clear();
        capacity_ = 0;
        cursor = -1;
    }

    /// Hands the elements over without copying them; the list is left empty
    /// as `clear` leaves it, without storage.
    std::vector<T> takeAll() {
        std::vector<T> taken = std::move(items_);
        items_ = std::vector<T>();
        clear();
        return taken;
    }

    /// Replaces the contents with a copy of `other`'s elements.
    void copy(const Llist& other) {
        if (this == &other) return;
        items_ = other.items_;
        capacity_ = std::max(other.count(), 0);
        cursor = other.cursor;
    }

    /// Appends copies of all of `other`'s elements.
    void appendAll(const Llist& other) {
        if (this == &other) {
            Llist copyOfSelf = other;
            appendAll(copyOfSelf);
            return;
        }
        for (const T& element : other.items_) add(element);
    }

    // Iteration for code that does not need the cursor.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    /// Equal when the elements are equal; capacity and cursor do not count.
    bool operator==(const Llist& other) const { return items_ == other.items_; }

private:
    // The logical capacity follows the list's own rules; the storage itself
    // grows geometrically so that long lists are built in linear time.
    void reserveExactly(int n) { capacity_ = n; }
    // Appends to full storage, which grows as the standard vector's would.
    [[gnu::noinline]] void appendGrowing(T element) {
        items_.push_back(std::move(element));
        cursor = top();
    }

    std::vector<T> items_;
    int capacity_ = 0;
    int growthStep_ = 1;
    bool ordered_ = true;
    OutOfRange mode_ = OutOfRange::DefaultElement;
    T defaultElement_{};
    T scratch_{};
};

/*
 * Pins down Llist, a growable array with a public cursor, a growth step, a choice between
 * order-keeping and swap-with-last removal, and a default element handed out for indexes outside
 * the list. Each test builds a list through add or listOf, acts on it, then checks contents,
 * capacity and cursor. Adds, inserts and in-range reads move the cursor, while out-of-range reads
 * are expected to leave it where it was. contents reads elements back through begin and end, so
 * comparisons cover order as well as values.
 */
#include "common/Llist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> contents(const Llist<int>& list) { return std::vector<int>(list.begin(), list.end()); }

Llist<int> listOf(std::initializer_list<int> values) {
    Llist<int> list;
    for (int v : values) list.add(v);
    return list;
}

}  // namespace

// top is the index of the last element, count minus one, so it is -1 on an empty list; the cursor
// likewise starts before the first element.
TEST(LlistTest, NewListIsEmptyWithCapacityZeroStepOneAndOrdered) {
    Llist<int> list;
    EXPECT_EQ(list.top(), -1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_EQ(list.growthStep(), 1);
    EXPECT_TRUE(list.ordered());
    EXPECT_EQ(list.cursor, -1);
    EXPECT_EQ(list.outOfRangeMode(), Llist<int>::OutOfRange::DefaultElement);
}

TEST(LlistTest, AddAppendsAndMovesTheCursorToTheNewElement) {
    Llist<int> list;
    list.add(5);
    list.add(7);
    EXPECT_EQ(contents(list), (std::vector<int>{5, 7}));
    EXPECT_EQ(list.top(), 1);
    EXPECT_EQ(list.cursor, 1);
    // Into storage with room, as well as into full storage above.
    list.setCapacity(4);
    list.add(9);
    EXPECT_EQ(contents(list), (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(list.cursor, 2);
}

// Capacity grows only when an add finds the array full, by the step each time: 4 on the first add,
// 8 on the fifth and 12 on the ninth.
TEST(LlistTest, CapacityGrowsByTheGrowthStepWhenFull) {
    Llist<int> list;
    list.setGrowthStep(4);
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        list.add(i);
        capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
}

TEST(LlistTest, GrowthStepIsAtLeastOne) {
    Llist<int> list;
    list.setGrowthStep(0);
    EXPECT_EQ(list.growthStep(), 1);
    list.setGrowthStep(-3);
    EXPECT_EQ(list.growthStep(), 1);
}

// Capacity shrinks to the count only once the count drops below capacity minus step; with capacity
// 6 and step 3, that first happens at count 2.
TEST(LlistTest, RemoveShrinksToTheExactCountOnceBelowCapacityMinusStep) {
    Llist<int> list;
    list.setGrowthStep(3);
    for (int i = 0; i < 6; ++i) list.add(i);  // count 6, capacity 6
    ASSERT_EQ(list.capacity(), 6);
    list.remove(5);  // count 5: not below 6 - 3
    EXPECT_EQ(list.capacity(), 6);
    list.remove(4);  // count 4: not below 3
    EXPECT_EQ(list.capacity(), 6);
    list.remove(3);  // count 3: not below 3
    EXPECT_EQ(list.capacity(), 6);
    list.remove(2);  // count 2: below 3, shrinks to 2
    EXPECT_EQ(list.capacity(), 2);
    list.remove(1);
    list.remove(0);  // the only element: the array is freed
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_TRUE(list.empty());
}

TEST(LlistTest, RemoveWithOrderFlagKeepsTheOrderWithoutItMovesTheLastIntoTheHole) {
    Llist<int> ordered = listOf({1, 2, 3, 4});
    ordered.remove(1);
    EXPECT_EQ(contents(ordered), (std::vector<int>{1, 3, 4}));

    Llist<int> unordered;
    unordered.setOrdered(false);
    for (int v : {1, 2, 3, 4}) unordered.add(v);
    unordered.remove(1);
    // Without order, the last element fills the hole: removing index 1 from 1 2 3 4 moves 4 there,
    // giving 1 4 3.
    EXPECT_EQ(contents(unordered), (std::vector<int>{1, 4, 3}));
    unordered.remove(2);  // the last element itself
    EXPECT_EQ(contents(unordered), (std::vector<int>{1, 4}));
}

TEST(LlistTest, RemoveMinusOneUsesTheCursorAndOutOfRangeIsIgnored) {
    Llist<int> list = listOf({1, 2, 3});
    // Reading index 0 puts the cursor there, so remove(-1) takes out the first element.
    list.at(0);
    list.remove(-1);
    EXPECT_EQ(contents(list), (std::vector<int>{2, 3}));
    // The list now has indexes 0 and 1, so 2, -5 and 100 are all out of range and change nothing.
    list.remove(2);
    list.remove(-5);
    list.remove(100);
    EXPECT_EQ(contents(list), (std::vector<int>{2, 3}));
}

TEST(LlistTest, InsertAtIndexAtCursorAndPastTheEnd) {
    struct Case {
        const char* name;
        int cursorBefore;
        int index;
        std::vector<int> expected;
        int cursorAfter;
    };
    const Case cases[] = {
        {"at the front", 2, 0, {9, 1, 2, 3}, 0},
        {"in the middle", 0, 1, {1, 9, 2, 3}, 1},
        {"minus one means the cursor", 1, -1, {1, 9, 2, 3}, 1},
        {"at top moves the last element up", 0, 2, {1, 2, 9, 3}, 2},
        {"past the end appends", 0, 3, {1, 2, 3, 9}, 3},
        {"far past the end appends", 0, 50, {1, 2, 3, 9}, 3},
    };
    // Inserting at index i shifts the elements from i upward and leaves the cursor on the new
    // element; -1 means the cursor's index, and any index at or past the count appends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Llist<int> list = listOf({1, 2, 3});
        list.at(c.cursorBefore);
        list.insert(9, c.index);
        EXPECT_EQ(contents(list), c.expected);
        EXPECT_EQ(list.cursor, c.cursorAfter);
        EXPECT_GE(list.capacity(), list.count());
    }
}

TEST(LlistTest, InsertIntoAnEmptyListAppends) {
    Llist<int> list;
    list.insert(4);
    EXPECT_EQ(contents(list), (std::vector<int>{4}));
    // With the default step of 1, the first insert makes room for exactly one element.
    EXPECT_EQ(list.capacity(), 1);
}

TEST(LlistTest, AtInRangeSetsTheCursor) {
    Llist<int> list = listOf({10, 20, 30});
    EXPECT_EQ(list.at(1), 20);
    EXPECT_EQ(list.cursor, 1);
    list.at(1) = 25;
    EXPECT_EQ(list.get(1), 25);
}

TEST(LlistTest, AtOutOfRangeFollowsTheMode) {
    struct Case {
        Llist<int>::OutOfRange mode;
        int index;
        int expected;
    };
    // NearestEnd clamps the index to the first or last element, so -4 reads 10 and 1000 reads 30;
    // DefaultElement returns the constructor's value.
    const Case cases[] = {
        {Llist<int>::OutOfRange::DefaultElement, -1, 99}, {Llist<int>::OutOfRange::DefaultElement, 3, 99},
        {Llist<int>::OutOfRange::NearestEnd, -4, 10},     {Llist<int>::OutOfRange::NearestEnd, 3, 30},
        {Llist<int>::OutOfRange::NearestEnd, 1000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " index " << c.index);
        // The constructor argument, 99 here, is the default element returned for out-of-range
        // reads.
        Llist<int> list(99);
        for (int v : {10, 20, 30}) list.add(v);
        list.setOutOfRangeMode(c.mode);
        list.at(1);
        EXPECT_EQ(list.at(c.index), c.expected);
        EXPECT_EQ(list.get(c.index), c.expected);
        EXPECT_EQ(list.cursor, 1) << "an out-of-range index is not a position";
    }
}

TEST(LlistTest, EmptyListGivesTheDefaultElementInEveryMode) {
    for (auto mode : {Llist<std::string>::OutOfRange::DefaultElement, Llist<std::string>::OutOfRange::NearestEnd}) {
        Llist<std::string> list(std::string("none"));
        list.setOutOfRangeMode(mode);
        EXPECT_EQ(list.at(0), "none");
        EXPECT_EQ(list.get(-1), "none");
    }
}

TEST(LlistTest, WritingThroughTheDefaultElementChangesNothing) {
    Llist<int> list(7);
    list.add(1);
    // Index 5 is out of range, so the assignment goes through the reference that at returns, and
    // neither the default element nor the list changes.
    list.at(5) = 42;
    EXPECT_EQ(list.defaultElement(), 7);
    EXPECT_EQ(list.at(5), 7);
    EXPECT_EQ(contents(list), (std::vector<int>{1}));
}

TEST(LlistTest, CursorWorksAsALoopVariable) {
    Llist<int> list = listOf({1, 2, 3});
    int sum = 0;
    // Starting at -1 and pre-incrementing visits indexes 0 to top, so the cursor serves as both
    // the loop variable and at()'s position.
    list.cursor = -1;
    while (++list.cursor <= list.top()) sum += list.at(list.cursor);
    EXPECT_EQ(sum, 6);
}

TEST(LlistTest, SetCapacityKeepsOrDropsElements) {
    Llist<int> kept = listOf({1, 2, 3, 4});
    // Shrinking with the keep flag drops the elements beyond the new capacity and pulls the cursor
    // back inside the list.
    kept.setCapacity(2, true);
    EXPECT_EQ(contents(kept), (std::vector<int>{1, 2}));
    EXPECT_EQ(kept.capacity(), 2);
    EXPECT_LE(kept.cursor, kept.top());

    Llist<int> bigger = listOf({1, 2});
    bigger.setCapacity(10, true);
    EXPECT_EQ(contents(bigger), (std::vector<int>{1, 2}));
    EXPECT_EQ(bigger.capacity(), 10);
    bigger.add(3);
    EXPECT_EQ(bigger.capacity(), 10) << "no growth while there is room";

    Llist<int> dropped = listOf({1, 2, 3});
    // Without the keep flag, the elements go but the requested capacity stays reserved.
    dropped.setCapacity(5, false);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(dropped.capacity(), 5);
}

TEST(LlistTest, ClearCopyAndAppendAll) {
    Llist<int> source = listOf({1, 2, 3});
    Llist<int> target = listOf({7});
    target.copy(source);
    EXPECT_EQ(contents(target), (std::vector<int>{1, 2, 3}));
    source.at(0) = 100;
    EXPECT_EQ(target.get(0), 1) << "a copy owns its elements";

    // Appending a list to itself adds the three elements it held at the call, giving six, and the
    // cursor ends on the last one appended.
    target.appendAll(target);
    EXPECT_EQ(contents(target), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(target.cursor, 5);

    target.clear();
    EXPECT_TRUE(target.empty());
    EXPECT_EQ(target.capacity(), 0);
    EXPECT_EQ(target.cursor, -1);
}

TEST(LlistTest, AddDefaultAppendsADefaultElementLikeAdd) {
    Llist<std::string> list;
    list.setGrowthStep(3);
    list.add("first");
    std::string& added = list.addDefault();
    EXPECT_TRUE(added.empty());
    added = "second";
    EXPECT_EQ(list.get(1), "second") << "the element in the list is returned";
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.cursor, 1);
    // The first add already grew the capacity by the step of 3, so the default element fits
    // without growing.
    EXPECT_EQ(list.capacity(), 3);
}

TEST(LlistTest, TakeAllHandsOverTheElementsAndLeavesTheListEmpty) {
    Llist<std::string> list;
    list.add("first");
    list.add(std::string(100, 'x'));
    // A 100-character string is too long for the short-string buffer of common standard libraries,
    // so the address of its heap buffer shows whether takeAll moved it or copied it.
    const char* const storage = list.get(1).data();
    const std::vector<std::string> taken = list.takeAll();
    EXPECT_EQ(taken, (std::vector<std::string>{"first", std::string(100, 'x')}));
    EXPECT_EQ(taken[1].data(), storage) << "moved, not copied";
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_EQ(list.cursor, -1);
    list.add("again");
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.get(0), "again");
}

// Equality looks only at the elements: growth step, capacity and cursor may differ.
TEST(LlistTest, EqualityComparesElementsOnly) {
    Llist<int> a = listOf({1, 2});
    Llist<int> b;
    b.setGrowthStep(10);
    b.add(1);
    b.add(2);
    b.at(0);
    EXPECT_EQ(a, b);
    b.add(3);
    EXPECT_NE(a, b);
}

/*
 * Items are appended, inserted and walked in a linked list that copies them into blocks of nodes
 * and keeps one cursor. The tests check the order of the items, where the cursor stands after each
 * move, and how the blocks grow and are used again. Walking moves that one cursor, so reading the
 * values in the middle of a test changes what xGetCursorIndex() and xNext() give next.
 */
#include "engine/list.h"

#include <gtest/gtest.h>

namespace {

// Null becomes -1, so the tests can compare results directly; for this reason no item has the
// value -1.
int32_t at(void* item) {
    return item ? *static_cast<int32_t*>(item) : -1;
}

// A list of the values in order, built by appending.
struct IntList : xcList {
    // Blocks of four are small enough for the insertion test to go past one block.
    explicit IntList(std::initializer_list<int32_t> values, int16_t perBlock = 4)
        : xcList(sizeof(int32_t), perBlock) {
        for (int32_t v : values) xAppend(&v);
    }
    // Walks with the list's own cursor and leaves its index on the tail.
    std::vector<int32_t> values() {
        std::vector<int32_t> out;
        for (void* p = xFirst(0); p; p = xNext(1)) out.push_back(at(p));
        return out;
    }
};

} // namespace

TEST(List, EmptyListAnswersNull) {
    IntList list({});
    EXPECT_EQ(list.xFirst(0), nullptr);
    EXPECT_EQ(list.xLast(0), nullptr);
    EXPECT_EQ(list.xGoTo(5), nullptr);
    EXPECT_EQ(list.xNodeAt(0), nullptr);
    EXPECT_EQ(list.xCount(), 0);
}

TEST(List, InsertBeforeAndAfter) {
    IntList list({1, 2, 3});
    int32_t v = 0;
    list.xInsert(&v, 0, false); // before the head
    EXPECT_EQ(list.values(), (std::vector<int32_t>{0, 1, 2, 3}));
    v = 9;
    list.xInsert(&v, 1, true);
    EXPECT_EQ(list.values(), (std::vector<int32_t>{0, 1, 9, 2, 3}));
    EXPECT_EQ(list.xGetCursorIndex(), 4); // values() walked to the end
    v = 7;
    // The tail is index 4 with value 3, and inserting before it puts 7 between 2 and 3.
    list.xInsert(&v, 99, false); // index clamped to the tail
    EXPECT_EQ(list.values(), (std::vector<int32_t>{0, 1, 9, 2, 7, 3}));

    IntList single({});
    v = 5;
    single.xAppend(&v);
    EXPECT_EQ(single.xGetCursorIndex(), 0); // the cursor index is the new node's
    v = 6;
    single.xAppend(&v);
    EXPECT_EQ(single.xGetCursorIndex(), 1);
}

TEST(List, CursorMoves) {
    IntList list({10, 11, 12, 13});
    EXPECT_EQ(at(list.xLast(0)), 13);
    // The result is null, but the index stays on the tail; xPrev(5) below does the same at the
    // head.
    EXPECT_EQ(list.xNext(1), nullptr); // past the tail
    EXPECT_EQ(list.xGetCursorIndex(), 3);
    EXPECT_EQ(list.xNext(1), nullptr); // stays off the list
    EXPECT_EQ(at(list.xGoTo(-3)), 10);
    EXPECT_EQ(list.xGetCursorIndex(), 0);
    // From index 0 two steps reach 12, and one step back reaches 11.
    EXPECT_EQ(at(list.xStepNext(2)), 12);
    EXPECT_EQ(at(list.xStepPrev(1)), 11);
    EXPECT_EQ(list.xPrev(5), nullptr);
    EXPECT_EQ(list.xGetCursorIndex(), 0);
    EXPECT_EQ(at(list.xGoTo(99)), 13);
    EXPECT_EQ(list.xGetCursorIndex(), 3);
    EXPECT_EQ(at(list.xNodeAt(2)->pItem), 12);
}

TEST(List, PoolGrowsByBlocksAndClearKeepsTheFirst) {
    // The items are pointers, so the list copies the pointer and not the int behind it: xAppend
    // takes &p, and reading back needs a second dereference. With 32 nodes a block, the 33rd item
    // needs a second block.
    xcList list(sizeof(void*), 32);
    int dummy[33];
    for (int& d : dummy) {
        void* p = &d;
        list.xAppend(&p);
    }
    EXPECT_EQ(list.xCount(), 33);
    EXPECT_EQ(list.xGetBlockCount(), 2);
    EXPECT_EQ(*static_cast<void**>(list.xLast(0)), &dummy[32]);
    // Kept to show after the clear that the first block's memory is used again.
    void* firstSlot = list.xNodeAt(0)->pItem;

    list.xClear();
    EXPECT_EQ(list.xCount(), 0);
    EXPECT_EQ(list.xGetBlockCount(), 1);
    EXPECT_EQ(list.xFirst(0), nullptr);
    void* p = &dummy[0];
    EXPECT_EQ(list.xAppend(&p)->pItem, firstSlot); // starts again at the first node
}

TEST(List, ItemsAreAlignedCopies) {
    struct Record {
        double d;
        char name[9];
    };
    // The struct is padded so that doubles stay aligned from one item to the next. Three items a
    // block spread seven over three blocks, so the start of a later block is checked too.
    xcList list(sizeof(Record), 3);
    for (int i = 0; i < 7; ++i) {
        Record r{i * 1.5, "abcdefgh"};
        list.xAppend(&r);
    }
    int i = 0;
    for (void* p = list.xFirst(0); p; p = list.xNext(1), ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(Record), 0u);
        EXPECT_EQ(static_cast<Record*>(p)->d, i * 1.5);
    }
    // Proves that the loop above really saw all seven items.
    EXPECT_EQ(i, 7);
}

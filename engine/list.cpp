/*
 * Keeps fixed-size items in a doubly-linked list whose nodes come from pooled blocks, so an
 * insertion allocates only when no block has a free node. xInsert does the work for xAppend: it
 * finds the place by index, has xTakeNode claim a node, copies the item and relinks the
 * neighbours. The walking methods share one cursor, a node pointer and an index, which an
 * insertion also moves. Item pointers lead into the blocks, so they hold only until xClear or the
 * destructor.
 */
#include "engine/list.h"

#include <cstddef>
#include <cstring>

#include "engine/memory.h"

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
// Rounds up to a multiple of kAlign: with an alignment of 16, 17 becomes 32 and 32 stays 32.
constexpr size_t alignUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

// The upper bound comes first: for an empty list the index is cut to -1 or less and then raised to
// 0, so the answer is never negative.
int32_t clampIndex(int32_t index, int32_t count) {
    if (index > count - 1) index = count - 1;
    return index < 0 ? 0 : index;
}

} // namespace

xcList::xcList(int16_t itemSize, int16_t nodesPerBlock)
    : nItemSize(itemSize < 0 ? 0 : itemSize), nNodesPerBlock(nodesPerBlock < 1 ? 1 : nodesPerBlock) {
    pBlocks = xNewBlock();
}

xcList::~xcList() {
    while (pBlocks) {
        xcListBlock* next = pBlocks->pNext;
        xMemFree(pBlocks);
        pBlocks = next;
    }
}

// One allocation: header, in-use flags, nodes, item slots (each slot aligned for any record).
xcListBlock* xcList::xNewBlock() {
    // Each part starts on a kAlign boundary behind the one before. The header sits at the start of
    // the allocation, so freeing the block pointer frees all of it.
    const size_t n = static_cast<size_t>(nNodesPerBlock);
    const size_t flagsAt = alignUp(sizeof(xcListBlock));
    const size_t nodesAt = alignUp(flagsAt + n * sizeof(uint32_t));
    const size_t itemsAt = alignUp(nodesAt + n * sizeof(xcListNode));
    const size_t stride = alignUp(nItemSize > 0 ? static_cast<size_t>(nItemSize) : 1);
    auto* raw = static_cast<uint8_t*>(xMemAlloc(static_cast<uint32_t>(itemsAt + n * stride)));
    if (!raw) return nullptr;
    auto* block = reinterpret_cast<xcListBlock*>(raw);
    block->nNodes = nNodesPerBlock;
    block->pNext = nullptr;
    block->pInUse = reinterpret_cast<uint32_t*>(raw + flagsAt);
    block->pNodes = reinterpret_cast<xcListNode*>(raw + nodesAt);
    block->pItems = raw + itemsAt;
    for (size_t i = 0; i < n; ++i) {
        block->pInUse[i] = 0;
        block->pNodes[i] = xcListNode{nullptr, nullptr, block->pItems + i * stride, &block->pInUse[i]};
    }
    return block;
}

// Claims the first free node, searching from the oldest block on, and appends a new block when
// every flag is set. At least one block must exist, because last is used without a check; xInsert
// sees to that.
xcListNode* xcList::xTakeNode() {
    xcListBlock* last = nullptr;
    for (xcListBlock* block = pBlocks; block; block = block->pNext) {
        for (int16_t i = 0; i < block->nNodes; ++i) {
            if (block->pInUse[i] == 0) {
                block->pInUse[i] = 1;
                xcListNode* node = &block->pNodes[i];
                node->pPrev = node->pNext = nullptr;
                ++nCount;
                return node;
            }
        }
        last = block;
    }
    xcListBlock* block = xNewBlock();
    if (!block) return nullptr;
    last->pNext = block;
    block->pInUse[0] = 1;
    ++nCount;
    return &block->pNodes[0];
}

void* xcList::xFirst(int32_t arg) {
    nArg = arg;
    pCursor = pHead;
    nCursorIndex = 0;
    return pCursor ? pCursor->pItem : nullptr;
}

void* xcList::xLast(int32_t arg) {
    nArg = arg;
    pCursor = pTail;
    nCursorIndex = clampIndex(nCount - 1, nCount);
    return pCursor ? pCursor->pItem : nullptr;
}

// A cursor that has run off either end is null and stays null for xPrev and xNext alike, while the
// index stays clamped; xFirst, xLast, xGoTo or an insertion sets it again.
void* xcList::xPrev(int32_t n) {
    for (int32_t i = 0; i < n && pCursor; ++i) pCursor = pCursor->pPrev;
    nCursorIndex = clampIndex(nCursorIndex - n, nCount);
    return pCursor ? pCursor->pItem : nullptr;
}

void* xcList::xNext(int32_t n) {
    for (int32_t i = 0; i < n && pCursor; ++i) pCursor = pCursor->pNext;
    nCursorIndex = clampIndex(nCursorIndex + n, nCount);
    return pCursor ? pCursor->pItem : nullptr;
}

void* xcList::xStepNext(int32_t n) {
    return xNext(n);
}
void* xcList::xStepPrev(int32_t n) {
    return xPrev(n);
}

void* xcList::xGoTo(int32_t index) {
    nCursorIndex = clampIndex(index, nCount);
    pCursor = xNodeAt(nCursorIndex);
    return pCursor ? pCursor->pItem : nullptr;
}

int32_t xcList::xCount() {
    return nCount;
}

// The first block is kept with its flags reset, so refilling starts without an allocation.
// Pointers to items in the later blocks die with those blocks.
void xcList::xClear() {
    if (pBlocks) {
        xcListBlock* block = pBlocks->pNext;
        while (block) {
            xcListBlock* next = block->pNext;
            xMemFree(block);
            block = next;
        }
        pBlocks->pNext = nullptr;
        for (int16_t i = 0; i < pBlocks->nNodes; ++i) pBlocks->pInUse[i] = 0;
    }
    nCount = 0;
    pHead = pTail = pCursor = nullptr;
    nCursorIndex = 0;
}

xcListNode* xcList::xAppend(const void* item) {
    return xInsert(item, nCount, true);
}

xcListNode* xcList::xInsert(const void* item, int32_t index, bool after) {
    if (!pBlocks) return nullptr;
    // xAppend passes nCount, one past the tail, which the clamp turns into the tail's index.
    index = clampIndex(index, nCount);
    xcListNode* at = xNodeAt(index);
    // In a list A, B, C, index 1 gives the neighbours B and C when inserting after, A and B when
    // inserting before. In an empty list both are null, and the node becomes head and tail.
    xcListNode* before = after ? at : (at ? at->pPrev : nullptr);
    xcListNode* behind = after ? (at ? at->pNext : nullptr) : at;
    // Must be read before xTakeNode, which already raises nCount.
    const bool wasEmpty = nCount == 0;
    xcListNode* node = xTakeNode();
    if (!node) return nullptr;
    if (item && nItemSize > 0) std::memcpy(node->pItem, item, static_cast<size_t>(nItemSize));
    node->pPrev = before;
    node->pNext = behind;
    if (before)
        before->pNext = node;
    else
        pHead = node;
    if (behind)
        behind->pPrev = node;
    else
        pTail = node;
    pCursor = node;
    // The cursor index is the new node's position (an insertion into an empty list is at 0).
    nCursorIndex = (after && !wasEmpty) ? index + 1 : index;
    return node;
}

xcListNode* xcList::xNodeAt(int32_t index) {
    index = clampIndex(index, nCount);
    xcListNode* node = pHead;
    for (int32_t i = 0; i < index && node; ++i) node = node->pNext;
    return node;
}

int32_t xcList::xGetBlockCount() const {
    int32_t n = 0;
    for (const xcListBlock* block = pBlocks; block; block = block->pNext) ++n;
    return n;
}

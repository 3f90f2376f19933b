// The engine's container: a doubly-linked list of fixed-size items copied into nodes that come from
// pooled blocks (one allocation per block of nodes). Walk it with xFirst then xNext(1); items are
// never removed one by one, only the whole list is cleared.
#pragma once
#include <cstdint>

struct xcListNode {
    xcListNode* pPrev;
    xcListNode* pNext;
    void* pItem;      // the stored copy of the item
    uint32_t* pInUse; // this node's in-use flag in its block
};

struct xcListBlock {
    int16_t nNodes;
    xcListBlock* pNext;
    uint8_t* pItems;
    uint32_t* pInUse;
    xcListNode* pNodes;
};

class xcList {
public:
    // When the first block cannot be allocated every insertion does nothing.
    xcList(int16_t itemSize, int16_t nodesPerBlock);
    virtual ~xcList();
    xcList(const xcList&) = delete;
    xcList& operator=(const xcList&) = delete;

    // Iteration; each answers the item at the cursor (a pointer to the stored copy), or null.
    virtual void* xFirst(int32_t arg = 0);  // cursor to the head, index 0
    virtual void* xLast(int32_t arg = 0);   // cursor to the tail, index count - 1
    virtual void* xPrev(int32_t n = 1);     // back n nodes; null past the head
    virtual void* xNext(int32_t n = 1);     // forward n nodes; null past the tail
    virtual void* xStepNext(int32_t n = 1); // xNext through the table
    virtual void* xStepPrev(int32_t n = 1); // xPrev through the table
    virtual void* xGoTo(int32_t index);     // index clamped to 0 .. count - 1
    virtual int32_t xCount();

    // Frees every block but the first and empties the list.
    void xClear();
    // Copies the item after the last node.
    xcListNode* xAppend(const void* item);
    // Copies the item after (or before) the node at the index clamped to 0 .. count - 1; the cursor
    // moves to the new node. The new node, or null when no node can be had.
    xcListNode* xInsert(const void* item, int32_t index, bool after);
    // The node at the index clamped to 0 .. count - 1; null for an empty list.
    xcListNode* xNodeAt(int32_t index);

    int32_t xGetCursorIndex() const { return nCursorIndex; }
    int32_t xGetBlockCount() const;

protected:
    int32_t nArg = 0; // argument of the last xFirst / xLast, kept for derived lists
    int32_t nCursorIndex = 0;
    xcListNode* pCursor = nullptr;
    xcListBlock* pBlocks = nullptr;
    xcListNode* pHead = nullptr;
    xcListNode* pTail = nullptr;
    int16_t nItemSize;
    int16_t nNodesPerBlock;
    int32_t nCount = 0;

private:
    xcListBlock* xNewBlock();
    xcListNode* xTakeNode();
};

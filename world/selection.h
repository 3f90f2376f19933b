#pragma once
// Each side's selected stack: its members, leader and hero, the movement profile they share and the
// path to their destination; and the messages that select, deselect, skip, finish and regroup
// stacks. Kept beside g and not saved (a load clears every selection).

#include <cstddef>
#include <cstdint>

inline constexpr int kStackMembers = 8;
inline constexpr int kMaxPathSteps = 200;

#pragma pack(push, 1)
struct SelectionRec {
    uint16_t nLeader;   // leader army, 0 nothing selected
    uint16_t nHeroArmy; // the stack's hero army, 0 none
    uint16_t nArmy[kStackMembers];
    int16_t nMaxMoves;  // smallest maximum movement of the members
    int16_t nMovesLeft; // smallest remaining movement of the members
    uint16_t nCount;
    uint16_t wMoveFlags; // bit 0, 1 terrain skills, bit 3 aboard, bit 5 a member walks
    uint16_t nMoveMode;  // 1 ground, 2 flying
    uint16_t nViewRadius;
    uint8_t bMemberFlies[kStackMembers];
    uint8_t bAllInvisible;
    uint16_t nPathStep;
    uint16_t nPathLen;
    uint16_t nPathAffordable; // steps payable this turn
    int16_t nDestX;
    int16_t nDestY;
    int16_t nPath[kMaxPathSteps][2];
    uint16_t nPathCost[kMaxPathSteps]; // moves left after each step, 65535 beyond this turn
    uint8_t nFacing;
    uint8_t nFrame;
    int16_t nAnimFromX;
    int16_t nAnimFromY;
    uint32_t nCursorBitmap;
};
#pragma pack(pop)
static_assert(offsetof(SelectionRec, nPathStep) == 41); // the broadcast part ends here
static_assert(offsetof(SelectionRec, nPath) == 51);
static_assert(sizeof(SelectionRec) == 1261);

inline constexpr uint16_t kMoveFlagSkillSecond = 1; // class-3 terrain
inline constexpr uint16_t kMoveFlagSkillFirst = 2;  // class-2 terrain
inline constexpr uint16_t kMoveFlagAboard = 8;
inline constexpr uint16_t kMoveFlagWalker = 32;
inline constexpr uint16_t kMoveModeGround = 1;
inline constexpr uint16_t kMoveModeFlying = 2;

extern SelectionRec gSelection[8];
extern int16_t gLastStackX[8]; // cell of the last stack next-stack offered, per side
extern int16_t gLastStackY[8];

#pragma pack(push, 1)
struct SideMsg { // MSG_NEXT_STACK, MSG_SKIP_STACK, MSG_STACK_DONE, MSG_DESELECT_STACK and their requests
    uint16_t nSide;
};
struct SelectStackMsg { // MSG_SELECT_STACK
    uint16_t nSide;
    uint16_t nArmy;
};
struct SetGroupsMsg { // MSG_SET_GROUPS
    uint16_t nSide;
    int16_t nCount; // at most 8
    uint16_t nArmy[kStackMembers];
    uint16_t nGroup[kStackMembers]; // low byte used
    uint16_t nSelect;               // army whose stack is then selected
};
struct SetDestinationMsg { // MSG_SET_DESTINATION
    uint16_t nSide;
    int16_t nX;
    int16_t nY;
};
#pragma pack(pop)
static_assert(sizeof(SideMsg) == 2);
static_assert(sizeof(SelectStackMsg) == 4);
static_assert(sizeof(SetGroupsMsg) == 38);
static_assert(offsetof(SetGroupsMsg, nGroup) == 20);
static_assert(offsetof(SetGroupsMsg, nSelect) == 36);
static_assert(sizeof(SetDestinationMsg) == 6);

// Turn start: every selection cleared, every army's visited and skipped bits cleared, and each live
// side's last cell set to its capital.
void resetStackSelections();
// A load: leader, count and frame of every side cleared.
void clearAllSelections();

// Selects the stack of the army: the armies of its side on its cell that carry its group id (the
// army alone with group 0), at most 8. Armies stranded on water are taken off instead.
void msgSelectStack(int16_t side, int16_t army, bool follow, bool delayed, bool pickUp, bool deferNotice);
void msgDeselectStack(int16_t side);
void msgNextStack(int16_t side);
void msgSkipStack(int16_t side);
void msgStackDone(int16_t side);
// Sets the group ids of up to 8 listed armies of the side, then selects the stack of `select`.
// A count outside 0-8 is refused.
void msgSetGroups(int16_t side, int16_t count, const uint16_t* armies, const uint16_t* groups,
                  uint16_t select);
// Sets (or with a negative coordinate clears) the destination of the side's stack and its path.
void msgSetDestination(int16_t side, int16_t x, int16_t y);

// The nearest army of the side that wants orders: unvisited ones first, by |dx| + |dy| from the
// side's last cell (0 counts as 9,000). Unless peeking, the last cell moves there and, when only
// visited armies are left, a new round begins. 0 when none.
uint16_t findNextStack(int16_t side, bool peek);

void clearSelectedStack(int16_t side);
void markStackVisited(int16_t side);
void markStackSkipped(int16_t side);
void wakeSelectedStack(int16_t side);

// Orders a list of armies: higher group ids first, then higher ranks of the side; stable.
void sortArmyList(int16_t side, int16_t count, uint16_t* list);
void sortSelectedStack(int16_t side);
void sortFoundArmies(int16_t count);

// True when the army is one of the side's selected members.
bool isStackMember(int16_t side, int16_t army);

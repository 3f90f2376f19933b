#pragma once
// The order of a side's army types (SideRec.nArmyOrder): a larger word ranks higher. The Fight
// Order window (104) shows the side's types in that order as a grid and lets the player swap,
// move and sort them; OK sends the new order to every machine.

#include <cstdint>

class xcEvent;

inline constexpr int kFightOrderTypes = 15; // type slots 0-14
inline constexpr int32_t kFightOrderWindow = 104;
inline constexpr int32_t kFightOrderColumns = 5;
inline constexpr int32_t kFightOrderCell = 50; // pixels per grid cell
inline constexpr uint16_t kNoFightSlot = 0xFFFF;

// The window's list of type slots in order, and its selection.
struct FightOrderList {
    uint16_t nSlot[kFightOrderTypes] = {kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot,
                                        kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot,
                                        kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot, kNoFightSlot};
    int16_t nCount = 0;
    int16_t nSelected = -1;
    uint8_t bMoved = 0; // the selection was last moved with the arrow buttons
};

// The side's existing types (a file named) by their current order word, smaller first, ties in
// slot order; nothing selected.
FightOrderList fightOrderList(int16_t side);
// Stable sort by production time, then strength, then hits, smallest first.
void sortArmyTypesByStrength(FightOrderList& list, int16_t side);
// A left press on a position: the selected one deselects; another with a selection not moved by
// the arrows swaps the two and deselects; otherwise it selects. Positions past the count do nothing.
void fightOrderPress(FightOrderList& list, int16_t position);
// The selection moves one place earlier (-1) or later (+1), taking its neighbour's place.
void fightOrderMove(FightOrderList& list, int16_t step);
// The grid position under a point relative to the grid's corner; -1 outside the grid or past the count.
int16_t fightOrderPositionAt(const FightOrderList& list, int32_t x, int32_t y);
// Position of each type slot in the list (0 first); slots not listed get 0.
void fightOrderPositions(const FightOrderList& list, uint16_t order[kFightOrderTypes]);

// The default order when the side's army types are loaded: the strength sort, stored directly.
void initArmyTypeOrder(int16_t side);
// Handler of MSG_ARMY_TYPE_ORDER: copies the 15 words unless one is past the last position.
void msgArmyTypeOrder(int16_t side, const uint16_t order[kFightOrderTypes]);

void fightOrderOpen(); // the current side's window
int16_t fightOrderOnEvent(const xcEvent& ev);
const FightOrderList& fightOrderShown(); // the open window's list

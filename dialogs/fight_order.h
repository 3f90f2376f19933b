#pragma once
// The order of a side's army types (SideRec.nArmyOrder): a larger word ranks higher.

#include <cstdint>

inline constexpr int kFightOrderTypes = 15; // type slots 0-14

// The default order when the side's army types are loaded: by production time, then strength,
// then hits; equal types keep their slot order.
void initArmyTypeOrder(int16_t side);
void msgArmyTypeOrder(int16_t side, const uint16_t order[kFightOrderTypes]);

void fightOrderOpen(); // the side's fight order window

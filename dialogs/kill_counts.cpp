/*
 * Keeps the kill table in the game state, where addKillCount takes a kind and killCount takes a
 * slot, so readers must allow for the swap of 1 and 2.
 */
#include "dialogs/kill_counts.h"

#include <cstring>

#include "world/game_state.h"

void clearKillCounts() {
    std::memset(g.nKillCount, 0, sizeof g.nKillCount);
}

void addKillCount(int16_t kind, int16_t side, int16_t other, int16_t amount) {
    // The counters of kinds 1 and 2 lie in each other's slot.
    static constexpr int kSlotOfKind[6] = {0, 2, 1, 3, 4, 5};
    if (kind < 0 || kind > 5 || side < 0 || side >= kSides || other < 0 || other >= kSides) return;
    // A hero (kind 1) is counted in slot 2. The sum is cut to 16 bits, so it wraps round.
    uint16_t& counter = g.nKillCount[side][kSlotOfKind[kind]][other];
    counter = static_cast<uint16_t>(counter + amount);
}

uint16_t killCount(int16_t side, int slot, int16_t other) {
    if (side < 0 || side >= kSides || other < 0 || other >= kSides || slot < 0 || slot >= kKillSlots)
        return 0;
    return g.nKillCount[side][slot][other];
}

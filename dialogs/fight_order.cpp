// Stand-in until the fight order window is built; the default order is the real one.
#include "dialogs/fight_order.h"

#include <utility>

#include "world/game_state.h"

void initArmyTypeOrder(int16_t side) {
    if (side < 0 || side >= kSides) return;
    const SideRec& s = g.Side[side];
    const ArmyTypeRec* types = g.ArmyType[side];
    int list[kFightOrderTypes];
    int count = 0;
    for (int slot = 0; slot < kFightOrderTypes; ++slot)
        if (types[slot].szFile[0]) list[count++] = slot;
    // Existing types by their current order (ties in slot order), then the strength sort; both are
    // insertion sorts, so equal entries keep their places on every machine.
    auto insertionSort = [&](auto greater) {
        for (int i = 1; i < count; ++i)
            for (int j = i; j > 0 && greater(list[j - 1], list[j]); --j) std::swap(list[j - 1], list[j]);
    };
    insertionSort([&](int a, int b) { return s.nArmyOrder[a] > s.nArmyOrder[b]; });
    insertionSort([&](int a, int b) {
        const ArmyTypeRec& ta = types[a];
        const ArmyTypeRec& tb = types[b];
        if (ta.nTurns != tb.nTurns) return ta.nTurns > tb.nTurns;
        if (ta.nStrength != tb.nStrength) return ta.nStrength > tb.nStrength;
        return ta.nHits > tb.nHits;
    });
    uint16_t order[kFightOrderTypes] = {};
    for (int pos = 0; pos < count; ++pos) order[list[pos]] = static_cast<uint16_t>(pos);
    msgArmyTypeOrder(side, order);
}

void msgArmyTypeOrder(int16_t side, const uint16_t order[kFightOrderTypes]) {
    if (side < 0 || side >= kSides) return;
    for (int slot = 0; slot < kFightOrderTypes; ++slot) g.Side[side].nArmyOrder[slot] = order[slot];
}

void fightOrderOpen() {}

#include "rules/desertion.h"

#include "engine/dice.h"
#include "rules/message_senders.h"
#include "world/game_state.h"
#include "world/state_queries.h"

int16_t gDesertedCount = 0;

namespace {

constexpr int16_t kDesertBelow = 21;

} // namespace

namespace {
// Taken from the bankrupt mark by the side's production, on every machine; read where it plays.
bool gDesertionDue[kPlayingSides] = {};
} // namespace

void takeBankruptMark(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    gDesertionDue[side] = g.Side[side].bBankrupt != 0;
    g.Side[side].bBankrupt = 0;
}

bool checkBankrupt(int16_t side) {
    if (side < 0 || side >= kPlayingSides || !gDesertionDue[side]) return false;
    gDesertionDue[side] = false;
    return true;
}

void desertArmies(int16_t side) {
    gDesertedCount = 0;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (!armyInUse(a) || armySide(a) != unsigned(side) || armySlot(a) == kHeroSlot || armyUpkeep(a) == 0)
            continue;
        if (xRollDice(1, 100, 0) >= kDesertBelow) continue;
        postRemoveArmyRequest(i);
        ++gDesertedCount;
    }
    // The removals' handler redraws the map's occupancy on every machine; here it would be this
    // machine's alone.
}

uint16_t desertionTextVariant(int16_t deserted) {
    return deserted == 1 ? 1 : 0;
}

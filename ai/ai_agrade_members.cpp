/*
 * Decides which side is being played and whether an army number still belongs to it, bounding each
 * index before the game state is read; 0 counts as no army.
 */
#include "ai/ai_agrade_members.h"

#include "world/game_state.h"
#include "world/unit_services.h"

AiSideRec* aGradeSide() {
    return gAiCurSide >= 0 && gAiCurSide < kPlayingSides ? &g.AiSide[gAiCurSide] : nullptr;
}

bool aGradeOwnArmy(uint16_t army) {
    if (army == 0 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && int(armySide(a)) == gAiCurSide;
}

bool aGradeHeroAlive(const AiSideRec& rec) {
    const uint16_t hero = rec.nAStackArmy[0];
    return aGradeOwnArmy(hero) && armySlot(g.Army[hero]) == kHeroSlot;
}

/*
 * Scans the army records for heroes of one side and copies each one's name, id and cell into that
 * side's row of g.HeroSummary.
 */
#include "world/hero_summary.h"

#include "world/file_record_io.h"
#include "world/game_state.h"

void fillHeroSummary(int16_t side) {
    if (side < 0 || side >= kPlayingSides || g.nArmy < 2) return;
    int next = 0;
    for (int i = 1; i < g.nArmy && i < kMaxArmies && next < kHeroSummaries; ++i) {
        const ArmyRec& army = g.Army[i];
        if (!armyInUse(army) || armySide(army) != static_cast<unsigned>(side) ||
            armySlot(army) != kHeroSlot || army.nX < 0 || army.nY < 0)
            continue;
        const unsigned hero = armyHeroIndex(army);
        // Every rejection happens before next advances, so the entries written have no gaps
        // between them.
        if (hero >= kMaxHeroes) continue;
        HeroSummaryRec& entry = g.HeroSummary[side][next++];
        entry.bUsed = 1;
        copyField(entry.szName, g.Hero[hero].szName);
        entry.nHeroId = g.Hero[hero].nHeroId;
        entry.nX = army.nX;
        entry.nY = army.nY;
    }
}

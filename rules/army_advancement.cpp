#include "rules/army_advancement.h"

#include <algorithm>

#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/army_advance_window.h"
#include "rules/message_senders.h"
#include "rules/turn_sides.h"
#include "world/game_state.h"

int16_t gAdvanceArmy = 0;

namespace {

constexpr int16_t kAttackerWon = 1;
constexpr int16_t kMinDefenders = 3;
constexpr int16_t kAdvanceBelow = 12;

bool standardArmy(int16_t army) {
    if (army < 1 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && armySlot(a) < unsigned(kFirstAllySlot) && armySide(a) < unsigned(kPlayingSides);
}

} // namespace

// Every machine resolves the battle, so every machine rolls here alike and keeps its dice in step;
// the host alone posts the medal.
bool checkArmyAdvance(int16_t result, int16_t defenders, const uint16_t* living, int16_t count) {
    if (result != kAttackerWon || defenders < kMinDefenders) return false;
    if (xRollDice(1, 100, 0) >= kAdvanceBelow) return false;
    uint16_t candidates[kStackMembers];
    int16_t n = 0;
    for (int16_t i = 0; living && i < count && i < kStackMembers; ++i)
        if (standardArmy(static_cast<int16_t>(living[i]))) candidates[n++] = living[i];
    // Heroes and allies only: nothing to draw from.
    if (n == 0) return false;
    const auto army = static_cast<int16_t>(candidates[xRollDice(1, n, 65535)]);
    if (gNet.nLocalPlayer == 0) postArmyAdvanced(army);
    return true;
}

void msgArmyAdvanced(int16_t army) {
    if (!standardArmy(army) || armyMedals(g.Army[army]) != 0) return;
    ArmyRec& a = g.Army[army];
    armyMedals.set(a, 1);
    // Noted alike on every machine, whichever side it plays now; the side's own machine tells it.
    const int16_t side = static_cast<int16_t>(armySide(a));
    if (isPersonSide(side)) {
        g.bAdvanceNotice[side] = 1;
        g.nAdvancedArmy[side] = static_cast<uint16_t>(army);
    }
}

bool checkArmyAdvancedNotice() {
    const int16_t side = g.nCurSide;
    // Only the machine that plays the side tells its person.
    if (!isOwnSide(side) || !g.bAdvanceNotice[side]) return false;
    const int16_t army = static_cast<int16_t>(g.nAdvancedArmy[side]);
    if (!standardArmy(army) || armySide(g.Army[army]) != unsigned(side)) return false;
    armyAdvanceOpen(army);
    return true;
}

void clearArmyAdvancedNotices() {
    std::fill(std::begin(g.bAdvanceNotice), std::end(g.bAdvanceNotice), 0);
    std::fill(std::begin(g.nAdvancedArmy), std::end(g.nAdvancedArmy), 0);
}

void armyAdvanceOpen(int16_t army) {
    gAdvanceArmy = army;
    if (army < 1 || army >= kMaxArmies) return;
    const unsigned side = armySide(g.Army[army]);
    if (side < unsigned(kPlayingSides)) g.bAdvanceNotice[side] = 0;
    armyAdvanceWindowOpen(army);
}

void blessArmy(int16_t army) {
    if (army < 1 || army >= kMaxArmies) return;
    ArmyRec& a = g.Army[army];
    armyBlessed.set(a, 1);
    int strength = int(armyStrength(a)) + 1, hits = int(armyHits(a));
    if (armyPoisoned(a)) {
        armyPoisoned.set(a, 0);
        ++strength;
    }
    if (armyDiseased(a)) {
        armyDiseased.set(a, 0);
        ++hits;
    }
    armyStrength.set(a, std::clamp(strength, 1, 9));
    armyHits.set(a, std::clamp(hits, 1, 4));
}
